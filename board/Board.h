#pragma once

#include "board/Feedback.h"
#include "board/Guard.h"
#include "content/MapContent.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class ItemListReader;

// A name in the pool that the player drags onto the map.
struct PoolLabel {
    QString caption;  // what the pool shows: the line of the item list up to its first comma
    QString tag;      // what a drop compares: the whole line
    bool visible = true;
    bool pushPin = false;  // dragged with the push-pin picture rather than its outline
};

// The place on the map where a name appears once it has been placed.
struct AnswerSlot {
    QString caption;
    bool bold = false;
    bool visible = false;
};

// An invisible target on the map that judges the names dropped on it.
struct DropRegion {
    content::TwipsRect rect{};
    QString tag;
    bool visible = true;
    int z = 0;                // stacking: the highest lies on top
};

enum class DropOutcome { Right, Wrong };

// The quiz board: the pool of names, the answer slots, the drop regions, the leader lines
// and the count of names placed. It plays a whole game without any window: it plays its own
// sounds and shows its own boxes through the seams it is made with; the window shows its
// state and passes the player's drops to it.
class Board {
public:
    static constexpr int kCompletionTotal = 48;

    Board(SoundPlayer &sound, MessageBoxes &boxes);

    // Lets a test make chosen steps of its own guarded handlers (Restart, a drop) fail.
    void setFaultInjector(FaultInjector inject) { m_inject = std::move(inject); }

    // Prepares the board at start-up: reads the item list into the pool and makes the drop
    // regions from the map's rectangles. Its steps report through the start-up's guard.
    void prepare(Guard &startUp, ItemListReader &items);
    void loadItems(Guard &startUp, ItemListReader &items);
    void buildRegions(Guard &startUp);

    // Restart: every name back in the pool, no name on the map, no leader line.
    void cmdNewGame_Click();

    // A pool label dropped on a drop region: judges it and, when it is right, places it.
    DropOutcome piccoor_DragDrop(int region, int label);
    // A pool label dropped on a pool label, itself included: it stays in the pool.
    void labels_DragDrop(int draggedLabel);
    // A pool label dragged over a pool label: from now on it is dragged as a push-pin.
    void labels_DragOver(int draggedLabel);

    // The drop region a drop at this point goes to: the one on top among those shown whose
    // rectangle holds the point.
    std::optional<int> regionAt(content::TwipsPoint p) const;

    const PoolLabel &label(int k) const { return m_labels.at(k); }
    const AnswerSlot &maplabel(int k) const { return m_maplabels.at(k); }
    const DropRegion &piccoor(int j) const { return m_piccoor.at(j); }
    int regionCount() const { return int(m_piccoor.size()); }
    bool lineVisible(int line) const { return m_lineVisible.at(line - 1); }  // Line1 .. Line15
    std::int16_t placedCount() const { return m_placedCount; }

private:
    PoolLabel &labelAt(qsizetype k);
    AnswerSlot &slotAt(qsizetype k);
    DropRegion &regionAtIndex(qsizetype j);
    void completionCheck(Guard &guard);

    SoundPlayer &m_sound;
    MessageBoxes &m_boxes;
    FaultInjector m_inject;

    std::array<PoolLabel, content::kCountryCount> m_labels;
    std::array<AnswerSlot, content::kCountryCount> m_maplabels;
    std::vector<DropRegion> m_piccoor;
    std::array<bool, content::kLeaderLineCount> m_lineVisible;
    std::int16_t m_placedCount = 0;
    int m_topZ = 0;
};

// Removes blanks, and only blanks, from both ends of a text.
QString trimBlanks(const QString &text);
// Splits a text at every comma. An empty text has no field at all.
QStringList splitFields(const QString &text);

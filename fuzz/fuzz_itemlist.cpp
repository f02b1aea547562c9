// Fuzz target: an item list from outside, the board prepared from it, and a game played on
// that board, all from one input.
//
// Input layout: two bytes (little-endian) give the length n of the item list, then n bytes of
// item list, then the moves of the game, one command byte each with its operands. A shorter
// input is all item list.
//
// While no step has been made to fail, every move must leave the board consistent: the count
// of names placed equals the number of names gone from the pool and stays below 48, and the
// item list may never cost the player more than a few error reports.

#include "board/Board.h"
#include "board/ItemList.h"
#include "fakes/BoardFakes.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "board inconsistent: %s\n", what);
    std::abort();
}

// The moves of the game, read one byte at a time; an exhausted input reads as zeros.
class Moves {
public:
    Moves(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    bool more() const { return m_pos < m_size; }
    std::uint8_t next() { return m_pos < m_size ? m_data[m_pos++] : 0; }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Where the player drops a name meant for region j: on the middle of its rectangle, which
// the window passes to the board as the region on top there (none when off every region).
std::vector<std::optional<int>> hitsOfMiddles(const Board &board)
{
    std::vector<std::optional<int>> hits;
    for (int j = 0; j < board.regionCount(); ++j) {
        const content::TwipsRect &r = board.piccoor(j).rect;
        hits.push_back(board.regionAt({r.left + r.width / 2, r.top + r.height / 2}));
    }
    return hits;
}

// Drops label k on a region that carries its name, when one can be hit with the pointer.
void dropRight(Board &board, const std::vector<std::optional<int>> &hits, int k)
{
    if (!board.label(k).visible)
        return;  // a name on the map cannot be dragged again
    const QString tag = trimBlanks(board.label(k).tag);
    for (int j = 0; j < board.regionCount(); ++j) {
        if (hits[size_t(j)] && trimBlanks(board.piccoor(j).tag) == tag) {
            board.piccoor_DragDrop(*hits[size_t(j)], k);
            return;
        }
    }
}

void checkConsistent(const Board &board)
{
    int gone = 0;
    for (int k = 0; k < content::kCountryCount; ++k) {
        if (!board.label(k).visible)
            ++gone;
        if (board.label(k).visible == board.maplabel(k).visible)
            broken("a name is both in the pool and on the map, or in neither");
    }
    if (board.placedCount() != gone)
        broken("placedCount differs from the names gone from the pool");
    if (board.placedCount() < 0 || board.placedCount() >= Board::kCompletionTotal)
        broken("placedCount out of its range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::size_t listSize = size;
    std::size_t listStart = 0;
    if (size >= 2) {
        listStart = 2;
        listSize = std::min<std::size_t>(std::size_t(data[0]) | std::size_t(data[1]) << 8, size - 2);
    }
    const QByteArray list(reinterpret_cast<const char *>(data + listStart), qsizetype(listSize));

    RecordingFeedback feedback;
    Board board(feedback, feedback);
    {
        Guard startUp(feedback, QString::fromLatin1(handler::kFormLoad));
        ItemListReader items(list);
        board.prepare(startUp, items);
        // However hostile the list, the player closes only a handful of boxes for it.
        if (feedback.messages.size() > 16)
            broken("the item list raised an endless run of error reports");
        if (board.regionCount() != content::kRegionCount)
            broken("the drop regions were not all made");
    }
    board.cmdNewGame_Click();
    if (feedback.messages.size() > 16)
        broken("a restart reported a failure");
    checkConsistent(board);

    // Fails one chosen step, once; after that the board's consistency is no longer promised.
    int failingStep = 0;
    bool injected = false;
    board.setFaultInjector([&](const QString &, int step) {
        if (step == failingStep) {
            failingStep = 0;
            injected = true;
            throw Failure("Injected failure");
        }
    });

    const std::vector<std::optional<int>> hits = hitsOfMiddles(board);
    Moves moves(data + listStart + listSize, size - listStart - listSize);
    // Every input stays quick to run: a few hundred moves, a few whole maps.
    int movesLeft = 256;
    int wholeMapsLeft = 4;
    while (moves.more() && movesLeft-- > 0) {
        const std::uint8_t command = moves.next();
        switch (command % 8) {
        case 0:
        case 1:
            dropRight(board, hits, moves.next() % content::kCountryCount);
            break;
        case 2:  // names the whole map, which completes the game and starts a new one
            if (wholeMapsLeft-- <= 0)
                break;
            for (int k = 0; k < content::kCountryCount; ++k)
                dropRight(board, hits, k);
            break;
        case 3: {  // a drop on any region, even one the window could never pass
            const int region = moves.next() - 50;
            const int label = moves.next() % content::kCountryCount;
            if (board.label(label).visible)
                board.piccoor_DragDrop(region, label);
            break;
        }
        case 4: {  // a drop at a point of the window
            const int x = moves.next() * 60;
            const int y = moves.next() * 45;
            const int label = moves.next() % content::kCountryCount;
            if (const auto hit = board.regionAt({x, y}); hit && board.label(label).visible)
                board.piccoor_DragDrop(*hit, label);
            break;
        }
        case 5:
            board.cmdNewGame_Click();
            break;
        case 6: {
            const int label = moves.next() % content::kCountryCount;
            if (command & 0x80)
                board.labels_DragOver(label);
            else if (board.label(label).visible)
                board.labels_DragDrop(label);
            break;
        }
        case 7:
            failingStep = 100 + 2 * (moves.next() % 48);
            break;
        }
        if (!injected)
            checkConsistent(board);
    }
    if (feedback.messages.contains(QString()))
        broken("an error report without text");
    // FUZZ_VERBOSE=1 shows what each input made of the game, to check that a seed does what
    // its name says.
    if (std::getenv("FUZZ_VERBOSE")) {
        const int completions = feedback.count(QStringLiteral("completion"));
        std::fprintf(stderr, "reports %d, sounds %d, completions %d, placed %d\n",
                     int(feedback.messages.size()), int(feedback.events.size()) - completions,
                     completions, int(board.placedCount()));
    }
    return 0;
}

#pragma once

#include "board/Board.h"
#include "board/Feedback.h"
#include "board/ItemList.h"
#include "content/MapContent.h"
#include "content/Sounds.h"

#include <QStringList>

#include <functional>

// Stands in for the sound player and the message boxes of the board, the window and the
// fuzz targets alike. Records the sounds started and the completion boxes shown, in order, as
// "sound:correct", "sound:complete", "sound:wrong" and "completion"; a test can run something
// while the completion box is "open". Error reports are kept apart, whole.
class RecordingFeedback : public SoundPlayer, public MessageBoxes {
public:
    void play(Sound sound) override { events << QStringLiteral("sound:") + content::soundName(sound); }
    void prepare() override { ++prepared; }
    void showCompletion() override
    {
        events << QStringLiteral("completion");
        if (whileCompletionShown)
            whileCompletionShown();
    }
    void showReport(const QString &message) override { messages << message; }

    int count(const QString &event) const { return int(events.count(event)); }

    // The step numbers of the reports, in order, read back from their text.
    QList<int> steps() const
    {
        QList<int> out;
        for (const QString &m : messages) {
            const qsizetype at = m.indexOf(QStringLiteral("at line "));
            out << m.mid(at + 8, m.indexOf(u'\r', at) - at - 8).toInt();
        }
        return out;
    }
    // The handler literal of report i.
    QString handlerOf(qsizetype i) const
    {
        const QString &m = messages.at(i);
        const qsizetype start = m.indexOf(QStringLiteral("\r\n")) + 2;
        return m.mid(start, m.indexOf(QStringLiteral("at line ")) - start);
    }
    QString descriptionOf(qsizetype i) const { return messages.at(i).section(QStringLiteral("\r\n"), 0, 0); }

    QStringList events;
    QStringList messages;
    int prepared = 0;
    std::function<void()> whileCompletionShown;
};

// Fails the given steps of the given handler, every time they run or only the first time.
struct StepFaults {
    QString handler;
    QList<int> steps;
    bool onlyOnce = false;
    QString description = QStringLiteral("Injected failure");

    FaultInjector injector()
    {
        return [this](const QString &literal, int step) {
            if (literal == handler && steps.contains(step)) {
                if (onlyOnce)
                    steps.removeOne(step);
                throw Failure(description);
            }
        };
    }
};

// The item list as the program reads it: Windows-1252 text with CR LF line ends.
inline QByteArray itemListBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

// The 48 names of the map in slot order.
inline QStringList countryNames()
{
    QStringList names;
    for (const content::Country &c : content::kCountries)
        names << c.name.toString();
    return names;
}

// A board made ready as at start-up, from the given item list, with everything it asks of
// the window recorded.
struct Game {
    RecordingFeedback feedback;
    Board board{feedback, feedback};

    explicit Game(const QByteArray &items = itemListBytes(countryNames()), const FaultInjector &inject = {})
    {
        board.setFaultInjector(inject);
        Guard startUp(feedback, QString::fromLatin1(handler::kFormLoad), &inject);
        ItemListReader reader(items);
        board.prepare(startUp, reader);
        board.cmdNewGame_Click();
    }

    // Drops pool label k on the first region of country c (by default its own country).
    DropOutcome dropOn(int k, int country = -1)
    {
        const int c = country < 0 ? k : country;
        return board.piccoor_DragDrop(content::kCountries[c].firstRegion, k);
    }
};

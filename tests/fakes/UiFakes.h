#pragma once

#include "ui/MessageBoxes.h"
#include "ui/SoundPlayer.h"

#include <QStringList>

#include <functional>

// Records every sound the window asks for, by its whole path.
class FakeSoundPlayer : public SoundPlayer {
public:
    void play(const QString &path) override { played << path; }
    void prepare() override { ++prepared; }

    // The file names alone, in order: "correct.wma", "wrong.wma" ...
    QStringList names() const
    {
        QStringList out;
        for (const QString &p : played)
            out << p.section(u'/', -1);
        return out;
    }

    QStringList played;
    int prepared = 0;
};

// Records the boxes instead of showing them; a test can look at the window while a box
// is "open".
class FakeMessageBoxes : public MessageBoxes {
public:
    void showCompletion(QWidget *) override
    {
        ++completions;
        if (whileCompletionShown)
            whileCompletionShown();
    }
    void showReport(QWidget *, const QString &message) override { reports << message; }

    int completions = 0;
    QStringList reports;
    std::function<void()> whileCompletionShown;
};

#pragma once

#include "content/Sounds.h"

#include <QString>

// What the board asks of the world around it: a sound after each judged drop, the box of a
// completed map, and the report of a failed step. The program's window plays no part in it;
// the board is handed these when it is made, and tests hand it fakes.

// Plays the game's short sounds: at once, cutting off the sound still playing. It never
// waits, never shows a message and never fails: a sound whose file is missing or cannot be
// played is simply not heard.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(Sound sound) = 0;
    // Gets ready to play, so that the drop that may follow is heard at once. Called each time
    // a name starts to be dragged; playing works without it.
    virtual void prepare() {}
};

// Shows the "Application Error" box of a failed step: a warning, one OK button, modal;
// returns once the player has closed it.
class ErrorReport {
public:
    virtual ~ErrorReport() = default;
    virtual void showReport(const QString &message) = 0;
};

// The game's two message boxes, both modal: each returns once the player has closed it.
class MessageBoxes : public ErrorReport {
public:
    // "SUCCESS": the map is complete.
    virtual void showCompletion() = 0;
};

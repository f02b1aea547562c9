#pragma once

#include "board/Feedback.h"
#include "ui/SoundBank.h"

#include <QString>

#include <functional>
#include <memory>

class QThread;

// The game's sound player: the game's sounds (SoundBank) on a thread of their own, with the
// decoder program and the sound server's output, so that neither reading, decoding nor the
// sound server can hold up the window, and playing never waits.
class GameSoundPlayer : public SoundPlayer {
public:
    using OutputMaker = std::function<std::unique_ptr<PcmOutput>()>;

    // The real output unless the tests hand in a maker of their own; it is called once, on
    // the player's thread. The sounds start being made ready at once, with the connection
    // to the sound server.
    explicit GameSoundPlayer(QString appFolder, OutputMaker makeOutput = {});
    // Stops the player (see stop()) unless it was stopped before.
    ~GameSoundPlayer() override;

    void play(Sound sound) override;
    // Wakes the output, so that the drop that may follow is heard at once.
    void prepare() override;

    // Gives the player's thread 1.5 seconds to end; nothing plays afterwards. A thread that
    // does not end (a sound server that never answers) is left behind, and threadLeftBehind()
    // then tells its owner to end the program without waiting for it.
    void stop();
    bool threadLeftBehind() const { return m_leftBehind; }

private:
    class Worker;
    static void stopTheRunningPlayer();
    static void stopAtExitBeforeWhatExistsNow();

    std::unique_ptr<QThread> m_thread;
    Worker *m_worker;  // lives on m_thread
    bool m_stopped = false;
    bool m_leftBehind = false;
};

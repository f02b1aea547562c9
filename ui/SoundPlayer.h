#pragma once

#include "board/Feedback.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QThread;

// Where each sound's file lies below the program's folder: "/sounds/correct.wma" and its
// siblings.
QString soundPath(const QString &appFolder, Sound sound);

// Decoded samples from the sound proper on: what comes ahead of it is left out, so that a
// sound is heard the moment it is played. That is digital silence, the codec's delay and the
// faint echo its frames spread ahead of the first note: every frame before the first that
// reaches a hundredth of the sound's peak (and -66 dBFS). Samples that never rise above that
// are no sound: nothing is left.
QByteArray withoutLeadingSilence(const QByteArray &pcm);

// Where decoded sounds are heard: one at a time, a new one cutting off the one still playing.
// Made and used on the sound player's thread.
class PcmOutput {
public:
    virtual ~PcmOutput() = default;
    // Samples in sounddecoder::pcmFormat(). Returns at once; never fails.
    virtual void play(const QByteArray &pcm) = 0;
    // A sound may come soon: be ready to play it without delay.
    virtual void wake() {}
};

// The sound server as the game hears it: one audio stream for the game's life, at the
// game's fixed volume. A sound is written to the stream the moment it is asked for; a sound
// still playing is cut off by opening the stream afresh, which drops what the server still
// holds of it. After five quiet seconds the stream is paused, so the sound card can sleep, and
// it is woken when a name is dragged, so the drop finds it running. With no
// sound server or no device, nothing is heard and nothing is said beyond one line. Made on the
// thread that will use it.
std::unique_ptr<PcmOutput> openSoundServerOutput();

// The game's sound player. Each of the three sounds is decoded once, by the sound decoder
// program, and kept in memory; playing it writes those samples to an output that is already
// open. Everything runs on a thread of its own, so neither decoding nor the sound server can
// hold up the window, and playing never waits.
//
// A file is read again each time its sound is asked for: when its bytes are the ones decoded,
// the kept samples play; when the file changed, it is decoded afresh and played once decoded;
// a missing, unreadable or undecodable file is simply not heard. A sound that cannot be
// decoded within half a second of being asked for is not played late: it no longer belongs to
// its drop.
class GameSoundPlayer : public SoundPlayer {
public:
    using OutputMaker = std::function<std::unique_ptr<PcmOutput>()>;

    // The real output unless the tests hand in a maker of their own; it is called once, on
    // the player's thread.
    explicit GameSoundPlayer(QString appFolder, OutputMaker makeOutput = {});
    // Gives the player's thread 1.5 seconds to end. A thread that does not end (a sound server
    // that never answers) is left behind; threadLeftBehind() then tells the program to end
    // without waiting for it.
    ~GameSoundPlayer() override;

    void play(Sound sound) override;
    // The first time: decodes the three sounds and opens the output, so that the first drop
    // is heard at once. Every time: wakes the output.
    void prepare() override;

    static bool threadLeftBehind();

private:
    class Worker;
    void start();

    QString m_appFolder;
    OutputMaker m_makeOutput;
    std::unique_ptr<QThread> m_thread;
    Worker *m_worker = nullptr;  // lives on m_thread
};

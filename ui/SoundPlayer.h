#pragma once

#include <QMutex>
#include <QString>

#include <functional>
#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QObject;
class QThread;

// Plays the game's short sounds: "play this file", at once, cutting off the sound that is
// still playing. It never waits for a sound, never shows a message and never fails: a file
// that is missing or cannot be played is simply not heard.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString &path) = 0;
    // Gets ready to play, so that the first sound is not held up by setting up the audio
    // output. Called when a name starts to be dragged; playing works without it.
    virtual void prepare() {}
};

// The sound player of the running program: one media player at the game's fixed volume,
// living on a thread of its own. The media back end can take a second to let go of a file it
// could not play; on its own thread that second never holds up the window. When requests
// pile up meanwhile, only the latest is played: it would have cut the others off anyway.
class MediaSoundPlayer : public SoundPlayer {
public:
    MediaSoundPlayer();
    ~MediaSoundPlayer() override;

    void play(const QString &path) override;
    void prepare() override;

    bool isPrepared() const { return m_thread != nullptr; }
    // Runs a look at the media player on its own thread and returns when it is done.
    void inspect(const std::function<void(QMediaPlayer &)> &look);

private:
    void playPending();  // on the player's thread

    std::unique_ptr<QThread> m_thread;
    QObject *m_home = nullptr;  // lives on the player's thread; parent of the player
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;

    QMutex m_mutex;
    QString m_pending;
    bool m_scheduled = false;
};

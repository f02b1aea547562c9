#pragma once

#include "board/Feedback.h"

#include <QMutex>
#include <QString>

#include <functional>
#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QObject;
class QThread;

// Where each sound's file lies below the program's folder: "/sounds/correct.wma" and its
// siblings.
QString soundPath(const QString &appFolder, Sound sound);

// The sound player of the running program: one media player at the game's fixed volume,
// living on a thread of its own. The media back end can take a second to let go of a file it
// could not play; on its own thread that second never holds up the window. When requests
// pile up meanwhile, only the latest is played: it would have cut the others off anyway.
class MediaSoundPlayer : public SoundPlayer {
public:
    explicit MediaSoundPlayer(QString appFolder);
    ~MediaSoundPlayer() override;

    void play(Sound sound) override;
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

    QString m_appFolder;
    QMutex m_mutex;
    QString m_pending;
    bool m_scheduled = false;
};

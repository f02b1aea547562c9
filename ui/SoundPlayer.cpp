#include "ui/SoundPlayer.h"

#include "content/WindowLayout.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QMutexLocker>
#include <QThread>
#include <QUrl>

QString soundPath(const QString &appFolder, Sound sound)
{
    switch (sound) {
    case Sound::Correct: return appFolder + QStringLiteral("/sounds/correct.wma");
    case Sound::Complete: return appFolder + QStringLiteral("/sounds/complete.wma");
    case Sound::Wrong: break;
    }
    return appFolder + QStringLiteral("/sounds/wrong.wma");
}

MediaSoundPlayer::MediaSoundPlayer(QString appFolder) : m_appFolder(std::move(appFolder)) {}

MediaSoundPlayer::~MediaSoundPlayer()
{
    if (!m_thread)
        return;
    QObject *home = m_home;
    QMetaObject::invokeMethod(home, [home] { delete home; });  // the player goes with it
    m_thread->quit();
    m_thread->wait();
}

void MediaSoundPlayer::prepare()
{
    if (m_thread)
        return;
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("sound"));
    m_home = new QObject;
    m_home->moveToThread(m_thread.get());
    m_thread->start();
    QMetaObject::invokeMethod(m_home, [this] {
        m_output = new QAudioOutput(m_home);
        m_output->setVolume(float(content::kSoundVolume) / 100.0f);
        m_output->setMuted(false);
        m_player = new QMediaPlayer(m_home);
        m_player->setAudioOutput(m_output);
        m_player->setLoops(1);
        m_player->setPlaybackRate(1.0);
        // A sound that cannot be played is not heard, and that is all: the player's errors
        // are not shown to anybody.
    });
}

void MediaSoundPlayer::play(Sound sound)
{
    prepare();
    QMutexLocker lock(&m_mutex);
    m_pending = soundPath(m_appFolder, sound);
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(m_home, [this] { playPending(); });
}

void MediaSoundPlayer::playPending()
{
    QString path;
    {
        QMutexLocker lock(&m_mutex);
        path = m_pending;
        m_scheduled = false;
    }
    // Every sound is a fresh load of its file. The media back end keeps the stream of the last
    // sound after it has ended; setting the same file again changes nothing, and playing that
    // ended stream once more rewinds it and runs it to its end, yet every few times not a
    // sample of it reaches the sound server. Emptying the source first drops that stream, so
    // the same file asked for twice in a row is heard twice, and a sound still playing is cut
    // off at once.
    m_player->stop();
    m_player->setSource(QUrl());
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
}

void MediaSoundPlayer::inspect(const std::function<void(QMediaPlayer &)> &look)
{
    prepare();
    QMetaObject::invokeMethod(m_home, [&] { look(*m_player); }, Qt::BlockingQueuedConnection);
}

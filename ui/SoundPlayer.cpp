#include "ui/SoundPlayer.h"

#include "content/WindowLayout.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

MediaSoundPlayer::MediaSoundPlayer() = default;

MediaSoundPlayer::~MediaSoundPlayer()
{
    if (m_player)
        m_player->stop();
    // The player refers to its output, so it goes first.
    m_player.reset();
    m_output.reset();
}

void MediaSoundPlayer::prepare()
{
    if (m_player)
        return;
    m_output = std::make_unique<QAudioOutput>();
    m_output->setVolume(float(content::kSoundVolume) / 100.0f);
    m_output->setMuted(false);
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(m_output.get());
    m_player->setLoops(1);
    m_player->setPlaybackRate(1.0);
    // A sound that cannot be played is not heard, and that is all: the player's errors are
    // not shown to anybody.
}

void MediaSoundPlayer::play(const QString &path)
{
    prepare();
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
}

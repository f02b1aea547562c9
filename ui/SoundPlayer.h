#pragma once

#include <QString>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

// Plays the game's short sounds: "play this file", at once, cutting off the sound that is
// still playing. It never waits for a sound, never shows a message and never fails: a file
// that is missing or cannot be played is simply not heard.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString &path) = 0;
    // Gets ready to play, so that the first sound is not held up by setting up the audio
    // output. Called once the window is on the screen; playing works without it.
    virtual void prepare() {}
};

// The sound player of the running program: one media player, at the game's fixed volume.
// The media player is only made when it is prepared or first used, so that setting up the
// audio output never delays the window's first appearance.
class MediaSoundPlayer : public SoundPlayer {
public:
    MediaSoundPlayer();
    ~MediaSoundPlayer() override;

    void play(const QString &path) override;
    void prepare() override;

    bool isPrepared() const { return m_player != nullptr; }
    QMediaPlayer *player() const { return m_player.get(); }

private:
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};

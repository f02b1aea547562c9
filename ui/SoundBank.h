#pragma once

#include "content/Sounds.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <deque>
#include <functional>
#include <optional>

// Where decoded sounds are heard: one at a time, a new one cutting off the one still playing.
class PcmOutput {
public:
    virtual ~PcmOutput() = default;
    // Samples as soundsamples describes them. Returns at once; never fails.
    virtual void play(const QByteArray &pcm) = 0;
    // A sound may come soon: be ready to play it without delay.
    virtual void wake() {}
};

// How the decoding of a sound file ended.
enum class DecodeEnd {
    Decoded,  // its samples came
    NoSound,  // the decoder read the bytes and found no sound it can play: the file's fault
    Failed,   // the decoder crashed, was killed or ran out of time: another try may do
};

// Turns the bytes of a sound file into samples, one file at a time, without holding up the
// one who asks: done is called later, once, from the asker's event loop.
class SoundDecoding {
public:
    using Done = std::function<void(DecodeEnd end, const QByteArray &pcm)>;
    virtual ~SoundDecoding() = default;
    virtual void decode(const QByteArray &file, Done done) = 0;
};

// Decoded samples from the sound proper on: what comes ahead of it is left out, so that a
// sound is heard the moment it is played. That is digital silence, the codec's delay and the
// faint echo its frames spread ahead of the first note: every frame before the first that
// reaches a hundredth of the sound's peak (and -66 dBFS). Samples that never rise above that
// are no sound: nothing is left.
QByteArray withoutLeadingSilence(const QByteArray &pcm);

// The game's sounds as the player keeps them: read, made ready and played.
//
// A sound's file is read again each time it is asked for. When its bytes are the ones whose
// samples are kept, they play at once. Otherwise its samples come from the samples file the
// build stamped for exactly these bytes or, failing that, from the decoder; a sound that
// becomes ready after it was asked for plays then, unless another sound was asked for
// meanwhile: the latest request wins, as a new sound cuts off the one playing.
//
// A file that is missing or holds no sound is silent. A decode that failed through no fault
// of the file (the decoder crashed, was killed, ran out of time) is tried again: at once while
// its sound is still asked for, else at the next request for it; up to kMaxDecodeTries times
// for the same bytes in all. A file that keeps breaking the decoder is silent after that.
class SoundBank {
public:
    static constexpr int kMaxDecodeTries = 3;

    SoundBank(QString appFolder, PcmOutput &output, SoundDecoding &decoder);

    // The first time: makes every sound ready that is not (the samples files read, the rest
    // queued for the decoder). Every time: wakes the output.
    void prepare();
    void play(Sound sound);

private:
    struct Kept {
        std::optional<QByteArray> file;  // the sound file's bytes, as last read
        std::optional<QByteArray> pcm;   // its samples once known; empty: no sound in it
        int failedDecodes = 0;           // of these bytes
    };
    struct Job {
        Sound sound;
        QByteArray file;
    };

    std::optional<QByteArray> read(Sound sound) const;
    Kept &keptFor(Sound sound, const QByteArray &file);
    void queue(Sound sound, const QByteArray &file, bool first);
    void decodeNext();
    void decoded(DecodeEnd end, const QByteArray &pcm);

    QString m_appFolder;
    PcmOutput &m_output;
    SoundDecoding &m_decoder;
    bool m_prepared = false;
    std::array<Kept, content::kSoundCount> m_kept;
    std::deque<Job> m_jobs;  // the first is being decoded while m_decoding
    bool m_decoding = false;
    std::optional<Sound> m_waiting;  // the latest sound asked for, while it is being made ready
};

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The samples the game plays: 16-bit little-endian stereo at 44,100 frames a second, what the
// sound decoder writes and the sound output takes.
//
// The build decodes each shipped sound once and installs its samples beside it, in a samples
// file stamped with the SHA-256 of the sound file's bytes and with the sample format. At run
// time a sound whose file still holds those bytes plays the shipped samples, and no decoder
// runs; a sound file that was replaced no longer matches its stamp and is decoded afresh.
namespace soundsamples {

inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;
inline constexpr int kBytesPerFrame = 2 * kChannels;
// More than any of the game's sounds needs; a larger sound file is not decoded.
inline constexpr qint64 kMaxFileBytes = qint64{16} * 1024 * 1024;
// The longest sound kept: the rest of a longer one is never played.
inline constexpr int kMaxSeconds = 20;
inline constexpr qint64 kMaxPcmBytes = qint64{kSampleRate} * kBytesPerFrame * kMaxSeconds;

constexpr qint64 bytesForMs(qint64 ms)
{
    return kSampleRate * ms / 1000 * kBytesPerFrame;
}

// The stamped samples file of a sound file: its path with ".samples" added.
QString stampedPath(const QString &soundPath);

// What the stamp adds to the samples: a tag, the format, the hash and the samples' length.
inline constexpr qint64 kStampBytes = 8 + 4 + 2 + 2 + 32 + 8;
inline constexpr qint64 kMaxStampedBytes = kStampBytes + kMaxPcmBytes;

// The samples of soundFile, stamped.
QByteArray stamped(const QByteArray &soundFile, const QByteArray &pcm);

// The samples a stamped file holds, when it is whole, in the game's format and made from
// exactly these sound file bytes; nothing otherwise (another file's samples, a foreign or
// damaged file, one cut short or grown, one without samples).
std::optional<QByteArray> unstamped(const QByteArray &stampedFile, const QByteArray &soundFile);

}  // namespace soundsamples

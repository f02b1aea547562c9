/*
 * Writes and reads the samples files. stamped puts ahead of the samples a header with a tag, the
 * sample format, a SHA-256 of the sound file's bytes and the samples' length. unstamped gives back
 * the samples only when every field matches this format and the given file's bytes; otherwise it
 * gives nothing.
 */
#include "ui/SoundSamples.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace soundsamples {

namespace {

constexpr char kTag[8] = {'M', 'V', 'S', 'A', 'M', 'P', 'L', '1'};
constexpr int kBitsPerSample = 16;

QByteArray hashOf(const QByteArray &soundFile)
{
    return QCryptographicHash::hash(soundFile, QCryptographicHash::Sha256);
}

// Little-endian on every machine, so a file stamped on one machine reads the same on another.
template <typename T>
void put(QByteArray &out, T value)
{
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    out.append(raw, sizeof(T));
}

template <typename T>
T take(const char *at)
{
    return qFromLittleEndian<T>(at);
}

}  // namespace

QString stampedPath(const QString &soundPath)
{
    return soundPath + QStringLiteral(".samples");
}

QByteArray stamped(const QByteArray &soundFile, const QByteArray &pcm)
{
    QByteArray out;
    out.reserve(kStampBytes + pcm.size());
    out.append(kTag, sizeof kTag);
    put<quint32>(out, kSampleRate);
    put<quint16>(out, kChannels);
    put<quint16>(out, kBitsPerSample);
    out += hashOf(soundFile);
    put<quint64>(out, quint64(pcm.size()));
    return out + pcm;
}

std::optional<QByteArray> unstamped(const QByteArray &stampedFile, const QByteArray &soundFile)
{
    // A file too short to hold the header is refused before any field is read.
    if (stampedFile.size() < kStampBytes || stampedFile.size() > kMaxStampedBytes)
        return std::nullopt;
    const char *at = stampedFile.constData();
    // The hash at offset 16 ties the samples to exactly these bytes, so a changed sound file fails
    // here.
    if (QByteArray::fromRawData(at, sizeof kTag) != QByteArray::fromRawData(kTag, sizeof kTag)
        || take<quint32>(at + 8) != kSampleRate || take<quint16>(at + 12) != kChannels
        || take<quint16>(at + 14) != kBitsPerSample
        || QByteArray::fromRawData(at + 16, 32) != hashOf(soundFile))
        return std::nullopt;
    const quint64 length = take<quint64>(at + 48);
    // The samples must not be empty and must fill the rest of the file in whole frames; a file cut
    // short by even one byte fails.
    if (length == 0 || length != quint64(stampedFile.size() - kStampBytes) || length % kBytesPerFrame != 0)
        return std::nullopt;
    return stampedFile.mid(kStampBytes);
}

}  // namespace soundsamples

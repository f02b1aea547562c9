#include "ui/SoundBank.h"

#include "base/LocalFile.h"
#include "ui/SoundSamples.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>

QByteArray withoutLeadingSilence(const QByteArray &pcm)
{
    constexpr int kNoiseFloor = 16;  // of 32768: -66 dBFS
    const qsizetype frames = pcm.size() / soundsamples::kBytesPerFrame;
    const auto sample = [&](qsizetype i) { return std::abs(int(qFromLittleEndian<qint16>(pcm.constData() + 2 * i))); };
    int peak = 0;
    for (qsizetype i = 0; i < frames * 2; ++i)
        peak = std::max(peak, sample(i));
    const int threshold = std::max(kNoiseFloor, peak / 100);
    qsizetype first = 0;
    while (first < frames && sample(2 * first) <= threshold && sample(2 * first + 1) <= threshold)
        ++first;
    if (first == frames)
        return {};
    return pcm.mid(first * soundsamples::kBytesPerFrame);
}

SoundBank::SoundBank(QString appFolder, PcmOutput &output, SoundDecoding &decoder)
    : m_appFolder(std::move(appFolder)), m_output(output), m_decoder(decoder)
{
}

void SoundBank::prepare()
{
    m_output.wake();
    if (m_prepared)
        return;
    m_prepared = true;
    for (const content::SoundFile &row : content::kSoundFiles) {
        const std::optional<QByteArray> file = read(row.sound);
        if (file && !keptFor(row.sound, *file).pcm)
            queue(row.sound, *file, /*first*/ false);
    }
}

void SoundBank::play(Sound sound)
{
    m_waiting.reset();
    const std::optional<QByteArray> file = read(sound);
    if (!file) {
        m_kept.at(content::soundIndex(sound)) = {};
        return;
    }
    const Kept &kept = keptFor(sound, *file);
    if (kept.pcm) {
        if (!kept.pcm->isEmpty())
            m_output.play(*kept.pcm);
        return;
    }
    m_waiting = sound;
    queue(sound, *file, /*first*/ true);
}

std::optional<QByteArray> SoundBank::read(Sound sound) const
{
    const QString path = m_appFolder + content::kSoundFiles.at(content::soundIndex(sound)).path.toString();
    localfile::Contents contents = localfile::read(path, soundsamples::kMaxFileBytes);
    if (!contents.ok())
        return std::nullopt;
    return std::move(contents.bytes);
}

// The kept samples of these file bytes. Bytes seen for the first time start afresh, with the
// shipped samples when the samples file beside the sound was stamped for them.
SoundBank::Kept &SoundBank::keptFor(Sound sound, const QByteArray &file)
{
    Kept &kept = m_kept.at(content::soundIndex(sound));
    if (kept.file == file)
        return kept;
    kept = Kept{file, std::nullopt, 0};
    const QString soundPath = m_appFolder + content::kSoundFiles.at(content::soundIndex(sound)).path.toString();
    const localfile::Contents shipped =
        localfile::read(soundsamples::stampedPath(soundPath), soundsamples::kMaxStampedBytes);
    if (shipped.ok()) {
        if (std::optional<QByteArray> pcm = soundsamples::unstamped(shipped.bytes, file))
            kept.pcm = withoutLeadingSilence(*pcm);
    }
    return kept;
}

// Queues these bytes for the decoder in place of any bytes of that sound still waiting; the
// sound asked for goes first, ahead of those made ready in advance. The decode under way is
// never disturbed, nor started again for the same bytes.
void SoundBank::queue(Sound sound, const QByteArray &file, bool first)
{
    const auto waiting = m_jobs.begin() + (m_decoding ? 1 : 0);
    if (m_decoding && m_jobs.front().sound == sound && m_jobs.front().file == file)
        return;
    const auto queued = std::find_if(waiting, m_jobs.end(), [&](const Job &job) { return job.sound == sound; });
    if (queued != m_jobs.end())
        m_jobs.erase(queued);
    m_jobs.insert(first ? m_jobs.begin() + (m_decoding ? 1 : 0) : m_jobs.end(), Job{sound, file});
    decodeNext();
}

void SoundBank::decodeNext()
{
    if (m_decoding || m_jobs.empty())
        return;
    m_decoding = true;
    m_decoder.decode(m_jobs.front().file, [this](DecodeEnd end, const QByteArray &pcm) { decoded(end, pcm); });
}

void SoundBank::decoded(DecodeEnd end, const QByteArray &pcm)
{
    const Job job = m_jobs.front();
    m_jobs.pop_front();
    m_decoding = false;
    Kept &kept = m_kept.at(content::soundIndex(job.sound));
    if (kept.file == job.file) {
        if (end == DecodeEnd::Decoded)
            kept.pcm = withoutLeadingSilence(pcm);
        else if (end == DecodeEnd::NoSound || ++kept.failedDecodes >= kMaxDecodeTries)
            kept.pcm = QByteArray();
        if (m_waiting == job.sound && !kept.pcm) {
            m_jobs.push_front(job);  // failed with tries left, and still asked for: again at once
        } else if (m_waiting == job.sound) {
            m_waiting.reset();
            if (!kept.pcm->isEmpty())
                m_output.play(*kept.pcm);
        }
    }
    decodeNext();
}

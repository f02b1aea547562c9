#include "ui/SoundPlayer.h"

#include "board/LocalFile.h"
#include "content/WindowLayout.h"
#include "ui/SoundDecoder.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QMutex>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <vector>

QString soundPath(const QString &appFolder, Sound sound)
{
    switch (sound) {
    case Sound::Correct: return appFolder + QStringLiteral("/sounds/correct.wma");
    case Sound::Complete: return appFolder + QStringLiteral("/sounds/complete.wma");
    case Sound::Wrong: break;
    }
    return appFolder + QStringLiteral("/sounds/wrong.wma");
}

QByteArray withoutLeadingSilence(const QByteArray &pcm)
{
    constexpr qsizetype kFrameBytes = 4;  // two 16-bit samples
    constexpr int kNoiseFloor = 16;  // of 32768: -66 dBFS
    const qsizetype frames = pcm.size() / kFrameBytes;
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
    return pcm.mid(first * kFrameBytes);
}

namespace {

// The stream holds this much ahead of what is heard: enough to ride out a busy moment of
// the machine, small enough that a cut-off sound is never heard for long.
constexpr int kStreamAheadMs = 50;
constexpr int kFeedEveryMs = 5;
// The stream is paused once it has been quiet this long (and woken when a name is dragged):
// a paused stream lets the sound card sleep, but waking it costs a few milliseconds.
constexpr int kPauseAfterMs = 5000;
// A decoder that takes longer than this is stopped; its sound is not heard. The first decoder
// ever run on a machine also builds the media back end's plugin registry, which takes seconds
// on a slow one; stopped every time, it would never finish it.
constexpr int kDecodeDeadlineMs = 15000;
// A sound decoded later than this after it was asked for is kept, but not played.
constexpr int kPlayLateAtMostMs = 500;
constexpr int kExitDeadlineMs = 1500;

std::atomic<bool> g_threadLeftBehind{false};

// The sound thread's messages: the media back end can say the same thing at every sound
// (no sound server, no device). The first warning is passed on; the rest, and its debug
// chatter, are not.
thread_local bool t_onSoundThread = false;
QtMessageHandler g_nextHandler = nullptr;
std::atomic<bool> g_soundThreadHasSpoken{false};

void soundThreadMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (t_onSoundThread && type != QtFatalMsg
        && (type == QtDebugMsg || type == QtInfoMsg || g_soundThreadHasSpoken.exchange(true)))
        return;
    if (g_nextHandler) {
        g_nextHandler(type, context, text);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

void quietenTheSoundThreads()
{
    static const bool installed = [] {
        g_nextHandler = qInstallMessageHandler(soundThreadMessages);
        return true;
    }();
    Q_UNUSED(installed);
}

class AudioSinkOutput : public QObject, public PcmOutput {
public:
    AudioSinkOutput()
    {
        m_feeder.setInterval(kFeedEveryMs);
        m_feeder.setTimerType(Qt::PreciseTimer);
        connect(&m_feeder, &QTimer::timeout, this, &AudioSinkOutput::feed);
        open();
    }

    void wake() override
    {
        if (m_sink && m_sink->state() == QAudio::SuspendedState) {
            m_sink->resume();
            m_quiet.invalidate();
            m_feeder.start();
        }
    }

    void play(const QByteArray &pcm) override
    {
        if (!m_sink)
            return;
        if (isPlaying())
            open();  // a fresh stream: what the server held of the last sound is dropped
        else if (m_sink->state() == QAudio::SuspendedState)
            m_sink->resume();
        if (!m_sink)
            return;
        m_pcm = pcm;
        m_written = 0;
        feed();
        m_feeder.start();
    }

private:
    void open()
    {
        m_sink.reset();
        m_stream = nullptr;
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return;
        const QAudioFormat format = sounddecoder::pcmFormat();
        auto sink = std::make_unique<QAudioSink>(device, format);
        sink->setBufferSize(int(format.bytesForDuration(qint64{kStreamAheadMs} * 1000)));
        sink->setVolume(float(content::kSoundVolume) / 100.0f);
        QIODevice *stream = sink->start();
        if (!stream || sink->error() != QAudio::NoError)
            return;
        m_sink = std::move(sink);
        m_stream = stream;
    }

    bool isPlaying() const
    {
        return m_written < m_pcm.size() || m_sink->bytesFree() < m_sink->bufferSize();
    }

    void feed()
    {
        if (!m_sink) {
            m_feeder.stop();
            return;
        }
        if (m_written < m_pcm.size()) {
            const qint64 accepted = m_stream->write(m_pcm.constData() + m_written, m_pcm.size() - m_written);
            if (accepted > 0)
                m_written += accepted;
            m_quiet.invalidate();
            return;
        }
        if (isPlaying()) {
            m_quiet.invalidate();
            return;
        }
        if (!m_quiet.isValid())
            m_quiet.start();
        if (m_quiet.elapsed() >= kPauseAfterMs) {
            m_sink->suspend();
            m_feeder.stop();
        }
    }

    std::unique_ptr<QAudioSink> m_sink;
    QIODevice *m_stream = nullptr;  // owned by m_sink
    QByteArray m_pcm;
    qsizetype m_written = 0;
    QTimer m_feeder;
    QElapsedTimer m_quiet;
};

qsizetype indexOf(Sound sound)
{
    return qsizetype(sound);
}

}  // namespace

std::unique_ptr<PcmOutput> openSoundServerOutput()
{
    return std::make_unique<AudioSinkOutput>();
}

// Everything the player does, on its own thread: reading the files, running the decoder,
// keeping the samples and playing them.
class GameSoundPlayer::Worker : public QObject {
public:
    Worker(QString appFolder, OutputMaker makeOutput)
        : m_appFolder(std::move(appFolder)), m_makeOutput(std::move(makeOutput)), m_deadline(this)
    {
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] {
            if (m_decoder)
                m_decoder->kill();
        });
    }

    // A decoder still running is stopped, without telling this worker, which is going. A killed
    // process ends at once; the wait is bounded all the same, as the game's end is.
    ~Worker() override
    {
        if (m_decoder) {
            m_decoder->disconnect(this);
            m_decoder->kill();
            m_decoder->waitForFinished(kExitDeadlineMs);
        }
    }

    void prepare()
    {
        if (m_prepared) {
            output().wake();
            return;
        }
        m_prepared = true;
        output();
        for (Sound sound : {Sound::Correct, Sound::Wrong, Sound::Complete}) {
            if (const std::optional<QByteArray> bytes = read(sound); bytes && !isKept(sound, *bytes))
                decode(sound, *bytes, /*first*/ false);
        }
    }

    void play(Sound sound)
    {
        m_waiting.reset();
        output();
        const std::optional<QByteArray> bytes = read(sound);
        Kept &kept = m_kept.at(indexOf(sound));
        if (!bytes) {
            kept = {};
            return;
        }
        if (isKept(sound, *bytes)) {
            if (!kept.pcm.isEmpty())
                output().play(kept.pcm);
            return;
        }
        m_waiting = sound;
        m_askedFor.start();
        decode(sound, *bytes, /*first*/ true);
    }

private:
    struct Kept {
        bool decoded = false;
        QByteArray bytes;  // the file as it was decoded
        QByteArray pcm;    // empty: the file holds no sound
    };
    struct Job {
        Sound sound;
        QByteArray bytes;
    };

    PcmOutput &output()
    {
        if (!m_output)
            m_output = m_makeOutput ? m_makeOutput() : openSoundServerOutput();
        return *m_output;
    }

    std::optional<QByteArray> read(Sound sound) const
    {
        localfile::Contents file = localfile::read(soundPath(m_appFolder, sound), sounddecoder::kMaxFileBytes);
        if (!file.ok())
            return std::nullopt;
        return std::move(file.bytes);
    }

    bool isKept(Sound sound, const QByteArray &bytes) const
    {
        const Kept &kept = m_kept.at(indexOf(sound));
        return kept.decoded && kept.bytes == bytes;
    }

    // Queues a decode of these bytes, unless one is queued already; the sound being waited
    // for goes first.
    void decode(Sound sound, const QByteArray &bytes, bool first)
    {
        // The job being decoded stays where it is, at the front.
        const auto queued = m_jobs.begin() + (m_decoder ? 1 : 0);
        auto job = std::find_if(m_jobs.begin(), m_jobs.end(),
                                [&](const Job &j) { return j.sound == sound && j.bytes == bytes; });
        if (job != m_jobs.end() && (!first || job < queued))
            return;
        if (job != m_jobs.end())
            m_jobs.erase(job);
        m_jobs.insert(first ? m_jobs.begin() + (m_decoder ? 1 : 0) : m_jobs.end(), Job{sound, bytes});
        startDecoder();
    }

    void startDecoder()
    {
        if (m_decoder || m_jobs.empty())
            return;
        m_pcm.clear();
        m_decoder = std::make_unique<QProcess>();
        m_decoder->setStandardErrorFile(QProcess::nullDevice());
        connect(m_decoder.get(), &QProcess::readyReadStandardOutput, this, [this] {
            m_pcm += m_decoder->readAllStandardOutput();
            if (m_pcm.size() > sounddecoder::maxPcmBytes())
                m_decoder->kill();
        });
        connect(m_decoder.get(), &QProcess::finished, this, [this](int status, QProcess::ExitStatus how) {
            m_pcm += m_decoder->readAllStandardOutput();
            decoded(how == QProcess::NormalExit && status == 0 && m_pcm.size() <= sounddecoder::maxPcmBytes());
        });
        connect(m_decoder.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                decoded(false);
        });
        m_deadline.start(kDecodeDeadlineMs);
        m_decoder->start(sounddecoder::programPath(m_appFolder), {});
        if (m_decoder && m_decoder->state() != QProcess::NotRunning) {
            m_decoder->write(m_jobs.front().bytes);
            m_decoder->closeWriteChannel();
        }
    }

    void decoded(bool ok)
    {
        if (!m_decoder)
            return;
        m_deadline.stop();
        m_decoder.release()->deleteLater();
        const Job job = m_jobs.front();
        m_jobs.pop_front();
        Kept &kept = m_kept.at(indexOf(job.sound));
        kept = {true, job.bytes, ok ? withoutLeadingSilence(m_pcm) : QByteArray()};
        m_pcm.clear();
        if (m_waiting == job.sound) {
            m_waiting.reset();
            if (!kept.pcm.isEmpty() && m_askedFor.elapsed() <= kPlayLateAtMostMs)
                output().play(kept.pcm);
        }
        startDecoder();
    }

    QString m_appFolder;
    OutputMaker m_makeOutput;
    bool m_prepared = false;
    std::unique_ptr<PcmOutput> m_output;
    std::array<Kept, 3> m_kept;
    std::deque<Job> m_jobs;  // the first is being decoded
    std::unique_ptr<QProcess> m_decoder;
    QByteArray m_pcm;
    QTimer m_deadline;
    std::optional<Sound> m_waiting;  // asked for, and being decoded
    QElapsedTimer m_askedFor;
};

GameSoundPlayer::GameSoundPlayer(QString appFolder, OutputMaker makeOutput)
    : m_appFolder(std::move(appFolder)), m_makeOutput(std::move(makeOutput))
{
}

GameSoundPlayer::~GameSoundPlayer()
{
    if (!m_thread)
        return;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] {
        delete worker;
        QThread::currentThread()->quit();
    });
    if (!m_thread->wait(QDeadlineTimer(kExitDeadlineMs))) {
        // Stuck in the media back end: the thread is left to end with the process, and kept
        // where it can be found, never destroyed while it runs.
        static QMutex leftBehindMutex;
        static std::vector<std::unique_ptr<QThread>> leftBehind;
        const QMutexLocker lock(&leftBehindMutex);
        leftBehind.push_back(std::move(m_thread));
        g_threadLeftBehind = true;
    }
}

void GameSoundPlayer::prepare()
{
    if (!m_thread)
        start();
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->prepare(); });
}

void GameSoundPlayer::start()
{
    quietenTheSoundThreads();
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("sound"));
    m_worker = new Worker(m_appFolder, m_makeOutput);
    m_worker->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::started, m_worker, [] { t_onSoundThread = true; });
    m_thread->start();
}

void GameSoundPlayer::play(Sound sound)
{
    if (!m_thread)
        start();
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, sound] { worker->play(sound); });
}

bool GameSoundPlayer::threadLeftBehind()
{
    return g_threadLeftBehind;
}

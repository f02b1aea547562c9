#include "ui/SoundDecoder.h"

#include "ui/SoundSamples.h"

#include <QProcess>

namespace sounddecoder {

QString programPath(const QString &appFolder)
{
    return appFolder + u'/' + QString::fromLatin1(kProgramName);
}

}  // namespace sounddecoder

namespace {

// A decoder that takes longer than this is stopped. The first decoder ever run on a machine
// also builds the media back end's plugin registry, which takes seconds on a slow one; stopped
// every time, it would never finish it.
constexpr int kDecodeDeadlineMs = 15000;
// A killed process ends at once; the wait for it is bounded all the same.
constexpr int kKilledWaitMs = 1500;

}  // namespace

DecoderProcess::DecoderProcess(QString program) : m_program(std::move(program))
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_process)
            m_process->kill();
    });
}

DecoderProcess::~DecoderProcess()
{
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(kKilledWaitMs);
    }
}

void DecoderProcess::decode(const QByteArray &file, Done done)
{
    m_done = std::move(done);
    m_pcm.clear();
    m_process = std::make_unique<QProcess>();
    m_process->setStandardErrorFile(QProcess::nullDevice());
    connect(m_process.get(), &QProcess::readyReadStandardOutput, this, [this] {
        m_pcm += m_process->readAllStandardOutput();
        if (m_pcm.size() > soundsamples::kMaxPcmBytes)
            m_process->kill();
    });
    connect(m_process.get(), &QProcess::finished, this, [this](int status, QProcess::ExitStatus how) {
        m_pcm += m_process->readAllStandardOutput();
        if (how != QProcess::NormalExit || m_pcm.size() > soundsamples::kMaxPcmBytes)
            end(DecodeEnd::Failed);
        else
            end(status == 0 ? DecodeEnd::Decoded : status == 1 ? DecodeEnd::NoSound : DecodeEnd::Failed);
    });
    connect(m_process.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            // Told from inside start(): the end is handed over once start() has returned.
            QMetaObject::invokeMethod(this, [this] { end(DecodeEnd::Failed); }, Qt::QueuedConnection);
        }
    });
    m_deadline.start(kDecodeDeadlineMs);
    m_process->start(m_program, {});
    if (m_process->state() != QProcess::NotRunning) {
        m_process->write(file);
        m_process->closeWriteChannel();
    }
}

void DecoderProcess::end(DecodeEnd how)
{
    if (!m_process)
        return;
    m_deadline.stop();
    m_process->disconnect(this);
    m_process.release()->deleteLater();
    const QByteArray pcm = std::exchange(m_pcm, {});
    // The answer may start the next decode at once.
    const Done done = std::exchange(m_done, {});
    done(how, pcm);
}

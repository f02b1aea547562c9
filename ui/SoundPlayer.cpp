#include "ui/SoundPlayer.h"

#include "ui/SoundDecoder.h"
#include "ui/SoundOutput.h"

#include <QMutex>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kExitDeadlineMs = 1500;

}  // namespace

// The player still running, for a program that ends by exit() without unwinding main (Qt
// ends that way when the X server goes): its thread must stop before the libraries it uses
// are torn down with the program's static objects. The stop runs before the destruction of
// every static object made before it was registered, so it is registered again once the
// sound thread has made what it uses.
static std::atomic<GameSoundPlayer *> g_running{nullptr};

void GameSoundPlayer::stopAtExitBeforeWhatExistsNow()
{
    std::atexit(&GameSoundPlayer::stopTheRunningPlayer);
}

// Everything the player does, on its own thread, where its parts are made on first use.
class GameSoundPlayer::Worker : public QObject {
public:
    Worker(QString appFolder, OutputMaker makeOutput)
        : m_appFolder(std::move(appFolder)), m_makeOutput(std::move(makeOutput))
    {
    }

    SoundBank &bank()
    {
        if (!m_parts) {
            m_parts = std::make_unique<Parts>(m_appFolder, m_makeOutput);
            stopAtExitBeforeWhatExistsNow();
        }
        return m_parts->bank;
    }

private:
    struct Parts {
        Parts(const QString &appFolder, const OutputMaker &makeOutput)
            : output(makeOutput ? makeOutput() : openSoundServerOutput()),
              decoder(sounddecoder::programPath(appFolder)),
              bank(appFolder, *output, decoder)
        {
        }
        std::unique_ptr<PcmOutput> output;
        DecoderProcess decoder;
        SoundBank bank;
    };

    QString m_appFolder;
    OutputMaker m_makeOutput;
    std::unique_ptr<Parts> m_parts;
};

GameSoundPlayer::GameSoundPlayer(QString appFolder, OutputMaker makeOutput)
    : m_thread(std::make_unique<QThread>()),
      m_worker(new Worker(std::move(appFolder), std::move(makeOutput)))
{
    m_thread->setObjectName(QStringLiteral("sound"));
    m_worker->moveToThread(m_thread.get());
    m_thread->start();
    prepare();
    g_running = this;
    stopAtExitBeforeWhatExistsNow();
}

GameSoundPlayer::~GameSoundPlayer()
{
    GameSoundPlayer *self = this;
    g_running.compare_exchange_strong(self, nullptr);
    stop();
}

void GameSoundPlayer::stop()
{
    if (std::exchange(m_stopped, true))
        return;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] {
        delete worker;
        QThread::currentThread()->quit();
    });
    if (!m_thread->wait(QDeadlineTimer(kExitDeadlineMs))) {
        // Stuck in the sound server's library: the thread is left to end with the process,
        // and kept where it can be found, never destroyed while it runs.
        static QMutex leftBehindMutex;
        static std::vector<std::unique_ptr<QThread>> leftBehind;
        const QMutexLocker lock(&leftBehindMutex);
        leftBehind.push_back(std::move(m_thread));
        m_leftBehind = true;
    }
}

void GameSoundPlayer::prepare()
{
    if (m_stopped)
        return;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->bank().prepare(); });
}

void GameSoundPlayer::play(Sound sound)
{
    if (m_stopped)
        return;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, sound] { worker->bank().play(sound); });
}

void GameSoundPlayer::stopTheRunningPlayer()
{
    if (GameSoundPlayer *player = g_running.exchange(nullptr)) {
        player->stop();
        // A thread left behind may still use what exit() is about to destroy: the program
        // ends here instead. Only an abnormal end (the X server gone) comes this way.
        if (player->threadLeftBehind()) {
            std::fflush(nullptr);
            std::_Exit(1);
        }
    }
}

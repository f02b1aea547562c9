// Plays the game's sounds through the program's sound player, one every GAP milliseconds,
// and prints when each was asked for (wall clock, ms), so that bench/sound-latency.sh can
// find in a recording of the sound server when each was heard. The player is made ready
// first, as the window does when the first name is dragged, and the peak resident memory is
// printed before and after. With "lazy" it is not made ready beforehand, so the first sound
// also waits for the player to decode it.
// Usage: bench_soundlatency GAME_FOLDER NAME,NAME,... GAP_MS [lazy]
#include "content/Sounds.h"
#include "ui/SoundPlayer.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

qint64 wallMs() { return QDateTime::currentMSecsSinceEpoch(); }

QByteArray peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return "?";
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0);
    return "?";
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s GAME_FOLDER NAME,NAME,... GAP_MS [lazy]\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QStringList names = QString::fromLocal8Bit(argv[2]).split(QLatin1Char(','));
    const int gap = QString::fromLocal8Bit(argv[3]).toInt();
    const bool lazy = argc > 4 && qstrcmp(argv[4], "lazy") == 0;

    auto sound = std::make_unique<GameSoundPlayer>(dir);
    const QByteArray before = peakMemoryKb();
    if (!lazy)
        sound->prepare();

    int next = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (next == 0 && !lazy) {
            std::printf("prepare: peak memory %s kB before, %s kB %d ms after\n", before.constData(),
                        peakMemoryKb().constData(), gap);
        }
        if (next == names.size()) {
            QTimer::singleShot(3000, &app, [&] {
                std::printf("peak memory %s kB at the end\n", peakMemoryKb().constData());
                QCoreApplication::quit();
            });
            timer.stop();
            return;
        }
        const QString name = names.at(next++);
        std::printf("play %s %lld\n", qPrintable(name), wallMs());
        std::fflush(stdout);
        for (const content::SoundFile &row : content::kSoundFiles) {
            if (content::soundName(row.sound) == name)
                sound->play(row.sound);
        }
    });
    timer.start(gap);
    const int status = app.exec();
    sound->stop();
    if (sound->threadLeftBehind()) {  // as the game does: see ui/Program.cpp
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

// Plays the game's sounds through the program's sound player, one every GAP milliseconds,
// and prints when each was asked for (wall clock, ms), so that bench/sound-latency.sh can
// find in a recording of the sound server when each was heard. Also prints what getting the
// player ready costs: its time and the peak resident memory before and after. With "lazy" the
// player is not made ready beforehand, so the first sound also waits for it to be made.
// Usage: bench_soundlatency GAME_FOLDER NAME,NAME,... GAP_MS [lazy]
#include "ui/SoundPlayer.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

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

    MediaSoundPlayer sound(dir);
    if (!lazy) {
        const QByteArray before = peakMemoryKb();
        const qint64 t0 = wallMs();
        sound.inspect([](QMediaPlayer &) {});  // returns once the player is made
        std::printf("prepare %lld ms, peak memory %s kB before, %s kB after\n", wallMs() - t0,
                    before.constData(), peakMemoryKb().constData());
        std::fflush(stdout);
    }

    int next = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (next == names.size()) {
            QTimer::singleShot(3000, &app, &QCoreApplication::quit);  // let the last one end
            timer.stop();
            return;
        }
        const QString name = names.at(next++);
        std::printf("play %s %lld\n", qPrintable(name), wallMs());
        std::fflush(stdout);
        sound.play(name == QLatin1String("complete") ? Sound::Complete
                   : name == QLatin1String("wrong")  ? Sound::Wrong
                                                     : Sound::Correct);
    });
    timer.start(gap);
    return app.exec();
}

// The floor for bench/sound-latency.sh: the simplest program that makes a sound on request,
// an audio stream already open and a click ready in memory, written to the stream the moment
// it is asked for. The click fills the stream's buffer, so the server starts it at once. Prints when each was asked for, as bench_soundlatency does.
// Usage: bench_soundfloor COUNT GAP_MS
#include <QAudioSink>
#include <QDateTime>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QTimer>
#include <QtEndian>

#include <cmath>
#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10;
    const int gap = argc > 2 ? std::atoi(argv[2]) : 1200;
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    QAudioSink sink(QMediaDevices::defaultAudioOutput(), format);
    sink.setBufferSize(int(format.bytesForDuration(100000)));
    QByteArray click(sink.bufferSize(), Qt::Uninitialized);  // 0.1 s at 1 kHz
    for (qsizetype i = 0; i < click.size() / 2; ++i) {
        const qsizetype frame = i / 2;  // both channels alike
        qToLittleEndian(qint16(4000 * std::sin(2 * M_PI * 1000 * double(frame) / 44100)), click.data() + 2 * i);
    }
    QIODevice *stream = sink.start();
    int done = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (done++ == count || !stream)
            return QCoreApplication::quit();
        std::printf("play click %lld\n", QDateTime::currentMSecsSinceEpoch());
        std::fflush(stdout);
        stream->write(click);
    });
    timer.start(gap);
    return app.exec();
}

// The sound decoder program (see SoundDecoder.h): the bytes of a sound file on standard input,
// its samples on standard output.
#include "ui/SoundDecoder.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {
// The decoder's own bounds, whichever media back end it runs on, should one never say that it
// finished or failed: a decoder that has written nothing for two seconds is done, and none
// runs longer than ten, several times what the longest sound kept takes to decode and still
// short of the sound player's deadline.
constexpr std::chrono::milliseconds kMaxQuiet{2000};
constexpr std::chrono::milliseconds kMaxRun{10000};
}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QFile in;
    QFile out;
    if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly))
        return 1;
    // A pipe gives its bytes in pieces as the writer sends them: read on to its end.
    QByteArray bytes;
    while (bytes.size() < sounddecoder::kMaxFileBytes) {
        const QByteArray piece = in.read(sounddecoder::kMaxFileBytes - bytes.size());
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);

    QAudioDecoder decoder;
    decoder.setAudioFormat(sounddecoder::pcmFormat());
    decoder.setSourceDevice(&file);
    qint64 written = 0;
    QTimer quiet;
    quiet.setSingleShot(true);
    QObject::connect(&quiet, &QTimer::timeout, &app, &QCoreApplication::quit);
    QTimer::singleShot(kMaxRun, &app, &QCoreApplication::quit);
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, [&] {
        quiet.start(kMaxQuiet);
        const QAudioBuffer buffer = decoder.read();
        const qint64 room = sounddecoder::maxPcmBytes() - written;
        const qint64 bytes = std::min<qint64>(buffer.byteCount(), room);
        if (bytes > 0 && out.write(buffer.constData<char>(), bytes) == bytes)
            written += bytes;
        if (written >= sounddecoder::maxPcmBytes())
            app.quit();
    });
    QObject::connect(&decoder, &QAudioDecoder::finished, &app, &QCoreApplication::quit);
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &app,
                     &QCoreApplication::quit);
    // Started from the event loop: Qt's FFmpeg back end reports bytes it cannot open from
    // within start() itself, and a quit asked for before the loop runs would be lost.
    QTimer::singleShot(0, &decoder, &QAudioDecoder::start);
    quiet.start(kMaxQuiet);
    app.exec();
    out.flush();
    // A decoder that was stopped short has nothing more to say: leave without tearing the
    // media back end down.
    std::fflush(stdout);
    std::_Exit(written > 0 ? 0 : 1);
}

// The sound decoder program (see SoundDecoder.h): the bytes of a sound file on standard input,
// its samples on standard output.
#include "ui/SoundDecoder.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QFile in;
    QFile out;
    if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly))
        return 1;
    QBuffer file;
    file.setData(in.read(sounddecoder::kMaxFileBytes));
    file.open(QIODevice::ReadOnly);

    QAudioDecoder decoder;
    decoder.setAudioFormat(sounddecoder::pcmFormat());
    decoder.setSourceDevice(&file);
    qint64 written = 0;
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, [&] {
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
    decoder.start();
    app.exec();
    out.flush();
    // A decoder that was stopped short has nothing more to say: leave without tearing the
    // media back end down.
    std::fflush(stdout);
    std::_Exit(written > 0 ? 0 : 1);
}

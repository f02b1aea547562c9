// The sound decoder program (see SoundDecoder.h): the bytes of a sound file on standard input,
// its samples on standard output, or with --stamped the stamped samples file the build ships.
#include "ui/SoundSamples.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[])
{
    const bool stamped = argc == 2 && std::strcmp(argv[1], "--stamped") == 0;
    QCoreApplication app(argc, argv);
    QFile in;
    QFile out;
    if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly))
        return 1;
    const QByteArray soundFile = in.read(soundsamples::kMaxFileBytes);
    QBuffer file;
    file.setData(soundFile);
    file.open(QIODevice::ReadOnly);

    QAudioFormat format;
    format.setSampleRate(soundsamples::kSampleRate);
    format.setChannelCount(soundsamples::kChannels);
    format.setSampleFormat(QAudioFormat::Int16);
    QAudioDecoder decoder;
    decoder.setAudioFormat(format);
    decoder.setSourceDevice(&file);
    qint64 written = 0;
    QByteArray kept;  // --stamped: the samples, written once whole
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, [&] {
        const QAudioBuffer buffer = decoder.read();
        const qint64 room = soundsamples::kMaxPcmBytes - written;
        const qint64 bytes = std::min<qint64>(buffer.byteCount(), room);
        if (bytes > 0 && stamped) {
            kept.append(buffer.constData<char>(), bytes);
            written += bytes;
        } else if (bytes > 0 && out.write(buffer.constData<char>(), bytes) == bytes) {
            written += bytes;
        }
        if (written >= soundsamples::kMaxPcmBytes)
            app.quit();
    });
    QObject::connect(&decoder, &QAudioDecoder::finished, &app, &QCoreApplication::quit);
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &app,
                     &QCoreApplication::quit);
    decoder.start();
    app.exec();
    if (stamped && written > 0)
        out.write(soundsamples::stamped(soundFile, kept));
    out.flush();
    // A decoder that was stopped short has nothing more to say: leave without tearing the
    // media back end down.
    std::fflush(stdout);
    std::_Exit(written > 0 ? 0 : 1);
}

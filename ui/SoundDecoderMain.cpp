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
// The decoder's own bounds, whichever media back end it runs on: some give no error for bytes
// they cannot read and wait for more forever (Qt's FFmpeg back end does on junk). A decoder
// that has written nothing for a second has finished, whatever its back end says; and none
// runs longer than five seconds, several times what the longest sound kept takes.
constexpr std::chrono::milliseconds kMaxQuiet{1000};
constexpr std::chrono::milliseconds kMaxRun{5000};
}  // namespace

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
    decoder.start();
    quiet.start(kMaxQuiet);
    app.exec();
    out.flush();
    // A decoder that was stopped short has nothing more to say: leave without tearing the
    // media back end down.
    std::fflush(stdout);
    std::_Exit(written > 0 ? 0 : 1);
}

// The sound decoder program (see SoundDecoder.h): the bytes of a sound file on standard input,
// its samples on standard output, or with --stamped the stamped samples file the build ships.
#include "ui/SoundSamples.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// The decoder's own bounds, whichever media back end it runs on, should one never say that it
// finished or failed: a decoder whose samples stopped coming two seconds ago is done, and none
// runs longer than ten (the first samples may be slow on a busy machine, or while the back end
// first lists its plugins), several times what the longest sound kept takes to decode and still
// short of the sound player's deadline. Such an end is not the file's fault: it says so with
// its own status.
constexpr std::chrono::milliseconds kMaxQuiet{2000};
constexpr std::chrono::milliseconds kMaxRun{10000};
}  // namespace

int main(int argc, char *argv[])
{
    const bool stamped = argc == 2 && std::strcmp(argv[1], "--stamped") == 0;
    QCoreApplication app(argc, argv);
    QFile in;
    QFile out;
    if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly))
        return 1;
    // A pipe gives its bytes in pieces as the writer sends them: read on to its end.
    QByteArray soundFile;
    while (soundFile.size() < soundsamples::kMaxFileBytes) {
        const QByteArray piece = in.read(soundsamples::kMaxFileBytes - soundFile.size());
        if (piece.isEmpty())
            break;
        soundFile += piece;
    }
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
    QTimer quiet;
    quiet.setSingleShot(true);
    bool gaveUp = false;  // stopped by its own bounds, not by the back end's word
    const auto giveUp = [&] {
        gaveUp = true;
        app.quit();
    };
    QObject::connect(&quiet, &QTimer::timeout, &app, giveUp);
    QTimer::singleShot(kMaxRun, &app, giveUp);
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, [&] {
        quiet.start(kMaxQuiet);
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
    // Started from the event loop: Qt's FFmpeg back end reports bytes it cannot open from
    // within start() itself, and a quit asked for before the loop runs would be lost.
    QTimer::singleShot(0, &decoder, &QAudioDecoder::start);
    app.exec();
    if (stamped && written > 0)
        out.write(soundsamples::stamped(soundFile, kept));
    out.flush();
    // A decoder that was stopped short has nothing more to say: leave without tearing the
    // media back end down.
    std::fflush(stdout);
    // 1: the back end found no sound in the bytes; 2: it gave no answer in time, which a
    // later try on a less busy machine may get.
    std::_Exit(written > 0 ? 0 : gaveUp ? 2 : 1);
}

#pragma once

#include "ui/SoundBank.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QProcess;

// The sound decoder: a small program of its own, beside the game's executable, that turns the
// bytes of one sound file into the samples the sound player plays. The media back end decodes
// in that process, never in the game's: the back end's libraries stay out of the game's
// memory, and a file that makes the decoder crash or hang costs one silent sound, not the game.
//
// It reads the file's bytes from its standard input (the player opens and bounds the file),
// writes the samples (soundsamples) to its standard output and ends with status 0 once it has
// decoded something, 1 when the bytes are no sound it can decode, 2 when the media back end
// gave no answer within the decoder's own time bounds. Given --stamped, it writes
// a stamped samples file instead: that is how the build makes the shipped samples.
namespace sounddecoder {

inline constexpr const char *kProgramName = "mapvale-sound-decoder";

// The decoder beside the program in appFolder.
QString programPath(const QString &appFolder);

}  // namespace sounddecoder

// The player's decoder: one run of the decoder program per sound file, at the game's own CPU
// priority: a drop may be waiting for its sound, and on a busy machine a lower priority would
// starve it for seconds. A run that takes longer than its deadline is stopped and counts as
// failed.
class DecoderProcess : public QObject, public SoundDecoding {
public:
    explicit DecoderProcess(QString program);
    // A decoder still running is stopped; its sound is not heard.
    ~DecoderProcess() override;

    void decode(const QByteArray &file, Done done) override;

private:
    void end(DecodeEnd how);

    QString m_program;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_pcm;
    Done m_done;
    QTimer m_deadline;
};

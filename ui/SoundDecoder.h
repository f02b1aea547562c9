#pragma once

#include <QAudioFormat>
#include <QString>

// The sound decoder: a small program of its own, beside the game's executable, that turns the
// bytes of one sound file into the samples the sound player plays. The media back end decodes
// in that process, never in the game's: the back end's libraries stay out of the game's
// memory, and a file that makes the decoder crash or hang costs one silent sound, not the game.
//
// It reads the file's bytes from its standard input (the player opens and bounds the file),
// writes 16-bit stereo samples at 44,100 a second to its standard output and ends with status
// 0 once it has decoded something, 1 when the bytes are no sound it can decode.
namespace sounddecoder {

inline constexpr const char *kProgramName = "mapvale-sound-decoder";
// More than any of the game's sounds needs; a larger file is not decoded.
inline constexpr qint64 kMaxFileBytes = qint64{16} * 1024 * 1024;
// The longest sound kept: the rest of a longer one is never played.
inline constexpr int kMaxSeconds = 20;

// What every sound is decoded to, and what the sound output plays.
QAudioFormat pcmFormat();
qint64 maxPcmBytes();

// The decoder beside the program in appFolder.
QString programPath(const QString &appFolder);

}  // namespace sounddecoder

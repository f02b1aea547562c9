#include "ui/SoundDecoder.h"

namespace sounddecoder {

QAudioFormat pcmFormat()
{
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

qint64 maxPcmBytes()
{
    return pcmFormat().bytesForDuration(qint64{kMaxSeconds} * 1000 * 1000);
}

QString programPath(const QString &appFolder)
{
    return appFolder + u'/' + QString::fromLatin1(kProgramName);
}

}  // namespace sounddecoder

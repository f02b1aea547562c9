#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

// Bounds on the pictures the program loads from beside its executable (the splash picture,
// the window's pictures, those a skin names): only an ordinary file is read, and only up to a
// bound; a picture is measured from its header before it is decoded, and one too big to show
// is refused as an unreadable picture, so a hostile file can neither fill the memory nor
// stall the start-up while it decodes.
namespace imagelimits {

// Larger than any screen the splash is shown on (one picture pixel per screen pixel).
constexpr int kMaxSide = 8192;
// 24 megapixels (6000 by 4000): 96 MiB once decoded to 32 bits per pixel.
constexpr qint64 kMaxPixels = qint64{24} * 1000 * 1000;
// The most memory Qt's decoders may take for one picture, in MiB: Qt's own default, set
// again in case something switched it off. It is one setting for the whole program.
constexpr int kAllocationLimitMiB = 128;

// The largest picture file read, in bytes: far more than a picture within the bounds above
// needs in any usual format. A larger file is no picture the program shows.
constexpr qint64 kMaxFileBytes = qint64{64} * 1024 * 1024;

// Whether a picture of this size may be decoded.
bool sizeAllowed(QSize size);

// Reads the picture at path, or throws a Failure ("Invalid picture") when it is missing, not
// an ordinary file, larger than kMaxFileBytes, not a picture Qt can read, or larger than the
// bounds above. A FIFO or a device in its place is never waited on.
QImage readBoundedPicture(const QString &path);
// The same for a picture held in memory, or by an open device.
QImage readBoundedPicture(const QByteArray &bytes);
QImage readBoundedPicture(QIODevice *device);

// Whether the picture on this open device announces, in its header, a size that may be
// decoded; nothing is decoded. A format that cannot tell its size without decoding answers
// false.
bool announcesAllowedSize(QIODevice *device);

}  // namespace imagelimits

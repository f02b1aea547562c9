/*
 * Reads pictures under fixed bounds. The path and byte-array entries both end in readWithin on a
 * QImageReader. readWithin checks the size the header announces, decodes under Qt's allocation
 * limit, and checks the decoded size again.
 */
#include "app/ImageLimits.h"

#include "base/Failure.h"
#include "base/LocalFile.h"

#include <QBuffer>
#include <QImageReader>

namespace imagelimits {

namespace {

QImage readWithin(QImageReader &reader)
{
    // The limit is a static setting of QImageReader, shared by every reader, so it is set again
    // before each decode.
    QImageReader::setAllocationLimit(kAllocationLimitMiB);
    // A format that cannot tell its size before decoding is decoded under the allocation
    // limit alone and measured afterwards.
    const QSize announced = reader.size();
    if (announced.isValid() && !sizeAllowed(announced))
        throw invalidPicture();
    QImage image = reader.read();
    if (image.isNull() || !sizeAllowed(image.size()))
        throw invalidPicture();
    return image;
}

}  // namespace

bool sizeAllowed(QSize size)
{
    // 6000 by 4000 is exactly 24,000,000 pixels and passes; 8192 by 2930 is 24,002,560 and is
    // refused, though each side is within kMaxSide.
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxSide
        && size.height() <= kMaxSide && qint64(size.width()) * size.height() <= kMaxPixels;
}

QImage readBoundedPicture(const QString &path)
{
    const localfile::Contents file = localfile::read(path, kMaxFileBytes);
    if (!file.ok())
        throw invalidPicture();
    return readBoundedPicture(file.bytes);
}

QImage readBoundedPicture(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readBoundedPicture(&buffer);
}

QImage readBoundedPicture(QIODevice *device)
{
    QImageReader reader(device);
    return readWithin(reader);
}

bool announcesAllowedSize(QIODevice *device)
{
    QImageReader reader(device);
    // A reader that cannot tell the size answers an invalid QSize, whose width is not positive, so
    // this answers false.
    return sizeAllowed(reader.size());
}

}  // namespace imagelimits

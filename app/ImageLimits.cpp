#include "app/ImageLimits.h"

#include "board/Failure.h"

#include <QImageReader>

namespace imagelimits {

namespace {

Failure invalidPicture()
{
    return Failure(QString::fromLatin1(failure::kInvalidPicture));
}

QImage readWithin(QImageReader &reader)
{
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
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxSide
        && size.height() <= kMaxSide && qint64(size.width()) * size.height() <= kMaxPixels;
}

QImage readBoundedPicture(const QString &path)
{
    QImageReader reader(path);
    return readWithin(reader);
}

QImage readBoundedPicture(QIODevice *device)
{
    QImageReader reader(device);
    return readWithin(reader);
}

}  // namespace imagelimits

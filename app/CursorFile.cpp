/*
 * Turns a picture file into a mouse cursor. Qt's image reader decodes the picture, and curHotSpot
 * separately reads the raw .cur header for the hot spot. loadCursorFile keeps that hot spot only
 * when it lies inside the decoded image.
 */
#include "app/CursorFile.h"

#include "board/Guard.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

namespace {

// The hot spot that a .cur file keeps in the directory entry of its first image; none for
// any other file.
std::optional<QPoint> curHotSpot(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(6 + 16);
    if (head.size() < 6 + 16)
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const uchar *>(head.constData());
    // A .cur header is three little-endian 16-bit fields: reserved 0, type 2 (an .ico has 1), and
    // an image count of at least one.
    const bool isCursor = qFromLittleEndian<quint16>(bytes) == 0 && qFromLittleEndian<quint16>(bytes + 2) == 2
        && qFromLittleEndian<quint16>(bytes + 4) >= 1;
    if (!isCursor)
        return std::nullopt;
    // The hot spot's x and y sit at offsets 4 and 6 of the 16-byte directory entry that follows
    // the 6-byte header.
    return QPoint(qFromLittleEndian<quint16>(bytes + 6 + 4), qFromLittleEndian<quint16>(bytes + 6 + 6));
}

}  // namespace

QCursor loadCursorFile(const QString &path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        throw Failure(QString::fromLatin1(failure::kInvalidPicture));
    QPoint hotSpot = curHotSpot(path).value_or(QPoint(0, 0));
    // A hot spot outside the decoded picture, say (40, 40) on a 32 by 32 image, falls back to the
    // top-left corner.
    if (!image.rect().contains(hotSpot))
        hotSpot = QPoint(0, 0);
    return QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
}

#include "ui/CursorFile.h"

#include "base/Failure.h"
#include "base/LocalFile.h"

#include <QBuffer>
#include <QCursor>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

namespace {

constexpr int kDirHeaderBytes = 6;
constexpr int kDirEntryBytes = 16;
constexpr int kBitmapHeaderBytes = 40;
// The largest pointer: a larger picture would make a request the X server refuses, and the
// program would lose its display.
constexpr int kMaxSide = 256;
// No cursor comes near this size; of a larger file no more is read.
constexpr qint64 kMaxFileBytes = qint64{4} * 1024 * 1024;

quint16 u16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
qint32 s32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<qint32>(b.constData() + at);
}

// Rows of a bitmap are padded to whole 32-bit words.
qsizetype strideOf(int width, int bitsPerPixel)
{
    return ((qsizetype(width) * bitsPerPixel + 31) / 32) * 4;
}

int bitsAt(const uchar *row, int x, int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4: return (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
    default: return row[x];  // 8 bits
    }
}

quint32 u32BigEndian(const QByteArray &b, qsizetype at)
{
    return qFromBigEndian<quint32>(b.constData() + at);
}

// Whether a PNG picture says, in its header chunk, that it is at most kMaxSide pixels on a
// side; nothing is decoded. The header chunk comes first, right after the signature.
bool pngWithinSide(const QByteArray &png)
{
    constexpr qsizetype kIhdrEnd = 8 + 4 + 4 + 8;  // signature, length, "IHDR", width, height
    if (png.size() < kIhdrEnd || QByteArrayView(png).sliced(12, 4) != "IHDR")
        return false;
    const quint32 width = u32BigEndian(png, 16);
    const quint32 height = u32BigEndian(png, 20);
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

bool withinSide(const QImage &image)
{
    return image.width() <= kMaxSide && image.height() <= kMaxSide;
}

bool isPng(const QByteArray &picture)
{
    return picture.startsWith("\x89PNG");
}

QImage decodeWithQt(const QByteArray &bytes, const char *format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

QImage decodeIconBitmap(const QByteArray &b)
{
    if (b.size() < kBitmapHeaderBytes)
        return {};
    const quint32 headerSize = u32(b, 0);
    const qint32 width = s32(b, 4);
    const qint32 doubleHeight = s32(b, 8);
    const int bpp = u16(b, 14);
    const quint32 compression = u32(b, 16);
    quint32 coloursUsed = u32(b, 32);
    if (headerSize < kBitmapHeaderBytes || headerSize > quint32(b.size()))
        return {};
    if (width <= 0 || width > kMaxSide || doubleHeight <= 0 || doubleHeight % 2
        || doubleHeight / 2 > kMaxSide)
        return {};
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return {};
    // Uncompressed only; a 32-bit picture may say it uses bit fields, laid out as usual.
    if (compression != 0 && !(compression == 3 && bpp == 32))
        return {};
    const int height = doubleHeight / 2;

    qsizetype at = headerSize;
    if (compression == 3 && headerSize == kBitmapHeaderBytes)
        at += 12;  // the three colour masks follow the header
    QList<QRgb> palette;
    if (bpp <= 8) {
        const quint32 fullPalette = 1u << bpp;
        if (coloursUsed == 0 || coloursUsed > fullPalette)
            coloursUsed = fullPalette;
        if (at + qsizetype(coloursUsed) * 4 > b.size())
            return {};
        for (quint32 i = 0; i < coloursUsed; ++i, at += 4) {
            const auto *p = reinterpret_cast<const uchar *>(b.constData() + at);
            palette << qRgb(p[2], p[1], p[0]);
        }
    }
    const qsizetype colourStride = strideOf(width, bpp);
    const qsizetype maskStride = strideOf(width, 1);
    const qsizetype colourAt = at;
    const qsizetype maskAt = colourAt + colourStride * height;
    // Some 32-bit cursors leave the mask out, since their alpha says it all.
    const bool hasMask = maskAt + maskStride * height <= b.size();
    if (maskAt > b.size() || (!hasMask && bpp != 32))
        return {};

    const auto *data = reinterpret_cast<const uchar *>(b.constData());
    if (!data)
        return {};  // never so for the non-empty bytes checked above
    bool anyAlpha = false;
    if (bpp == 32) {
        for (int y = 0; y < height && !anyAlpha; ++y) {
            const uchar *row = data + colourAt + colourStride * y;
            for (int x = 0; x < width; ++x)
                anyAlpha = anyAlpha || row[x * 4 + 3] != 0;
        }
    }

    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return {};  // no memory for it
    for (int y = 0; y < height; ++y) {
        // Rows are stored from the bottom up.
        const uchar *row = data + colourAt + colourStride * (height - 1 - y);
        const uchar *mask = hasMask ? data + maskAt + maskStride * (height - 1 - y) : nullptr;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const bool masked = mask && bitsAt(mask, x, 1);
            QRgb colour;
            if (bpp == 32) {
                const uchar *p = row + qsizetype(x) * 4;
                colour = qRgba(p[2], p[1], p[0], anyAlpha ? p[3] : (masked ? 0 : 255));
            } else if (bpp == 24) {
                const uchar *p = row + qsizetype(x) * 3;
                colour = masked ? qRgba(0, 0, 0, 0) : qRgb(p[2], p[1], p[0]);
            } else {
                const int index = bitsAt(row, x, bpp);
                const QRgb c = index < palette.size() ? palette.at(index) : qRgb(0, 0, 0);
                if (!masked)
                    colour = c;
                else if (qGray(c) == 0)
                    colour = qRgba(0, 0, 0, 0);  // the screen shows through
                else
                    colour = qRgb(0, 0, 0);  // the screen is inverted there: drawn dark
            }
            out[x] = colour;
        }
    }
    return image;
}

CursorPicture decodeCursor(const QByteArray &bytes)
{
    // The directory: reserved 0, type 2 for a cursor, the number of pictures, then one
    // 16-byte entry per picture with its size, hotspot, byte count and place in the file.
    // The first picture is the pointer; its size is taken from the picture itself.
    if (bytes.size() < kDirHeaderBytes + kDirEntryBytes)
        throw invalidPicture();
    if (u16(bytes, 0) != 0 || u16(bytes, 4) == 0)
        throw invalidPicture();
    const qsizetype entry = kDirHeaderBytes;
    const quint32 size = u32(bytes, entry + 8);
    const quint32 offset = u32(bytes, entry + 12);
    const bool inFile = size != 0 && offset >= quint32(kDirHeaderBytes + kDirEntryBytes)
        && quint64(offset) + size <= quint64(bytes.size());
    const QByteArray picture = inFile ? bytes.mid(offset, size) : QByteArray();
    // A PNG picture is measured from its header before anything decodes it, here or in Qt's
    // readers below, which would decode it whatever its size.
    if (isPng(picture) && !pngWithinSide(picture))
        throw invalidPicture();
    if (u16(bytes, 2) != 2) {
        // Not a cursor, but perhaps an icon saved under the cursor's name: Qt's reader of
        // icon files reads it. An icon has no hotspot; the pointer's tip is its centre.
        const QImage icon = decodeWithQt(bytes, "ico");
        if (icon.isNull() || !withinSide(icon))
            throw invalidPicture();
        return {icon, QPoint(icon.width() / 2, icon.height() / 2)};
    }
    const QPoint hotspot(u16(bytes, entry + 4), u16(bytes, entry + 6));
    if (!inFile)
        throw invalidPicture();

    QImage image;
    // A bitmap is decoded here: Qt's reader of icon files loses the mask of 24-bit pictures
    // and takes a 32-bit picture without alpha for wholly transparent, where the platform's
    // own cursors use the mask. Whatever else the file holds is left to Qt's readers.
    if (isPng(picture))
        image = decodeWithQt(picture, "PNG");
    else
        image = decodeIconBitmap(picture);
    if (image.isNull())
        image = decodeWithQt(bytes, "cur");
    if (image.isNull() || !withinSide(image))
        throw invalidPicture();
    CursorPicture out;
    out.image = image;
    out.hotspot = QPoint(qBound(0, hotspot.x(), image.width() - 1),
                         qBound(0, hotspot.y(), image.height() - 1));
    return out;
}

CursorPicture readCursorFile(const QString &path)
{
    // Only an ordinary file, read without waiting and never past the bound.
    const localfile::Contents file = localfile::read(path, kMaxFileBytes);
    if (file.status != localfile::Status::Opened)
        throw Failure(localfile::failureDescription(file.status));
    if (file.truncated)
        throw invalidPicture();
    return decodeCursor(file.bytes);
}

QCursor CursorPicture::cursor() const
{
    return QCursor(QPixmap::fromImage(image), hotspot.x(), hotspot.y());
}

#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>

class QCursor;

// A mouse pointer read from a Windows cursor file: its picture and the point of the picture
// that is the pointer's tip.
struct CursorPicture {
    QImage image;
    QPoint hotspot;

    QCursor cursor() const;
};

// Reads the first picture of a Windows cursor file (".CUR") and its hotspot. The picture is
// at most 256 pixels on a side, the largest pointer the display takes; a PNG picture larger
// than that is refused from its header, before it is decoded. A file that is not a cursor,
// whose picture cannot be decoded or is larger, or a file over 4 MiB, is a Failure "Invalid
// picture"; a file that is not there, or is not an ordinary file (a FIFO or a device, which
// is never waited on), is "File not found".
CursorPicture readCursorFile(const QString &path);
CursorPicture decodeCursor(const QByteArray &bytes);

// Decodes a device-independent bitmap as icons and cursors store it: a colour picture
// followed by a one-bit mask, together twice the picture's height. Answers a null image when
// the data is not such a bitmap.
QImage decodeIconBitmap(const QByteArray &bytes);

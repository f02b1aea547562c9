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

// Reads the first picture of a Windows cursor file (".CUR") and its hotspot. A file that is
// not a cursor, or whose picture cannot be decoded, is a Failure "Invalid picture"; a file
// that is not there is "File not found".
CursorPicture readCursorFile(const QString &path);
CursorPicture decodeCursor(const QByteArray &bytes);

// Decodes a device-independent bitmap as icons and cursors store it: a colour picture
// followed by a one-bit mask, together twice the picture's height. Answers a null image when
// the data is not such a bitmap.
QImage decodeIconBitmap(const QByteArray &bytes);

#include "app/ImageLimits.h"
#include "base/Failure.h"
#include "board/ItemList.h"
#include "fakes/StartUpFakes.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

// Hostile files cost bounded memory and time: the item list is read only up to a bound,
// and a picture too large to show is refused from its header, before it is decoded.
class TestBounds : public QObject {
    Q_OBJECT

    static QStringList readAll(ItemListReader &reader)
    {
        reader.open();
        QStringList lines;
        while (!reader.atEnd())
            lines << reader.readLine();
        return lines;
    }

    // The 54-byte header of a 24-bit BMP file announcing a picture of the given size, with
    // no pixels after it.
    static QByteArray bmpHeader(qint32 width, qint32 height)
    {
        QByteArray h(54, '\0');
        auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, h.data() + at); };
        auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, h.data() + at); };
        h[0] = 'B';
        h[1] = 'M';
        put32(2, 54 + quint32(width) * 3 * quint32(height));  // the size the file claims
        put32(10, 54);                                         // where the pixels start
        put32(14, 40);                                         // BITMAPINFOHEADER
        put32(18, quint32(width));
        put32(22, quint32(height));
        put16(26, 1);   // planes
        put16(28, 24);  // bits per pixel
        return h;
    }

    static QString readOutcome(QIODevice *device)
    {
        try {
            const QImage image = imagelimits::readBoundedPicture(device);
            return QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
        } catch (const Failure &f) {
            return f.description();
        }
    }

private slots:
    // Lines before the bound are all read; what lies past it is never read.
    void itemListIsReadUpToItsBound()
    {
        QByteArray bytes(ItemListReader::kMaxFileBytes - 6, 'x');
        bytes += "\r\nMali\r\nChad";  // "Mali" ends exactly at the bound
        ItemListReader reader(bytes);
        const QStringList lines = readAll(reader);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].size(), ItemListReader::kMaxLineBytes);
        QCOMPARE(lines[1], QStringLiteral("Mali"));
    }

    // The sizes a picture may have: positive, within the side and pixel bounds.
    void pictureSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("shipped splash") << QSize(300, 200) << true;
        QTest::newRow("widest allowed") << QSize(imagelimits::kMaxSide, 100) << true;
        QTest::newRow("one pixel too wide") << QSize(imagelimits::kMaxSide + 1, 100) << false;
        QTest::newRow("highest allowed") << QSize(100, imagelimits::kMaxSide) << true;
        QTest::newRow("one pixel too high") << QSize(100, imagelimits::kMaxSide + 1) << false;
        QTest::newRow("6000 by 4000") << QSize(6000, 4000) << true;
        QTest::newRow("6000 by 4001: too many pixels") << QSize(6000, 4001) << false;
        QTest::newRow("empty") << QSize(0, 0) << false;
        QTest::newRow("negative") << QSize(-5, 10) << false;
        QTest::newRow("side bound squared") << QSize(imagelimits::kMaxSide, imagelimits::kMaxSide) << false;
    }
    void pictureSizes()
    {
        QFETCH(QSize, size);
        QFETCH(bool, allowed);
        QCOMPARE(imagelimits::sizeAllowed(size), allowed);
    }

    // A picture is refused by what its header announces, before anything is decoded; one
    // within bounds is read; what is no picture at all is an invalid picture.
    void picturesAreReadWithinBounds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("BMP announcing 30000 x 30000") << bmpHeader(30000, 30000) << "Invalid picture";
        QTest::newRow("BMP announcing 9000 x 1") << bmpHeader(9000, 1) << "Invalid picture";
        QTest::newRow("not a picture") << QByteArray("Algeria\r\nAngola\r\n") << "Invalid picture";
        QTest::newRow("nothing") << QByteArray() << "Invalid picture";

        const auto png = testfiles::pngBytes;
        QTest::newRow("300 x 200 PNG") << png(QImage(300, 200, QImage::Format_RGB32)) << "300x200";
        // Within the bounds, and cheap to make in one bit per pixel.
        QTest::newRow("6000 x 4000 PNG") << png(QImage(6000, 4000, QImage::Format_Mono)) << "6000x4000";
    }
    void picturesAreReadWithinBounds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, outcome);
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        QCOMPARE(readOutcome(&in), outcome);
    }

    // A picture file is read only when it is an ordinary file within the picture's own file
    // bound; anything else in its place is an invalid picture (the kinds of special file are
    // tried at the reader, tst_localfile).
    void pictureFilesAreOnlyOrdinaryFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("a picture") << "a.png" << "30x20";
        QTest::newRow("not an ordinary file") << "fifo.png" << "Invalid picture";
        QTest::newRow("a picture followed by more than the bound") << "huge.png" << "Invalid picture";
    }
    void pictureFilesAreOnlyOrdinaryFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, outcome);
        QTemporaryDir dir;
        testfiles::writePicture(dir.filePath(QStringLiteral("a.png")), QSize(30, 20));
        QVERIFY(QFile::copy(dir.filePath(QStringLiteral("a.png")), dir.filePath(QStringLiteral("huge.png"))));
        QVERIFY(QFile::resize(dir.filePath(QStringLiteral("huge.png")), imagelimits::kMaxFileBytes + 1));  // sparse
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo.png"))).constData(), 0600), 0);
        QString result;
        try {
            const QImage image = imagelimits::readBoundedPicture(dir.filePath(name));
            result = QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
        } catch (const Failure &f) {
            result = f.description();
        }
        QCOMPARE(result, outcome);
    }
};

QTEST_MAIN(TestBounds)
#include "tst_bounds.moc"

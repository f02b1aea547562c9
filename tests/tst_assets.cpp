#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QtEndian>
#include <QtTest>

// The shipped pictures, icon, cursor and sounds, read the way the program reads them.
class TestAssets : public QObject {
    Q_OBJECT
private slots:
    void iconPicturesAreSquareWithTransparentCorners_data();
    void iconPicturesAreSquareWithTransparentCorners();
    void iconFileHoldsEverySize();
    void pushpinIsBlueWithItsHeadTopLeft();
    void cursorIsATypeTwoFileWithItsHotspotOnTheHand();
    void splashFolderHoldsOnlyThePicture();
    void splashLeavesTheCheckBoxStripWhite();
    void panelKeepsWhiteTextReadable();
    void soundsAreWindowsMediaAudio_data();
    void soundsAreWindowsMediaAudio();
};

static QString asset(const QString &name)
{
    return QStringLiteral(MAPVALE_ASSETS_DIR "/") + name;
}

static QImage readImage(const QString &path, const QByteArray &format = {})
{
    QImageReader reader(path, format);
    QImage image = reader.read();
    if (image.isNull())
        qWarning() << path << reader.errorString();
    return image;
}

// Whether two pictures show the same, compared premultiplied (as the icon reader delivers
// bitmap icons) and allowing one step of rounding per channel.
static bool samePremultiplied(const QImage &first, const QImage &second)
{
    const QImage a = first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (qAbs(qRed(p) - qRed(q)) > 1 || qAbs(qGreen(p) - qGreen(q)) > 1
                || qAbs(qBlue(p) - qBlue(q)) > 1 || qAlpha(p) != qAlpha(q))
                return false;
        }
    }
    return true;
}

// Relative luminance of a colour, as used for text contrast ratios.
static double luminance(QColor c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

void TestAssets::iconPicturesAreSquareWithTransparentCorners_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d", size) << size;
}

// The window icon and the desktop icon: a rounded tile, so its corners let the desktop through.
void TestAssets::iconPicturesAreSquareWithTransparentCorners()
{
    QFETCH(int, size);
    const QImage image = readImage(asset(QString("icons/mapvale-%1.png").arg(size)));
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
}

void TestAssets::iconFileHoldsEverySize()
{
    QImageReader reader(asset("mapvale.ico"), "ico");
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QCOMPARE(reader.imageCount(), 4);
    QSet<int> sizes;
    for (int i = 0; i < reader.imageCount(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.width(), image.height());
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        // the same picture as the PNG of that size, pixel for pixel
        const QImage png = readImage(asset(QString("icons/mapvale-%1.png").arg(image.width())));
        QVERIFY(samePremultiplied(image, png));
        sizes << image.width();
    }
    QCOMPARE(sizes, (QSet<int>{32, 48, 128, 256}));
}

// The drag picture: blue plastic at the top left, the steel point at the bottom right, the
// rest transparent so the map shows around it.
void TestAssets::pushpinIsBlueWithItsHeadTopLeft()
{
    const QImage image = readImage(asset("pushpin.png")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(32, 32));
    QVERIFY(image.hasAlphaChannel());
    int transparent = 0, blue = 0;
    double blueDiagonal = 0;
    QPoint farthest;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() == 0) {
                ++transparent;
                continue;
            }
            if (c.alpha() == 255 && c.blue() > c.red() + 60 && c.blue() > c.green() + 30) {
                ++blue;
                blueDiagonal += x + y;
            }
            if (c.alpha() == 255 && x + y > farthest.x() + farthest.y())
                farthest = QPoint(x, y);
        }
    }
    QVERIFY2(transparent > 32 * 32 / 2, qPrintable(QString::number(transparent)));
    QVERIFY2(blue > 60, qPrintable(QString::number(blue)));
    QVERIFY(blueDiagonal / blue < 31);  // the head lies in the top-left half
    QVERIFY(farthest.x() + farthest.y() > 40);  // the point reaches into the bottom right
    const QColor tip = QColor::fromRgba(image.pixel(farthest));
    QVERIFY2(qAbs(tip.blue() - tip.red()) < 40, "the point is steel, not blue plastic");
}

// The pointer over the buttons. The program reads the hotspot from the file's own header,
// so the header must be a cursor's (type 2) and the hotspot must lie on the hand itself.
void TestAssets::cursorIsATypeTwoFileWithItsHotspotOnTheHand()
{
    QFile file(asset("HAND-M.CUR"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.size() > 6 + 16);
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    QCOMPARE(qFromLittleEndian<quint16>(data + 0), quint16(0));  // reserved
    QCOMPARE(qFromLittleEndian<quint16>(data + 2), quint16(2));  // cursor, not icon
    QVERIFY(qFromLittleEndian<quint16>(data + 4) >= 1);         // number of pictures
    const int width = data[6] ? data[6] : 256;
    const int height = data[7] ? data[7] : 256;
    const int hotX = qFromLittleEndian<quint16>(data + 10);
    const int hotY = qFromLittleEndian<quint16>(data + 12);
    const quint32 length = qFromLittleEndian<quint32>(data + 14);
    const quint32 offset = qFromLittleEndian<quint32>(data + 18);
    QVERIFY(offset + length <= quint32(bytes.size()));
    QVERIFY(hotX < width && hotY < height);

    const QImage image = readImage(file.fileName(), "ico").convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(width, height));
    QCOMPARE(qAlpha(image.pixel(hotX, hotY)), 255);  // the fingertip, not thin air
    QCOMPARE(qAlpha(image.pixel(width - 1, height - 1)), 0);
    // a black outline around white: readable over any colour
    bool white = false, black = false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb p = image.pixel(x, y);
            white |= qAlpha(p) == 255 && qGray(p) == 255;
            black |= qAlpha(p) == 255 && qGray(p) == 0;
        }
    QVERIFY(white && black);
}

// The splash window shows the first ordinary file of its folder, so nothing else may lie there.
void TestAssets::splashFolderHoldsOnlyThePicture()
{
    const QStringList files = QDir(asset("Splash")).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files, QStringList{"splash.png"});
    const QImage image = readImage(asset("Splash/splash.png"));
    QVERIFY(!image.isNull());
    QVERIFY2(qAbs(image.width() - 480) <= 40 && qAbs(image.height() - 320) <= 40,
             qPrintable(QString("%1 x %2").arg(image.width()).arg(image.height())));
}

// The "Hide this at next startup" box (white background) sits on the picture's bottom edge.
void TestAssets::splashLeavesTheCheckBoxStripWhite()
{
    const QImage image = readImage(asset("Splash/splash.png")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.isNull());
    for (int y = image.height() - 36; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(qGray(image.pixel(x, y)) >= 250, qPrintable(QString("%1,%2").arg(x).arg(y)));
}

// The panel strip behind the white instructions and names: blue, and dark enough everywhere
// for white text (contrast at least 4.5 : 1).
void TestAssets::panelKeepsWhiteTextReadable()
{
    const QImage image = readImage(asset("panel.png")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.isNull());
    QVERIFY(image.height() >= 100);
    for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixel(image.width() / 2, y);
        QVERIFY(c.blue() > c.red() && c.blue() > c.green());
        const double contrast = 1.05 / (luminance(c) + 0.05);
        QVERIFY2(contrast >= 4.5, qPrintable(QString("row %1: %2").arg(y).arg(contrast)));
    }
}

void TestAssets::soundsAreWindowsMediaAudio_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("shortest");
    QTest::addColumn<double>("longest");
    QTest::newRow("correct") << "correct" << 0.1 << 0.5;
    QTest::newRow("wrong") << "wrong" << 0.1 << 0.5;
    QTest::newRow("complete") << "complete" << 1.5 << 3.0;
}

// An ASF file whose audio stream is WMA version 2 (format tag 0x0161), which the media player
// plays; the short sounds stay short so that quick drops do not blur into each other.
void TestAssets::soundsAreWindowsMediaAudio()
{
    QFETCH(QString, name);
    QFETCH(double, shortest);
    QFETCH(double, longest);
    QFile file(asset("sounds/" + name + ".wma"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QByteArray headerGuid = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C");
    const QByteArray filePropertiesGuid = QByteArray::fromHex("A1DCAB8C47A9CF118EE400C00C205365");
    const QByteArray streamPropertiesGuid = QByteArray::fromHex("9107DCB7B7A9CF118EE600C00C205365");
    const QByteArray audioMediaGuid = QByteArray::fromHex("409E69F84D5BCF11A8FD00805F5C442B");
    QVERIFY(bytes.startsWith(headerGuid));
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 headerSize = qFromLittleEndian<quint64>(data + 16);
    QVERIFY(headerSize > 30 && headerSize <= bytes.size());

    double seconds = -1;
    quint16 formatTag = 0;
    for (qint64 at = 30; at + 24 <= headerSize;) {
        const QByteArray guid = bytes.mid(at, 16);
        const qint64 size = qFromLittleEndian<quint64>(data + at + 16);
        QVERIFY(size >= 24 && at + size <= headerSize);
        if (guid == filePropertiesGuid && size >= 88) {
            const quint64 playDuration = qFromLittleEndian<quint64>(data + at + 64);  // 100 ns units
            const quint64 prerollMs = qFromLittleEndian<quint64>(data + at + 80);
            seconds = playDuration / 1e7 - prerollMs / 1e3;
        } else if (guid == streamPropertiesGuid && size >= 80 && bytes.mid(at + 24, 16) == audioMediaGuid) {
            formatTag = qFromLittleEndian<quint16>(data + at + 78);
        }
        at += size;
    }
    QCOMPARE(formatTag, quint16(0x0161));
    QVERIFY2(seconds >= shortest && seconds <= longest, qPrintable(QString::number(seconds)));
}

QTEST_MAIN(TestAssets)
#include "tst_assets.moc"

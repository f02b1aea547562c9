#include "app/FormLoad.h"
#include "board/Board.h"
#include "fakes/BoardFakes.h"
#include "fakes/StartUpFakes.h"
#include "ui/GameWindow.h"
#include "ui/CursorFile.h"
#include "ui/Form1.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

void put16(QByteArray &b, quint16 v)
{
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}
void put32(QByteArray &b, quint32 v)
{
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}

// The test picture: its top half one colour, its bottom half another, and a transparent
// 4 x 4 corner at the top left; rows are stored bottom up, so a flipped decode shows. A
// monochrome picture has black and white only.
constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kBlue = 0xff0000ff;
bool transparentAt(int x, int y) { return x < 4 && y < 4; }
QRgb topColour(int bpp) { return bpp == 1 ? kWhite : kRed; }
QRgb bottomColour(int bpp) { return bpp == 1 ? kBlack : kBlue; }
QRgb colourAt(int x, int y, int h, int bpp)
{
    if (transparentAt(x, y))
        return kBlack;  // black under the mask: the screen shows through
    return y < h / 2 ? topColour(bpp) : bottomColour(bpp);
}

// A bitmap as cursors store it: header, palette, colour rows, mask rows.
QByteArray iconBitmap(int w, int h, int bpp, bool withAlpha = false)
{
    QByteArray b;
    put32(b, 40);
    put32(b, quint32(w));
    put32(b, quint32(2 * h));
    put16(b, 1);
    put16(b, quint16(bpp));
    for (int i = 0; i < 6; ++i)
        put32(b, 0);
    const QList<QRgb> palette{kBlack, topColour(bpp), bottomColour(bpp)};
    if (bpp <= 8) {
        for (int i = 0; i < (1 << bpp); ++i) {
            const QRgb c = i < palette.size() ? palette.at(i) : 0xff000000;
            b.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
        }
    }
    auto stride = [](int width, int bits) { return ((width * bits + 31) / 32) * 4; };
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(stride(w, bpp), '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb c = colourAt(x, y, h, bpp);
            const int index = int(palette.indexOf(c));
            if (bpp == 1)
                row[x / 8] = char(row[x / 8] | ((index ? 1 : 0) << (7 - x % 8)));
            else if (bpp == 4)
                row[x / 2] = char(row[x / 2] | (index << (x % 2 ? 0 : 4)));
            else if (bpp == 8)
                row[x] = char(index);
            else {
                const int n = bpp / 8;
                row[qsizetype(x) * n] = char(qBlue(c));
                row[x * n + 1] = char(qGreen(c));
                row[x * n + 2] = char(qRed(c));
                if (n == 4)
                    row[x * n + 3] = char(withAlpha && !transparentAt(x, y) ? 255 : 0);
            }
        }
        b += row;
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(stride(w, 1), '\0');
        for (int x = 0; x < w; ++x)
            if (transparentAt(x, y))
                row[x / 8] = char(row[x / 8] | (1 << (7 - x % 8)));
        b += row;
    }
    return b;
}

QByteArray cursorFile(const QByteArray &picture, int w, int h, QPoint hotspot, quint16 type = 2)
{
    QByteArray b;
    put16(b, 0);
    put16(b, type);
    put16(b, 1);
    b.append(char(w == 256 ? 0 : w)).append(char(h == 256 ? 0 : h)).append('\0').append('\0');
    put16(b, quint16(hotspot.x()));
    put16(b, quint16(hotspot.y()));
    put32(b, quint32(picture.size()));
    put32(b, 22);
    return b + picture;
}

// A one-bit PNG of the given side: a few hundred bytes however large it is.
QByteArray monochromePng(int side)
{
    return testfiles::pngBytes(QImage(side, side, QImage::Format_Mono));
}

QByteArray pngPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, transparentAt(x, y) ? 0u : colourAt(x, y, h, 32));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void checkPicture(const QImage &image, int w, int h, int bpp)
{
    QCOMPARE(image.size(), QSize(w, h));
    QCOMPARE(qAlpha(image.pixel(1, 1)), 0);
    QCOMPARE(image.pixel(w - 2, 1), topColour(bpp));
    QCOMPARE(image.pixel(w - 2, h - 2), bottomColour(bpp));
    QCOMPARE(image.pixel(5, h / 2 - 1), topColour(bpp));
}

}  // namespace

class TestCursorFile : public QObject {
    Q_OBJECT

private slots:
    void decode_readsPictureAndHotspot_data();
    void decode_readsPictureAndHotspot();
    void decode_hotspotOutsideThePictureIsKeptOnIt();
    void decode_corruptFileIsAnInvalidPicture_data();
    void decode_corruptFileIsAnInvalidPicture();
    void read_onlyAnOrdinaryFileWithinItsBound_data();
    void read_onlyAnOrdinaryFileWithinItsBound();
    void read_theShippedHandHasItsTipOnThePicture();
    void startUp_loadsTheHandOrReportsItsStep_data();
    void startUp_loadsTheHandOrReportsItsStep();
};

void TestCursorFile::decode_readsPictureAndHotspot_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<int>("side");
    QTest::addColumn<QPoint>("hotspot");
    QTest::addColumn<int>("bpp");
    QTest::newRow("monochrome") << iconBitmap(32, 32, 1) << 32 << QPoint(5, 3) << 1;
    QTest::newRow("16 colours") << iconBitmap(32, 32, 4) << 32 << QPoint(0, 0) << 4;
    QTest::newRow("256 colours") << iconBitmap(32, 32, 8) << 32 << QPoint(31, 31) << 8;
    QTest::newRow("true colour") << iconBitmap(48, 48, 24) << 48 << QPoint(12, 7) << 24;
    QTest::newRow("true colour with alpha") << iconBitmap(32, 32, 32, true) << 32 << QPoint(9, 1) << 32;
    QTest::newRow("32 bits, mask only") << iconBitmap(32, 32, 32, false) << 32 << QPoint(2, 2) << 32;
    QTest::newRow("true colour, the largest pointer") << iconBitmap(256, 256, 24) << 256 << QPoint(255, 0) << 24;
    QTest::newRow("PNG inside, the largest pointer") << pngPicture(256, 256) << 256 << QPoint(128, 2) << 32;
}

// The picture comes out the right way up with its transparent corner, whatever its depth,
// and the hotspot is the one the file's directory gives.
void TestCursorFile::decode_readsPictureAndHotspot()
{
    QFETCH(QByteArray, picture);
    QFETCH(int, side);
    QFETCH(QPoint, hotspot);
    QFETCH(int, bpp);
    const CursorPicture cursor = decodeCursor(cursorFile(picture, side, side, hotspot));
    checkPicture(cursor.image, side, side, bpp);
    QCOMPARE(cursor.hotspot, hotspot);
    QCOMPARE(cursor.cursor().hotSpot(), hotspot);
}

void TestCursorFile::decode_hotspotOutsideThePictureIsKeptOnIt()
{
    const CursorPicture cursor = decodeCursor(cursorFile(iconBitmap(32, 16, 8), 32, 16, {40, 100}));
    QCOMPARE(cursor.hotspot, QPoint(31, 15));
}

void TestCursorFile::decode_corruptFileIsAnInvalidPicture_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = cursorFile(iconBitmap(32, 32, 1), 32, 32, {1, 1});
    // The first entry's byte count (at 14) or offset (at 18) set to a value.
    const auto with = [&](int at, quint32 v) { QByteArray b = good; qToLittleEndian(v, b.data() + at); return b; };
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("this is not a cursor at all, only words");
    QTest::newRow("neither cursor nor icon") << cursorFile(iconBitmap(32, 32, 1), 32, 32, {}, 3);
    QByteArray noPictures = good;
    noPictures[4] = 0;
    QTest::newRow("no pictures") << noPictures;
    QTest::newRow("picture past the end") << good.left(good.size() - 10);
    QTest::newRow("offset far away") << with(18, 0xff);
    QTest::newRow("offset into the directory") << with(18, 6);
    QTest::newRow("no bytes in the picture") << with(14, 0);
    QTest::newRow("a byte count that wraps past 4 GiB") << with(14, 0xffffffff);
    QTest::newRow("header only") << cursorFile(iconBitmap(32, 32, 8).left(40), 32, 32, {});
    QByteArray oddDepth = iconBitmap(32, 32, 8);
    oddDepth[14] = 7;
    QTest::newRow("seven bits a pixel") << cursorFile(oddDepth, 32, 32, {});
    QTest::newRow("garbage picture") << cursorFile(QByteArray(300, '\x5a'), 32, 32, {});
    // A pointer larger than 256 pixels is more than the display takes; a PNG says its size in
    // its header, and is refused by it.
    QTest::newRow("PNG of 2048 px, one bit") << cursorFile(monochromePng(2048), 0, 0, {});
    QTest::newRow("PNG of 257 px") << cursorFile(pngPicture(257, 257), 0, 0, {});
    QTest::newRow("icon holding a PNG of 2048 px") << cursorFile(monochromePng(2048), 0, 0, {}, 1);
}

void TestCursorFile::decode_corruptFileIsAnInvalidPicture()
{
    QFETCH(QByteArray, bytes);
    try {
        decodeCursor(bytes);
        QFAIL("a corrupt cursor was accepted");
    } catch (const Failure &f) {
        QCOMPARE(f.description(), QStringLiteral("Invalid picture"));
    }
}

// A cursor file is read no further than 4 MiB; one that cannot be read is reported as the
// reader says why (the kinds of special file are tried at the reader, tst_localfile).
void TestCursorFile::read_onlyAnOrdinaryFileWithinItsBound_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("description");
    QTest::newRow("missing") << "missing" << "File not found";
    QTest::newRow("a good cursor and more than 4 MiB after it") << "huge" << "Invalid picture";
}

void TestCursorFile::read_onlyAnOrdinaryFileWithinItsBound()
{
    QFETCH(QString, what);
    QFETCH(QString, description);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("HAND-M.CUR"));
    if (what == "huge") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(cursorFile(iconBitmap(32, 32, 1), 32, 32, {1, 1}));
        QVERIFY(file.resize(qint64{4} * 1024 * 1024 + 1));
    }
    try {
        readCursorFile(path);
        QFAIL("something that is no cursor file was read");
    } catch (const Failure &f) {
        QCOMPARE(f.description(), description);
    }
}

void TestCursorFile::read_theShippedHandHasItsTipOnThePicture()
{
    const CursorPicture hand = readCursorFile(QStringLiteral(MAPVALE_ASSETS_DIR "/HAND-M.CUR"));
    QCOMPARE(hand.image.size(), QSize(32, 32));
    // The tip is an opaque pixel of the hand; the corners show the screen through.
    QCOMPARE(qAlpha(hand.image.pixel(hand.hotspot)), 255);
    QCOMPARE(qAlpha(hand.image.pixel(31, 31)), 0);
    QVERIFY(hand.hotspot != QPoint(0, 0));
}

void TestCursorFile::startUp_loadsTheHandOrReportsItsStep_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QPoint>("hotspot");
    const QByteArray good = cursorFile(iconBitmap(32, 32, 32, true), 32, 32, {6, 4});
    QTest::newRow("a good cursor") << good << true << QPoint(6, 4);
    // An icon has no hotspot: its tip is its centre.
    QByteArray icon = good;
    icon[2] = 1;
    QTest::newRow("an icon saved as the cursor") << icon << true << QPoint(16, 16);
    QTest::newRow("a corrupt cursor") << QByteArray("MZ not a cursor, truncated") << false << QPoint();
}

// A good "HAND-M.CUR" becomes the window's hand; a corrupt one is reported at its start-up
// step and the start-up goes on with the arrow.
void TestCursorFile::startUp_loadsTheHandOrReportsItsStep()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, loaded);
    QFETCH(QPoint, hotspot);
    QTemporaryDir dir;
    QVERIFY(QFile::copy(QStringLiteral(MAPVALE_ASSETS_DIR "/items.txt"), dir.filePath(QStringLiteral("items.txt"))));
    QFile cursor(dir.filePath(QStringLiteral("HAND-M.CUR")));
    QVERIFY(cursor.open(QIODevice::WriteOnly));
    cursor.write(file);
    cursor.close();

    FakeServices fakes;
    const RecordingFeedback &feedback = fakes.feedback;
    GameWindow game(dir.path(), fakes.quiet());
    game.runStartUp();
    const Form1 &form = game.form();

    QCOMPARE(form.hasMouseIcon(), loaded);
    if (loaded) {
        QCOMPARE(feedback.messages, QStringList());
        QCOMPARE(form.mouseIcon().hotSpot(), hotspot);
    } else {
        QCOMPARE(feedback.steps(), QList<int>{106});
        QCOMPARE(feedback.descriptionOf(0), QStringLiteral("Invalid picture"));
        QCOMPARE(feedback.handlerOf(0), QString::fromLatin1(handler::kFormLoad));
    }
    // Either way the start-up went on to its end: caption set and a game ready.
    QCOMPARE(form.windowTitle(), QStringLiteral("Mapvale"));
    QVERIFY(game.board().label(47).visible);
    QCOMPARE(game.board().label(47).caption, QStringLiteral("Zimbabwe"));
}

QTEST_MAIN(TestCursorFile)
#include "tst_cursorfile.moc"

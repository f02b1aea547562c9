// The shared routines: centring, the file test, the skin and the home page's draw.
#include "app/Services.h"
#include "app/SkinFile.h"
#include "base/Failure.h"
#include "content/Publisher.h"
#include "fakes/StartUpFakes.h"
#include "ui/SkinFramework.h"
#include "ui/WidgetPlacement.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestServices : public QObject {
    Q_OBJECT

private slots:
    void centreOnScreen_data();
    void centreOnScreen();
    void centreOnScreenMovesARealWindowToTheHalfInPixels();
    void fileExists_data();
    void fileExists();
    void homePageNumber_data();
    void homePageNumber();
    void homePageOpensOnlyForSeven_data();
    void homePageOpensOnlyForSeven();
    void homePageIsTheShippedPage_data();
    void homePageIsTheShippedPage();
    void timeSeededDrawStaysBelowOne();
    void applySkinCallsTheControlInOrderAfterTheColours();
    void applySkinWithoutAnOrdinaryFileChangesNothing_data();
    void applySkinWithoutAnOrdinaryFileChangesNothing();
    void dotFileIsNotOrdinary();
    void checkStyleSheet_data();
    void checkStyleSheet();
    void shippedSkinIsAUsableStyleSheet();
    void skinFrameworkSkinsTheWindowOnlyWhenEnabled();
    void skinFrameworkRefusesABrokenFile();
    void skinPicturesMustBeOrdinaryPictureFiles_data();
    void skinPicturesMustBeOrdinaryPictureFiles();
};

// True halves of the outer size, not rounded, on the primary screen wherever it lies on the
// desktop; only a window larger than the screen is kept with its top-left corner on the
// screen's free area, so its title bar can be reached.
void TestServices::centreOnScreen_data()
{
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<QRectF>("screen");
    QTest::addColumn<QRectF>("free");
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    const QRectF hd(0, 0, 19200, 10800);
    QTest::newRow("6000 x 4000 on 19200 x 10800") << QSizeF(6000, 4000) << hd << hd << 6600.0f << 3400.0f;
    QTest::newRow("odd sizes give halves") << QSizeF(6001, 4003) << hd << hd << 6599.5f << 3398.5f;
    QTest::newRow("a panel does not move the centre")
        << QSizeF(6000, 4000) << hd << QRectF(0, 540, 19200, 10260) << 6600.0f << 3400.0f;
    QTest::newRow("primary screen right of another")
        << QSizeF(6000, 4000) << QRectF(28800, 0, 19200, 10800) << QRectF(28800, 0, 19200, 10800) << 35400.0f << 3400.0f;
    QTest::newRow("primary screen below another")
        << QSizeF(6000, 4000) << QRectF(0, 16200, 19200, 10800) << QRectF(0, 16200, 19200, 10800) << 6600.0f << 19600.0f;
    QTest::newRow("larger than the screen: top-left kept on it")
        << QSizeF(20000, 12000) << hd << hd << 0.0f << 0.0f;
    QTest::newRow("1024 x 600 with a top panel: below the panel")
        << QSizeF(15105, 11445) << QRectF(0, 0, 15360, 9000) << QRectF(0, 405, 15360, 8595) << 127.5f << 405.0f;
}

void TestServices::centreOnScreen()
{
    QFETCH(QSizeF, window);
    QFETCH(QRectF, screen);
    QFETCH(QRectF, free);
    FakePlacement placement(window);
    FakeScreen fakeScreen(screen);
    fakeScreen.available = free;
    CentreOnScreen(placement, fakeScreen);
    QFETCH(float, left);
    QFETCH(float, top);
    QCOMPARE(placement.left, left);
    QCOMPARE(placement.top, top);
}

// The Twips the routine works out become the window's position in logical pixels.
void TestServices::centreOnScreenMovesARealWindowToTheHalfInPixels()
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(400, 200);  // 6000 by 3000 Twips
    WidgetPlacement placement(window);
    QCOMPARE(placement.outerSizeTwips(), QSizeF(6000, 3000));
    FakeScreen screen;
    CentreOnScreen(placement, screen);
    QCOMPARE(window.pos(), QPoint((1280 - 400) / 2, (720 - 200) / 2));
}

// True only for something whose modification time can be read; a trailing separator, a
// missing folder or an empty path is simply false.
void TestServices::fileExists_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("exists");
    QTest::newRow("file") << "dir/file.txt" << true;
    QTest::newRow("missing file") << "dir/none.txt" << false;
    QTest::newRow("missing folder") << "nofolder/file.txt" << false;
    QTest::newRow("folder with slash") << "dir/" << false;
    QTest::newRow("folder with backslash") << "dir\\" << false;
    QTest::newRow("file with slash") << "dir/file.txt/" << false;
    QTest::newRow("folder") << "dir" << true;
    QTest::newRow("empty path") << "" << false;
}

void TestServices::fileExists()
{
    QTemporaryDir dir;
    testfiles::writeBytes(dir.filePath(QStringLiteral("dir/file.txt")), "x");
    QFETCH(QString, relative);
    const QString path = relative.isEmpty() ? QString() : dir.path() + u'/' + relative;
    QFETCH(bool, exists);
    QCOMPARE(FileExists(path), exists);
}

void TestServices::homePageNumber_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("n");
    QTest::newRow("zero") << 0.0 << 1;
    QTest::newRow("just below seven") << 0.0599 << 6;
    QTest::newRow("seven") << 0.065 << 7;
    QTest::newRow("top of seven") << 0.0699999 << 7;
    QTest::newRow("eight") << 0.07 << 8;
    QTest::newRow("largest draw") << 0.9999999 << 100;
}

void TestServices::homePageNumber()
{
    QFETCH(double, r);
    QFETCH(int, n);
    QCOMPARE(::homePageNumber(r), n);
}

// Exactly one draw per call; only n = 7 opens the page, and once.
void TestServices::homePageOpensOnlyForSeven_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("opened");
    QTest::newRow("n = 7") << 0.0612 << 1;
    QTest::newRow("n = 6") << 0.0512 << 0;
    QTest::newRow("n = 8") << 0.0712 << 0;
    QTest::newRow("n = 1") << 0.0 << 0;
    QTest::newRow("n = 100") << 0.995 << 0;
}

void TestServices::homePageOpensOnlyForSeven()
{
    QFETCH(double, r);
    int draws = 0;
    FakeLauncher launcher;
    MaybeOpenHomePage(launcher, [&] {
        ++draws;
        return r;
    }, QStringLiteral("file:///opt/game/home.html"));
    QCOMPARE(draws, 1);
    QFETCH(int, opened);
    QCOMPARE(launcher.opened.size(), opened);
    for (const QString &address : launcher.opened)
        QCOMPARE(address, QStringLiteral("file:///opt/game/home.html"));
}

// Without a web address the home page is the shipped page, reached through the links that
// lead to it from the program's folder (as the installed package lays them out), or where
// it should be when it is missing.
void TestServices::homePageIsTheShippedPage_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("expected");
    QTest::newRow("beside the program") << "page" << "app/home.html";
    QTest::newRow("linked from the data folder") << "link" << "share/home.html";
    QTest::newRow("missing") << "none" << "app/home.html";
}

void TestServices::homePageIsTheShippedPage()
{
    if (content::kHomePage[0] != '\0')
        QSKIP("this build names a web home page");
    QFETCH(QString, layout);
    QFETCH(QString, expected);
    QTemporaryDir root;
    const QDir dir(root.path());
    QVERIFY(dir.mkpath(QStringLiteral("app")) && dir.mkpath(QStringLiteral("share")));
    QFile page(root.filePath(layout == u"link" ? QStringLiteral("share/home.html") : QStringLiteral("app/home.html")));
    if (layout != u"none")
        QVERIFY(page.open(QIODevice::WriteOnly));
    if (layout == u"link")
        QVERIFY(QFile::link(QStringLiteral("../share/home.html"), root.filePath(QStringLiteral("app/home.html"))));
    const QString canonicalRoot = QFileInfo(root.path()).canonicalFilePath();
    QCOMPARE(homePageAddress(root.filePath(QStringLiteral("app"))),
             QStringLiteral("file://") + canonicalRoot + u'/' + expected);
}

void TestServices::timeSeededDrawStaysBelowOne()
{
    RandomDraw draw = timeSeededDraw();
    double lowest = 1;
    double highest = 0;
    for (int i = 0; i < 20000; ++i) {
        const double r = draw();
        QVERIFY(r >= 0 && r < 1);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    // Spread over the whole range, so every number from 1 to 100 can come up.
    QVERIFY(::homePageNumber(lowest) == 1 && ::homePageNumber(highest) == 100);
}

// The window takes the face colour first; then the five calls of the skin
// control, in order, with the lowest bit added to the options the control had.
void TestServices::applySkinCallsTheControlInOrderAfterTheColours()
{
    QTemporaryDir dir;
    testfiles::writeBytes(skinPath(dir.path()), "QPushButton { color: white; }");
    EventLog log;
    FakeMainWindow window(log);
    FakeSkinControl skin(log, 0x6);
    MainStartUp startUp(window, dir.path(), {.skin = &skin});
    startUp.applySkin();
    const QString handle = QString::number(quintptr(window.window.winId()));
    QCOMPARE(log.events, QStringList({"face colour", "load o.cjs|", "get options",
                                      "set options 7", "new windows 1", "new threads 1", "apply " + handle}));
    QCOMPARE(window.face, faceColour());
    QCOMPARE(faceColour(), qApp->palette().color(QPalette::Button));
}

// No ordinary file at x/o.cjs: the window keeps its colours and the control is not called.
void TestServices::applySkinWithoutAnOrdinaryFileChangesNothing_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("no file") << "none";
    QTest::newRow("a folder of that name") << "folder";
    QTest::newRow("file marked hidden") << "hidden";
}

void TestServices::applySkinWithoutAnOrdinaryFileChangesNothing()
{
    QFETCH(QString, what);
    QTemporaryDir dir;
    if (what == "folder")
        QDir().mkpath(skinPath(dir.path()));
    if (what == "hidden")
        testfiles::writeBytes(skinPath(dir.path()), "QPushButton { color: white; }");
    EventLog log;
    FakeMainWindow window(log);
    FakeSkinControl skin(log);
    // Linux file systems other than FAT keep no hidden mark beside a fixed name, so the
    // listing's answer stands in for the attribute here.
    auto listing = [&](const QFileInfo &file) { return what != "hidden" && isOrdinaryFile(file); };
    MainStartUp startUp(window, dir.path(), {.skin = &skin, .isListed = listing});
    startUp.applySkin();
    QVERIFY2(log.events.isEmpty(), qPrintable(log.events.join(", ")));
    QVERIFY(!window.face.isValid());
}

void TestServices::dotFileIsNotOrdinary()
{
    QTemporaryDir dir;
    testfiles::writeBytes(dir.filePath(".hidden.png"), "x");
    testfiles::writeBytes(dir.filePath("plain.png"), "x");
    QVERIFY(!isOrdinaryFile(QFileInfo(dir.filePath(".hidden.png"))));
    QVERIFY(isOrdinaryFile(QFileInfo(dir.filePath("plain.png"))));
    QVERIFY(!isOrdinaryFile(QFileInfo(dir.path())));
}

// What counts as a usable skin file: a style sheet whose rules and declarations are whole.
void TestServices::checkStyleSheet_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("usable");
    QTest::newRow("rules") << QByteArray("QPushButton { color: white; border: 1px solid #000 }\nForm1 {}") << true;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("braces inside a comment") << QByteArray("/* { */ QLabel { color: red; }") << true;
    QTest::newRow("braces inside a string") << QByteArray("QLabel { qproperty-text: \"a}b;c\"; }") << true;
    QTest::newRow("url with a colon") << QByteArray("QLabel { image: url(:/a.png); }") << true;
    QTest::newRow("UTF-8 text") << QByteArray("/* \xc3\xa9 */ QLabel { color: red; }") << true;
    QTest::newRow("unclosed rule") << QByteArray("QPushButton { color: white;") << false;
    QTest::newRow("stray closing brace") << QByteArray("QLabel { color: red; } }") << false;
    QTest::newRow("block without selector") << QByteArray("{ color: red; }") << false;
    QTest::newRow("selector without block") << QByteArray("QLabel { color: red; } QPushButton") << false;
    QTest::newRow("nested block") << QByteArray("QLabel { QPushButton { color: red; } }") << false;
    QTest::newRow("declaration without colon") << QByteArray("QLabel { color red; }") << false;
    QTest::newRow("declaration without value") << QByteArray("QLabel { color: ; }") << false;
    QTest::newRow("unterminated comment") << QByteArray("QLabel { color: red; } /* note") << false;
    QTest::newRow("unterminated string") << QByteArray("QLabel { qproperty-text: \"abc; }") << false;
    QTest::newRow("not UTF-8") << QByteArray("QLabel { color: \xff\xfe; }") << false;
    QTest::newRow("NUL character") << QByteArray("QLabel { color: red; }\0", 23) << false;
    QTest::newRow("binary picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << false;
    QTest::newRow("too large") << QByteArray(int(kMaxSkinBytes) + 1, ' ') << false;
}

void TestServices::checkStyleSheet()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, usable);
    try {
        const QString text = ::checkStyleSheet(bytes);
        QVERIFY(usable);
        QCOMPARE(text.toUtf8(), bytes);
    } catch (const Failure &f) {
        QVERIFY2(!usable, "a usable style sheet was refused");
        QCOMPARE(f.description(), QString::fromLatin1(failure::kInvalidSkinFile));
    }
}

// The skin that ships passes the check and Qt's own style-sheet parser.
void TestServices::shippedSkinIsAUsableStyleSheet()
{
    QFile file(QStringLiteral(MAPVALE_ASSETS_DIR "/x/o.cjs"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString sheet = ::checkStyleSheet(file.readAll());
    QVERIFY(sheet.contains(QStringLiteral("QPushButton")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("parse"), QRegularExpression::CaseInsensitiveOption));
    QPushButton button(QStringLiteral("Restart"));
    button.setStyleSheet(sheet);
    button.ensurePolished();
    button.grab();
}

void TestServices::skinFrameworkSkinsTheWindowOnlyWhenEnabled()
{
    QTemporaryDir dir;
    const QByteArray sheet = "QPushButton { color: white; }";
    testfiles::writeBytes(skinPath(dir.path()), sheet);
    QWidget window;
    SkinFramework skin;
    skin.loadSkin(skinPath(dir.path()), QString());
    skin.applyWindow(quintptr(window.winId()));
    QVERIFY(window.styleSheet().isEmpty());
    skin.setApplyOptions(skin.applyOptions() | SkinControl::kApplyEnabled);
    skin.applyWindow(quintptr(window.winId()));
    QCOMPARE(window.styleSheet(), QString::fromLatin1(sheet));
}

void TestServices::skinFrameworkRefusesABrokenFile()
{
    QTemporaryDir dir;
    testfiles::writeBytes(skinPath(dir.path()), "QPushButton { color: white;");
    SkinFramework skin;
    QVERIFY_THROWS_EXCEPTION(Failure, skin.loadSkin(skinPath(dir.path()), QString()));
    QVERIFY_THROWS_EXCEPTION(Failure, skin.loadSkin(dir.filePath("missing.cjs"), QString()));
    // A FIFO in the skin's place is not waited on.
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("fifo.cjs")).constData(), 0600), 0);
    QVERIFY_THROWS_EXCEPTION(Failure, skin.loadSkin(dir.filePath("fifo.cjs"), QString()));
    skin.setApplyOptions(SkinControl::kApplyEnabled);
    QWidget window;
    // Nothing loaded: applying it is a failure too, not a silent success.
    QVERIFY_THROWS_EXCEPTION(Failure, skin.applyWindow(quintptr(window.winId())));
}

// Every file a skin names by url() is checked before Qt would open it: an ordinary file holding
// a picture of an allowed size, or the program's own resource; otherwise the skin is refused
// and nothing of it is applied. A relative path is taken from the current folder, as Qt does.
void TestServices::skinPicturesMustBeOrdinaryPictureFiles_data()
{
    QTest::addColumn<QString>("sheet");  // DIR stands for the test's folder
    QTest::addColumn<bool>("loaded");
    QTest::newRow("a picture") << "QLabel { image: url(DIR/good.png); }" << true;
    QTest::newRow("a quoted picture") << "QLabel { border-image: url( \"DIR/good.png\"); }" << true;
    QTest::newRow("a relative picture") << "QLabel { image: url(good.png); }" << true;
    QTest::newRow("a resource") << "QLabel { image: url(:/none.png); } QPushButton { image: url(qrc:/a.png); }" << true;
    QTest::newRow("a FIFO in a comment") << "/* url(DIR/fifo) */ QLabel { qproperty-text: 'url(DIR/fifo)'; }" << true;
    QTest::newRow("a FIFO") << "QLabel { color: red; } QPushButton { image: url(DIR/fifo); }" << false;
    QTest::newRow("a link to /dev/zero") << "QLabel { image: url(DIR/zero.png); }" << false;
    QTest::newRow("missing") << "QLabel { image: url(DIR/none.png); }" << false;
    QTest::newRow("a relative path missing from the current folder") << "QLabel { image: url(none.png); }" << false;
    QTest::newRow("a picture too wide to show") << "QLabel { image: url(DIR/wide.bmp); }" << false;
    QTest::newRow("no picture") << "QLabel { image: url(DIR/text.png); }" << false;
    QTest::newRow("a url never closed") << "QLabel { image: url(DIR/good.png; }" << false;
}

void TestServices::skinPicturesMustBeOrdinaryPictureFiles()
{
    QFETCH(QString, sheet);
    QFETCH(bool, loaded);
    QTemporaryDir dir;
    testfiles::writePicture(dir.filePath("good.png"), QSize(16, 16));
    testfiles::writeBytes(dir.filePath("text.png"), "not a picture");
    testfiles::writePicture(dir.filePath("wide.bmp"), QSize(9000, 1), "BMP");  // too wide to show
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
    QVERIFY(QFile::link("/dev/zero", dir.filePath("zero.png")));
    testfiles::writeBytes(skinPath(dir.path()), sheet.replace("DIR", dir.path()).toUtf8());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    SkinFramework skin;
    QString failure;
    try {
        skin.loadSkin(skinPath(dir.path()), QString());
    } catch (const Failure &f) {
        failure = f.description();
    }
    QDir::setCurrent(previous);
    QCOMPARE(failure, loaded ? QString() : QString::fromLatin1(failure::kInvalidSkinFile));
    QCOMPARE(skin.styleSheet().isEmpty(), !loaded);
}

QTEST_MAIN(TestServices)
#include "tst_services.moc"

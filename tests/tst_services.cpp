// The shared routines: centring, the file test and the home page's draw.
#include "app/Services.h"
#include "content/Publisher.h"
#include "fakes/StartUpFakes.h"
#include "ui/WidgetPlacement.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

class TestServices : public QObject {
    Q_OBJECT

private slots:
    void centreOnScreen_data();
    void centreOnScreen();
    void centreOnScreenMovesARealWindowToTheHalfInPixels();
    void fileExists_data();
    void fileExists();
    void homePageOpensOnlyForSeven_data();
    void homePageOpensOnlyForSeven();
    void homePageIsTheShippedPage_data();
    void homePageIsTheShippedPage();
    void timeSeededDrawStaysBelowOne();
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
    QTest::newRow("primary screen left of and above another, a panel at its left")
        << QSizeF(6000, 4000) << QRectF(-19200, -10800, 19200, 10800) << QRectF(-18240, -10800, 18240, 10800)
        << -12600.0f << -7400.0f;
    QTest::newRow("larger than that screen: top-left kept on its free area")
        << QSizeF(20000, 12000) << QRectF(-19200, -10800, 19200, 10800) << QRectF(-18240, -10260, 18240, 10260)
        << -18240.0f << -10260.0f;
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

// A real window is measured with its frame (2 pixels a side offscreen) and put at the nearest pixel.
void TestServices::centreOnScreenMovesARealWindowToTheHalfInPixels()
{
    QWidget window;
    window.resize(401, 201);
    window.show();
    WidgetPlacement placement(window);
    QCOMPARE(placement.outerSizeTwips(), QSizeF(6075, 3075));  // 405 by 205 pixels
    FakeScreen screen;
    CentreOnScreen(placement, screen);
    QCOMPARE(window.pos(), QPoint(438, 258));  // 437.5 and 257.5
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

// The draw in [0, 1) becomes a number from 1 to 100, and only 7 opens the page, once; each
// call draws exactly once.
void TestServices::homePageOpensOnlyForSeven_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("opened");
    QTest::newRow("zero") << 0.0 << 1 << false;
    QTest::newRow("just below seven") << 0.0599 << 6 << false;
    QTest::newRow("seven") << 0.065 << 7 << true;
    QTest::newRow("top of seven") << 0.0699999 << 7 << true;
    QTest::newRow("eight") << 0.07 << 8 << false;
    QTest::newRow("largest draw") << 0.9999999 << 100 << false;
}

void TestServices::homePageOpensOnlyForSeven()
{
    QFETCH(double, r);
    QFETCH(int, n);
    QFETCH(bool, opened);
    QCOMPARE(::homePageNumber(r), n);
    int draws = 0;
    FakeLauncher launcher;
    MaybeOpenHomePage(launcher, [&] {
        ++draws;
        return r;
    }, QStringLiteral("file:///opt/game/home.html"));
    QCOMPARE(draws, 1);
    QCOMPARE(launcher.opened, opened ? QStringList({"file:///opt/game/home.html"}) : QStringList());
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

QTEST_MAIN(TestServices)
#include "tst_services.moc"

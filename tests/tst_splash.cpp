// The splash window: when it shows, which picture, its layout, its time and its check box.
#include "app/SplashBehaviour.h"
#include "app/UserSettingsFile.h"
#include "base/Failure.h"
#include "board/Guard.h"
#include "fakes/BoardFakes.h"
#include "fakes/StartUpFakes.h"
#include "ui/Splash.h"

#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QAccessible>
#include <QtTest>

#include <chrono>

namespace {

// One call of SplashShow on a screen of 19200 by 10800 Twips, with the wait replaced by a
// look at the window; what it did, seen from outside.
struct SplashRun {
    FakeScreen screen;
    RecordingFeedback reports;  // what the check box reported
    std::unique_ptr<SplashRoutine> routine;
    bool waited = false;
    double seconds = 0;
    bool visibleWhileWaiting = false;
    QPoint posWhileWaiting;
    std::optional<QString> failure;

    SplashRun(const QString &appFolder, UserSettings &settings, bool developmentRun = false,
              const std::function<void(Splash &)> &duringWait = {})
    {
        routine = std::make_unique<SplashRoutine>(
            appFolder, settings, reports, screen,
            [this, duringWait](double wanted) {
                waited = true;
                seconds = wanted;
                Splash *window = routine->window();
                visibleWhileWaiting = window && window->isVisible();
                posWhileWaiting = window ? window->pos() : QPoint();
                if (duringWait && window)
                    duringWait(*window);
            },
            developmentRun);
        try {
            routine->SplashShow();
        } catch (const Failure &f) {
            failure = f.description();
        }
    }
    SplashRun(const SplashRun &) = delete;  // the wait refers to this very object
    Splash *window() const { return routine->window(); }
};

QPoint checkBoxIndicator(QCheckBox *box)
{
    return QPoint(8, box->height() / 2);
}

}  // namespace

class TestSplash : public QObject {
    Q_OBJECT

private slots:
    void layoutForAPicture();
    void windowTakesThePictureAndTheLayout();
    void checkBoxStaysWhiteUnderTheSkin();
    void showAgainDecides_data();
    void showAgainDecides();
    void notANumberIsReportedOnceOnly();
    void picture_data();
    void picture();
    void unreadablePictureShowsNothing_data();
    void unreadablePictureShowsNothing();
    void shownCentredForItsTimeThenHiddenButKept();
    void checkBoxStoresAtOnce_data();
    void checkBoxStoresAtOnce();
    void choiceThatCannotBeStoredIsReportedOnce();
    void waitSecondsKeepsHandlingEvents();

private:
    QTemporaryDir m_dir;
    QString folderWithPicture(QSize size);
};

QString TestSplash::folderWithPicture(QSize size)
{
    static int n = 0;
    QString folder = m_dir.filePath(QString::number(++n));
    testfiles::writePicture(folder + QStringLiteral("/Splash/picture.png"), size);
    return folder;
}

// The window is the picture with 300 Twips more below it; the check box sits 20 Twips above
// the bottom, above the window's top for the smallest picture; the frame lines lie along the
// edges. (A picture of 300 by 200 is measured in pixels below.)
void TestSplash::layoutForAPicture()
{
    const SplashLayout layout = splashLayout(QSize(1, 1));
    QCOMPARE(layout.window, QSizeF(15, 315));
    QCOMPARE(layout.image1, QRectF(0, 0, 15, 315));
    QCOMPARE(layout.check1, QRectF(120, -80, 4215, 375));
    QCOMPARE(layout.lines[0], QLineF(0, 0, 0, 10000));
    QCOMPARE(layout.lines[1], QLineF(0, 0, 10000, 0));
    QCOMPARE(layout.lines[2], QLineF(5, 0, 5, 10000));
    QCOMPARE(layout.lines[3], QLineF(0, 305, 10000, 305));
}

// In pixels: the picture at its natural size, 20 pixels of white below it.
void TestSplash::windowTakesThePictureAndTheLayout()
{
    FakeSettings settings;
    RecordingFeedback reports;
    Splash splash(settings, reports);
    QPixmap picture(300, 200);
    picture.fill(Qt::red);
    splash.setPicture(picture);
    QCOMPARE(splash.size(), QSize(300, 220));
    QCOMPARE(splash.windowTitle(), QStringLiteral("Mapvale"));
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(splash.windowType(), Qt::SplashScreen);
    QCOMPARE(splash.Image1->pixmap().size(), QSize(300, 200));
    QCOMPARE(splash.Check1->geometry(), QRect(8, 194, 281, 25));  // 2905 Twips is 193.7 pixels
    QCOMPARE(splash.Check1->text(), QStringLiteral("Hide this at next startup"));
    QCOMPARE(splash.Check1->font().family(), QStringLiteral("Arial"));
    QCOMPARE(splash.Check1->font().pixelSize(), 12);  // 9 point at 96 dots per inch
    QVERIFY(splash.Check1->font().bold());
    QVERIFY(!splash.Check1->isChecked());

    // White below the picture, the frame's black on the edges.
    const QImage shot = splash.grab().toImage();
    QCOMPARE(shot.pixelColor(294, 205), QColor(Qt::white));  // beside the check box
    QCOMPARE(shot.pixelColor(0, 100), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(150, 0), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(299, 100), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(150, 219), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(150, 100), QColor(Qt::red));
}

// The skin reaches every window opened after it, the splash among them; the check box keeps
// its white ground and black text.
void TestSplash::checkBoxStaysWhiteUnderTheSkin()
{
    QFile skin(QStringLiteral(MAPVALE_ASSETS_DIR "/x/o.cjs"));
    QVERIFY(skin.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(skin.readAll()));
    FakeSettings settings;
    RecordingFeedback reports;
    Splash splash(settings, reports);
    QPixmap picture(300, 200);
    picture.fill(Qt::red);
    splash.setPicture(picture);
    const QImage box = splash.Check1->grab().toImage();
    qApp->setStyleSheet(QString());
    QCOMPARE(box.pixelColor(box.width() - 2, 2), QColor(Qt::white));
    QCOMPARE(box.pixelColor(box.width() - 2, box.height() - 2), QColor(Qt::white));
}

// Nothing stored or 0 shows the splash; any other number does not; something that is not a
// number is a type mismatch and shows nothing.
void TestSplash::showAgainDecides_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("failure");
    QTest::newRow("absent") << std::optional<QString>() << true << QString();
    QTest::newRow("0") << std::optional<QString>("0") << true << QString();
    QTest::newRow("1") << std::optional<QString>("1") << false << QString();
    QTest::newRow("2") << std::optional<QString>("2") << false << QString();
    QTest::newRow("-1") << std::optional<QString>("-1") << false << QString();
    QTest::newRow("blanks around 1") << std::optional<QString>(" 1 ") << false << QString();
    QTest::newRow("empty") << std::optional<QString>("") << false << "Type mismatch";
    QTest::newRow("abc") << std::optional<QString>("abc") << false << "Type mismatch";
}

void TestSplash::showAgainDecides()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(bool, shown);
    QFETCH(QString, failure);
    FakeSettings settings;
    if (stored)
        settings.values.insert(QStringLiteral("ShowAgain"), *stored);
    const SplashRun result(folderWithPicture(QSize(300, 200)), settings);
    QCOMPARE(result.waited, shown);
    QCOMPARE(result.visibleWhileWaiting, shown);
    QCOMPARE(result.window() != nullptr, shown);  // no window is built when nothing shows
    QCOMPARE(result.failure.value_or(QString()), failure);
    QVERIFY(settings.writes.isEmpty());
}

// A stored value that is not a number gives one report; it is then gone, so the next start
// shows the splash instead of the same report again.
void TestSplash::notANumberIsReportedOnceOnly()
{
    FakeSettings settings;
    settings.values.insert(QStringLiteral("ShowAgain"), QStringLiteral("abc"));
    const QString folder = folderWithPicture(QSize(300, 200));
    const SplashRun first(folder, settings);
    QCOMPARE(first.failure.value_or(QString()), QStringLiteral("Type mismatch"));
    QVERIFY(!first.waited);
    QVERIFY(!settings.values.contains(QStringLiteral("ShowAgain")));
    const SplashRun second(folder, settings);
    QVERIFY(!second.failure);
    QVERIFY(second.waited);
}

// The first ordinary file by name is the picture; no such file shows nothing, silently.
void TestSplash::picture_data()
{
    QTest::addColumn<QStringList>("files");  // name:width; a name ending in "/" is a folder
    QTest::addColumn<int>("shownWidth");     // 0: nothing shown
    QTest::newRow("no Splash folder") << QStringList() << 0;
    QTest::newRow("empty folder") << QStringList({"Splash/"}) << 0;
    QTest::newRow("only folders and hidden files") << QStringList({"Splash/a/", "Splash/.b.png:100"}) << 0;
    QTest::newRow("first by name") << QStringList({"Splash/c.png:300", "Splash/b.png:200", "Splash/d.png:100"}) << 200;
    QTest::newRow("hidden and folders skipped") << QStringList({"Splash/.a.png:100", "Splash/a/", "Splash/z.bmp:120"})
                                                << 120;
    QTest::newRow("name without extension") << QStringList({"Splash/picture:80"}) << 80;
}

void TestSplash::picture()
{
    QFETCH(QStringList, files);
    QFETCH(int, shownWidth);
    static int n = 0;
    const QString folder = m_dir.filePath(QStringLiteral("pictures%1").arg(++n));
    QDir().mkpath(folder);
    for (const QString &file : files) {
        if (file.endsWith(u'/')) {
            QDir().mkpath(folder + u'/' + file);
            continue;
        }
        const int width = file.section(u':', 1).toInt();
        const QString path = folder + u'/' + file.section(u':', 0, 0);
        testfiles::writePicture(path, QSize(width, 50), path.endsWith(QStringLiteral(".bmp")) ? "BMP" : "PNG");
    }
    FakeSettings settings;
    const SplashRun result(folder, settings);
    QVERIFY(!result.failure);
    QCOMPARE(result.waited, shownWidth != 0);
    if (shownWidth)
        QCOMPARE(result.window()->width(), shownWidth);
}

// A first file that is no picture, or one Qt could read but too large to show: a report, and
// no window at all.
void TestSplash::unreadablePictureShowsNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("no picture") << "a.jpg";
    QTest::newRow("9000 by 2: too wide") << "a.bmp";
}

void TestSplash::unreadablePictureShowsNothing()
{
    QFETCH(QString, name);
    static int n = 0;
    const QString folder = m_dir.filePath(QStringLiteral("broken%1").arg(++n));
    testfiles::writeBytes(folder + QStringLiteral("/Splash/a.jpg"), "this is not a picture");
    testfiles::writePicture(folder + QStringLiteral("/Splash/a.bmp"), QSize(9000, 2), "BMP");
    testfiles::writePicture(folder + QStringLiteral("/Splash/b.png"), QSize(300, 200));
    if (name == u"a.bmp")
        QVERIFY(QFile::remove(folder + QStringLiteral("/Splash/a.jpg")));
    FakeSettings settings;
    const SplashRun result(folder, settings);
    QCOMPARE(result.failure.value_or(QString()), QStringLiteral("Invalid picture"));
    QVERIFY(!result.waited);
    QVERIFY(!result.window());
}

// Shown, centred on the whole screen, for 4 seconds (0.4 in a development run), then hidden;
// the window stays in existence, hidden.
void TestSplash::shownCentredForItsTimeThenHiddenButKept()
{
    QCOMPARE(splashSeconds(true), 0.4);
    FakeSettings settings;
    const SplashRun result(folderWithPicture(QSize(300, 200)), settings);
    QVERIFY(result.waited);
    QCOMPARE(result.seconds, 4.0);
    QVERIFY(result.visibleWhileWaiting);
    // (19200 - 4500) / 2 = 7350 and (10800 - 3300) / 2 = 3750 Twips.
    QCOMPARE(result.posWhileWaiting, QPoint(490, 250));
    QVERIFY(result.window());
    QVERIFY(!result.window()->isVisible());
}

// Every change of the box stores its state at once, whatever made it: a click, the space
// bar, or the toggle action an assistive tool sends.
void TestSplash::checkBoxStoresAtOnce_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QStringList>("storedAfterEachClick");
    QTest::newRow("checked and cleared") << "mouse" << 2 << QStringList({"1", "0"});
    QTest::newRow("space bar") << "key" << 2 << QStringList({"1", "0"});
    QTest::newRow("assistive tool's toggle") << "toggle" << 2 << QStringList({"1", "0"});
    QTest::newRow("assistive tool's press") << "press" << 1 << QStringList({"1"});
}

void TestSplash::checkBoxStoresAtOnce()
{
    QFETCH(QString, way);
    QFETCH(int, clicks);
    QFETCH(QStringList, storedAfterEachClick);
    FakeSettings settings;
    QStringList stored;
    const SplashRun result(folderWithPicture(QSize(300, 200)), settings, false, [&](Splash &splash) {
        for (int i = 0; i < clicks; ++i) {
            const bool before = splash.Check1->isChecked();
            if (way == u"mouse") {
                QTest::mouseClick(splash.Check1, Qt::LeftButton, {}, checkBoxIndicator(splash.Check1));
            } else if (way == u"key") {
                QTest::keyClick(splash.Check1, Qt::Key_Space);
            } else {
                QAccessibleInterface *box = QAccessible::queryAccessibleInterface(splash.Check1);
                QVERIFY(box && box->actionInterface());
                box->actionInterface()->doAction(way == u"toggle" ? QAccessibleActionInterface::toggleAction()
                                                                  : QAccessibleActionInterface::pressAction());
            }
            QTRY_VERIFY(splash.Check1->isChecked() != before);  // a press acts a moment later
            stored << settings.values.value(QStringLiteral("ShowAgain"));
        }
    });
    QVERIFY(result.waited);
    QCOMPARE(result.reports.messages, QStringList());
    QCOMPARE(stored, storedAfterEachClick);
    // The next start follows the last click.
    QCOMPARE(splashWanted(settings), storedAfterEachClick.last() == QStringLiteral("0"));
}

// A click whose choice cannot be stored (here a folder stands in the settings file's place)
// gives exactly one report, as a failure of the splash's start-up step, and the box keeps its
// state; reading that place finds no value, so the splash shows.
void TestSplash::choiceThatCannotBeStoredIsReportedOnce()
{
    QTemporaryDir config;
    const QString path = config.filePath(QStringLiteral("Brackwin.conf"));
    QVERIFY(QDir().mkpath(path));
    UserSettingsFile settings(path);
    const SplashRun result(folderWithPicture(QSize(300, 200)), settings, false, [](Splash &splash) {
        QTest::mouseClick(splash.Check1, Qt::LeftButton, {}, checkBoxIndicator(splash.Check1));
        QVERIFY(splash.Check1->isChecked());
    });
    QVERIFY(!result.failure);
    QVERIFY(result.waited);
    QCOMPARE(result.reports.steps(), QList<int>{112});  // exactly one report
    QCOMPARE(result.reports.handlerOf(0), QString::fromLatin1(handler::kFormLoad));
    QCOMPARE(result.reports.descriptionOf(0), QStringLiteral("Path/File access error"));
    QVERIFY(splashWanted(settings));  // nothing was stored
}

// The wait hands out the events that arrive meanwhile and does not end before its time.
void TestSplash::waitSecondsKeepsHandlingEvents()
{
    bool handled = false;
    QMetaObject::invokeMethod(this, [&] { handled = true; }, Qt::QueuedConnection);
    const auto start = std::chrono::steady_clock::now();
    WaitSeconds(0.05);
    QVERIFY(handled);
    QVERIFY(std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(50));
}

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"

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
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QAccessible>
#include <QtTest>

#include <chrono>

#include <sys/stat.h>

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
    void initTestCase();
    void layoutForAPicture_data();
    void layoutForAPicture();
    void windowTakesThePictureAndTheLayout();
    void checkBoxStaysWhiteUnderTheSkin();
    void showAgainDecides_data();
    void showAgainDecides();
    void notANumberIsReportedOnceOnly();
    void picture_data();
    void picture();
    void unreadablePictureShowsNothing();
    void shownCentredForItsTimeThenHiddenButKept_data();
    void shownCentredForItsTimeThenHiddenButKept();
    void checkBoxStoresAtOnce_data();
    void checkBoxStoresAtOnce();
    void userSettingsLiveUnderBrackwinMapvale();
    void settingsFileIsReadAsQtWritesIt_data();
    void settingsFileIsReadAsQtWritesIt();
    void settingsFileIsWrittenLineForLine_data();
    void settingsFileIsWrittenLineForLine();
    void deeplyNestedVariantIsReportedOnceThenRemoved();
    void choiceThatCannotBeStoredIsReportedOnce_data();
    void choiceThatCannotBeStoredIsReportedOnce();
    void waitSecondsKeepsHandlingEvents();

private:
    QTemporaryDir m_dir;
    QString folderWithPicture(QSize size);
};

void TestSplash::initTestCase()
{
    // Keeps the real user's settings out of reach.
    QStandardPaths::setTestModeEnabled(true);
    QSettings settings(QSettings::UserScope, QStringLiteral("Brackwin"));
    QVERIFY2(settings.fileName().contains(QStringLiteral("qttest")), qPrintable(settings.fileName()));
    settings.clear();
}

QString TestSplash::folderWithPicture(QSize size)
{
    static int n = 0;
    QString folder = m_dir.filePath(QString::number(++n));
    testfiles::writePicture(folder + QStringLiteral("/Splash/picture.png"), size);
    return folder;
}

// The window is the picture with 300 Twips more below it; the check box sits 20 Twips above
// the bottom; the frame lines lie along the edges.
void TestSplash::layoutForAPicture_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<QRectF>("check1");
    QTest::newRow("300 x 200") << QSize(300, 200) << QSizeF(4500, 3300) << QRectF(120, 2905, 4215, 375);
    QTest::newRow("1 x 1") << QSize(1, 1) << QSizeF(15, 315) << QRectF(120, -80, 4215, 375);
}

void TestSplash::layoutForAPicture()
{
    QFETCH(QSize, picture);
    QFETCH(QSizeF, window);
    QFETCH(QRectF, check1);
    const SplashLayout layout = splashLayout(picture);
    QCOMPARE(layout.window, window);
    QCOMPARE(layout.image1, QRectF(QPointF(0, 0), window));
    QCOMPARE(layout.check1, check1);
    QCOMPARE(layout.lines[0], QLineF(0, 0, 0, 10000));
    QCOMPARE(layout.lines[1], QLineF(0, 0, 10000, 0));
    QCOMPARE(layout.lines[2], QLineF(window.width() - 10, 0, window.width() - 10, 10000));
    QCOMPARE(layout.lines[3], QLineF(0, window.height() - 10, 10000, window.height() - 10));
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

// A first file that is no picture: a report, and no window at all.
void TestSplash::unreadablePictureShowsNothing()
{
    const QString folder = m_dir.filePath(QStringLiteral("broken"));
    testfiles::writeBytes(folder + QStringLiteral("/Splash/a.jpg"), "this is not a picture");
    testfiles::writePicture(folder + QStringLiteral("/Splash/b.png"), QSize(300, 200));
    FakeSettings settings;
    const SplashRun result(folder, settings);
    QCOMPARE(result.failure.value_or(QString()), QStringLiteral("Invalid picture"));
    QVERIFY(!result.waited);
    QVERIFY(!result.window());
}

// Shown, centred on the whole screen, for 4 seconds (0.4 in a development run), then hidden;
// the window stays in existence, hidden.
void TestSplash::shownCentredForItsTimeThenHiddenButKept_data()
{
    QTest::addColumn<bool>("developmentRun");
    QTest::addColumn<double>("seconds");
    QTest::newRow("delivered") << false << 4.0;
    QTest::newRow("development") << true << 0.4;
}

void TestSplash::shownCentredForItsTimeThenHiddenButKept()
{
    QFETCH(bool, developmentRun);
    QFETCH(double, seconds);
    FakeSettings settings;
    const SplashRun result(folderWithPicture(QSize(300, 200)), settings, developmentRun);
    QVERIFY(result.waited);
    QCOMPARE(result.seconds, seconds);
    QVERIFY(result.visibleWhileWaiting);
    // (19200 - 4500) / 2 = 7350 and (10800 - 3300) / 2 = 3750 Twips.
    QCOMPARE(result.posWhileWaiting, QPoint(490, 250));
    QVERIFY(result.window());
    QVERIFY(!result.window()->isVisible());
}

// Every change of the box stores its state at once, in the real user settings, whatever made
// it: a click, the space bar, or the toggle action an assistive tool sends.
void TestSplash::checkBoxStoresAtOnce_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QStringList>("storedAfterEachClick");
    QTest::newRow("checked") << "mouse" << 1 << QStringList({"1"});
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
    QSettings(QSettings::UserScope, QStringLiteral("Brackwin")).clear();
    UserSettingsFile settings;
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
            // Read back through a store of its own, as the next start would.
            stored << UserSettingsFile().value(QStringLiteral("ShowAgain")).value_or(QString());
        }
    });
    QVERIFY(result.waited);
    QCOMPARE(result.reports.messages, QStringList());
    QCOMPARE(stored, storedAfterEachClick);
    // The next start follows the last click.
    QCOMPARE(splashWanted(settings), storedAfterEachClick.last() == QStringLiteral("0"));
}

void TestSplash::userSettingsLiveUnderBrackwinMapvale()
{
    QSettings(QSettings::UserScope, QStringLiteral("Brackwin")).clear();
    UserSettingsFile settings;
    // The very file Qt's settings use, so a player's earlier choice is kept.
    QCOMPARE(settings.fileName(), QSettings(QSettings::UserScope, QStringLiteral("Brackwin")).fileName());
    QVERIFY(!settings.value(QStringLiteral("ShowAgain")));
    QVERIFY(splashWanted(settings));
    storeShowAgain(settings, true);
    QSettings raw(QSettings::UserScope, QStringLiteral("Brackwin"));
    QCOMPARE(raw.childGroups(), QStringList({"Mapvale"}));
    QCOMPARE(raw.value(QStringLiteral("Mapvale/ShowAgain")), QVariant(QStringLiteral("1")));
    QVERIFY(!splashWanted(settings));
    raw.setValue(QStringLiteral("Mapvale/ShowAgain"), QString());
    raw.sync();
    QVERIFY_THROWS_EXCEPTION(Failure, splashWanted(settings));
    QVERIFY(!settings.value(QStringLiteral("ShowAgain")));
}

// The setting as Qt's settings write it, and only as far as it is needed: one key of one
// section, with Qt's quoting undone. A value that stands for anything but a text is no number.
void TestSplash::settingsFileIsReadAsQtWritesIt_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<std::optional<QString>>("value");
    using Value = std::optional<QString>;
    QTest::newRow("plain") << QByteArray("[Mapvale]\nShowAgain=1\n") << Value("1");
    QTest::newRow("blanks around a plain text") << QByteArray("[Mapvale]\nShowAgain=  0 \t\n") << Value("0");
    QTest::newRow("quoted, blanks kept") << QByteArray("[Mapvale]\nShowAgain=\" 1 \"\n") << Value(" 1 ");
    QTest::newRow("escapes") << QByteArray(R"([Mapvale]
ShowAgain="a\"b\\c\x41\101\t")") << Value("a\"b\\cAA\t");
    QTest::newRow("@@ is one @") << QByteArray("[Mapvale]\nShowAgain=@@1\n") << Value("@1");
    QTest::newRow("@Variant stays as written") << QByteArray("[Mapvale]\nShowAgain=@Variant(\\0\\0\\0\\x2)\n")
                                                << Value(QStringLiteral("@Variant(") + QChar(0) + QChar(0) + QChar(0) + QChar(2) + u')');
    QTest::newRow("a list") << QByteArray("[Mapvale]\nShowAgain=1, 2\n") << Value("1, 2");
    QTest::newRow("CR LF") << QByteArray("[General]\r\nShowAgain=7\r\n[Mapvale]\r\nShowAgain=1\r\n") << Value("1");
    QTest::newRow("other sections kept apart")
        << QByteArray("[Other]\nShowAgain=1\n\n[Mapvale]\nShowAgain=0\n\n[Last]\nShowAgain=2\n") << Value("0");
    QTest::newRow("key in another section not matched") << QByteArray("[Other]\nShowAgain=1\n") << Value();
    QTest::newRow("comments") << QByteArray("[Mapvale]\n;ShowAgain=1\nShowAgain=0 ; 1\n") << Value("0");
    QTest::newRow("after a byte-order mark") << QByteArray("\xEF\xBB\xBF[Mapvale]\r\nShowAgain=1\r\n") << Value("1");
}

void TestSplash::settingsFileIsReadAsQtWritesIt()
{
    QFETCH(QByteArray, file);
    QFETCH(std::optional<QString>, value);
    QCOMPARE(settingsfile::valueIn(file, u"Mapvale", u"ShowAgain"), value);
}

// Storing replaces, adds or removes the one line and keeps every other byte of the file.
void TestSplash::settingsFileIsWrittenLineForLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<std::optional<QString>>("text");  // nothing: removed
    QTest::addColumn<QByteArray>("after");
    using Text = std::optional<QString>;
    QTest::newRow("a fresh file, as Qt writes it") << QByteArray() << Text("1") << QByteArray("[Mapvale]\nShowAgain=1\n");
    QTest::newRow("replaced, other lines kept")
        << QByteArray("[General]\nx=@Variant(\\0)\n\n[Mapvale]\nShowAgain=0\nother=\"q\" ; c\n")
        << Text("1") << QByteArray("[General]\nx=@Variant(\\0)\n\n[Mapvale]\nShowAgain=1\nother=\"q\" ; c\n");
    QTest::newRow("CR LF kept") << QByteArray("[Mapvale]\r\nShowAgain=0\r\nz=1") << Text("1")
                                << QByteArray("[Mapvale]\r\nShowAgain=1\r\nz=1");
    QTest::newRow("added at the end of its section")
        << QByteArray("[Mapvale]\nother=2\n\n[Z]\na=1\n") << Text("0") << QByteArray("[Mapvale]\nother=2\nShowAgain=0\n\n[Z]\na=1\n");
    QTest::newRow("section added") << QByteArray("[Z]\nShowAgain=5") << Text("1")
                                   << QByteArray("[Z]\nShowAgain=5\n\n[Mapvale]\nShowAgain=1\n");
    QTest::newRow("removed") << QByteArray("[Mapvale]\nShowAgain=@Variant(x)\nx=1\n") << Text() << QByteArray("[Mapvale]\nx=1\n");
    QTest::newRow("in its group after a byte-order mark, the mark kept")
        << QByteArray("\xEF\xBB\xBF[Mapvale]\nShowAgain=0\n") << Text("1") << QByteArray("\xEF\xBB\xBF[Mapvale]\nShowAgain=1\n");
    QTest::newRow("a text that needs quotes") << QByteArray("[Mapvale]\n") << Text("@a \"b\"\x01" "9")
                                              << QByteArray("[Mapvale]\nShowAgain=\"@@a \\\"b\\\"\\x1\"\"9\"\n");
}

void TestSplash::settingsFileIsWrittenLineForLine()
{
    QFETCH(QByteArray, before);
    QFETCH(std::optional<QString>, text);
    QFETCH(QByteArray, after);
    const QByteArray written = settingsfile::withValue(before, u"Mapvale", u"ShowAgain", text);
    QCOMPARE(written, after);
    QCOMPARE(settingsfile::valueIn(written, u"Mapvale", u"ShowAgain"), text);  // read back as stored
}

// A value nested so deep that decoding it would overflow the stack (a variant inside a
// variant 960,000 times, 9.6 MB) is only looked at, never decoded: one "Type mismatch", then
// it is gone and the other lines stay; the next start shows the splash.
void TestSplash::deeplyNestedVariantIsReportedOnceThenRemoved()
{
    QTemporaryDir config;
    const QString path = config.filePath(QStringLiteral("Brackwin.conf"));
    const qsizetype depth = 960'000;
    QByteArray value = "@Variant(";
    for (qsizetype i = 0; i < depth; ++i)
        value += "\\0\\0\\0\\x8a";  // the type of a variant: one more inside
    value += "\\0\\0\\0\\x2\\0\\0\\0\\x1)";  // and at the bottom the number 1
    testfiles::writeBytes(path, "[General]\nkeep=1\n\n[Mapvale]\nShowAgain=" + value + "\nafter=2\n");
    UserSettingsFile settings(path);
    const QString folder = folderWithPicture(QSize(300, 200));
    const SplashRun first(folder, settings);
    QCOMPARE(first.failure.value_or(QString()), QStringLiteral("Type mismatch"));
    QVERIFY(!first.waited);
    QFile rest(path);
    QVERIFY(rest.open(QIODevice::ReadOnly));
    QCOMPARE(rest.readAll(), QByteArray("[General]\nkeep=1\n\n[Mapvale]\nafter=2\n"));
    const SplashRun second(folder, settings);
    QVERIFY(!second.failure);
    QVERIFY(second.waited);
}

// Whatever stands in the settings file's place, reading it never waits and finds no value, so
// the splash shows; a click whose choice cannot be stored gives exactly one report, as a
// failure of the splash's start-up step, and the box keeps its state.
void TestSplash::choiceThatCannotBeStoredIsReportedOnce_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("description");
    QTest::newRow("a folder in the file's place") << "folder" << "Path/File access error";
    QTest::newRow("a FIFO in the file's place") << "fifo" << "Path/File access error";
    QTest::newRow("its folder cannot be made") << "below a file" << "Path/File access error";
}

void TestSplash::choiceThatCannotBeStoredIsReportedOnce()
{
    QFETCH(QString, what);
    QFETCH(QString, description);
    QTemporaryDir config;
    QString path = config.filePath(QStringLiteral("Brackwin.conf"));
    if (what == "folder")
        QVERIFY(QDir().mkpath(path));
    if (what == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (what == "below a file") {
        testfiles::writeBytes(config.filePath(QStringLiteral("plain")), "x");
        path = config.filePath(QStringLiteral("plain/config/Brackwin.conf"));
    }
    UserSettingsFile settings(path);
    const SplashRun result(folderWithPicture(QSize(300, 200)), settings, false, [](Splash &splash) {
        QTest::mouseClick(splash.Check1, Qt::LeftButton, {}, checkBoxIndicator(splash.Check1));
        QVERIFY(splash.Check1->isChecked());
    });
    QVERIFY(!result.failure);
    QVERIFY(result.waited);
    QCOMPARE(result.reports.steps(), QList<int>{112});  // exactly one report
    QCOMPARE(result.reports.handlerOf(0), QString::fromLatin1(handler::kFormLoad));
    QCOMPARE(result.reports.descriptionOf(0), description);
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

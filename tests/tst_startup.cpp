// The start-up on the real start-up window with fakes at its edges: the order of its steps,
// the reports of failed steps, and a full board whatever failed.
#include "app/FormLoad.h"
#include "app/TerminationSignals.h"
#include "board/Board.h"
#include "fakes/BoardFakes.h"
#include "fakes/StartUpFakes.h"
#include "ui/Form1.h"
#include "ui/GameWindow.h"
#include "ui/MainStartUp.h"
#include "ui/SkinFramework.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// An application folder with the item list, and optionally the skin, the cursor and a splash
// picture.
struct AppFolder {
    QTemporaryDir dir;
    QString path() const { return dir.path(); }

    AppFolder()
    {
        QFile::copy(QStringLiteral(MAPVALE_ASSETS_DIR "/items.txt"), dir.filePath("items.txt"));
    }
    void skin(const QByteArray &sheet) { testfiles::writeBytes(skinPath(path()), sheet); }
    void cursor(const QByteArray &bytes) { testfiles::writeBytes(dir.filePath("HAND-M.CUR"), bytes); }
    void goodCursor() { cursor(testfiles::cursorBytes(QSize(32, 32), QPoint(4, 2))); }
    void splashPicture() { testfiles::writePicture(dir.filePath("Splash/splash.png"), QSize(300, 200)); }
};

// Every name in the pool, no name on the map, all drop regions made, nothing placed.
void verifyBoardIsFull(const Board &board)
{
    for (int k = 0; k < content::kCountryCount; ++k) {
        QVERIFY2(board.label(k).visible && !board.label(k).tag.isEmpty(), qPrintable(QString::number(k)));
        QVERIFY(!board.maplabel(k).visible);
    }
    QCOMPARE(board.regionCount(), content::kRegionCount);
    QCOMPARE(board.placedCount(), 0);
}

// Where a window goes on a screen of 19200 by 10800 Twips (1280 by 720 pixels), measured
// with its frame: 999 by 706 pixels without one give left 2107.5 and top 105 Twips.
QPoint centredOnScreen(const QWidget &window)
{
    const QSize outer = window.frameGeometry().size();
    return QPoint(int(std::lround((19200 - outer.width() * 15) / 2.0 / 15)),
                  int(std::lround((10800 - outer.height() * 15) / 2.0 / 15)));
}

}  // namespace

class TestStartUp : public QObject {
    Q_OBJECT

private slots:
    void stepsRunInOrderAndTheWindowStaysHidden();
    void withoutOptionalFilesNothingIsReported();
    void programCarriesItsIconInEverySize();
    void gameWindowTakesTheSkinTheColoursAndTheHand();
    void failedStepIsReportedAndStartUpGoesOn_data();
    void failedStepIsReportedAndStartUpGoesOn();
    void terminationSignalLeavesEveryEventLoop();
};

void TestStartUp::stepsRunInOrderAndTheWindowStaysHidden()
{
    AppFolder folder;
    folder.skin("QPushButton { color: white; }");
    folder.goodCursor();
    folder.splashPicture();

    FakeServices fakes;
    EventLog &log = fakes.log;
    FakeMainWindow window(log);
    window.window.setWindowTitle(QStringLiteral("Form1"));
    RecordingFeedback &report = fakes.feedback;
    Board board(report, report);

    bool boardEmptyDuringSplash = false;
    bool mainHiddenDuringSplash = false;
    GameServices services = fakes.services();
    services.draw = [] { return 0.065; };  // n = 7: the home page opens
    services.wait = [&](double) {
        log.add(QStringLiteral("splash"));
        boardEmptyDuringSplash = board.label(0).tag.isEmpty();
        mainHiddenDuringSplash = !window.window.isVisible();
    };
    MainStartUp startUp(window, folder.path(), services);
    Form_Load(board, startUp, folder.path(), report);

    const QString handle = QString::number(quintptr(window.window.winId()));
    QCOMPARE(log.events, QStringList({"face colour", "load o.cjs|", "get options",
                                      "set options 1", "new windows 1", "new threads 1", "apply " + handle,
                                      "screen", "mouse icon", "home page", "screen", "splash"}));
    QVERIFY(report.messages.isEmpty());
    QVERIFY(boardEmptyDuringSplash);
    QVERIFY(mainHiddenDuringSplash);
    QVERIFY(!window.window.isVisible());  // showing it is left to the caller
    QCOMPARE(window.window.pos(), centredOnScreen(window.window));
    QCOMPARE(window.window.windowTitle(), QStringLiteral("Mapvale"));
    QVERIFY(!window.window.windowIcon().isNull());
    QCOMPARE(window.mouseIcon->hotSpot(), QPoint(4, 2));
    QVERIFY(startUp.splash().window() && !startUp.splash().window()->isVisible());
    verifyBoardIsFull(board);
}

// No skin, no cursor, no splash picture: the window is only centred and dressed.
void TestStartUp::withoutOptionalFilesNothingIsReported()
{
    AppFolder folder;
    FakeServices fakes;
    FakeMainWindow window(fakes.log);
    RecordingFeedback &report = fakes.feedback;
    Board board(report, report);
    MainStartUp startUp(window, folder.path(), fakes.services());
    Form_Load(board, startUp, folder.path(), report);
    QVERIFY2(report.messages.isEmpty(), qPrintable(report.messages.join(u'|')));
    QCOMPARE(window.window.pos(), QPoint(141, 7));
    QCOMPARE(fakes.log.events, QStringList({"screen"}));
    QCOMPARE(fakes.waits, 0);
    QVERIFY(!window.mouseIcon);
    QVERIFY(!startUp.splash().window());
    QCOMPARE(window.window.windowTitle(), QStringLiteral("Mapvale"));
    verifyBoardIsFull(board);
}

// The icon travels inside the program: found with nothing beside the executable.
void TestStartUp::programCarriesItsIconInEverySize()
{
    QTemporaryDir empty;
    const QList<QSize> sizes = applicationIcon(empty.path()).availableSizes();
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
        QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
}

// The game as the program starts it, with the shipped skin and hand cursor: face colour on the
// window, the skin on the whole program, the hand kept for the buttons.
void TestStartUp::gameWindowTakesTheSkinTheColoursAndTheHand()
{
    AppFolder folder;
    QVERIFY(QDir().mkpath(folder.dir.filePath("x")));
    QVERIFY(QFile::copy(QStringLiteral(MAPVALE_ASSETS_DIR "/x/o.cjs"), skinPath(folder.path())));
    QVERIFY(QFile::copy(QStringLiteral(MAPVALE_ASSETS_DIR "/HAND-M.CUR"), folder.dir.filePath("HAND-M.CUR")));

    FakeServices fakes;
    SkinFramework skin;
    fakes.skin = &skin;
    RecordingFeedback &feedback = fakes.feedback;
    GameWindow game(folder.path(), fakes.services());
    game.runStartUp();
    const QString sheet = qApp->styleSheet();
    qApp->setStyleSheet(QString());

    const Form1 &form = game.form();
    QVERIFY2(feedback.messages.isEmpty(), qPrintable(feedback.messages.join(u'|')));
    QCOMPARE(form.faceColour(), faceColour());
    QVERIFY(sheet.contains(QStringLiteral("QPushButton")));
    QVERIFY(form.hasMouseIcon());
    QCOMPARE(form.mousePointer(), Form1::kDefaultPointer);  // the start-up does not switch it
    QCOMPARE(form.windowTitle(), QStringLiteral("Mapvale"));
    QVERIFY(!form.windowIcon().isNull());
    QVERIFY(!form.isVisible());
    verifyBoardIsFull(game.board());
}

// One report per failed step, with that step's number and the load handler's name; the
// window is still centred and captioned and the board is full.
void TestStartUp::failedStepIsReportedAndStartUpGoesOn_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<QStringList>("descriptions");
    QTest::newRow("unusable skin file") << QStringList({"skin"}) << QList<int>({100})
                                        << QStringList({"Invalid skin file"});
    QTest::newRow("corrupt cursor") << QStringList({"cursor"}) << QList<int>({106})
                                    << QStringList({"Invalid picture"});
    QTest::newRow("home page cannot open") << QStringList({"launcher"}) << QList<int>({110})
                                           << QStringList({"File not found"});
    QTest::newRow("unreadable splash picture") << QStringList({"picture"}) << QList<int>({112})
                                               << QStringList({"Invalid picture"});
    QTest::newRow("ShowAgain not a number") << QStringList({"showagain"}) << QList<int>({112})
                                            << QStringList({"Type mismatch"});
    QTest::newRow("skin and cursor") << QStringList({"skin", "cursor"}) << QList<int>({100, 106})
                                     << QStringList({"Invalid skin file", "Invalid picture"});
}

void TestStartUp::failedStepIsReportedAndStartUpGoesOn()
{
    QFETCH(QStringList, faults);
    QFETCH(QList<int>, steps);
    QFETCH(QStringList, descriptions);

    AppFolder folder;
    FakeServices fakes;
    FakeSettings &settings = fakes.settings;
    if (faults.contains("skin"))
        folder.skin("QPushButton { color: white;");
    if (faults.contains("cursor"))
        folder.cursor("not a cursor at all");
    if (faults.contains("picture"))
        testfiles::writeBytes(folder.dir.filePath("Splash/splash.png"), "not a picture");
    if (faults.contains("showagain")) {
        folder.splashPicture();
        settings.values.insert(QStringLiteral("ShowAgain"), QStringLiteral("abc"));
    }
    fakes.launcher.fail = faults.contains("launcher");

    FakeMainWindow window(fakes.log);
    RecordingFeedback &report = fakes.feedback;
    Board board(report, report);
    // The real skin control: it is the one that finds a file unusable.
    SkinFramework skin;
    fakes.skin = &skin;
    GameServices services = fakes.services();
    services.draw = [] { return 0.065; };
    MainStartUp startUp(window, folder.path(), services);
    Form_Load(board, startUp, folder.path(), report);

    QCOMPARE(report.steps(), steps);
    for (qsizetype i = 0; i < report.messages.size(); ++i) {
        QCOMPARE(report.handlerOf(i), QString::fromLatin1(handler::kFormLoad));
        QCOMPARE(report.descriptionOf(i), descriptions.at(i));
    }
    QCOMPARE(fakes.waits, 0);
    QVERIFY(!window.mouseIcon);
    QCOMPARE(window.window.pos(), centredOnScreen(window.window));
    QCOMPARE(window.window.windowTitle(), QStringLiteral("Mapvale"));
    QVERIFY(qApp->styleSheet().isEmpty());
    verifyBoardIsFull(board);
}

// SIGTERM (the session ending) leaves every event loop running, a modal box's as well, so
// that the program ends the way its close box ends it.
void TestStartUp::terminationSignalLeavesEveryEventLoop()
{
    QVERIFY(!terminationRequested());
    endOnTerminationSignals();
    QEventLoop outer;
    int inner = -1;
    QTimer::singleShot(0, &outer, [&] {
        QEventLoop modal;
        QTimer::singleShot(0, &modal, [] { std::raise(SIGTERM); });
        QTimer::singleShot(20000, &modal, [&] { modal.exit(2); });  // a hang guard only
        inner = modal.exec();
    });
    QTimer::singleShot(20000, &outer, [&] { outer.exit(2); });
    QCOMPARE(outer.exec(), 0);
    QCOMPARE(inner, 0);
    QVERIFY(terminationRequested());
}

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"

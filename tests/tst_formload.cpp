#include "app/FormLoad.h"
#include "board/Board.h"
#include "fakes/BoardFakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Records each call the start-up makes of the window, and fails those it is told to.
class RecordingStartUpWindow : public StartUpWindow {
public:
    QStringList calls;
    QStringList failing;
    bool cursorPresent = true;

    void applySkin() override { call("applySkin"); }
    void centreOnScreen() override { call("centreOnScreen"); }
    bool fileExists(const QString &path) override
    {
        calls << "fileExists:" + path.section(u'/', -1);
        return cursorPresent;
    }
    void loadMouseIcon(const QString &) override { call("loadMouseIcon"); }
    void setCaption(const QString &caption) override { call("setCaption:" + caption); }
    void setApplicationIcon() override { call("setApplicationIcon"); }
    void maybeOpenHomePage() override { call("maybeOpenHomePage"); }
    void splashShow() override { call("splashShow"); }

private:
    void call(const QString &name)
    {
        calls << name;
        if (failing.contains(name.section(u':', 0, 0)))
            throw Failure(QStringLiteral("Invalid picture"));
    }
};

// One start of the program on a recording window, with its board and reports.
struct StartUp {
    StartUp() : board(report, report) {}
    auto parts() { return std::tie(report, board, window); }

    RecordingFeedback report;
    Board board;
    RecordingStartUpWindow window;
};

}  // namespace

// The start-up: its order, and that it always ends with a full board whatever fails.
class TestFormLoad : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    void writeItems(const QByteArray &bytes)
    {
        QFile f(m_dir.filePath(QStringLiteral("items.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    static bool boardIsFull(const Board &b)
    {
        for (int k = 0; k < content::kCountryCount; ++k)
            if (!b.label(k).visible || b.label(k).caption != content::kCountries[k].name)
                return false;
        return b.regionCount() == content::kRegionCount && b.placedCount() == 0;
    }

private slots:
    void init() { writeItems(itemListBytes(countryNames())); }

    void runsItsStepsInOrder()
    {
        StartUp run;
        auto [report, board, window] = run.parts();
        Form_Load(board, window, m_dir.path(), report);
        QCOMPARE(window.calls,
                 (QStringList{"applySkin", "centreOnScreen", "fileExists:HAND-M.CUR", "loadMouseIcon",
                              "setCaption:Mapvale", "setApplicationIcon", "maybeOpenHomePage",
                              "splashShow"}));
        QVERIFY(report.messages.isEmpty());
        QVERIFY(boardIsFull(board));
    }

    // Whatever step fails is reported once with its number, and the window still gets a
    // full board.
    void failuresAreReportedAndStartUpGoesOn_data()
    {
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<QList<int>>("reports");
        QTest::newRow("skin") << QStringList{"applySkin"} << QList<int>{100};
        QTest::newRow("cursor") << QStringList{"loadMouseIcon"} << QList<int>{106};
        QTest::newRow("caption and icon, one step") << QStringList{"setCaption", "setApplicationIcon"} << QList<int>{108, 108};
        QTest::newRow("splash") << QStringList{"splashShow"} << QList<int>{112};
        QTest::newRow("skin and splash") << QStringList{"applySkin", "splashShow"} << QList<int>{100, 112};
        QTest::newRow("first game, injected") << QStringList{"178"} << QList<int>{178};
    }
    void failuresAreReportedAndStartUpGoesOn()
    {
        QFETCH(QStringList, failing);
        QFETCH(QList<int>, reports);
        StartUp run;
        auto [report, board, window] = run.parts();
        window.failing = failing;  // a step's number fails that step through the injector
        StepFaults faults{QString::fromLatin1(handler::kFormLoad), {failing.first().toInt()}};
        const FaultInjector inject = faults.injector();
        Form_Load(board, window, m_dir.path(), report, &inject);
        QCOMPARE(report.steps(), reports);
        QCOMPARE(report.handlerOf(0), QString::fromLatin1(handler::kFormLoad));
        QCOMPARE(window.calls.last(), QStringLiteral("splashShow"));
        QVERIFY(boardIsFull(board));
    }

    // Without a cursor file the mouse icon is not loaded and nothing is reported.
    void noCursorFileNoIcon()
    {
        StartUp run;
        auto [report, board, window] = run.parts();
        window.cursorPresent = false;
        Form_Load(board, window, m_dir.path(), report);
        QVERIFY(!window.calls.contains(QStringLiteral("loadMouseIcon")));
        QVERIFY(report.messages.isEmpty());
    }

    // A missing item list is one report; the regions and the first game are made as usual
    // and the pool keeps its design captions.
    void missingItemListIsOneReport()
    {
        QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("items.txt"))));
        StartUp run;
        auto [report, board, window] = run.parts();
        Form_Load(board, window, m_dir.path(), report);
        QCOMPARE(report.steps(), QList<int>{132});
        QCOMPARE(report.descriptionOf(0), QStringLiteral("File not found"));
        QCOMPARE(board.regionCount(), content::kRegionCount);
        QCOMPARE(board.label(0).caption, QStringLiteral("Label3"));
        QVERIFY(board.label(47).visible && !board.maplabel(0).visible && !board.lineVisible(1));
    }
};

QTEST_GUILESS_MAIN(TestFormLoad)
#include "tst_formload.moc"

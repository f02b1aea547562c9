#include "board/Guard.h"
#include "fakes/BoardFakes.h"

#include <QtTest>

// The guard of a handler's numbered steps: the report it shows and where the handler goes on.
class TestGuard : public QObject {
    Q_OBJECT

private slots:
    // The report is the description, the handler and the step, and the request for a
    // screenshot, with exactly these line breaks; with no description it begins with an
    // empty line.
    void composesTheReport()
    {
        const QString request = QStringLiteral("\r\rPlease email screenshot of this message to support@mapvale.example");
        QCOMPARE(composeReport(QStringLiteral("File not found"), QString::fromLatin1(handler::kFormLoad), 132),
                 "File not found\r\nin Mapvale11/7/2013.Form1.Form_Load at line 132" + request);
        QCOMPARE(composeReport({}, QString::fromLatin1(handler::kNewGame), 104),
                 "\r\nin Mapvale11/7/2013.Form1.cmdNewGame_Click at line 104" + request);
    }

    // A failed step is reported once and the handler goes on; the steps after it still run.
    void failedStepIsReportedAndTheHandlerGoesOn()
    {
        RecordingFeedback report;
        Guard g(report, QString::fromLatin1(handler::kDragDrop));
        QStringList ran;
        QVERIFY(g.step(108, [&] { ran << "108"; }));
        QVERIFY(!g.step(110, [&] { throw Failure(QStringLiteral("Subscript out of range")); }));
        QVERIFY(!g.step(112, [&] { throw Failure(QStringLiteral("Overflow")); }));
        QVERIFY(g.step(114, [&] { ran << "114"; }));
        QCOMPARE(ran, (QStringList{"108", "114"}));
        QCOMPARE(report.steps(), (QList<int>{110, 112}));
        QCOMPARE(report.descriptionOf(0), QStringLiteral("Subscript out of range"));
        QCOMPARE(report.handlerOf(1), QString::fromLatin1(handler::kDragDrop));
        QCOMPARE(g.reportsShown(), 2);
    }

    // A test that fails counts as holding; one that answers is taken at its word.
    void failedTestCountsAsHolding()
    {
        RecordingFeedback report;
        Guard g(report, QString::fromLatin1(handler::kDragDrop));
        QVERIFY(g.test(106, [] () -> bool { throw Failure(QStringLiteral("x")); }));
        QVERIFY(!g.test(182, [] { return false; }));
        QVERIFY(g.test(182, [] { return true; }));
        QCOMPARE(report.steps(), QList<int>{106});
    }

    // The injector is asked before every step, with the handler and the step; a step it
    // fails does not run and is reported like any other failure.
    void injectedFaultFailsTheStepBeforeItRuns()
    {
        RecordingFeedback report;
        QStringList asked;
        const FaultInjector inject = [&](const QString &literal, int step) {
            asked << literal + QString::number(step);
            if (step == 104)
                throw Failure(QStringLiteral("Injected"));
        };
        Guard g(report, QStringLiteral("H "), &inject);
        QVERIFY(!g.step(104, [] { QFAIL("the failed step ran"); }));
        QVERIFY(g.step(106, [] {}));
        QCOMPARE(asked, QStringList({"H 104", "H 106"}));
        QCOMPARE(report.steps(), QList<int>{104});
    }
};

QTEST_GUILESS_MAIN(TestGuard)
#include "tst_guard.moc"

#include "board/Guard.h"
#include "fakes/BoardFakes.h"

#include <QtTest>

// The guard of a handler's numbered steps: the report it shows and where the handler goes on.
class TestGuard : public QObject {
    Q_OBJECT

private slots:
    // The report is the description, the handler and the step, and the request for a
    // screenshot, with exactly these line breaks.
    void composesTheReport()
    {
        QCOMPARE(composeReport(QStringLiteral("File not found"),
                               QString::fromLatin1(handler::kFormLoad), 132),
                 QStringLiteral("File not found\r\nin Mapvale11/7/2013.Form1.Form_Load at line 132"
                                "\r\rPlease email screenshot of this message to "
                                "support@mapvale.example"));
    }

    // With no description the box begins with an empty line.
    void emptyDescriptionStartsWithAnEmptyLine()
    {
        const QString text = composeReport({}, QString::fromLatin1(handler::kNewGame), 104);
        QVERIFY(text.startsWith(
            QStringLiteral("\r\nin Mapvale11/7/2013.Form1.cmdNewGame_Click at line 104\r\r")));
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

    // The injector fails a chosen step of a chosen handler only.
    void injectorFailsOnlyTheChosenStep()
    {
        RecordingFeedback report;
        StepFaults faults{QString::fromLatin1(handler::kNewGame), {104}};
        const FaultInjector inject = faults.injector();
        Guard restart(report, QString::fromLatin1(handler::kNewGame), &inject);
        Guard load(report, QString::fromLatin1(handler::kFormLoad), &inject);
        bool ran = false;
        QVERIFY(!restart.step(104, [&] { ran = true; }));
        QVERIFY(!ran);
        QVERIFY(load.step(104, [&] { ran = true; }));
        QVERIFY(ran);
        QCOMPARE(report.messages.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestGuard)
#include "tst_guard.moc"

#include "board/Board.h"
#include "fakes/BoardFakes.h"

#include <QtTest>

using content::kCountries;
using content::kCountryCount;

Q_DECLARE_METATYPE(DropOutcome)

namespace {

QList<int> visibleLines(const Board &b)
{
    QList<int> lines;
    for (int n = 1; n <= content::kLeaderLineCount; ++n)
        if (b.lineVisible(n))
            lines << n;
    return lines;
}

// The starting state of every game: all names in the pool, nothing on the map.
bool isFreshBoard(const Board &b)
{
    for (int k = 0; k < kCountryCount; ++k)
        if (!b.label(k).visible || b.maplabel(k).visible)
            return false;
    return b.placedCount() == 0 && visibleLines(b).isEmpty();
}

}  // namespace

// The game played on the model alone: preparing, judging drops, completing and restarting.
class TestBoard : public QObject {
    Q_OBJECT

private slots:
    // Preparing makes the 156 drop regions from the map's rectangles, stacked in index order,
    // and the first game starts fresh without a single report.
    void preparedBoardIsFresh()
    {
        Game game;
        const Board &b = game.board;
        QVERIFY(game.feedback.messages.isEmpty());
        QVERIFY(isFreshBoard(b));
        QCOMPARE(b.regionCount(), content::kRegionCount);
        for (int j = 0; j < content::kRegionCount; ++j) {
            const DropRegion &r = b.piccoor(j);
            QCOMPARE(r.tag, content::kRegions[j].tag.toString());
            QCOMPARE(r.rect.left, content::kRegions[j].rect.left);
            QCOMPARE(r.rect.height, content::kRegions[j].rect.height);
            QVERIFY(r.visible);
            if (j > 0)
                QVERIFY(r.z > b.piccoor(j - 1).z);
        }
        QCOMPARE(b.label(10).caption, QStringLiteral("C\u00f4te d'Ivoire"));
        QCOMPARE(b.maplabel(0).caption, QStringLiteral("*************"));
    }

    // 48 right drops name the whole map: each reveals its slot in bold and, for a small
    // country, its leader line; the 48th plays the complete sound over the correct one,
    // shows the box and starts a fresh game.
    void wholeGameCompletesAndStartsAfresh()
    {
        Game game;
        Board &b = game.board;
        QList<int> lines;
        bool boxSawFullMap = false;
        game.feedback.whileCompletionShown = [&] {
            boxSawFullMap = b.placedCount() == 48 && b.maplabel(47).visible;
        };
        for (int k = 0; k < kCountryCount; ++k) {
            game.feedback.events.clear();
            QCOMPARE(game.dropOn(k), DropOutcome::Right);
            if (kCountries[k].leaderLine)
                lines << kCountries[k].leaderLine;
            if (k == kCountryCount - 1)
                break;
            QVERIFY(!b.label(k).visible);
            QVERIFY(b.maplabel(k).visible && b.maplabel(k).bold);
            QCOMPARE(b.maplabel(k).caption, kCountries[k].name.toString());
            QCOMPARE(visibleLines(b), lines);
            QCOMPARE(b.placedCount(), k + 1);
            QCOMPARE(game.feedback.events, QStringList{"sound:correct"});
        }
        QCOMPARE(game.feedback.events,
                 (QStringList{"sound:correct", "sound:complete", "completion"}));
        QVERIFY(boxSawFullMap);
        QVERIFY(isFreshBoard(b));
        QCOMPARE(lines.size(), 15);
        // A slot keeps its name, hidden, until the next game places it again.
        QCOMPARE(b.maplabel(47).caption, QStringLiteral("Zimbabwe"));
        QVERIFY(game.feedback.messages.isEmpty());

        for (int k = 0; k < kCountryCount; ++k)
            game.dropOn(k);
        QCOMPARE(game.feedback.count("completion"), 2);
    }

    // A wrong drop leaves the name in the pool, plays the wrong sound and is never counted.
    void wrongDropsNeverCount()
    {
        Game game;
        Board &b = game.board;
        for (int i = 0; i < 100; ++i)
            QCOMPARE(game.dropOn(i % kCountryCount, (i + 1) % kCountryCount), DropOutcome::Wrong);
        QCOMPARE(b.placedCount(), 0);
        QVERIFY(isFreshBoard(b));
        QCOMPARE(game.feedback.count("sound:wrong"), 100);
        QCOMPARE(game.feedback.events.size(), 100);
    }

    // Restart in the middle of a game sends every name back; 48 more right drops are needed.
    void restartMidGameNeedsFortyEightMore()
    {
        Game game;
        Board &b = game.board;
        for (int k = 0; k < 20; ++k)
            game.dropOn(k);
        b.cmdNewGame_Click();
        QVERIFY(isFreshBoard(b));
        for (int k = 0; k < kCountryCount - 1; ++k)
            game.dropOn(k);
        QCOMPARE(game.feedback.count("completion"), 0);
        QCOMPARE(b.placedCount(), 47);
        game.dropOn(47);
        QCOMPARE(game.feedback.count("completion"), 1);
    }

    // A drop goes to the topmost region under the point: the one with the higher index.
    void regionUnderAPoint_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("country");
        QTest::newRow("Togo over Benin") << 2290 << 4200 << "Togo";
        QTest::newRow("Tunisia over Algeria") << 3200 << 700 << "Tunisia";
        QTest::newRow("the sea by Benin's slot") << 2400 << 5500 << "";
        QTest::newRow("Togo's left edge is Togo's") << 2130 << 4300 << "Togo";
        QTest::newRow("Togo's right edge is not") << 2295 << 4300 << "Benin";
        QTest::newRow("Lesotho inside South Africa") << 5200 << 9700 << "Lesotho";
        QTest::newRow("the panel") << 9000 << 2000 << "";
    }
    void regionUnderAPoint()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, country);
        Game game;
        const std::optional<int> r = game.board.regionAt({x, y});
        QCOMPARE(r ? game.board.piccoor(*r).tag : QString(), country);
    }

    // Blanks around either text do not stop a match, but the small-country test uses the
    // text as it stands; case, tabs, commas and other spellings never match.
    void judgingAndLeaderLines_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("country");
        QTest::addColumn<DropOutcome>("outcome");
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QString>("slotCaption");
        QTest::newRow("Guinea shows Line8 alone") << "Guinea" << 19 << DropOutcome::Right << QList<int>{8} << "Guinea";
        QTest::newRow("Guinea Bissau") << "Guinea Bissau" << 20 << DropOutcome::Right << QList<int>{9} << "Guinea Bissau";
        QTest::newRow("Equatorial Guinea") << "Equatorial Guinea" << 14 << DropOutcome::Right << QList<int>{5} << "Equatorial Guinea";
        QTest::newRow("a large country shows none") << "Chad" << 8 << DropOutcome::Right << QList<int>{} << "Chad";
        QTest::newRow("trailing blank matches, no line") << "Togo " << 42 << DropOutcome::Right << QList<int>{} << "Togo ";
        QTest::newRow("leading blank kept on the slot") << " Benin" << 2 << DropOutcome::Right << QList<int>{} << " Benin";
        QTest::newRow("hyphenated Guinea-Bissau") << "Guinea-Bissau" << 20 << DropOutcome::Wrong << QList<int>{} << "";
        QTest::newRow("Cote without circumflex") << "Cote d'Ivoire" << 10 << DropOutcome::Wrong << QList<int>{} << "";
        QTest::newRow("lower case") << "togo" << 42 << DropOutcome::Wrong << QList<int>{} << "";
        QTest::newRow("a tab is not trimmed") << "Togo\t" << 42 << DropOutcome::Wrong << QList<int>{} << "";
        QTest::newRow("a comma line matches no region") << "Togo,Lome" << 42 << DropOutcome::Wrong << QList<int>{} << "";
    }
    void judgingAndLeaderLines()
    {
        QFETCH(QString, item);
        QFETCH(int, country);
        QFETCH(DropOutcome, outcome);
        QFETCH(QList<int>, lines);
        QFETCH(QString, slotCaption);
        Game game(itemListBytes({item}));
        QCOMPARE(game.dropOn(0, country), outcome);
        QCOMPARE(visibleLines(game.board), lines);
        QCOMPARE(game.board.label(0).visible, outcome == DropOutcome::Wrong);
        QCOMPARE(game.board.maplabel(0).visible, outcome == DropOutcome::Right);
        if (outcome == DropOutcome::Right)
            QCOMPARE(game.board.maplabel(0).caption, slotCaption);
        QCOMPARE(game.board.placedCount(), outcome == DropOutcome::Right ? 1 : 0);
    }

    // Two pool labels with the same name can both be placed, each in its own slot.
    void twoLabelsWithOneName()
    {
        Game game(itemListBytes({"Chad", "Chad"}));
        game.dropOn(0, 8);
        game.dropOn(1, 8);
        QCOMPARE(game.board.placedCount(), 2);
        QCOMPARE(game.board.maplabel(1).caption, QStringLiteral("Chad"));
        QVERIFY(game.board.maplabel(0).visible && game.board.maplabel(1).visible);
    }

    // A drop on a pool label changes nothing; a drag over one gives the dragged label the
    // push-pin for good, Restart included.
    void poolLabelDropsAndThePushPin()
    {
        Game game;
        Board &b = game.board;
        b.labels_DragDrop(3);
        QVERIFY(isFreshBoard(b));
        QVERIFY(game.feedback.events.isEmpty());
        b.labels_DragOver(3);
        QVERIFY(b.label(3).pushPin);
        QVERIFY(!b.label(4).pushPin);
        b.cmdNewGame_Click();
        QVERIFY(b.label(3).pushPin);
    }

    // What the item list holds decides the pool: names, shifts and reports.
    void itemListVariants_data()
    {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QList<int>>("reports");
        QTest::addColumn<int>("label");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tag");
        const QStringList names = countryNames();
        QByteArray lfOnly = names.join(u'\n').toLatin1();
        QTest::newRow("LF only: all in label 0") << lfOnly << QList<int>{} << 0 << QString::fromLatin1(lfOnly) << QString::fromLatin1(lfOnly);
        QTest::newRow("LF only: label 1 untouched") << lfOnly << QList<int>{} << 1 << "Label3" << "";
        QTest::newRow("byte-order mark") << "\xef\xbb\xbf" + itemListBytes(names) << QList<int>{} << 0
                                         << QStringLiteral("\u00ef\u00bb\u00bfAlgeria") << QStringLiteral("\u00ef\u00bb\u00bfAlgeria");
        QStringList withGap = names;
        withGap.insert(5, QString());
        QTest::newRow("empty line: its label kept") << itemListBytes(withGap) << QList<int>{144, 150, 144, 150} << 5 << "Label3" << "";
        QTest::newRow("empty line: later names shift") << itemListBytes(withGap) << QList<int>{144, 150, 144, 150} << 6 << "Burundi" << "Burundi";
        QTest::newRow("comma line") << itemListBytes({"Chad,N'Djamena, capital"}) << QList<int>{} << 0 << "Chad" << "Chad,N'Djamena, capital";
        QTest::newRow("leading comma") << itemListBytes({",Chad"}) << QList<int>{} << 0 << "" << ",Chad";
        QTest::newRow("blanks kept") << itemListBytes({"  Chad "}) << QList<int>{} << 0 << "  Chad " << "  Chad ";
        QTest::newRow("47 lines") << itemListBytes(names.mid(0, 47)) << QList<int>{} << 47 << "Label3" << "";
        QTest::newRow("49 lines") << itemListBytes(names + QStringList{"Atlantis"}) << QList<int>{144, 150} << 47 << "Zimbabwe" << "Zimbabwe";
        QStringList many = names;
        for (int i = 0; i < 10000 - 48; ++i)
            many << QStringLiteral("Extra,%1").arg(i);
        QTest::newRow("10000 lines: two reports") << itemListBytes(many) << QList<int>{144, 148} << 47 << "Zimbabwe" << "Zimbabwe";
        const QList<int> tenBoxes{144, 150, 144, 150, 144, 150, 144, 150, 144, 150};
        QTest::newRow("all blank lines: ten boxes") << QByteArray(5000, '\r') << tenBoxes << 5 << "Label3" << "";
        QTest::newRow("five blank lines: every later name still read")
            << QByteArray(5, '\r') + itemListBytes(names) << tenBoxes << 47 << "Togo" << "Togo";
        QTest::newRow("empty file") << QByteArray() << QList<int>{} << 0 << "Label3" << "";
    }
    void itemListVariants()
    {
        QFETCH(QByteArray, items);
        QFETCH(QList<int>, reports);
        QFETCH(int, label);
        QFETCH(QString, caption);
        QFETCH(QString, tag);
        Game game(items);
        QCOMPARE(game.feedback.steps(), reports);
        for (qsizetype i = 0; i < reports.size(); ++i)
            QCOMPARE(game.feedback.handlerOf(i), QString::fromLatin1(handler::kFormLoad));
        QCOMPARE(game.board.label(label).caption, caption);
        QCOMPARE(game.board.label(label).tag, tag);
        QVERIFY(isFreshBoard(game.board));
        QCOMPARE(game.board.regionCount(), content::kRegionCount);
    }

    // A name with a byte-order mark before it matches no region.
    void byteOrderMarkSpoilsTheFirstName()
    {
        Game game("\xef\xbb\xbf" + itemListBytes(countryNames()));
        QCOMPARE(game.dropOn(0), DropOutcome::Wrong);
        QCOMPARE(game.dropOn(1), DropOutcome::Right);
    }

    // With fewer than 48 names the map can never be completed.
    void shortListNeverCompletes()
    {
        Game game(itemListBytes(countryNames().mid(0, 47)));
        for (int k = 0; k < kCountryCount; ++k)
            game.dropOn(k);
        QCOMPARE(game.board.placedCount(), 47);
        QCOMPARE(game.feedback.count("completion"), 0);
    }
    // A failed hide of a slot during Restart is reported with Restart's own step, and the
    // pool label of the same index is still shown.
    void restartGoesOnAfterAFailedStep()
    {
        StepFaults faults{QString::fromLatin1(handler::kNewGame), {104}, true};
        Game game;
        game.dropOn(0);
        game.board.setFaultInjector(faults.injector());
        game.board.cmdNewGame_Click();
        QCOMPARE(game.feedback.steps(), QList<int>{104});
        QCOMPARE(game.feedback.handlerOf(0), QString::fromLatin1(handler::kNewGame));
        QVERIFY(game.board.maplabel(0).visible);  // its hide failed
        QVERIFY(game.board.label(0).visible);
        QCOMPARE(game.board.placedCount(), 0);
    }

    // Where a drop's step fails the drop goes on with the next step; a failed test counts
    // as holding.
    void dropGoesOnAfterAFailedStep_data()
    {
        QTest::addColumn<QList<int>>("failing");
        QTest::addColumn<int>("country");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("placed");
        QTest::addColumn<bool>("slotShown");
        const QStringList correct{"sound:correct"};
        QTest::newRow("failed match test places the name") << QList<int>{106} << 5 << correct << 1 << true;
        QTest::newRow("failed show of the slot") << QList<int>{116} << 0 << correct << 1 << false;
        QTest::newRow("failed count") << QList<int>{178} << 0 << correct << 0 << true;
        QTest::newRow("failed correct sound") << QList<int>{180} << 0 << QStringList{} << 1 << true;
        QTest::newRow("failed completion test completes")
            << QList<int>{182} << 0 << QStringList{"sound:correct", "sound:complete", "completion"} << 0 << false;
        QTest::newRow("failed wrong-drop show still sounds") << QList<int>{190} << 3 << QStringList{"sound:wrong"} << 0 << false;
        QTest::newRow("two failures, two reports") << QList<int>{108, 114} << 0 << correct << 1 << true;
    }
    void dropGoesOnAfterAFailedStep()
    {
        QFETCH(QList<int>, failing);
        QFETCH(int, country);
        QFETCH(QStringList, events);
        QFETCH(int, placed);
        QFETCH(bool, slotShown);
        StepFaults faults{QString::fromLatin1(handler::kDragDrop), failing};
        Game game;
        game.board.setFaultInjector(faults.injector());
        game.dropOn(0, country);
        QCOMPARE(game.feedback.steps(), failing);
        QCOMPARE(game.feedback.events, events);
        QCOMPARE(game.board.placedCount(), placed);
        QCOMPARE(game.board.maplabel(0).visible, slotShown);
    }

    // A failed small-country test goes on with that row's line, and stops testing there.
    void failedSmallCountryTestShowsItsLine()
    {
        StepFaults faults{QString::fromLatin1(handler::kDragDrop), {122}};
        Game game;
        game.board.setFaultInjector(faults.injector());
        game.dropOn(8);  // Chad, no line of its own
        QCOMPARE(visibleLines(game.board), QList<int>{2});
    }

    // A forced placement of a comma line shows the text before the first comma.
    void slotShowsTheTextBeforeTheComma()
    {
        StepFaults faults{QString::fromLatin1(handler::kDragDrop), {106}};
        Game game(itemListBytes({"Togo,Lome"}));
        game.board.setFaultInjector(faults.injector());
        game.dropOn(0, 42);
        QCOMPARE(game.board.maplabel(0).caption, QStringLiteral("Togo"));
        QVERIFY(visibleLines(game.board).isEmpty());
    }

    // Restart after a completed map reports with its own literal and returns to the drop.
    void restartAfterCompletionReportsOnItsOwn()
    {
        StepFaults faults{QString::fromLatin1(handler::kNewGame), {110}};
        Game game;
        game.board.setFaultInjector(faults.injector());
        for (int k = 0; k < kCountryCount; ++k)
            QCOMPARE(game.dropOn(k), DropOutcome::Right);
        QCOMPARE(game.feedback.steps(), QList<int>{110});
        QCOMPARE(game.feedback.handlerOf(0), QString::fromLatin1(handler::kNewGame));
        QCOMPARE(visibleLines(game.board), QList<int>{2});  // Line2's hide failed
        QCOMPARE(game.board.placedCount(), 0);
    }

    // A failed end test of the item list goes on into the loop's body, reads that line and
    // stops reading, so a test that keeps failing cannot show boxes for ever.
    void failedEndTestReadsOneLineAndStops()
    {
        StepFaults faults{QString::fromLatin1(handler::kFormLoad), {136}};
        Game game(itemListBytes(countryNames()), faults.injector());
        QCOMPARE(game.feedback.steps(), QList<int>{136});
        QCOMPARE(game.board.label(0).caption, QStringLiteral("Algeria"));
        QCOMPARE(game.board.label(1).caption, QStringLiteral("Label3"));
        QCOMPARE(game.board.regionCount(), content::kRegionCount);
    }

    // A failure in the region step is reported for that index only.
    void failedRegionStepIsReportedForItsIndexOnly()
    {
        StepFaults faults{QString::fromLatin1(handler::kFormLoad), {170}, true};
        Game game(itemListBytes(countryNames()), faults.injector());
        QCOMPARE(game.feedback.steps(), QList<int>{170});
        QCOMPARE(game.board.piccoor(0).tag, QString());
        QCOMPARE(game.board.piccoor(1).tag, QStringLiteral("Algeria"));
        QCOMPARE(game.dropOn(0), DropOutcome::Wrong);
    }
};

QTEST_GUILESS_MAIN(TestBoard)
#include "tst_board.moc"

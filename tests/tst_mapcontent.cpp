#include "content/MapContent.h"
#include "content/WindowLayout.h"

#include <QSet>
#include <QtTest>

using namespace content;

// The map and window tables; these checks catch a typo in a row.
class TestMapContent : public QObject {
    Q_OBJECT

private slots:
    // The slots follow the names' character-code order, so "Côte d'Ivoire" comes after "Congo".
    void countriesAreDistinctAndInCodeOrder()
    {
        QSet<QString> names;
        for (int k = 0; k < kCountryCount; ++k) {
            QCOMPARE(kCountries[k].slot, k);
            names.insert(kCountries[k].name.toString());
            if (k > 0)
                QVERIFY2(kCountries[k - 1].name < kCountries[k].name,
                         qPrintable(kCountries[k].name.toString()));
        }
        QCOMPARE(names.size(), kCountryCount);
        QCOMPARE(kCountries[9].name, u"Congo");
        QCOMPARE(kCountries[10].name, u"C\u00f4te d'Ivoire");
        QCOMPARE(kCountries[20].name, u"Guinea Bissau");
    }

    // Every region names a country of the quiz, and each country's regions are exactly the
    // range its row gives: every name has at least one region.
    void regionsBelongToTheirCountryRange()
    {
        QList<int> owner(kRegionCount, -1);
        for (const Country &c : kCountries) {
            QVERIFY(c.firstRegion <= c.lastRegion);
            for (int j = c.firstRegion; j <= c.lastRegion; ++j) {
                QCOMPARE(kRegions[j].tag, c.name);
                QCOMPARE(owner[j], -1);
                owner[j] = c.slot;
            }
        }
        for (int j = 0; j < kRegionCount; ++j) {
            QCOMPARE(kRegions[j].index, j);
            QVERIFY2(owner[j] >= 0, qPrintable(QString::number(j)));
        }
    }

    void regionCountsOfTheLargeCountries_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<int>("regions");
        QTest::newRow("Ethiopia") << "Ethiopia" << 11;
        QTest::newRow("Sudan") << "Sudan" << 9;
        QTest::newRow("Chad") << "Chad" << 8;
        QTest::newRow("Algeria") << "Algeria" << 7;
        QTest::newRow("Togo") << "Togo" << 1;
    }
    void regionCountsOfTheLargeCountries()
    {
        QFETCH(QString, country);
        QFETCH(int, regions);
        int n = 0;
        for (const Region &r : kRegions)
            n += r.tag == country;
        QCOMPARE(n, regions);
    }

    // Regions of different countries overlap only along shared borders: 104 pairs, the
    // largest being Tunisia's region over Algeria's.
    void overlapsBetweenCountries()
    {
        int pairs = 0;
        qint64 largest = 0;
        QPair<int, int> largestPair;
        for (int a = 0; a < kRegionCount; ++a) {
            for (int b = a + 1; b < kRegionCount; ++b) {
                const TwipsRect &p = kRegions[a].rect;
                const TwipsRect &q = kRegions[b].rect;
                if (kRegions[a].tag == kRegions[b].tag)
                    continue;
                const qint64 w = std::min(p.right(), q.right()) - std::max(p.left, q.left);
                const qint64 h = std::min(p.bottom(), q.bottom()) - std::max(p.top, q.top);
                if (w <= 0 || h <= 0)
                    continue;
                ++pairs;
                if (w * h > largest) {
                    largest = w * h;
                    largestPair = {a, b};
                }
            }
        }
        QCOMPARE(pairs, 104);
        QCOMPARE(largest, 16875);
        QCOMPARE(largestPair, qMakePair(6, 145));
    }

    void slotSizes()
    {
        const QMap<int, int> widths{{4, 1245}, {11, 1005}};
        const QMap<int, int> heights{{10, 465}, {14, 465}, {19, 465}, {45, 465},
                                     {7, 585},  {11, 705}, {20, 705}};
        for (const Country &c : kCountries) {
            QCOMPARE(c.slotRect.width, widths.value(c.slot, 885));
            QCOMPARE(c.slotRect.height, heights.value(c.slot, 225));
        }
    }

    // Nothing of the map reaches past x = 8445 into the panel.
    void mapContentStaysOnTheMap()
    {
        for (const Region &r : kRegions)
            QVERIFY(r.rect.left >= kMapPicture.left && r.rect.right() <= 8445);
        for (const Country &c : kCountries)
            QVERIFY(c.slotRect.left >= kMapPicture.left && c.slotRect.right() <= 8445);
        for (const LeaderLine &l : kLeaderLines)
            QVERIFY(std::max(l.p1.x, l.p2.x) <= 8445);
    }

    // One end of each leader line lies in a region of its country, the other on or within
    // 180 Twips of its slot; the lines are numbered in the small countries' order.
    void leaderLinesJoinCountryAndSlot()
    {
        QSet<int> lines;
        for (const LeaderLine &l : kLeaderLines) {
            const Country &c = kCountries[l.slot];
            QCOMPARE(c.name, l.country);
            QCOMPARE(c.leaderLine, l.number);
            lines.insert(l.number);
            bool onCountry = false;
            for (int j = c.firstRegion; j <= c.lastRegion; ++j)
                onCountry |= kRegions[j].rect.contains(l.countryEnd());
            QVERIFY2(onCountry, qPrintable(l.country.toString()));
            const TwipsRect &s = c.slotRect;
            const TwipsPoint e = l.slotEnd();
            const int dx = std::max({s.left - e.x, 0, e.x - s.right()});
            const int dy = std::max({s.top - e.y, 0, e.y - s.bottom()});
            QVERIFY2(dx <= 180 && dy <= 180, qPrintable(l.country.toString()));
        }
        QCOMPARE(lines.size(), kLeaderLineCount);
        int withLine = 0;
        for (const Country &c : kCountries)
            withLine += c.leaderLine != 0;
        QCOMPARE(withLine, kLeaderLineCount);
    }

    // The small-country test runs in line order and its step numbers rise by four.
    void smallCountryTableFollowsTheLines()
    {
        for (int i = 0; i < kLeaderLineCount; ++i) {
            const SmallCountry &s = kSmallCountries[i];
            QCOMPARE(s.row, i + 1);
            QCOMPARE(s.line, kLeaderLines[i].number);
            QCOMPARE(s.name, kLeaderLines[i].country);
            QCOMPARE(s.testStep, 118 + 4 * i);
            QCOMPARE(s.showStep, s.testStep + 2);
        }
    }

    void poolColumns()
    {
        QCOMPARE(poolLabelRect(0).top, 1440);
        QCOMPARE(poolLabelRect(26).top, 6900);
        QCOMPARE(poolLabelRect(26).left, 8760);
        QCOMPARE(poolLabelRect(27).top, 1440);
        QCOMPARE(poolLabelRect(27).left, 12450);
        QCOMPARE(poolLabelRect(47).top, 5640);
        QCOMPARE(kPanelPicture.right(), kClientWidth);
    }
};

QTEST_GUILESS_MAIN(TestMapContent)
#include "tst_mapcontent.moc"

#include "content/MapContent.h"

#include <QImage>
#include <QString>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace content;

// The country mask is drawn with the map picture: one byte per pixel, slot + 1 where quiz
// country `slot` is drawn, 0 for sea, lakes and land outside the quiz. These tests check that
// a drop anywhere on a drawn country is judged against that country.
namespace {

// Floors a little below what the generator achieves (tools/map/make-map.sh prints the figures).
constexpr double kCoverageFloor = 0.93;         // rectangle area lying on its own country
constexpr double kAccuracyFloor = 0.92;         // drawn area judged right, all countries
constexpr double kCountryAccuracyFloor = 0.88;  // drawn area judged right, each country
constexpr double kFalseWrongCeiling = 0.05;     // drawn area judged against another country
constexpr int kSlotReachTwips = 150;            // 10 logical pixels

QString sourcePath(const char *relative)
{
    return QStringLiteral(MAPVALE_SOURCE_DIR "/") + QLatin1String(relative);
}

class CountryMask
{
public:
    explicit CountryMask(const QImage &image)
        : m_image(image.convertToFormat(QImage::Format_Grayscale8))
    {
    }

    bool isNull() const { return m_image.isNull(); }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    int at(int i, int j) const { return m_image.constScanLine(j)[i]; }

    // The point of the map a pixel's centre shows, in Twips (the picture is stretched onto
    // kMapPicture, so the scales across and down may differ).
    double twipsX(int i) const { return kMapPicture.left + (i + 0.5) * kMapPicture.width / width(); }
    double twipsY(int j) const { return kMapPicture.top + (j + 0.5) * kMapPicture.height / height(); }

    // The mask value under a point given in Twips, -1 off the picture.
    int valueAt(TwipsPoint p) const
    {
        const int i = static_cast<int>((p.x - kMapPicture.left) * qint64(width()) / kMapPicture.width);
        const int j = static_cast<int>((p.y - kMapPicture.top) * qint64(height()) / kMapPicture.height);
        if (i < 0 || j < 0 || i >= width() || j >= height())
            return -1;
        return at(i, j);
    }

private:
    QImage m_image;
};

// Slot + 1 of the country whose drop region receives a drop at a point, 0 where none does:
// the region with the highest index that contains the point wins.
int judgedSlotAt(double x, double y)
{
    for (int j = kRegionCount - 1; j >= 0; --j) {
        const TwipsRect &r = kRegions[j].rect;
        if (x >= r.left && x < r.right() && y >= r.top && y < r.bottom()) {
            for (const Country &c : kCountries)
                if (c.name == kRegions[j].tag)
                    return c.slot + 1;
        }
    }
    return 0;
}

int slotOf(QStringView name)
{
    for (const Country &c : kCountries)
        if (c.name == name)
            return c.slot;
    return -1;
}

struct CountryCounts {
    qint64 area = 0;   // pixels drawn in the country's colour
    qint64 right = 0;  // of those, where a drop is judged against the country
    qint64 wrong = 0;  // of those, where a drop is judged against another country
};

}  // namespace

// Checks the map picture's country mask against the drop regions, answer slots and lines.
class TestMapFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void maskHasTheMapPicturesGeometry();
    void maskHoldsEveryCountryAndNothingElse();
    void rectanglesLieOnTheirOwnCountry();
    void dropsOnTheMapAreJudgedRight();
    void dropsOnEachCountryAreJudgedRight_data();
    void dropsOnEachCountryAreJudgedRight();
    void leaderLineStartsOnItsCountry_data();
    void leaderLineStartsOnItsCountry();
    void answerSlotLiesOnItsCountry_data();
    void answerSlotLiesOnItsCountry();

private:
    CountryMask m_mask{QImage()};
    std::vector<CountryCounts> m_counts;
};

void TestMapFit::initTestCase()
{
    m_mask = CountryMask(QImage(sourcePath("tests/data/country-mask.png")));
    QVERIFY2(!m_mask.isNull(), "tests/data/country-mask.png cannot be read");
    m_counts.assign(kCountryCount + 1, {});
    for (int j = 0; j < m_mask.height(); ++j) {
        const double y = m_mask.twipsY(j);
        for (int i = 0; i < m_mask.width(); ++i) {
            const int v = m_mask.at(i, j);
            if (v < 1 || v > kCountryCount)
                continue;
            const int judged = judgedSlotAt(m_mask.twipsX(i), y);
            CountryCounts &c = m_counts[v];
            ++c.area;
            if (judged == v)
                ++c.right;
            else if (judged != 0)
                ++c.wrong;
        }
    }
}

// The mask covers the same rectangle as the map picture at the same resolution, at least
// twice the logical pixels of that rectangle.
void TestMapFit::maskHasTheMapPicturesGeometry()
{
    const QImage map(sourcePath("assets/map.png"));
    QVERIFY2(!map.isNull(), "assets/map.png cannot be read");
    QCOMPARE(m_mask.width(), map.width());
    QCOMPARE(m_mask.height(), map.height());
    QVERIFY(map.width() >= 2 * kMapPicture.width / kTwipsPerPixel);
    QVERIFY(map.height() >= 2 * kMapPicture.height / kTwipsPerPixel);
    // square pixels on the picture's rectangle
    QCOMPARE(qint64(map.width()) * kMapPicture.height, qint64(map.height()) * kMapPicture.width);
}

void TestMapFit::maskHoldsEveryCountryAndNothingElse()
{
    std::vector<qint64> seen(256, 0);
    for (int j = 0; j < m_mask.height(); ++j)
        for (int i = 0; i < m_mask.width(); ++i)
            ++seen[m_mask.at(i, j)];
    for (int v = kCountryCount + 1; v < 256; ++v)
        QVERIFY2(seen[v] == 0, qPrintable(QStringLiteral("unexpected mask value %1").arg(v)));
    for (const Country &c : kCountries)
        QVERIFY2(seen[c.slot + 1] > 0, qPrintable(c.name.toString() + QStringLiteral(" is not drawn")));
}

// Area-weighted over all 156 rectangles: the share of each rectangle drawn as its own country.
void TestMapFit::rectanglesLieOnTheirOwnCountry()
{
    qint64 inside = 0;
    qint64 own = 0;
    for (const Region &r : kRegions) {
        const int v = slotOf(r.tag) + 1;
        QVERIFY(v > 0);
        for (int j = 0; j < m_mask.height(); ++j) {
            const double y = m_mask.twipsY(j);
            if (y < r.rect.top || y >= r.rect.bottom())
                continue;
            for (int i = 0; i < m_mask.width(); ++i) {
                const double x = m_mask.twipsX(i);
                if (x < r.rect.left || x >= r.rect.right())
                    continue;
                ++inside;
                own += m_mask.at(i, j) == v;
            }
        }
    }
    const double coverage = double(own) / double(inside);
    qInfo("coverage %.1f %%", 100 * coverage);
    QVERIFY2(coverage >= kCoverageFloor, qPrintable(QString::number(coverage)));
}

// Over the whole map: the share of the drawn countries' area where a drop names the country.
void TestMapFit::dropsOnTheMapAreJudgedRight()
{
    qint64 area = 0;
    qint64 right = 0;
    for (const CountryCounts &c : m_counts) {
        area += c.area;
        right += c.right;
    }
    const double accuracy = double(right) / double(area);
    qInfo("drop accuracy %.1f %%", 100 * accuracy);
    QVERIFY2(accuracy >= kAccuracyFloor, qPrintable(QString::number(accuracy)));
}

void TestMapFit::dropsOnEachCountryAreJudgedRight_data()
{
    QTest::addColumn<int>("slot");
    for (const Country &c : kCountries)
        QTest::newRow(c.name.toUtf8().constData()) << c.slot;
}

// A drop on a country is judged against that country nearly everywhere on it, and against a
// neighbour hardly anywhere (a right answer must not be called wrong).
void TestMapFit::dropsOnEachCountryAreJudgedRight()
{
    QFETCH(int, slot);
    const CountryCounts &c = m_counts[slot + 1];
    QVERIFY(c.area > 0);
    const double accuracy = double(c.right) / double(c.area);
    const double falseWrong = double(c.wrong) / double(c.area);
    QVERIFY2(accuracy >= kCountryAccuracyFloor, qPrintable(QStringLiteral("accuracy %1").arg(accuracy)));
    QVERIFY2(falseWrong <= kFalseWrongCeiling, qPrintable(QStringLiteral("false wrong %1").arg(falseWrong)));
}

void TestMapFit::leaderLineStartsOnItsCountry_data()
{
    QTest::addColumn<int>("line");
    for (const LeaderLine &l : kLeaderLines)
        QTest::newRow(l.country.toUtf8().constData()) << l.number;
}

// The country end of a leader line touches the country it names.
void TestMapFit::leaderLineStartsOnItsCountry()
{
    QFETCH(int, line);
    const LeaderLine &l = kLeaderLines[line - 1];
    QCOMPARE(m_mask.valueAt(l.countryEnd()), slotOf(l.country) + 1);
}

void TestMapFit::answerSlotLiesOnItsCountry_data()
{
    QTest::addColumn<int>("slot");
    for (const Country &c : kCountries)
        if (c.leaderLine == 0)
            QTest::newRow(c.name.toUtf8().constData()) << c.slot;
}

// A name placed without a leader line is written on its country: the slot's centre lies on
// the country or within 10 logical pixels of it.
void TestMapFit::answerSlotLiesOnItsCountry()
{
    QFETCH(int, slot);
    const TwipsRect &r = kCountries[slot].slotRect;
    const int cx = r.left + r.width / 2;
    const int cy = r.top + r.height / 2;
    bool reached = false;
    for (int dy = -kSlotReachTwips; dy <= kSlotReachTwips && !reached; dy += 5)
        for (int dx = -kSlotReachTwips; dx <= kSlotReachTwips && !reached; dx += 5)
            if (dx * dx + dy * dy <= kSlotReachTwips * kSlotReachTwips)
                reached = m_mask.valueAt({cx + dx, cy + dy}) == slot + 1;
    QVERIFY(reached);
}

QTEST_GUILESS_MAIN(TestMapFit)
#include "tst_mapfit.moc"

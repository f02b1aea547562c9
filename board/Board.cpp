#include "board/Board.h"

#include "board/ItemList.h"
#include "content/BoardTexts.h"

#include <limits>

namespace {

template <typename Container>
auto &element(Container &c, qsizetype i)
{
    if (i < 0 || i >= qsizetype(c.size()))
        throw Failure(failure::kSubscriptOutOfRange);
    return c[size_t(i)];
}

// The most boxes one item list may show: a file of blank lines or garbage must not keep the
// player closing boxes. Reading goes on without them to the 49th line.
constexpr int kMaxItemListReports = 10;

}  // namespace

QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QStringList splitFields(const QString &text)
{
    if (text.isEmpty())
        return {};
    return text.split(u',');
}

Board::Board(SoundPlayer &sound, MessageBoxes &boxes) : m_sound(sound), m_boxes(boxes)
{
    for (auto &l : m_labels)
        l.caption = content::kPoolDesignCaption.toString();
    for (auto &s : m_maplabels)
        s.caption = content::kSlotDesignCaption.toString();
    m_piccoor.push_back(DropRegion{});  // the template every drop region is made from
    m_lineVisible.fill(true);
}

PoolLabel &Board::labelAt(qsizetype k) { return element(m_labels, k); }
AnswerSlot &Board::slotAt(qsizetype k) { return element(m_maplabels, k); }
DropRegion &Board::regionAtIndex(qsizetype j) { return element(m_piccoor, j); }

void Board::prepare(Guard &startUp, ItemListReader &items)
{
    loadItems(startUp, items);
    buildRegions(startUp);
}

void Board::loadItems(Guard &g, ItemListReader &items)
{
    g.step(130, [&] { m_placedCount = 0; });
    const bool opened = g.step(132, [&] { items.open(); });
    qint32 k = 0;
    g.step(134, [&] { k = 0; });
    // A list that could not be opened has nothing to read: the loop would fail for ever.
    if (!opened)
        return;

    const Guard::ReportLimit fewBoxes(g, kMaxItemListReports);
    for (;;) {
        bool ended = false;
        // A failed end test goes on into the loop's body, as a failed loop test does; the
        // reading then stops after this line, since the end can no longer be told.
        const bool testFailed = !g.step(136, [&] { ended = items.atEnd(); });
        if (ended)
            break;
        QString line;
        const bool readFailed = !g.step(138, [&] { line = items.readLine(); });
        QString whole;
        g.step(140, [&] { whole = line; });
        QStringList fields;
        g.step(142, [&] { fields = splitFields(line); });
        g.step(144, [&] { labelAt(k).caption = element(fields, 0); });
        if (g.test(146, [&] { return fields.size() > 1; }))
            g.step(148, [&] { labelAt(k).tag = whole; });
        else
            g.step(150, [&] { labelAt(k).tag = element(fields, 0); });
        g.step(152, [&] { ++k; });

        // Past the last pool label every further line would only repeat the same two
        // reports: the first line without a label is reported and the rest is not read.
        const bool pastLastLabel = k > content::kCountryCount;
        if (testFailed || readFailed || pastLastLabel)
            break;
    }
}

void Board::buildRegions(Guard &g)
{
    for (qint32 j = 0; j < content::kRegionCount; ++j) {
        g.step(154, [] {});  // the loop's own step, for each pass
        const content::Region &shape = content::kRegions[size_t(j)];
        if (g.test(156, [&] { return j > 0; })) {
            g.step(158, [&] {
                if (qsizetype(m_piccoor.size()) == j) {
                    DropRegion copy = m_piccoor.front();
                    copy.visible = false;  // a new element starts hidden
                    m_piccoor.push_back(copy);
                }
            });
        }
        g.step(160, [] {});  // the rectangles only describe the regions: none is ever drawn
        g.step(162, [&] { regionAtIndex(j).rect.left = shape.rect.left; });
        g.step(164, [&] { regionAtIndex(j).rect.top = shape.rect.top; });
        g.step(166, [&] { regionAtIndex(j).rect.width = shape.rect.width; });
        g.step(168, [&] { regionAtIndex(j).rect.height = shape.rect.height; });
        g.step(170, [&] { regionAtIndex(j).tag = shape.tag.toString(); });
        g.step(172, [] {});  // a drop region is never dragged: only pool labels are
        g.step(174, [&] { regionAtIndex(j).visible = true; });
        g.step(176, [&] { regionAtIndex(j).z = ++m_topZ; });
    }
}

void Board::cmdNewGame_Click()
{
    Guard g(m_boxes, QString::fromLatin1(handler::kNewGame), &m_inject);
    g.step(100, [&] { m_placedCount = 0; });
    for (std::int16_t i = 0; i < content::kCountryCount; ++i) {
        g.step(102, [] {});  // the loop's own step, for each pass
        g.step(104, [&] { slotAt(i).visible = false; });
        g.step(106, [&] { labelAt(i).visible = true; });
    }
    for (int line = 1; line <= content::kLeaderLineCount; ++line)
        g.step(106 + 2 * line, [&] { element(m_lineVisible, line - 1) = false; });
}

DropOutcome Board::piccoor_DragDrop(int region, int label)
{
    Guard g(m_boxes, QString::fromLatin1(handler::kDragDrop), &m_inject);
    const bool right = g.test(106, [&] {
        return trimBlanks(regionAtIndex(region).tag) == trimBlanks(labelAt(label).tag);
    });
    if (!right) {
        g.step(190, [&] { labelAt(label).visible = true; });
        g.step(192, [&] { m_sound.play(Sound::Wrong); });
        return DropOutcome::Wrong;
    }

    g.step(108, [&] { labelAt(label).visible = false; });
    QStringList pieces;
    g.step(110, [&] { pieces = splitFields(labelAt(label).tag); });
    g.step(112, [&] { slotAt(label).caption = element(pieces, 0); });
    g.step(114, [&] { slotAt(label).bold = true; });
    g.step(116, [&] { slotAt(label).visible = true; });
    for (const content::SmallCountry &row : content::kSmallCountries) {
        if (g.test(row.testStep, [&] { return labelAt(label).tag == row.name; })) {
            g.step(row.showStep, [&] { element(m_lineVisible, row.line - 1) = true; });
            break;
        }
    }
    g.step(178, [&] {
        if (m_placedCount == std::numeric_limits<std::int16_t>::max())
            throw Failure(failure::kOverflow);
        ++m_placedCount;
    });
    g.step(180, [&] { m_sound.play(Sound::Correct); });
    completionCheck(g);
    return DropOutcome::Right;
}

void Board::completionCheck(Guard &g)
{
    if (!g.test(182, [&] { return m_placedCount > kCompletionTotal - 1; }))
        return;
    g.step(184, [&] { m_sound.play(Sound::Complete); });
    g.step(186, [&] { m_boxes.showCompletion(); });
    g.step(188, [&] { cmdNewGame_Click(); });
}

void Board::labels_DragDrop(int draggedLabel)
{
    labelAt(draggedLabel).visible = true;
}

void Board::labels_DragOver(int draggedLabel)
{
    labelAt(draggedLabel).pushPin = true;
}

std::optional<int> Board::regionAt(content::TwipsPoint p) const
{
    std::optional<int> top;
    int topZ = std::numeric_limits<int>::min();
    for (int j = 0; j < int(m_piccoor.size()); ++j) {
        const DropRegion &r = m_piccoor[size_t(j)];
        if (r.visible && r.rect.contains(p) && r.z >= topZ) {
            top = j;
            topZ = r.z;
        }
    }
    return top;
}

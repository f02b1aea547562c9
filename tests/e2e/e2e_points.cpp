// Prints, in pixels of the main window's client area, every point the end-to-end scripts
// need: where each pool label is pressed, where its country takes a drop, where its answer
// slot and leader line appear, the buttons, and a point of sea. Everything comes from the
// map and window tables, so the scripts follow any change of the tables.
#include "content/MapContent.h"
#include "content/WindowLayout.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace content;

namespace {

constexpr int kWidth = kClientWidth / kTwipsPerPixel;
constexpr int kHeight = kClientHeight / kTwipsPerPixel;

int px(int twips) { return toHoldingPixel(twips); }

// The country whose drop region lies on top at the centre of each pixel, or -1 for none.
std::vector<int> ownerMap()
{
    QHash<QString, int> slotOf;
    for (const Country &c : kCountries)
        slotOf.insert(c.name.toString(), c.slot);
    std::vector<int> owner(std::size_t(kWidth) * kHeight, -1);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const TwipsPoint p{x * kTwipsPerPixel + kTwipsPerPixel / 2,
                               y * kTwipsPerPixel + kTwipsPerPixel / 2};
            for (int j = kRegionCount - 1; j >= 0; --j)
                if (kRegions[j].rect.contains(p)) {
                    owner[y * kWidth + x] = slotOf.value(kRegions[j].tag.toString(), -2);
                    break;
                }
        }
    return owner;
}

// How many pixels one can move from (x, y) in any direction, diagonals included, before
// reaching a pixel of another owner: a drop there survives a pixel or two of rounding.
int clearance(const std::vector<int> &owner, int x, int y, int limit)
{
    const int me = owner[y * kWidth + x];
    for (int d = 1; d <= limit; ++d)
        for (int dy = -d; dy <= d; ++dy)
            for (int dx = -d; dx <= d; ++dx) {
                const int xx = x + dx, yy = y + dy;
                if (xx < 0 || yy < 0 || xx >= kWidth || yy >= kHeight
                    || owner[yy * kWidth + xx] != me)
                    return d - 1;
            }
    return limit;
}

struct Best {
    int x = -1, y = -1, clear = -1;
};

Best bestPointOf(const std::vector<int> &owner, int who, int xFrom, int xTo, int yFrom = 0,
                 int yTo = kHeight)
{
    Best best;
    for (int y = yFrom; y < yTo; ++y)
        for (int x = xFrom; x < xTo; ++x)
            if (owner[y * kWidth + x] == who) {
                const int c = clearance(owner, x, y, 8);
                if (c > best.clear)
                    best = {x, y, c};
            }
    return best;
}

}  // namespace

int main()
{
    const std::vector<int> owner = ownerMap();
    std::printf("client\t%d\t%d\n", kWidth, kHeight);
    for (const Country &c : kCountries) {
        const TwipsRect pool = poolLabelRect(c.slot);
        const Best drop = bestPointOf(owner, c.slot, 0, kWidth);
        // Labels overlap their neighbours by a few pixels, so the label is pressed in the
        // band that only it covers, a little way into its text.
        std::printf("country\t%d\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\n",
                    c.slot, c.name.toString().toUtf8().constData(), px(pool.left) + 12,
                    px(pool.top) + 7, px(pool.left), px(pool.top), px(pool.width),
                    px(pool.height), drop.x, drop.y, drop.clear, px(c.slotRect.left),
                    px(c.slotRect.top), px(c.slotRect.width), px(c.slotRect.height),
                    c.leaderLine);
    }
    for (const LeaderLine &l : kLeaderLines)
        std::printf("line\t%d\t%d\t%d\t%d\t%d\n", l.number, px(l.p1.x), px(l.p1.y), px(l.p2.x),
                    px(l.p2.y));
    for (const Button *b : {&kRestartButton, &kExitButton})
        std::printf("button\t%s\t%d\t%d\n", b->name.toString().toUtf8().constData(),
                    px(b->rect.left + b->rect.width / 2), px(b->rect.top + b->rect.height / 2));
    // Sea: the open Atlantic south-west of the bulge of Africa, clear of every region and
    // slot; and a point of the Gulf of Guinea on answer slot 2, which no region covers.
    const Best sea = bestPointOf(owner, -1, 0, 200, 500, 640);
    std::printf("sea\t%d\t%d\t%d\n", sea.x, sea.y, sea.clear);
    std::printf("gulf\t%d\t%d\t%d\n", px(2400), px(5500), owner[px(5500) * kWidth + px(2400)]);
    return 0;
}

// Prints where a player presses and lets go to play the whole map, in the main window's
// pixels: one line per pool label, "k poolX poolY dropX dropY", each drop point one where
// the label's own country lies on top; then "wrong poolX poolY dropX dropY", a name dropped
// on another country.
#include "board/Board.h"
#include "board/ItemList.h"
#include "content/MapContent.h"
#include "content/WindowLayout.h"
#include "ui/Form1.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

struct Silent : Feedback, ErrorReport {
    void playSound(const QString &) override {}
    void showCompletion() override {}
    void showReport(const QString &) override {}
};

QPoint countryPoint(const Board &board, const content::Country &country)
{
    for (int j = country.firstRegion; j <= country.lastRegion; ++j) {
        const QRect r = Form1::toPixelRect(content::kRegions[size_t(j)].rect);
        // From the middle outwards, so the point lies well inside the country.
        for (int dy = 0; dy < r.height() / 2; ++dy)
            for (int dx = 0; dx < r.width() / 2; ++dx)
                for (QPoint p : {r.center() + QPoint(dx, dy), r.center() - QPoint(dx, dy)}) {
                    const auto top = board.regionAt(Form1::toTwips(p));
                    if (top && board.piccoor(*top).tag == country.name.toString())
                        return p;
                }
    }
    return {-1, -1};
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Silent silent;
    Board board(QString(), silent, silent);
    Guard guard(silent, QString::fromLatin1(handler::kFormLoad));
    ItemListReader items(QStringLiteral(MAPVALE_ASSETS_DIR "/items.txt"));
    board.prepare(guard, items);

    QTextStream out(stdout);
    auto poolPoint = [](int k) { return Form1::toPixelRect(content::poolLabelRect(k)).center(); };
    for (int k = 0; k < content::kCountryCount; ++k) {
        const QPoint from = poolPoint(k);
        const QPoint to = countryPoint(board, content::kCountries[size_t(k)]);
        if (to.x() < 0)
            return 1;
        out << k << ' ' << from.x() << ' ' << from.y() << ' ' << to.x() << ' ' << to.y() << '\n';
    }
    const QPoint egypt = countryPoint(board, content::kCountries[13]);
    out << "wrong " << poolPoint(0).x() << ' ' << poolPoint(0).y() << ' ' << egypt.x() << ' '
        << egypt.y() << '\n';
    return 0;
}

// Measures what one mouse move costs while a name is dragged: the move event, the board's
// drag-over, and the repaint of the old and new drag picture, on whatever platform Qt runs
// (offscreen, or a real X display). Prints the mean, median, 99th percentile and slowest
// move, for the label's outline and for the push-pin.
// Usage: bench_dragmove GAME_FOLDER (the folder of the built game, with its files beside it).
#include "app/Fonts.h"
#include "content/WindowLayout.h"
#include "fakes/BoardFakes.h"
#include "fakes/StartUpFakes.h"
#include "ui/Form1.h"
#include "ui/GameWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <numeric>
#include <vector>
#include <cstdio>

namespace {

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s GAME_FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    loadBundledFonts(folder);
    // The game started as the program starts it, only quiet: no splash, no sound.
    FakeServices fakes;
    GameWindow game(folder, fakes.quiet());
    game.runStartUp();
    Form1 &form = game.form();
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    QTest::qWait(200);

    auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButtons buttons) {
        QMouseEvent e(type, p, form.mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&form, &e);
    };
    PaintCounter counter;
    form.installEventFilter(&counter);
    const QPointF start = content::toCoveringPixels(content::poolLabelRect(21)).center();
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);

    constexpr int kMoves = 2000;
    std::printf("platform %s, %d moves each, every move repainted before the next\n",
                qPrintable(QGuiApplication::platformName()), kMoves);
    for (const char *picture : {"label outline", "push-pin"}) {
        counter.paints = 0;
        std::vector<double> times;
        for (int i = 0; i < kMoves; ++i) {
            // Back and forth across the map, a few pixels a move, as a hand moves.
            const int step = i % 200;
            const QPointF p(120 + 2 * (step < 100 ? step : 200 - step), 150 + (i % 97));
            QElapsedTimer t;
            t.start();
            send(QEvent::MouseMove, p, Qt::LeftButton);
            QApplication::sendPostedEvents();
            QApplication::processEvents();
            times.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::sort(times.begin(), times.end());
        const double mean = std::accumulate(times.begin(), times.end(), 0.0) / kMoves;
        std::printf("%-14s mean %.3f ms per move, median %.3f, 99th percentile %.3f, slowest %.3f;"
                    " %d repaints\n",
                    picture, mean, times[kMoves / 2], times[kMoves * 99 / 100], times.back(),
                    counter.paints);
        // Passing over a pool label gives the name its push-pin for the next round.
        send(QEvent::MouseMove, start + QPointF(3, 0), Qt::LeftButton);
    }
    send(QEvent::MouseButtonRelease, QPointF(2, 700), Qt::NoButton);
    return 0;
}

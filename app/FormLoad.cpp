/*
 * Runs the start-up as a fixed sequence of numbered steps under one Guard, so that a failure in
 * any step reaches the same report with its step number.
 */
#include "app/FormLoad.h"

#include "board/Board.h"
#include "board/ItemList.h"

void Form_Load(Board &board, StartUpWindow &window, const QString &appFolder, ErrorReport &report,
               const FaultInjector *inject)
{
    Guard g(report, QString::fromLatin1(handler::kFormLoad), inject);
    g.step(100, [&] { window.applySkin(); });
    g.step(102, [&] { window.centreOnScreen(); });
    const QString cursorPath = appFolder + QStringLiteral("/HAND-M.CUR");
    // The mouse icon is loaded only when this test step finds HAND-M.CUR in the program's folder.
    if (g.test(104, [&] { return window.fileExists(cursorPath); }))
        g.step(106, [&] { window.loadMouseIcon(cursorPath); });
    g.step(108, [&] { window.setCaption(QStringLiteral("Mapvale")); });
    g.step(108, [&] { window.setApplicationIcon(); });
    g.step(110, [&] { window.maybeOpenHomePage(); });
    g.step(112, [&] { window.splashShow(); });
    ItemListReader items(appFolder + QStringLiteral("/items.txt"));
    // The board's preparation is handed the same guard, so its own steps report alike; it runs
    // after the splash is shown and before the first game is made.
    board.prepare(g, items);
    g.step(178, [&] { board.cmdNewGame_Click(); });
}

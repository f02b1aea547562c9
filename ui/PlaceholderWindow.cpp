/*
 * Gives an empty window the game's caption and a starting size.
 */
#include "ui/PlaceholderWindow.h"

PlaceholderWindow::PlaceholderWindow(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Mapvale"));
    resize(999, 706);
}

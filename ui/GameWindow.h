#pragma once

#include "board/Board.h"
#include "ui/Form1.h"
#include "ui/GameServices.h"
#include "ui/MainStartUp.h"

#include <QString>

// The game over the services it is handed, made in the order its parts need each other: the
// board over the services, the main window over the board, and the start-up that dresses
// that window. The board plays its sounds and shows its boxes itself; the window draws it and
// hands it the drops.
class GameWindow {
public:
    GameWindow(const QString &appFolder, const GameServices &services);

    // Runs the start-up on the window still hidden: dress it, show the splash, prepare the board
    // from the item list, make the first game. The caller shows the window afterwards.
    void runStartUp();

    Form1 &form() { return m_form; }
    Board &board() { return m_board; }

private:
    QString m_appFolder;
    MessageBoxes &m_boxes;
    Board m_board;
    Form1 m_form;
    MainStartUp m_startUp;
};

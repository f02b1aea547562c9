#pragma once

#include "board/Board.h"
#include "ui/Form1.h"

#include <QString>

class MessageBoxes;
class SoundPlayer;

// The main window and its board, wired as the program runs them: the board judges the drops
// and tells the window (sounds, message boxes, error reports), the window draws the board,
// and the pictures come from the program's folder. The start-up (Form_Load) is left to the
// caller, which chooses how much of it to run.
class GameWindow {
public:
    GameWindow(const QString &appFolder, SoundPlayer &sound, MessageBoxes &boxes);

    Form1 &form() { return m_form; }
    Board &board() { return m_board; }

private:
    Form1 m_form;
    Board m_board;
};

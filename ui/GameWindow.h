#pragma once

#include "board/Board.h"
#include "board/Feedback.h"
#include "ui/Form1.h"
#include "ui/MainStartUp.h"

#include <QString>

#include <memory>

// The services the game talks to. Those left empty are the real ones: the game's sound
// player and the message boxes on the screen.
struct GameServices {
    SoundPlayer *sound = nullptr;
    MessageBoxes *boxes = nullptr;
};

// The game as the program runs it, made in the order its parts need each other: the
// services first, then the board over them, then the main window over the board. The board
// plays its sounds and shows its boxes itself; the window draws it and hands it the drops.
class GameWindow {
public:
    explicit GameWindow(const QString &appFolder, GameServices services = {});
    ~GameWindow();

    // Runs the start-up on the window still hidden: dress it, show the splash, prepare the board
    // from the item list, make the first game. The caller shows the window afterwards.
    void runStartUp(StartUpSeams seams = {});

    Form1 &form() { return m_form; }
    Board &board() { return m_board; }
    // The start-up's splash window and its routine, once start() has run.
    MainStartUp *startUp() const { return m_startUp.get(); }

private:
    QString m_appFolder;
    std::unique_ptr<SoundPlayer> m_ownSound;
    std::unique_ptr<MessageBoxes> m_ownBoxes;
    SoundPlayer &m_sound;
    MessageBoxes &m_boxes;
    Board m_board;
    Form1 m_form;
    std::unique_ptr<MainStartUp> m_startUp;
};

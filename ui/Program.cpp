#include "ui/Program.h"

#include "app/TerminationSignals.h"
#include "app/UserSettingsFile.h"
#include "ui/GameWindow.h"
#include "ui/MessageBoxes.h"
#include "ui/SkinFramework.h"
#include "ui/SoundPlayer.h"
#include "ui/WidgetPlacement.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// The program's real services, each made here and nowhere else, and the game over them. As
// the owner of the sound player it also owns the program's way out.
class Desktop {
public:
    explicit Desktop(const QString &appFolder)
        : m_sound(appFolder),
          m_game(std::in_place, appFolder,
                 GameServices{.sound = m_sound,
                              .boxes = m_boxes,
                              .screen = m_screen,
                              .launcher = m_launcher,
                              .settings = m_settings,
                              .skin = m_skin,
                              // Seeded from the time of day at the draw, as each start draws once.
                              .draw = [] { return timeSeededDraw()(); },
                              .wait = WaitSeconds,
                              .developmentRun = IsDevelopmentRun(),
                              .isListed = isOrdinaryFile})
    {
    }

    int run()
    {
        int status = 0;
        m_game->runStartUp();  // while the window is still hidden
        if (!terminationRequested()) {
            m_game->form().show();
            status = QApplication::exec();
        }
        return leave(status);
    }

private:
    // The game goes first, then the sound player's thread. A sound back end that never
    // answers keeps that thread; the program then ends at once, without waiting for it and
    // before anything it may still use is destroyed.
    int leave(int status)
    {
        m_game.reset();
        m_sound.stop();
        if (m_sound.threadLeftBehind()) {
            std::fflush(nullptr);
            std::_Exit(status);
        }
        return status;
    }

    GameSoundPlayer m_sound;
    QtMessageBoxes m_boxes;
    PrimaryScreen m_screen;
    DesktopLauncher m_launcher;
    UserSettingsFile m_settings;
    SkinFramework m_skin;
    std::optional<GameWindow> m_game;
};

}  // namespace

int runProgram(const QString &appFolder)
{
    Desktop desktop(appFolder);
    return desktop.run();
}

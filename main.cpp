#include "app/CommandLine.h"
#include "app/Fonts.h"
#include "app/TerminationSignals.h"
#include "ui/GameWindow.h"
#include "ui/SoundPlayer.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = handleCommandLine(argc, argv))
        return *status;
    QApplication app(argc, argv);
    const QString appFolder = QCoreApplication::applicationDirPath();
    loadBundledFonts(appFolder);
    endOnTerminationSignals();

    int status = 0;
    {
        GameWindow game(appFolder);
        game.runStartUp();  // while the window is still hidden
        if (!terminationRequested()) {
            game.form().show();
            status = app.exec();
        }
    }
    // A sound back end that never answers keeps its thread; the program ends without it.
    if (GameSoundPlayer::threadLeftBehind()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

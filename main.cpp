#include "app/CommandLine.h"
#include "app/FormLoad.h"
#include "app/Fonts.h"
#include "ui/GameWindow.h"
#include "ui/MainStartUp.h"
#include "ui/MessageBoxes.h"
#include "ui/SoundPlayer.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = handleCommandLine(argc, argv))
        return *status;
    QApplication app(argc, argv);
    const QString appFolder = QCoreApplication::applicationDirPath();
    loadBundledFonts(appFolder);

    MediaSoundPlayer sound;
    QtMessageBoxes boxes;
    GameWindow game(appFolder, sound, boxes);

    // The start-up runs while the window is still hidden; then the window is shown.
    MainStartUp startUp(game.form(), appFolder);
    Form_Load(game.board(), startUp, appFolder);
    game.form().show();
    return app.exec();
}

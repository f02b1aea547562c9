#include "app/CommandLine.h"
#include "app/Fonts.h"
#include "ui/GameWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = handleCommandLine(argc, argv))
        return *status;
    QApplication app(argc, argv);
    const QString appFolder = QCoreApplication::applicationDirPath();
    loadBundledFonts(appFolder);

    GameWindow game(appFolder);
    game.runStartUp();  // while the window is still hidden
    game.form().show();
    return app.exec();
}

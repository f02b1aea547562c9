#include "app/Fonts.h"
#include "ui/GameWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString appFolder = QCoreApplication::applicationDirPath();
    loadBundledFonts(appFolder);

    GameWindow game(appFolder);
    game.runStartUp();  // while the window is still hidden
    game.form().show();
    return app.exec();
}

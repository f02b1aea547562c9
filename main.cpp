#include "app/FormLoad.h"
#include "app/Fonts.h"
#include "board/Board.h"
#include "ui/Form1.h"
#include "ui/MainStartUp.h"
#include "ui/MessageBoxes.h"
#include "ui/SoundPlayer.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString appFolder = QCoreApplication::applicationDirPath();
    loadBundledFonts(appFolder);

    MediaSoundPlayer sound;
    QtMessageBoxes boxes;
    Form1 form(sound, boxes);
    Board board(appFolder, form, form);
    form.setBoard(&board);
    form.loadPictures(appFolder);

    // The start-up runs while the window is still hidden; then the window is shown.
    MainStartUp startUp(form, appFolder);
    Form_Load(board, startUp, appFolder);
    form.show();
    return app.exec();
}

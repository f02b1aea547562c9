/*
 * Handles the command line, then builds the application, loads fonts from the executable's folder
 * and runs the program from there.
 */
#include "app/CommandLine.h"
#include "app/Fonts.h"
#include "app/TerminationSignals.h"
#include "ui/Program.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // A status here ends the run before any QApplication is built.
    if (const std::optional<int> status = handleCommandLine(argc, argv))
        return *status;
    QApplication app(argc, argv);
    const QString appFolder = QCoreApplication::applicationDirPath();
    loadBundledFonts(appFolder);
    endOnTerminationSignals();
    return runProgram(appFolder);
}

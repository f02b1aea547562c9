#pragma once

#include <QString>

// Runs the game from the program's folder, once the application and its fonts are there:
// the start-up on the hidden window, then the window and its event loop unless the program
// was asked to end meanwhile. Answers the program's exit status.
int runProgram(const QString &appFolder);

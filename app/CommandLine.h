#pragma once

#include <optional>

// The program's command line, read before any window can be opened, so that it answers
// without a display: --help and --version print and end the program, an unknown option or
// a stray argument ends it with one line and status 2, and a start with no display to open
// the window on ends it with one line naming DISPLAY and WAYLAND_DISPLAY and status 1
// (rather than Qt's abort). Qt's own options for the windowing (-platform, -style, ...)
// are let through to the application.
//
// Returns the exit status when the program is to end at once, nothing when the game starts.
// With no arguments and a display the game starts exactly as it would without this call.
// Also names the program's desktop entry for its windows, so that docks group them.
std::optional<int> handleCommandLine(int argc, char *argv[]);

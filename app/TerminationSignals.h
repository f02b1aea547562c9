#pragma once

// SIGTERM, SIGHUP and SIGINT (the session ending, the terminal closed, Ctrl+C) end the game as
// the close box does: the event loop is left, everything is taken down in order (the sound
// thread before the sound library) and the program ends with status 0. A signal that comes
// before the window is shown (during the splash) ends the program once the start-up returns.
void endOnTerminationSignals();

// Whether such a signal has come.
bool terminationRequested();

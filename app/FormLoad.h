#pragma once

#include "board/Guard.h"

#include <QString>

class Board;

// What the start-up asks of the main window and the services around it, one call per step.
// Each may fail by throwing a Failure, which the start-up reports with its step number.
class StartUpWindow {
public:
    virtual ~StartUpWindow() = default;
    virtual void applySkin() = 0;
    virtual void centreOnScreen() = 0;
    virtual bool fileExists(const QString &path) = 0;  // never fails
    virtual void loadMouseIcon(const QString &cursorPath) = 0;
    virtual void setCaption(const QString &caption) = 0;
    virtual void setApplicationIcon() = 0;
    virtual void maybeOpenHomePage() = 0;
    virtual void splashShow() = 0;
};

// The start-up of the program, run while the main window is still hidden: dress the window,
// show the splash, prepare the board from the item list, and make the first game. A failed
// step is reported to `report`; `inject` lets a test make chosen steps fail.
void Form_Load(Board &board, StartUpWindow &window, const QString &appFolder, ErrorReport &report,
               const FaultInjector *inject = nullptr);

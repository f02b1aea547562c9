#pragma once

#include "app/Services.h"
#include "app/SkinFile.h"
#include "app/SplashBehaviour.h"
#include "board/Feedback.h"

#include <QFileInfo>

#include <functional>

class QColor;
class QCursor;
class QWidget;

// The outside world the game talks to, every service made once by the program (Program.cpp)
// and handed by reference to the board, the window and the start-up alike; tests hand in
// their fakes the same way.
struct GameServices {
    SoundPlayer &sound;
    MessageBoxes &boxes;  // the completion box and every report, the splash's check box's too
    const Screen &screen;
    Launcher &launcher;
    UserSettings &settings;
    SkinControl &skin;
    RandomDraw draw;                                  // the home page's one draw of a start
    std::function<void(double seconds)> wait;         // the splash's wait
    bool developmentRun;                              // the short splash
    std::function<bool(const QFileInfo &)> isListed;  // what a folder listing yields
};

// The main window as the start-up dresses it: a window like any other, with the hand picture
// of its pointer and the colour of its background besides.
class DressableWindow {
public:
    virtual ~DressableWindow() = default;
    virtual QWidget &windowWidget() = 0;
    virtual void setMouseIcon(const QCursor &cursor) = 0;
    virtual void setFaceColour(const QColor &colour) = 0;
};

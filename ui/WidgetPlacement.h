#pragma once

#include "app/Services.h"

class QWidget;

// Places a window of the program on the screen, its border included, at the nearest whole
// logical pixel.
class WidgetPlacement : public PlaceableWindow {
public:
    explicit WidgetPlacement(QWidget &widget) : m_widget(widget) {}
    QSizeF outerSizeTwips() const override;
    void setLeft(float twips) override;
    void setTop(float twips) override;

private:
    QWidget &m_widget;
};

// A window placed before it was shown has no frame yet: the window manager adds the title bar
// around it afterwards, and that bar may then lie above the screen's free area, out of reach.
// While the window manager frames and places the window, in its first three seconds on the
// screen, its frame's top-left corner is kept in the free area; the player may move the
// window anywhere afterwards.
void keepFrameOnScreen(QWidget &window, const Screen &screen);

// The primary screen of the desktop. Throws a Failure when there is none.
class PrimaryScreen : public Screen {
public:
    QRectF geometryTwips() const override;
    QRectF availableGeometryTwips() const override;
};

#pragma once

#include "app/Services.h"

class QWidget;

// Places a window of the program on the screen, its border included. Twips become logical
// pixels only here, where the window system takes them.
class WidgetPlacement : public PlaceableWindow {
public:
    explicit WidgetPlacement(QWidget &widget) : m_widget(widget) {}
    QSizeF outerSizeTwips() const override;
    void setLeft(float twips) override;
    void setTop(float twips) override;

private:
    QWidget &m_widget;
};

// The primary screen as a whole, task bars included. Throws a Failure when there is none.
class PrimaryScreen : public Screen {
public:
    QSizeF sizeTwips() const override;
};

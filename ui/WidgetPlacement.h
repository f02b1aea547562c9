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

// The primary screen of the desktop. Throws a Failure when there is none.
class PrimaryScreen : public Screen {
public:
    QRectF geometryTwips() const override;
    QRectF availableGeometryTwips() const override;
};

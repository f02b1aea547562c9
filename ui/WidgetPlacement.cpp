#include "ui/WidgetPlacement.h"

#include "board/Guard.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {

int toPixels(float twips)
{
    return int(std::lround(double(twips) / kTwipsPerPixel));
}

}  // namespace

QSizeF WidgetPlacement::outerSizeTwips() const
{
    return QSizeF(m_widget.frameGeometry().size()) * kTwipsPerPixel;
}

void WidgetPlacement::setLeft(float twips)
{
    m_widget.move(toPixels(twips), m_widget.pos().y());
}

void WidgetPlacement::setTop(float twips)
{
    m_widget.move(m_widget.pos().x(), toPixels(twips));
}

QSizeF PrimaryScreen::sizeTwips() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        throw Failure(QStringLiteral("No screen"));
    return QSizeF(screen->geometry().size()) * kTwipsPerPixel;
}

#include "ui/WidgetPlacement.h"

#include "board/Failure.h"
#include "content/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

const QScreen &primaryScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        throw Failure(failure::kNoScreen);
    return *screen;
}

}  // namespace

QSizeF WidgetPlacement::outerSizeTwips() const
{
    return content::toTwips(QSizeF(m_widget.frameGeometry().size()));
}

void WidgetPlacement::setLeft(float twips)
{
    m_widget.move(content::toNearestPixel(twips), m_widget.pos().y());
}

void WidgetPlacement::setTop(float twips)
{
    m_widget.move(m_widget.pos().x(), content::toNearestPixel(twips));
}

QRectF PrimaryScreen::geometryTwips() const
{
    return content::toTwips(QRectF(primaryScreen().geometry()));
}

QRectF PrimaryScreen::availableGeometryTwips() const
{
    return content::toTwips(QRectF(primaryScreen().availableGeometry()));
}

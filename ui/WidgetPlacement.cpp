#include "ui/WidgetPlacement.h"

#include "board/Failure.h"
#include "content/Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

const QScreen &primaryScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        throw Failure(failure::kNoScreen);
    return *screen;
}

// Watches a window for its first seconds on the screen, while the window manager frames and
// places it, and keeps its frame on the screen's free area; then goes.
class FrameOnScreen : public QObject {
public:
    FrameOnScreen(QWidget &window, QRect freeArea) : QObject(&window), m_window(window), m_freeArea(freeArea)
    {
        window.installEventFilter(this);
    }

    // The frame shows in the window's geometry only: no event of its own says it has come.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !m_shown) {
            m_shown = true;
            QTimer::singleShot(kWatchMs, this, [this] { deleteLater(); });
        }
        if (m_shown && !m_moving && m_window.frameGeometry() != m_window.geometry()) {
            m_moving = true;  // moved from the event loop, not inside the window's own event
            QTimer::singleShot(0, this, [this] { keepOnFreeArea(); });
        }
        return false;
    }

private:
    static constexpr int kWatchMs = 3000;

    void keepOnFreeArea()
    {
        m_moving = false;
        const QRect frame = m_window.frameGeometry();
        const QPoint into(std::max(0, m_freeArea.left() - frame.left()), std::max(0, m_freeArea.top() - frame.top()));
        if (!into.isNull())
            m_window.move(m_window.pos() + into);
    }

    QWidget &m_window;
    QRect m_freeArea;
    bool m_shown = false;
    bool m_moving = false;
};

}  // namespace

void keepFrameOnScreen(QWidget &window, const Screen &screen)
{
    new FrameOnScreen(window, content::toNearestPixels(screen.availableGeometryTwips()));
}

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

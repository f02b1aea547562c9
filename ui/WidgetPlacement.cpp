#include "ui/WidgetPlacement.h"

#include "base/Failure.h"
#include "content/Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#ifdef MAPVALE_READS_X11_FRAME
#include <xcb/xcb.h>
#endif

namespace {

const QScreen &primaryScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        throw Failure(failure::kNoScreen);
    return *screen;
}

// The frame the window manager has put around a top-level window, as far from the window's
// own rectangle on each side; nothing while the window has none yet. On X11 this is what the
// window manager announces (_NET_FRAME_EXTENTS), read afresh: Qt learns of a frame only with
// the next change of the window's place or size, which may never come once the window is
// framed where it was asked to be. Elsewhere it is what Qt knows of the frame.
std::optional<QMargins> windowFrame(const QWidget &window)
{
#ifdef MAPVALE_READS_X11_FRAME
    // The offscreen platform answers as X11 too, without a connection.
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t *connection = x11 ? x11->connection() : nullptr) {
        static const xcb_atom_t extents = [connection] {
            constexpr char kName[] = "_NET_FRAME_EXTENTS";
            const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
                xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr),
                &std::free);
            return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        }();
        if (extents == XCB_ATOM_NONE)
            return std::nullopt;
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, xcb_window_t(window.winId()), extents,
                                                    XCB_ATOM_CARDINAL, 0, 4),
                                   nullptr),
            &std::free);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4 * 4)
            return std::nullopt;
        const auto *side = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
        const qreal ratio = window.devicePixelRatioF();
        const auto logical = [ratio](quint32 pixels) { return int(std::lround(qreal(std::min(pixels, 4096u)) / ratio)); };
        // Announced as left, right, top, bottom.
        return QMargins(logical(side[0]), logical(side[2]), logical(side[1]), logical(side[3]));
    }
#endif
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    if (frame == inner)
        return std::nullopt;
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// Watches a window for its first seconds on the screen, while the window manager frames and
// places it, and keeps its frame on the screen's free area; then goes. No event says that the
// frame has come, so the watch looks every few milliseconds.
class FrameOnScreen : public QObject {
public:
    FrameOnScreen(QWidget &window, QRect freeArea) : QObject(&window), m_window(window), m_freeArea(freeArea)
    {
        window.installEventFilter(this);
        m_look.setInterval(kLookEveryMs);
        connect(&m_look, &QTimer::timeout, this, &FrameOnScreen::keepOnFreeArea);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !m_look.isActive()) {
            m_look.start();
            QTimer::singleShot(kWatchMs, this, [this] { deleteLater(); });
        }
        return false;
    }

private:
    static constexpr int kWatchMs = 3000;
    static constexpr int kLookEveryMs = 20;

    void keepOnFreeArea()
    {
        // A move asked for shows in the window's geometry only once the window manager has
        // made it: until then the window is where it was.
        if (m_movedFrom && m_window.geometry().topLeft() == *m_movedFrom)
            return;
        m_movedFrom.reset();
        const std::optional<QMargins> margins = windowFrame(m_window);
        if (!margins)
            return;
        const QRect frame = m_window.geometry().marginsAdded(*margins);
        const QPoint into(std::max(0, m_freeArea.left() - frame.left()), std::max(0, m_freeArea.top() - frame.top()));
        if (into.isNull())
            return;
        m_movedFrom = m_window.geometry().topLeft();
        m_window.move(m_window.pos() + into);
    }

    QWidget &m_window;
    QRect m_freeArea;
    QTimer m_look;
    std::optional<QPoint> m_movedFrom;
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

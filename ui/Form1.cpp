#include "ui/Form1.h"

#include "app/Fonts.h"
#include "app/ImageLimits.h"
#include "base/Failure.h"
#include "content/WindowLayout.h"
#include "ui/Form1Accessible.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <cmath>

namespace {

using content::toCoveringPixels;
using content::toPixels;
using content::toTwipsPoint;

// The panel's background when its picture is missing: a strip of blue shades, darker
// towards the bottom, stretched like the picture.
QImage placeholderPanel()
{
    QImage strip(11, 154, QImage::Format_RGB32);
    for (int y = 0; y < strip.height(); ++y) {
        const double t = double(y) / (strip.height() - 1);
        const QColor c = QColor::fromRgbF(float(0.16 - 0.10 * t), float(0.42 - 0.22 * t),
                                          float(0.78 - 0.36 * t));
        for (int x = 0; x < strip.width(); ++x)
            strip.setPixel(x, y, c.rgb());
    }
    return strip;
}

// The push-pin when its picture is missing: a blue pin lying diagonally, head top left.
QImage placeholderPushPin()
{
    QImage pin(32, 32, QImage::Format_ARGB32_Premultiplied);
    pin.fill(Qt::transparent);
    QPainter p(&pin);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 12), QPointF(29, 29));
    p.setPen(QPen(QColor(10, 40, 120), 1));
    p.setBrush(QColor(30, 90, 210));
    p.drawEllipse(QPointF(10, 10), 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QPointF(8, 8), 2.5, 2.5);
    return pin;
}

// One of the window's own pictures, or a null image when it is missing or cannot be read
// (not an ordinary file, too large, no picture): the window then draws without it.
QImage windowPicture(const QString &path)
{
    try {
        return imagelimits::readBoundedPicture(path);
    } catch (const Failure &) {
        return {};
    }
}

}  // namespace

Form1::Form1(Board &board, SoundPlayer &sound, QWidget *parent)
    : QWidget(parent), m_board(board), m_sound(sound)
{
    setObjectName(QStringLiteral("Form1"));
    Form1Accessible::install();  // the map, the panel and the names, for assistive tools
    // A fixed border: no resizing and no maximize box, with a taskbar entry of its own.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    const QSize client = toCoveringPixels({0, 0, content::kClientWidth, content::kClientHeight}).size();
    setFixedSize(client);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setFont(designFont(content::kWindowFont));

    m_panelPicture = placeholderPanel();
    m_pushPin = placeholderPushPin();

    // The text box lies outside the client area: it holds the focus, so that keys typed
    // before the player picks a button press nothing.
    m_text1 = new QLineEdit(QStringLiteral("Text1"), this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setGeometry(toCoveringPixels(content::kFocusBox));
    m_text1->setFont(designFont(content::kWindowFont));
    // The first thing a screen reader reads: what the game asks of the player.
    m_text1->setAccessibleName(QStringLiteral("Mapvale"));
    m_text1->setAccessibleDescription(content::kPanelTexts[1].text.toString().toLower());

    auto makeButton = [this](const content::Button &design) {
        auto *button = new QPushButton(design.caption.toString(), this);
        button->setObjectName(design.name.toString());
        button->setGeometry(toCoveringPixels(design.rect));
        button->setFont(designFont(content::kButtonFont));
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setMouseTracking(true);
        button->installEventFilter(this);
        return button;
    };
    m_cmdNewGame = makeButton(content::kRestartButton);
    m_cmdExit = makeButton(content::kExitButton);
    connect(m_cmdNewGame, &QPushButton::clicked, this, &Form1::cmdNewGame_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &Form1::cmdExit_Click);

    setTabOrder(m_text1, m_cmdNewGame);
    setTabOrder(m_cmdNewGame, m_cmdExit);
    m_text1->setFocus();
}

Form1::~Form1() = default;

void Form1::loadPictures(const QString &appFolder)
{
    m_mapPicture = windowPicture(appFolder + QStringLiteral("/map.png"));  // none: a white map area
    const QImage panel = windowPicture(appFolder + QStringLiteral("/panel.png"));
    m_panelPicture = panel.isNull() ? placeholderPanel() : panel;
    const QImage pin = windowPicture(appFolder + QStringLiteral("/pushpin.png"));
    m_pushPin = pin.isNull() ? placeholderPushPin() : pin;
    m_staticLayer = QPixmap();
    update();
}

// ---- geometry -------------------------------------------------------------------------

std::optional<int> Form1::poolLabelAt(const QPointF &pixel) const
{
    const content::TwipsPoint t = toTwipsPoint(pixel);
    // Rows overlap a little; the label with the higher index lies on top.
    for (int k = content::kCountryCount - 1; k >= 0; --k) {
        if (m_board.label(k).visible && content::poolLabelRect(k).contains(t))
            return k;
    }
    return std::nullopt;
}

bool Form1::panelTextAt(const QPointF &pixel) const
{
    const content::TwipsPoint t = toTwipsPoint(pixel);
    for (const content::PanelText &text : content::kPanelTexts) {
        if (text.rect.contains(t))
            return true;
    }
    return false;
}

QRect Form1::dragPictureRect() const
{
    return m_drag ? dragPictureRectAt(*m_drag) : QRect();
}

QRect Form1::dragPictureRectAt(const Drag &drag) const
{
    if (m_board.label(drag.label).pushPin) {
        // The push-pin is centred on the pointer, at its design size.
        const QSize size = toCoveringPixels(content::kPushPinPicture).size();
        const QPoint centre = drag.pointer.toPoint();
        return {centre - QPoint(size.width() / 2, size.height() / 2), size};
    }
    const QRectF label = toPixels(content::poolLabelRect(drag.label));
    return QRectF(drag.pointer - drag.grabOffset, label.size()).toAlignedRect();
}

// ---- pointer --------------------------------------------------------------------------

void Form1::setMouseIcon(const QCursor &cursor)
{
    m_mouseIcon = cursor;
    m_hasMouseIcon = true;
    if (m_mousePointer == kCustomPointer)
        setCursor(m_mouseIcon);
}

void Form1::setMousePointer(int setting)
{
    if (setting == m_mousePointer)
        return;
    m_mousePointer = setting;
    // Without a hand picture the custom setting shows the ordinary arrow.
    if (setting == kCustomPointer && m_hasMouseIcon)
        setCursor(m_mouseIcon);
    else
        setCursor(Qt::ArrowCursor);
}

void Form1::Form_MouseMove()
{
    setMousePointer(kDefaultPointer);
}

void Form1::Image3_MouseMove()
{
    setMousePointer(kDefaultPointer);
}

void Form1::buttonMouseMove()
{
    setMousePointer(kCustomPointer);
}

void Form1::setFaceColour(const QColor &colour)
{
    m_faceColour = colour;
    m_staticLayer = QPixmap();
    update();
}

// ---- painting -------------------------------------------------------------------------

void Form1::ensureStaticLayer()
{
    const qreal dpr = devicePixelRatioF();
    if (!m_staticLayer.isNull() && m_staticLayer.devicePixelRatio() == dpr)
        return;
    QPixmap layer((QSizeF(size()) * dpr).toSize());
    layer.setDevicePixelRatio(dpr);
    QPainter p(&layer);
    paintStaticLayer(p);
    m_staticLayer = layer;
}

// What never changes during a game: the window's background, the map, the panel strip and
// the panel's texts. Pictures are scaled from their full resolution straight to the screen's
// pixels, so they stay sharp at any scale.
void Form1::paintStaticLayer(QPainter &p)
{
    p.fillRect(rect(), m_faceColour);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_mapPicture.isNull())
        p.drawImage(toPixels(content::kMapPicture), m_mapPicture);
    p.drawImage(toPixels(content::kPanelPicture), m_panelPicture);

    p.setPen(Qt::white);
    for (const content::PanelText &text : content::kPanelTexts) {
        p.setFont(designFont(text.font));
        p.drawText(toPixels(text.rect), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   text.text.toString());
    }
}

void Form1::paintEvent(QPaintEvent *event)
{
    ensureStaticLayer();
    QPainter p(this);
    const QRect area = event->rect();
    p.drawPixmap(QPointF(0, 0), m_staticLayer);
    paintLines(p, area);
    paintSlots(p, area);
    paintPool(p, area);
    paintDragPicture(p);
}

void Form1::paintSlots(QPainter &p, const QRect &area)
{
    static const QFont regular = designFont(content::kSlotFont, false);
    static const QFont bold = designFont(content::kSlotFont, true);
    p.setPen(palette().color(QPalette::ButtonText));
    for (int k = 0; k < content::kCountryCount; ++k) {
        const AnswerSlot &slot = m_board.maplabel(k);
        const QRectF r = toPixels(content::kCountries[size_t(k)].slotRect);
        if (!slot.visible || !r.intersects(area))
            continue;
        // Centred, broken at blanks, and cut off at the slot's edges.
        p.setFont(slot.bold ? bold : regular);
        p.drawText(r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, slot.caption);
    }
}

void Form1::paintLines(QPainter &p, const QRect &area)
{
    p.setPen(QPen(palette().color(QPalette::WindowText), 1));
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const content::LeaderLine &line : content::kLeaderLines) {
        if (!m_board.lineVisible(line.number))
            continue;
        const QLineF l(toPixels(line.p1.x), toPixels(line.p1.y), toPixels(line.p2.x),
                       toPixels(line.p2.y));
        if (!QRectF(l.p1(), l.p2()).normalized().adjusted(-1, -1, 1, 1).intersects(area))
            continue;
        p.drawLine(l);
    }
}

void Form1::paintPool(QPainter &p, const QRect &area)
{
    static const QFont font = designFont(content::kPoolFont);
    p.setFont(font);
    p.setPen(Qt::white);
    for (int k = 0; k < content::kCountryCount; ++k) {
        const PoolLabel &label = m_board.label(k);
        const QRectF r = toPixels(content::poolLabelRect(k));
        if (!label.visible || !r.intersects(area))
            continue;
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label.caption);
    }
}

void Form1::paintDragPicture(QPainter &p)
{
    if (!m_drag)
        return;
    const QRect r = dragPictureRectAt(*m_drag);
    if (m_board.label(m_drag->label).pushPin) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(r), m_pushPin);
        return;
    }
    // The label's outline: a dark frame, two pixels wide, with a light edge inside so it
    // shows on the blue panel and on the map alike.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(20, 20, 20), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(QRectF(r).adjusted(1, 1, -1, -1));
    p.setPen(QPen(QColor(255, 255, 255, 160), 1));
    p.drawRect(QRectF(r).adjusted(2.5, 2.5, -2.5, -2.5));
}

// ---- drag and drop --------------------------------------------------------------------

void Form1::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag)
        return;
    // A shown pool label is dragged as soon as the button goes down on it.
    if (const std::optional<int> k = poolLabelAt(event->position()))
        startDrag(*k, event->position());
}

void Form1::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    if (m_drag) {
        // The button came up where the window could not see it (another program took the
        // mouse): the drag ends there, as a drop on nothing.
        if (!(event->buttons() & Qt::LeftButton))
            endDragOnNothing();
        else
            moveDrag(p);
        return;
    }
    // A move over a button reaches the window too when the button passes it on; the
    // button's own move has set the pointer already.
    QWidget *child = childAt(p.toPoint());
    if (child == m_cmdNewGame || child == m_cmdExit)
        return;
    const content::TwipsPoint t = toTwipsPoint(p);
    const bool mapPicture = content::kMapPicture.contains(t);
    const bool panelPicture = content::kPanelPicture.contains(t);
    if (!mapPicture && !panelPicture)
        Form_MouseMove();
    else if (panelPicture && !panelTextAt(p) && !poolLabelAt(p))
        Image3_MouseMove();
    // Everything else on the window leaves the pointer as it is.
}

void Form1::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_drag)
        return;
    drop(event->position());
}

void Form1::startDrag(int label, const QPointF &pointer)
{
    const QRectF labelRect = toPixels(content::poolLabelRect(label));
    m_drag = Drag{label, pointer - labelRect.topLeft(), pointer};
    update(dragPictureRectAt(*m_drag).adjusted(-2, -2, 2, 2));
    // A drop may follow: the sound output is woken for it.
    m_sound.prepare();
}

// Only the old and the new place of the drag picture are drawn again.
void Form1::moveDrag(const QPointF &pointer)
{
    const QRect before = dragPictureRectAt(*m_drag);
    m_drag->pointer = pointer;
    if (poolLabelAt(pointer))
        m_board.labels_DragOver(m_drag->label);
    const QRect after = dragPictureRectAt(*m_drag);
    if (before != after) {
        update(before.adjusted(-2, -2, 2, 2));
        update(after.adjusted(-2, -2, 2, 2));
    }
}

void Form1::endDragOnNothing()
{
    update(dragPictureRectAt(*m_drag).adjusted(-2, -2, 2, 2));
    m_drag.reset();
}

// A drop goes to the drop region on top at the pointer, else to the pool label there;
// anywhere else it is ignored and the name stays in the pool.
void Form1::drop(const QPointF &pointer)
{
    const Drag drag = *m_drag;
    update(dragPictureRectAt(drag).adjusted(-2, -2, 2, 2));
    m_drag.reset();
    if (const std::optional<int> region = m_board.regionAt(toTwipsPoint(pointer))) {
        m_board.piccoor_DragDrop(*region, drag.label);
        update();
    } else if (poolLabelAt(pointer)) {
        m_board.labels_DragDrop(drag.label);
        update(toCoveringPixels(content::poolLabelRect(drag.label)));
    }
}

// ---- buttons and exit -------------------------------------------------------

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && !m_drag
        && (watched == m_cmdNewGame || watched == m_cmdExit))
        buttonMouseMove();
    return QWidget::eventFilter(watched, event);
}

void Form1::cmdNewGame_Click()
{
    m_board.cmdNewGame_Click();
    update();
}

void Form1::cmdExit_Click()
{
    close();
}

void Form1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The window has one size. A window system that offers to maximize it anyway (Qt's own
    // title bar on Wayland draws that button on every window) gets the request undone at once,
    // rather than a maximized state whose size the window never takes.
    constexpr Qt::WindowStates kOtherSizes = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event->type() == QEvent::WindowStateChange && (windowState() & kOtherSizes))
        setWindowState(windowState() & ~kOtherSizes);
}

void Form1::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

// The main window's going ends the program: every other window goes with it, shown or
// hidden, and nothing is asked or saved.
void Form1::Form_Unload()
{
    if (m_unloading)
        return;
    m_unloading = true;
    m_drag.reset();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window != this)
            window->close();
    }
    QCoreApplication::quit();
    m_unloading = false;
}

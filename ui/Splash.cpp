#include "ui/Splash.h"

#include "app/ImageLimits.h"
#include "ui/WidgetPlacement.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {

int pixels(double twips)
{
    return int(std::lround(twips / kTwipsPerPixel));
}

QRect pixelRect(const QRectF &twips)
{
    return QRect(pixels(twips.left()), pixels(twips.top()), pixels(twips.width()), pixels(twips.height()));
}

// A line one pixel wide lies on the pixel that holds its Twips position.
int linePixel(double twips)
{
    return int(std::floor(twips / kTwipsPerPixel));
}

// The four lines around the window's edge, drawn over the picture; clicks go through it.
class SplashFrame : public QWidget {
public:
    SplashFrame(QWidget *parent, const SplashLayout &layout) : QWidget(parent), m_layout(layout)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
        for (const QLineF &line : m_layout.lines) {
            painter.drawLine(linePixel(line.x1()), linePixel(line.y1()), linePixel(line.x2()),
                             linePixel(line.y2()));
        }
    }

private:
    const SplashLayout &m_layout;
};

}  // namespace

Splash::Splash(UserSettings &settings)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_settings(settings)
{
    setObjectName(QStringLiteral("Splash"));
    setWindowTitle(QStringLiteral("Form2"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setScaledContents(false);

    m_frame = new SplashFrame(this, m_layout);

    Check1 = new QCheckBox(QStringLiteral("Hide this at next startup"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9);
    font.setBold(true);
    Check1->setFont(font);
    Check1->setAutoFillBackground(true);
    // White also when a skin style sheet covers the whole program, which would otherwise
    // give the box the skin's or the platform's colours instead of its own palette.
    Check1->setStyleSheet(QStringLiteral("QCheckBox#Check1 { background-color: white; color: black; }"));
    Check1->setGeometry(pixelRect(QRectF(120, 1200, 4215, 375)));
    Check1->setFocus();
    connect(Check1, &QCheckBox::clicked, this, &Splash::Check1_Click);
}

void Splash::setPicture(const QPixmap &picture)
{
    setWindowTitle(QStringLiteral("Mapvale"));
    m_layout = splashLayout(picture.size());
    Image1->setPixmap(picture);
    Image1->setGeometry(pixelRect(m_layout.image1));
    setFixedSize(pixels(m_layout.window.width()), pixels(m_layout.window.height()));
    Check1->setGeometry(pixelRect(m_layout.check1));
    m_frame->setGeometry(rect());
    Check1->raise();
}

void Splash::Check1_Click()
{
    storeShowAgain(m_settings, Check1->isChecked());
}

SplashRoutine::SplashRoutine(QString appFolder, UserSettings &settings, const Screen &screen, Wait wait,
                             bool developmentRun)
    : m_appFolder(std::move(appFolder)), m_settings(settings), m_screen(screen), m_wait(std::move(wait)),
      m_developmentRun(developmentRun)
{
}

SplashRoutine::~SplashRoutine() = default;

void SplashRoutine::SplashShow()
{
    if (!splashWanted(m_settings))
        return;
    const QString picturePath = splashPicturePath(m_appFolder).value_or(m_appFolder + QStringLiteral("/Splash/"));
    if (!FileExists(picturePath))
        return;

    // The picture is read before the window is built: one that cannot be read, or is too
    // large to show, shows nothing.
    const QImage image = imagelimits::readBoundedPicture(picturePath);

    if (!m_window)
        m_window = std::make_unique<Splash>(m_settings);
    m_window->setPicture(QPixmap::fromImage(image));
    m_window->show();
    WidgetPlacement placement(*m_window);
    CentreOnScreen(placement, m_screen);
    m_wait(splashSeconds(m_developmentRun));
    m_window->hide();
}

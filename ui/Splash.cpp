#include "ui/Splash.h"

#include "app/Fonts.h"
#include "app/ImageLimits.h"
#include "board/Guard.h"
#include "content/Twips.h"
#include "content/WindowLayout.h"
#include "ui/WidgetPlacement.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

using content::toHoldingPixel;
using content::toNearestPixel;
using content::toNearestPixels;

// The start-up step that shows the splash; the check box's clicks run inside it.
constexpr int kSplashShowStep = 112;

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
            painter.drawLine(toHoldingPixel(line.x1()), toHoldingPixel(line.y1()),
                             toHoldingPixel(line.x2()), toHoldingPixel(line.y2()));
        }
    }

private:
    const SplashLayout &m_layout;
};

}  // namespace

Splash::Splash(UserSettings &settings, ErrorReport &report)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_settings(settings), m_report(report)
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

    Check1 = new QCheckBox(content::kSplashCheckBoxCaption.toString(), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setFont(designFont(content::kSplashCheckBoxFont));
    Check1->setAutoFillBackground(true);
    // White also when a skin style sheet covers the whole program, which would otherwise
    // give the box the skin's or the platform's colours instead of its own palette.
    Check1->setStyleSheet(QStringLiteral("QCheckBox#Check1 { background-color: white; color: black; }"));
    Check1->setGeometry(toNearestPixels(content::kSplashCheckBox.toRectF()));
    Check1->setFocus();
    // Every change of the box's value stores the choice, whatever made it: a click, the space
    // bar, or the toggle action of a screen reader or switch access.
    connect(Check1, &QCheckBox::toggled, this, &Splash::Check1_Click);
}

void Splash::setPicture(const QPixmap &picture)
{
    setWindowTitle(QStringLiteral("Mapvale"));
    m_layout = splashLayout(picture.size());
    Image1->setPixmap(picture);
    Image1->setGeometry(toNearestPixels(m_layout.image1));
    setFixedSize(toNearestPixel(m_layout.window.width()), toNearestPixel(m_layout.window.height()));
    Check1->setGeometry(toNearestPixels(m_layout.check1));
    m_frame->setGeometry(rect());
    Check1->raise();
}

void Splash::Check1_Click()
{
    // The box keeps its state either way; only the player is told the choice was not kept.
    QString description;
    try {
        storeShowAgain(m_settings, Check1->isChecked());
        return;
    } catch (const Failure &f) {
        description = f.description();
    } catch (const std::exception &) {
        description = QString::fromLatin1(failure::kUnexpected);
    }
    m_report.showReport(composeReport(description, QString::fromLatin1(handler::kFormLoad), kSplashShowStep));
}

SplashRoutine::SplashRoutine(QString appFolder, UserSettings &settings, ErrorReport &report, const Screen &screen,
                             Wait wait, bool developmentRun)
    : m_appFolder(std::move(appFolder)), m_settings(settings), m_report(report), m_screen(screen),
      m_wait(std::move(wait)),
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

    // The picture is read before the window is built: one that cannot be read (not an
    // ordinary file, too large a file) or is too large to show, shows nothing.
    const QImage image = imagelimits::readBoundedPicture(picturePath);

    if (!m_window)
        m_window = std::make_unique<Splash>(m_settings, m_report);
    m_window->setPicture(QPixmap::fromImage(image));
    m_window->show();
    WidgetPlacement placement(*m_window);
    CentreOnScreen(placement, m_screen);
    m_wait(splashSeconds(m_developmentRun));
    m_window->hide();
}

#include "ui/MainStartUp.h"

#include "app/ImageLimits.h"
#include "base/Failure.h"
#include "ui/CursorFile.h"
#include "ui/WidgetPlacement.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

namespace {

bool hasPictures(const QIcon &icon)
{
    return !icon.availableSizes().isEmpty();
}

// The sizes the icon is drawn in: panels, task switchers and docks each find theirs without
// scaling.
constexpr int kIconSides[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon carried inside the program, in every size.
QIcon iconsInsideTheProgram()
{
    QIcon icon;
    for (int side : kIconSides)
        icon.addFile(QStringLiteral(":/icons/mapvale-%1.png").arg(side), QSize(side, side));
    return icon;
}

// The program's icon in every size found beside the executable ("icons/mapvale-32.png" and
// its siblings), each read as any picture of the program's is; empty when there is none.
QIcon iconsBesideTheProgram(const QString &appFolder)
{
    QIcon icon;
    for (int side : kIconSides) {
        try {
            icon.addPixmap(QPixmap::fromImage(imagelimits::readBoundedPicture(
                appFolder + QStringLiteral("/icons/mapvale-%1.png").arg(side))));
        } catch (const Failure &) {
            continue;  // not there, or no picture: that size is left out
        }
    }
    return icon;
}

}  // namespace

QIcon applicationIcon(const QString &appFolder)
{
    QIcon icon = iconsInsideTheProgram();
    if (!hasPictures(icon))
        icon = iconsBesideTheProgram(appFolder);
    return hasPictures(icon) ? icon : QIcon();
}

MainStartUp::MainStartUp(DressableWindow &window, QString appFolder, const GameServices &services)
    : m_window(window), m_appFolder(std::move(appFolder)), m_screen(services.screen),
      m_launcher(services.launcher), m_skin(services.skin), m_draw(services.draw),
      m_isListed(services.isListed),
      m_splash(m_appFolder, services.settings, services.boxes, m_screen, services.wait,
               services.developmentRun)
{
}

MainStartUp::~MainStartUp() = default;

void MainStartUp::applySkin()
{
    ApplySkin(m_appFolder, *this, m_skin, m_isListed);
}

void MainStartUp::centreOnScreen()
{
    WidgetPlacement placement(m_window.windowWidget());
    CentreOnScreen(placement, m_screen);
    keepFrameOnScreen(m_window.windowWidget(), m_screen);
}

bool MainStartUp::fileExists(const QString &path)
{
    return FileExists(path);
}

void MainStartUp::loadMouseIcon(const QString &cursorPath)
{
    m_window.setMouseIcon(readCursorFile(cursorPath).cursor());
}

void MainStartUp::setCaption(const QString &caption)
{
    m_window.windowWidget().setWindowTitle(caption);
}

void MainStartUp::setApplicationIcon()
{
    const QIcon icon = applicationIcon(m_appFolder);
    if (icon.isNull())
        throw Failure(failure::kFileNotFound);
    QApplication::setWindowIcon(icon);
    m_window.windowWidget().setWindowIcon(icon);
}

void MainStartUp::maybeOpenHomePage()
{
    MaybeOpenHomePage(m_launcher, m_draw, homePageAddress(m_appFolder));
}

void MainStartUp::splashShow()
{
    m_splash.SplashShow();
}

void MainStartUp::setFaceColour(const QColor &colour)
{
    m_window.setFaceColour(colour);
}

quintptr MainStartUp::nativeHandle()
{
    return quintptr(m_window.windowWidget().winId());
}

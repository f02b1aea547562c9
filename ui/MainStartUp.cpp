#include "ui/MainStartUp.h"

#include "app/CursorFile.h"
#include "board/Guard.h"

#include <QWidget>

QIcon applicationIcon(const QString &appFolder)
{
    for (const QString &path : {QStringLiteral(":/mapvale.ico"), appFolder + QStringLiteral("/mapvale.ico")}) {
        const QIcon icon(path);
        if (!icon.availableSizes().isEmpty())
            return icon;
    }
    return {};
}

MainStartUp::MainStartUp(MainWindowAccess &window, QString appFolder, StartUpSeams seams)
    : m_window(window), m_appFolder(std::move(appFolder)),
      m_screen(seams.screen ? *seams.screen : m_primaryScreen),
      m_launcher(seams.launcher ? *seams.launcher : m_desktopLauncher),
      m_settings(seams.settings ? *seams.settings : m_userSettings),
      m_skin(seams.skin ? *seams.skin : m_skinFramework),
      m_draw(std::move(seams.draw)),
      m_isListed(seams.isListed ? std::move(seams.isListed) : isOrdinaryFile),
      m_splash(m_appFolder, m_settings, m_screen,
               seams.wait ? std::move(seams.wait) : SplashRoutine::Wait(WaitSeconds),
               seams.developmentRun.value_or(IsDevelopmentRun()))
{
}

MainStartUp::~MainStartUp() = default;

void MainStartUp::applySkin()
{
    ApplySkin(m_appFolder, *this, m_skin, m_isListed);
}

void MainStartUp::centreOnScreen()
{
    WidgetPlacement placement(m_window.widget());
    CentreOnScreen(placement, m_screen);
}

bool MainStartUp::fileExists(const QString &path)
{
    return FileExists(path);
}

void MainStartUp::loadMouseIcon(const QString &cursorPath)
{
    m_window.setMouseIcon(loadCursorFile(cursorPath));
}

void MainStartUp::setCaption(const QString &caption)
{
    m_window.widget().setWindowTitle(caption);
}

void MainStartUp::setApplicationIcon()
{
    const QIcon icon = applicationIcon(m_appFolder);
    if (icon.isNull())
        throw Failure(QString::fromLatin1(failure::kFileNotFound));
    m_window.widget().setWindowIcon(icon);
}

void MainStartUp::maybeOpenHomePage()
{
    // Seeded from the time of day at this step, as each start draws exactly once.
    MaybeOpenHomePage(m_launcher, m_draw ? m_draw : timeSeededDraw());
}

void MainStartUp::splashShow()
{
    m_splash.SplashShow();
}

void MainStartUp::setFaceColour(const QColor &colour)
{
    m_window.setFaceColour(colour);
}

void MainStartUp::setLabelsBackColour(const QColor &colour)
{
    m_window.setLabelsBackColour(colour);
}

quintptr MainStartUp::nativeHandle()
{
    return quintptr(m_window.widget().winId());
}

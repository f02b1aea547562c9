#include "ui/MainStartUp.h"

#include "app/ImageLimits.h"
#include "base/Failure.h"
#include "ui/CursorFile.h"
#include "ui/Form1.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

namespace {

// The game's main window as the start-up sees it.
class Form1Access : public MainWindowAccess {
public:
    explicit Form1Access(Form1 &form) : m_form(form) {}
    QWidget &widget() override { return m_form; }
    void setMouseIcon(const QCursor &cursor) override { m_form.setMouseIcon(cursor); }
    void setFaceColour(const QColor &colour) override { m_form.setFaceColour(colour); }

private:
    Form1 &m_form;
};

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

MainStartUp::MainStartUp(Form1 &form, QString appFolder, StartUpSeams seams)
    : MainStartUp(std::make_unique<Form1Access>(form), nullptr, std::move(appFolder), std::move(seams))
{
}

MainStartUp::MainStartUp(MainWindowAccess &window, QString appFolder, StartUpSeams seams)
    : MainStartUp(nullptr, &window, std::move(appFolder), std::move(seams))
{
}

MainStartUp::MainStartUp(std::unique_ptr<MainWindowAccess> ownAccess, MainWindowAccess *window,
                         QString appFolder, StartUpSeams seams)
    : m_ownAccess(std::move(ownAccess)), m_window(window ? *window : *m_ownAccess),
      m_appFolder(std::move(appFolder)),
      m_screen(seams.screen ? *seams.screen : m_primaryScreen),
      m_launcher(seams.launcher ? *seams.launcher : m_desktopLauncher),
      m_settings(seams.settings ? *seams.settings : m_userSettings),
      m_skin(seams.skin ? *seams.skin : m_skinFramework),
      m_report(seams.report ? *seams.report : m_messageBoxes),
      m_draw(std::move(seams.draw)),
      m_isListed(seams.isListed ? std::move(seams.isListed) : isOrdinaryFile),
      m_splash(m_appFolder, m_settings, m_report, m_screen,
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
    keepFrameOnScreen(m_window.widget(), m_screen);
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
    m_window.widget().setWindowTitle(caption);
}

void MainStartUp::setApplicationIcon()
{
    const QIcon icon = applicationIcon(m_appFolder);
    if (icon.isNull())
        throw Failure(failure::kFileNotFound);
    QApplication::setWindowIcon(icon);
    m_window.widget().setWindowIcon(icon);
}

void MainStartUp::maybeOpenHomePage()
{
    // Seeded from the time of day at this step, as each start draws exactly once.
    MaybeOpenHomePage(m_launcher, m_draw ? m_draw : timeSeededDraw(), homePageAddress(m_appFolder));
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
    return quintptr(m_window.widget().winId());
}

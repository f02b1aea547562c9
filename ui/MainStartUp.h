#pragma once

#include "app/FormLoad.h"
#include "app/Services.h"
#include "app/SkinFile.h"
#include "app/SplashBehaviour.h"
#include "app/UserSettingsFile.h"
#include "ui/MessageBoxes.h"
#include "ui/SkinFramework.h"
#include "ui/Splash.h"
#include "ui/WidgetPlacement.h"

#include <QCursor>
#include <QIcon>

class Form1;
class QWidget;

// What the start-up needs of the main window beyond what every window has.
class MainWindowAccess {
public:
    virtual ~MainWindowAccess() = default;
    virtual QWidget &widget() = 0;
    virtual void setMouseIcon(const QCursor &cursor) = 0;
    virtual void setFaceColour(const QColor &colour) = 0;  // the window's background
};

// The outside world as the start-up meets it. Anything left empty is the real thing.
struct StartUpSeams {
    const Screen *screen = nullptr;
    Launcher *launcher = nullptr;
    UserSettings *settings = nullptr;
    SkinControl *skin = nullptr;
    ErrorReport *report = nullptr;                      // where the splash's check box reports
    RandomDraw draw;                                    // time-seeded when empty
    SplashRoutine::Wait wait;                           // WaitSeconds when empty
    std::optional<bool> developmentRun;                 // IsDevelopmentRun() when empty
    std::function<bool(const QFileInfo &)> isListed;    // isOrdinaryFile when empty
};

// The program's icon: the one the executable carries, or else the one beside it ("icons/"
// in four sizes); empty when there is none.
QIcon applicationIcon(const QString &appFolder);

// The start-up steps on the real main window: skin, centring, mouse icon, caption and icon,
// the home page's chance and the splash window.
class MainStartUp : public StartUpWindow, private SkinnedWindow {
public:
    MainStartUp(Form1 &form, QString appFolder, StartUpSeams seams = {});
    MainStartUp(MainWindowAccess &window, QString appFolder, StartUpSeams seams = {});
    ~MainStartUp() override;

    void applySkin() override;
    void centreOnScreen() override;
    bool fileExists(const QString &path) override;
    void loadMouseIcon(const QString &cursorPath) override;
    void setCaption(const QString &caption) override;
    void setApplicationIcon() override;
    void maybeOpenHomePage() override;
    void splashShow() override;

    SplashRoutine &splash() { return m_splash; }

private:
    MainStartUp(std::unique_ptr<MainWindowAccess> ownAccess, MainWindowAccess *window, QString appFolder,
                StartUpSeams seams);

    void setFaceColour(const QColor &colour) override;
    quintptr nativeHandle() override;

    std::unique_ptr<MainWindowAccess> m_ownAccess;
    MainWindowAccess &m_window;
    QString m_appFolder;

    PrimaryScreen m_primaryScreen;
    DesktopLauncher m_desktopLauncher;
    UserSettingsFile m_userSettings;
    SkinFramework m_skinFramework;
    QtMessageBoxes m_messageBoxes;

    const Screen &m_screen;
    Launcher &m_launcher;
    UserSettings &m_settings;
    SkinControl &m_skin;
    ErrorReport &m_report;
    RandomDraw m_draw;
    std::function<bool(const QFileInfo &)> m_isListed;
    SplashRoutine m_splash;
};

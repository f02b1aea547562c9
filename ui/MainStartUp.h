#pragma once

#include "app/FormLoad.h"
#include "app/SkinFile.h"
#include "ui/GameServices.h"
#include "ui/Splash.h"

#include <QIcon>

// The program's icon: the one the executable carries, or else the one beside it ("icons/"
// in four sizes); empty when there is none.
QIcon applicationIcon(const QString &appFolder);

// The start-up steps on the main window, through the services it is handed: skin, centring,
// mouse icon, caption and icon, the home page's chance and the splash window.
class MainStartUp : public StartUpWindow, private SkinnedWindow {
public:
    MainStartUp(DressableWindow &window, QString appFolder, const GameServices &services);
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
    void setFaceColour(const QColor &colour) override;
    quintptr nativeHandle() override;

    DressableWindow &m_window;
    QString m_appFolder;
    const Screen &m_screen;
    Launcher &m_launcher;
    SkinControl &m_skin;
    RandomDraw m_draw;
    std::function<bool(const QFileInfo &)> m_isListed;
    SplashRoutine m_splash;
};

#pragma once

#include "app/FormLoad.h"

#include <QString>

class Form1;

// A plain start-up for the main window: its caption, its icon, its place in the middle of
// the screen and the hand pointer, with no skin, no home page and no splash window. The
// window's tests and benchmarks start the game with it; the program uses MainStartUp.
class BasicStartUp : public StartUpWindow {
public:
    BasicStartUp(Form1 &form, QString appFolder);

    void applySkin() override {}
    void centreOnScreen() override;
    bool fileExists(const QString &path) override;
    void loadMouseIcon(const QString &cursorPath) override;
    void setCaption(const QString &caption) override;
    void setApplicationIcon() override;
    void maybeOpenHomePage() override {}
    void splashShow() override {}

private:
    Form1 &m_form;
    QString m_appFolder;
};

// The program's icon, in every size found beside the executable ("icons/mapvale-32.png"
// and its siblings); empty when there is none.
class QIcon;
QIcon loadApplicationIcon(const QString &appFolder);

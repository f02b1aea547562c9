#pragma once

#include "app/Services.h"
#include "app/SplashBehaviour.h"
#include "board/Feedback.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPixmap;

// The splash window: a picture at its natural size, white below it, a check box that turns
// the splash off for later starts, and a thin frame around the edge. No border, no title
// bar, no entry in the task bar. A choice the check box cannot store is reported as a failure
// of the start-up's splash step, which the click runs inside; the splash goes on.
class Splash : public QWidget {
    Q_OBJECT
public:
    Splash(UserSettings &settings, ErrorReport &report);

    // Puts the picture in and lays the window out around it.
    void setPicture(const QPixmap &picture);
    const SplashLayout &layout() const { return m_layout; }

    QLabel *Image1;
    QCheckBox *Check1;

private slots:
    void Check1_Click();

private:
    UserSettings &m_settings;
    ErrorReport &m_report;
    SplashLayout m_layout{};
    QWidget *m_frame;
};

// The splash window's display routine and the window it builds the first time there is
// something to show. The window then lives, hidden, as long as this routine.
class SplashRoutine {
public:
    using Wait = std::function<void(double seconds)>;

    SplashRoutine(QString appFolder, UserSettings &settings, ErrorReport &report, const Screen &screen,
                  Wait wait = WaitSeconds, bool developmentRun = IsDevelopmentRun());
    ~SplashRoutine();

    // Shows the splash picture for its time and hides it again, or returns at once when the
    // player has turned it off or there is no picture. Failures go to the caller.
    void SplashShow();

    Splash *window() const { return m_window.get(); }

private:
    QString m_appFolder;
    UserSettings &m_settings;
    ErrorReport &m_report;
    const Screen &m_screen;
    Wait m_wait;
    bool m_developmentRun;
    std::unique_ptr<Splash> m_window;
};

#pragma once

#include "app/UserSettings.h"

#include <QLineF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

// The splash window's rules that need no window: the "ShowAgain" setting, which picture to
// show, where everything goes, and the wait that keeps the window responsive.

inline const char *const kShowAgainKey = "ShowAgain";

// Whether the splash is to be shown at this start: the stored number is 0 or nothing is
// stored. A value that is not a number throws Failure("Type mismatch"); the value is removed
// first, so the player sees that report once and the splash comes back at the next start
// instead of the report coming back at every start.
bool splashWanted(UserSettings &settings);

// Stores the check box's state, "1" checked or "0" not, at once; a Failure when it cannot.
void storeShowAgain(UserSettings &settings, bool checked);

// The splash picture: the first ordinary file of the folder "Splash" beside the executable,
// by name, or nothing when the folder is missing or has none.
std::optional<QString> splashPicturePath(const QString &appFolder);

// Where the parts of the splash window go for a picture of the given size in pixels, in
// Twips: the picture at the top left, the window 300 Twips taller than the picture, the
// check box along the bottom and four lines framing the window.
struct SplashLayout {
    QSizeF window;
    QRectF image1;
    QRectF check1;
    std::array<QLineF, 4> lines;  // left, top, right and bottom edge
};
SplashLayout splashLayout(QSize picturePixels);

// How long the splash stays, in seconds: 4, or 0.4 in a development run.
double splashSeconds(bool developmentRun);

// Waits for the given seconds on a steady clock while the user-interface thread goes on
// handling window events; sleeps between them rather than spinning.
void WaitSeconds(double seconds);

#pragma once

#include <QFileInfo>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

// The shared routines the start-up and the splash window call: centring a window, telling
// whether a file is there, the development-run test and the home page's one-in-a-hundred
// chance. Sizes and positions are in Twips.

// A window the program can place, measured with its border.
class PlaceableWindow {
public:
    virtual ~PlaceableWindow() = default;
    virtual QSizeF outerSizeTwips() const = 0;
    virtual void setLeft(float twips) = 0;
    virtual void setTop(float twips) = 0;
};

// The primary screen, where it lies on the desktop (a screen left of it puts it right of x 0).
class Screen {
public:
    virtual ~Screen() = default;
    // The whole screen, task bars included.
    virtual QRectF geometryTwips() const = 0;
    // The part of it that task bars and panels leave free.
    virtual QRectF availableGeometryTwips() const = 0;
};

// Puts the window in the middle of the primary screen as a whole: true halves, not rounded.
// A window larger than the screen would get a negative edge and its title bar out of reach,
// so its top-left corner is then kept inside the screen's free area.
void CentreOnScreen(PlaceableWindow &window, const Screen &screen);

// Whether the file's last-modification time can be read. Never fails: a missing file or
// folder, a path ending in a separator or any other trouble simply answers false.
bool FileExists(const QString &path) noexcept;

// A file a folder listing yields: an ordinary file, not a folder, not a device or other
// special file, and not marked hidden or system. Hidden means what the file system says:
// a name starting with "." on Unix, the hidden or system attribute on Windows, and the
// same attributes on a FAT or exFAT volume mounted under Linux.
bool isOrdinaryFile(const QFileInfo &file);

// Whether this is a development build, which shortens the splash. Chosen when building
// (the MAPVALE_DEVELOPMENT_RUN option); a delivered build answers false.
bool IsDevelopmentRun() noexcept;

// Opens the publisher's home page without waiting for it; throws a Failure when it cannot.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual void openHomePage(const QString &address) = 0;
};

// The launcher of the desktop: "explorer" with the quoted address on Windows, the
// desktop's own URL opener elsewhere.
class DesktopLauncher : public Launcher {
public:
    void openHomePage(const QString &address) override;
};

// One uniform draw r with 0 <= r < 1.
using RandomDraw = std::function<double()>;

// A generator seeded from the time of day: the seconds since midnight, fractions included.
RandomDraw timeSeededDraw();

// The number 1 to 100 that a draw r stands for: floor(r * 100) + 1.
int homePageNumber(double r);

// The home page's address: the publisher's web address when the build names one, otherwise
// the page shipped beside the program (home.html in its folder) as a file address, with the
// links that lead there from the program's folder resolved.
QString homePageAddress(const QString &appFolder);

// Draws once and opens the home page at this address when the number is 7: about one start
// in a hundred.
void MaybeOpenHomePage(Launcher &launcher, const RandomDraw &draw, const QString &address);

#pragma once

#include <QColor>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>

// What the skin needs of the main window.
class SkinnedWindow {
public:
    virtual ~SkinnedWindow() = default;
    virtual void setFaceColour(const QColor &colour) = 0;  // the window's background
    virtual quintptr nativeHandle() = 0;
};

// The skin control: loads a skin file and draws windows in it. The start-up drives it with
// five calls in a fixed order (see ApplySkin). Every call may throw a Failure.
class SkinControl {
public:
    // Bits of applyOptions().
    static constexpr qint32 kApplyEnabled = 0x1;  // windows are drawn in the skin at all

    virtual ~SkinControl() = default;
    // Loads the skin file; the section names a part of it, and an empty one means all of it.
    virtual void loadSkin(const QString &path, const QString &section) = 0;
    virtual qint32 applyOptions() const = 0;
    virtual void setApplyOptions(qint32 options) = 0;
    // Windows opened later (the splash, message boxes) are drawn in the skin too.
    virtual void setAutoApplyNewWindows(bool on) = 0;
    // Windows of other threads too; the program has only its user-interface thread.
    virtual void setAutoApplyNewThreads(bool on) = 0;
    // Draws the window with this native handle, and its controls, in the loaded skin.
    virtual void applyWindow(quintptr handle) = 0;
};

// The colour the window gets before the skin is loaded: the face colour of
// three-dimensional controls (system colour 15, "0x8000000F"), which follows the desktop's
// colour scheme: the palette's button colour.
QColor faceColour();

// The skin file: "x/o.cjs" in the application folder.
QString skinPath(const QString &appFolder);

// Gives the main window its skin when the skin file is there as an ordinary file; without
// it nothing changes and the skin control is not called. Failures go to the caller.
void ApplySkin(const QString &appFolder, SkinnedWindow &window, SkinControl &skin,
               const std::function<bool(const QFileInfo &)> &isListed);

// The largest skin file the program reads; anything larger is not a skin.
constexpr qint64 kMaxSkinBytes = qint64{256} * 1024;

// Checks that the bytes of a skin file are a usable style sheet and answers its text; throws
// Failure("Invalid skin file") when they are not: not UTF-8 text, a NUL character, a comment
// or quoted string that never ends, a url( as styleSheetUrls refuses it, braces that do not
// pair, a rule without a selector, a nested block, or a declaration that is not
// "property: value". Comments, strings and url( are read by the same scan as in
// styleSheetUrls, so the rules are checked on the text the files are found in.
QString checkStyleSheet(const QByteArray &bytes);

// The files a style sheet names by url(...), as Qt's style-sheet reader takes them: the text
// between the parentheses without its leading blanks, and without the quotes around it when
// it is quoted. Comments and quoted strings elsewhere name nothing. Throws
// Failure("Invalid skin file") for a comment or quoted string that never ends and for a url(
// that is never closed or holds a parenthesis or "/*" (which Qt takes as part of the path).
QStringList styleSheetUrls(const QString &sheet);

// Checks, before Qt opens any of them, every file the sheet names: a resource (":/..." or
// "qrc:...") is the program's own; anything else is a path, a relative one taken from the
// current folder as Qt takes it, and must be an ordinary file (a FIFO or a device is never
// waited on) of at most imagelimits::kMaxFileBytes whose header announces a picture size
// imagelimits allows. Throws Failure("Invalid skin file") otherwise.
void checkSkinPictures(const QString &sheet);

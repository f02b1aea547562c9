#pragma once

#include "content/MapContent.h"

#include <QStringView>

#include <array>

// The fixed design of the main window beside the map: the panel with its texts, the pool
// of names in two columns, the two buttons and the elements that are never seen.
// Positions and sizes are in Twips, as on the map.
namespace content {

constexpr int kClientWidth = 14985;
constexpr int kClientHeight = 10590;

struct FontStyle {
    QStringView family;
    double pointSize;
    bool bold;
};

inline constexpr FontStyle kPanelHeadingFont{u"Arial", 8.25, true};
inline constexpr FontStyle kPanelTextFont{u"Arial", 8.25, false};
inline constexpr FontStyle kPoolFont{u"Arial", 11.25, true};
inline constexpr FontStyle kButtonFont{u"Arial", 11.25, true};
inline constexpr FontStyle kSlotFont{u"Arial Narrow", 8.25, false};  // bold once a name is placed
inline constexpr FontStyle kWindowFont{u"Arial", 9.0, true};

// A fixed text of the panel, drawn white on the blue strip, left-aligned.
struct PanelText {
    QStringView name;
    QStringView text;
    TwipsRect rect;
    FontStyle font;
};

inline constexpr std::array<PanelText, 3> kPanelTexts{{
    {u"Label1", u"INSTRUCTIONS", {9090, 270, 1785, 255}, kPanelHeadingFont},
    {u"Label2", u"DRAG EACH COUNTRY NAME TO ITS PROPER PLACE ON THE MAP", {9060, 540, 5445, 315},
     kPanelTextFont},
    {u"Label3", u"COUNTRIES :", {9090, 1020, 1785, 255}, kPanelHeadingFont},
}};

struct Button {
    QStringView name;
    QStringView caption;
    TwipsRect rect;
};

inline constexpr Button kRestartButton{u"cmdNewGame", u"Restart", {8880, 9600, 2880, 405}};
inline constexpr Button kExitButton{u"cmdExit", u"Exit", {11880, 9600, 2880, 405}};

// The blue strip behind the panel, stretched past the client area's top and bottom.
constexpr TwipsRect kPanelPicture{8700, -120, 6285, 10815};
// The push-pin picture that becomes a pool label's drag picture; never shown itself.
constexpr TwipsRect kPushPinPicture{13530, 7710, 480, 480};
// The text box that holds the keyboard focus, wholly right of the client area.
constexpr TwipsRect kFocusBox{15120, 1830, 1335, 345};

// The pool of names: column one holds labels 0 to 26, column two labels 27 to 47, both
// starting at the same top, one row every 210 Twips.
constexpr int kPoolFirstColumnCount = 27;
constexpr int kPoolTop = 1440;
constexpr int kPoolRowStep = 210;
constexpr int kPoolLabelHeight = 285;

constexpr TwipsRect poolLabelRect(int k)
{
    if (k < kPoolFirstColumnCount)
        return {8760, kPoolTop + kPoolRowStep * k, 3630, kPoolLabelHeight};
    return {12450, kPoolTop + kPoolRowStep * (k - kPoolFirstColumnCount), 2460, kPoolLabelHeight};
}

// The splash window's check box, where its form puts it; at run time it moves down to the
// window's bottom edge and keeps its left edge, width and height.
inline constexpr TwipsRect kSplashCheckBox{120, 1200, 4215, 375};
inline constexpr FontStyle kSplashCheckBoxFont{u"Arial", 9.0, true};
inline constexpr QStringView kSplashCheckBoxCaption = u"Hide this at next startup";

}  // namespace content

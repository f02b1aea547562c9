#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <cmath>

// Twips, the unit of every position and size in the windows' design: 1/1440 inch, whole
// numbers, from the top-left corner of a window's client area, x to the right and y
// downwards. The windows are laid out for 96 dots per inch, so a logical pixel is 15 Twips.
// Twips become pixels only through the conversions below, each named by how it rounds.
namespace content {

constexpr int kTwipsPerPixel = 15;

struct TwipsPoint {
    int x;
    int y;
};

struct TwipsRect {
    int left;
    int top;
    int width;
    int height;

    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
    constexpr QRectF toRectF() const { return {qreal(left), qreal(top), qreal(width), qreal(height)}; }
    // A rectangle owns its left and top edges but not its right and bottom ones, so two
    // rectangles that share an edge never both claim the points on it.
    constexpr bool contains(TwipsPoint p) const
    {
        return p.x >= left && p.x < right() && p.y >= top && p.y < bottom();
    }
};

// Exactly, in fractions of a pixel: where pictures, texts and lines of the design are drawn.
constexpr double toPixels(double twips) { return twips / kTwipsPerPixel; }
constexpr QRectF toPixels(const TwipsRect &r)
{
    return {toPixels(r.left), toPixels(r.top), toPixels(r.width), toPixels(r.height)};
}

// Every pixel the rectangle touches: where a control of the design is put, so that it holds
// all of its design area.
inline QRect toCoveringPixels(const TwipsRect &r) { return toPixels(r).toAlignedRect(); }

// The nearest whole pixel, halves away from zero: where a window is moved and how large the
// splash window and its parts are.
inline int toNearestPixel(double twips) { return int(std::lround(toPixels(twips))); }
inline QRect toNearestPixels(const QRectF &twips)
{
    return {toNearestPixel(twips.left()), toNearestPixel(twips.top()),
            toNearestPixel(twips.width()), toNearestPixel(twips.height())};
}

// The pixel that holds a position: where a line one pixel wide is drawn.
inline int toHoldingPixel(double twips) { return int(std::floor(toPixels(twips))); }

// Pixels in Twips, exactly: what the window system measures, in the design's unit.
constexpr double toTwips(double pixels) { return pixels * kTwipsPerPixel; }
constexpr QSizeF toTwips(const QSizeF &pixels) { return pixels * kTwipsPerPixel; }
constexpr QRectF toTwips(const QRectF &pixels)
{
    return {toTwips(pixels.left()), toTwips(pixels.top()), toTwips(pixels.width()),
            toTwips(pixels.height())};
}

// The Twips point that holds a pointer position given in pixels: where a drop lands.
inline TwipsPoint toTwipsPoint(const QPointF &pixel)
{
    return {int(std::floor(toTwips(pixel.x()))), int(std::floor(toTwips(pixel.y())))};
}

}  // namespace content

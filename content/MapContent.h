#pragma once

#include "content/Twips.h"

#include <QStringView>

#include <array>

// The fixed map of the quiz: the 156 drop rectangles over the countries, the 48 answer
// slots, the 15 leader lines of the small countries and the placement of the map picture.
// Every position is in Twips (1/1440 inch) from the top-left corner of the main window's
// client area, x to the right and y downwards.
namespace content {

constexpr int kCountryCount = 48;
constexpr int kRegionCount = 156;
constexpr int kLeaderLineCount = 15;

// One drop rectangle over part of a country; a country is covered by one to eleven of them.
struct Region {
    int index;
    QStringView tag;  // the country's name, exactly as the item list must spell it
    TwipsRect rect;
};

// One country of the quiz, in character-code order of the names: row k is answer slot k.
struct Country {
    int slot;
    QStringView name;
    int firstRegion;  // the country's drop rectangles, firstRegion..lastRegion inclusive
    int lastRegion;
    TwipsRect slotRect;
    int leaderLine;  // 1..15 for a small country whose slot lies off the country, else 0
};

enum class LineEnd { First, Second };

// A line from a small country to its answer slot, which lies off the country.
struct LeaderLine {
    int number;  // Line1 .. Line15
    QStringView country;
    int slot;
    TwipsPoint p1;
    TwipsPoint p2;
    LineEnd onCountry;  // which end lies on the country

    constexpr TwipsPoint countryEnd() const { return onCountry == LineEnd::First ? p1 : p2; }
    constexpr TwipsPoint slotEnd() const { return onCountry == LineEnd::First ? p2 : p1; }
};

// The countries whose placing shows a leader line, in the order they are tested, with the
// step numbers of the test and of showing the line.
struct SmallCountry {
    int row;
    QStringView name;
    int line;
    int testStep;
    int showStep;
};

extern const std::array<Region, kRegionCount> kRegions;
extern const std::array<Country, kCountryCount> kCountries;
extern const std::array<LeaderLine, kLeaderLineCount> kLeaderLines;
extern const std::array<SmallCountry, kLeaderLineCount> kSmallCountries;

// The map picture is stretched onto this rectangle, which reaches past the client area at
// the top and bottom; the strips outside are cut off.
constexpr TwipsRect kMapPicture{30, -180, 8625, 10890};

}  // namespace content

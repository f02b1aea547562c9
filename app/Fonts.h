#pragma once

#include "content/WindowLayout.h"

#include <QFont>
#include <QString>
#include <QStringList>

// The game's texts are laid out for Arial and Arial Narrow. Mapvale carries their metric twins,
// Liberation Sans and Liberation Sans Narrow, in the folder "fonts" beside the executable and
// registers them at start-up, so that every name fits its place on any machine. The Debian
// package leaves that folder out: it depends on fonts-liberation, found through fontconfig.

// Makes "Arial" and "Arial Narrow" fall back to the Liberation faces; where Arial itself is
// installed it is used. The main window calls it for every font it makes (its tests build it
// without the start-up), so a second call does nothing.
void installArialSubstitutes();

// The largest font file loaded; the shipped faces take about 140 KiB each.
constexpr qint64 kMaxFontFileBytes = qint64{16} * 1024 * 1024;

// Loads every .ttf file of <appFolder>/fonts into the application's font database, then calls
// installArialSubstitutes. Needs a QGuiApplication.
// Returns the families that were loaded; a missing folder, or a file that is unreadable, not
// an ordinary file (a FIFO or device is never waited on) or larger than kMaxFontFileBytes,
// loads nothing and is not an error (the system's fonts are used then).
QStringList loadBundledFonts(const QString &appFolder);

// A font of the windows' design, at its fixed pixel size (the windows are laid out for 96
// dots per inch), with the free look-alike standing in for Arial; bold as designed, or as
// asked.
QFont designFont(const content::FontStyle &design);
QFont designFont(const content::FontStyle &design, bool bold);

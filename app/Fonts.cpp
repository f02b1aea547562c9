/*
 * Registers the bundled TrueType faces with Qt and builds the fonts the windows are designed with.
 * loadBundledFonts feeds each file's bytes to the application font database and collects the new
 * family names without duplicates. Both it and designFont call installArialSubstitutes, so a
 * design font asking for Arial finds Liberation Sans whichever of them runs first.
 */
#include "app/Fonts.h"

#include "base/LocalFile.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

#include <cmath>

void installArialSubstitutes()
{
    // A function-local static is initialised once, and C++ makes that initialisation thread-safe,
    // so the substitutions are inserted a single time however often this is called.
    static const bool installed = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Arial Narrow"),
                                  QStringLiteral("Liberation Sans Narrow"));
        return true;
    }();
    Q_UNUSED(installed);
}

QStringList loadBundledFonts(const QString &appFolder)
{
    QStringList families;
    const QDir folder(appFolder + QStringLiteral("/fonts"));
    const QStringList files = folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        // Read here, bounded and only from an ordinary file, so that the font engine gets
        // bytes and never opens a FIFO or a device itself.
        const localfile::Contents font = localfile::read(folder.filePath(file), kMaxFontFileBytes);
        if (!font.ok())
            continue;
        const int id = QFontDatabase::addApplicationFontFromData(font.bytes);
        // A negative id means the database rejected the bytes as a font, so the file is skipped.
        if (id < 0)
            continue;
        for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
            // Two files of one family, such as a regular and a bold face, add the family name
            // once.
            if (!families.contains(family))
                families << family;
        }
    }
    installArialSubstitutes();
    return families;
}

QFont designFont(const content::FontStyle &design, bool bold)
{
    // 8.25 point is 11 pixels, 9 point 12, 11.25 point 15.
    constexpr double kPixelsPerPoint = 96.0 / 72.0;
    installArialSubstitutes();
    QFont font(design.family.toString());
    // The pixel size is rounded to the nearest whole pixel: 12 points gives 16 pixels, and 10
    // points gives 13.33, so 13.
    font.setPixelSize(int(std::lround(design.pointSize * kPixelsPerPoint)));
    font.setBold(bold);
    return font;
}

QFont designFont(const content::FontStyle &design)
{
    return designFont(design, design.bold);
}

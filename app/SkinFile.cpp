#include "app/SkinFile.h"

#include "app/ImageLimits.h"
#include "app/Services.h"
#include "base/Failure.h"
#include "base/LocalFile.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

QColor faceColour()
{
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
}

QString skinPath(const QString &appFolder)
{
    return appFolder + QStringLiteral("/x/o.cjs");
}

void ApplySkin(const QString &appFolder, SkinnedWindow &window, SkinControl &skin,
               const std::function<bool(const QFileInfo &)> &isListed)
{
    const QString path = skinPath(appFolder);
    if (!isListed(QFileInfo(path)))
        return;

    // The labels would get the same colour, but they are transparent: it would never show.
    window.setFaceColour(faceColour());

    skin.loadSkin(path, QString());
    skin.setApplyOptions(skin.applyOptions() | SkinControl::kApplyEnabled);
    skin.setAutoApplyNewWindows(true);
    skin.setAutoApplyNewThreads(true);
    skin.applyWindow(window.nativeHandle());
}

namespace {

[[noreturn]] void invalidSkin()
{
    throw Failure(failure::kInvalidSkinFile);
}

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_';
}

bool isPropertyName(QStringView name)
{
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), isNameCharacter);
}

// A style sheet as one scan reads it, for both the check of its rules and the search for
// the files it names: plain is the text at the same length with every comment blanked to
// spaces and the inside of every quoted string to 'x', so that braces, semicolons and
// "url(" in them count for nothing; urls are the files named by url(...).
struct ScannedSheet {
    QString plain;
    QStringList urls;
};

// Blanks the quoted string that opens at i and answers the index of its closing quote. A
// string that reaches the end of its line or of the text unclosed is no style sheet.
qsizetype blankString(QString &plain, qsizetype i)
{
    const QChar quote = plain.at(i);
    qsizetype j = i + 1;
    while (j < plain.size() && plain.at(j) != quote && plain.at(j) != u'\n') {
        if (plain.at(j) == u'\\')
            ++j;
        ++j;
    }
    if (j >= plain.size() || plain.at(j) != quote)
        invalidSkin();
    for (qsizetype k = i + 1; k < j; ++k)
        plain[k] = u'x';
    return j;
}

// The one scanner of a style sheet. A comment that never ends, an unclosed string, or a
// url( that is never closed or holds a parenthesis is no style sheet. Inside url( ) Qt reads
// "/*" as part of the path, not as a comment: such a url is refused too, since the rules
// would otherwise be checked on a text other than the one Qt reads.
ScannedSheet scanStyleSheet(const QString &text)
{
    ScannedSheet sheet{text, {}};
    QString &plain = sheet.plain;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar c = plain.at(i);
        if (c == u'/' && i + 1 < plain.size() && plain.at(i + 1) == u'*') {
            const qsizetype end = plain.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0)
                invalidSkin();
            for (qsizetype j = i; j < end + 2; ++j)
                plain[j] = u' ';
            i = end + 1;
        } else if (c == u'"' || c == u'\'') {
            i = blankString(plain, i);
        } else if (QStringView(plain).sliced(i).startsWith(u"url(", Qt::CaseInsensitive)
                   && (i == 0 || !isNameCharacter(plain.at(i - 1)))) {
            qsizetype j = i + 4;
            while (j < plain.size() && plain.at(j).isSpace())
                ++j;
            const qsizetype start = j;
            while (j < plain.size() && plain.at(j) != u')') {
                if (plain.at(j) == u'(' || QStringView(plain).sliced(j).startsWith(u"/*"))
                    invalidSkin();
                j = (plain.at(j) == u'"' || plain.at(j) == u'\'') ? blankString(plain, j) + 1 : j + 1;
            }
            if (j >= plain.size())
                invalidSkin();
            QString url = text.sliced(start, j - start);
            if (url.startsWith(u'"') || url.startsWith(u'\''))
                url = url.sliced(1).chopped(1);  // as Qt does, whatever follows the quote
            sheet.urls << url;
            i = j;
        }
    }
    return sheet;
}

// A declaration block's text, comments and strings already blanked: "a: b; c: d".
void checkDeclarations(QStringView block)
{
    for (QStringView declaration : block.split(u';')) {
        declaration = declaration.trimmed();
        if (declaration.isEmpty())
            continue;
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0 || !isPropertyName(declaration.first(colon).trimmed())
            || declaration.sliced(colon + 1).trimmed().isEmpty())
            invalidSkin();
    }
}

}  // namespace

QString checkStyleSheet(const QByteArray &bytes)
{
    if (bytes.size() > kMaxSkinBytes)
        invalidSkin();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError() || text.contains(QChar(0)))
        invalidSkin();

    const QString plain = scanStyleSheet(text).plain;
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = plain.indexOf(u'{', pos);
        const qsizetype strayClose = plain.indexOf(u'}', pos);
        if (open < 0) {
            if (strayClose >= 0 || !QStringView(plain).sliced(pos).trimmed().isEmpty())
                invalidSkin();  // a closing brace without its rule, or a selector without a block
            break;
        }
        if (strayClose >= 0 && strayClose < open)
            invalidSkin();
        if (QStringView(plain).sliced(pos, open - pos).trimmed().isEmpty())
            invalidSkin();  // a block without a selector
        const qsizetype close = plain.indexOf(u'}', open + 1);
        if (close < 0)
            invalidSkin();
        const QStringView block = QStringView(plain).sliced(open + 1, close - open - 1);
        if (block.contains(u'{'))
            invalidSkin();
        checkDeclarations(block);
        pos = close + 1;
    }
    return text;
}

QStringList styleSheetUrls(const QString &sheet)
{
    return scanStyleSheet(sheet).urls;
}

void checkSkinPictures(const QString &sheet)
{
    QSet<QString> checked;
    for (const QString &url : styleSheetUrls(sheet)) {
        if (url.isEmpty() || url.startsWith(u':') || url.startsWith(QStringLiteral("qrc:"), Qt::CaseInsensitive))
            continue;
        if (checked.contains(url))
            continue;
        checked.insert(url);
        // Opened as Qt opens it: a relative path from the current folder.
        const std::unique_ptr<QFile> file = localfile::open(url);
        if (!file || file->size() > imagelimits::kMaxFileBytes
            || !imagelimits::announcesAllowedSize(file.get()))
            invalidSkin();
    }
}

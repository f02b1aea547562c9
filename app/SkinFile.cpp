#include "app/SkinFile.h"

#include "app/ImageLimits.h"
#include "app/Services.h"
#include "base/Failure.h"
#include "base/LocalFile.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSet>
#include <QStringDecoder>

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

bool isPropertyName(QStringView name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_'))
            return false;
    }
    return true;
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

    // Blank out comments and the insides of strings, so that braces and semicolons in them
    // do not count, then check the rules one by one.
    QString plain = text;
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
            qsizetype j = i + 1;
            while (j < plain.size() && plain.at(j) != c && plain.at(j) != u'\n') {
                if (plain.at(j) == u'\\')
                    ++j;
                ++j;
            }
            if (j >= plain.size() || plain.at(j) != c)
                invalidSkin();
            for (qsizetype k = i + 1; k < j; ++k)
                plain[k] = u'x';
            i = j;
        }
    }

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

namespace {

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_';
}

// The index just past the quoted string that starts at i, or the end of the text.
qsizetype pastString(const QString &text, qsizetype i)
{
    const QChar quote = text.at(i);
    for (++i; i < text.size(); ++i) {
        if (text.at(i) == u'\\')
            ++i;
        else if (text.at(i) == quote)
            return i + 1;
    }
    return text.size();
}

}  // namespace

QStringList styleSheetUrls(const QString &sheet)
{
    QStringList urls;
    qsizetype i = 0;
    while (i < sheet.size()) {
        const QChar c = sheet.at(i);
        if (c == u'/' && i + 1 < sheet.size() && sheet.at(i + 1) == u'*') {
            const qsizetype end = sheet.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? sheet.size() : end + 2;
        } else if (c == u'"' || c == u'\'') {
            i = pastString(sheet, i);
        } else if (QStringView(sheet).sliced(i).startsWith(u"url(", Qt::CaseInsensitive)
                   && (i == 0 || !isNameCharacter(sheet.at(i - 1)))) {
            qsizetype j = i + 4;
            while (j < sheet.size() && sheet.at(j).isSpace())
                ++j;
            const qsizetype start = j;
            while (j < sheet.size() && sheet.at(j) != u')') {
                if (sheet.at(j) == u'(')
                    invalidSkin();
                j = (sheet.at(j) == u'"' || sheet.at(j) == u'\'') ? pastString(sheet, j) : j + 1;
            }
            if (j >= sheet.size())
                invalidSkin();
            QString url = sheet.sliced(start, j - start);
            if (url.startsWith(u'"') || url.startsWith(u'\''))
                url = url.sliced(1).chopped(1);  // as Qt does, whatever follows the quote
            urls << url;
            i = j + 1;
        } else {
            ++i;
        }
    }
    return urls;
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

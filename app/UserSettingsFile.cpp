#include "app/UserSettingsFile.h"

#include "base/Failure.h"
#include "base/LocalFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace settingsfile {

namespace {

// One line of the file: where it starts, where its text ends and where its line end ends,
// and what it is.
struct Line {
    enum Kind { Other, Section, Key };
    qsizetype start = 0;
    qsizetype end = 0;   // before the line end
    qsizetype next = 0;  // after the line end: the start of the next line
    Kind kind = Other;
    QByteArrayView name;     // of a section, or the key
    QByteArrayView value;    // the key's value as written
    QByteArrayView section;  // the section the line belongs to (its own, for a header)
};

// The line up to a ";" outside quotes, which begins a comment.
QByteArrayView beforeComment(QByteArrayView text)
{
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == ';' && !quoted)
            return text.first(i);
    }
    return text;
}

// Calls visit for every line, in order. A line ends at CR LF, CR or LF.
template <typename Visit>
void forEachLine(const QByteArray &file, Visit &&visit)
{
    const QByteArrayView bytes(file);
    QByteArrayView section;  // before any header: the file's general part
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        Line line;
        line.start = pos;
        qsizetype end = pos;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        line.end = end;
        line.next = end;
        if (end < bytes.size())
            line.next = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? end + 2 : end + 1;
        // A UTF-8 byte-order mark, as some editors write it, is no part of the first line's
        // text; it stays in the file, as every other byte does.
        const qsizetype from = pos == 0 && bytes.startsWith("\xEF\xBB\xBF") ? 3 : pos;
        const QByteArrayView text = beforeComment(bytes.sliced(from, end - from).trimmed());
        if (text.startsWith('[')) {
            const qsizetype close = text.indexOf(']');
            line.kind = Line::Section;
            line.name = (close < 0 ? text.sliced(1) : text.sliced(1, close - 1)).trimmed();
            section = line.name;
        } else if (const qsizetype equals = text.indexOf('='); equals >= 0) {
            line.kind = Line::Key;
            line.name = text.first(equals).trimmed();
            line.value = text.sliced(equals + 1);
        }
        line.section = section;
        visit(line);
        pos = line.next;
    }
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

char16_t namedEscape(char c)
{
    switch (c) {
    case 'a': return u'\a';
    case 'b': return u'\b';
    case 'f': return u'\f';
    case 'n': return u'\n';
    case 'r': return u'\r';
    case 't': return u'\t';
    case 'v': return u'\v';
    case '"': case '?': case '\'': case '\\': return char16_t(c);
    default: return 0;
    }
}

// A value as written turned into its text: quotes removed, escapes undone, the blanks around
// an unquoted text dropped. Nothing when an unquoted comma makes it a list.
std::optional<QString> unquoted(QByteArrayView raw)
{
    QString text;
    bool inQuotes = false;
    bool quoted = false;
    qsizetype keep = 0;  // trailing blanks before this length stay
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
    };
    skipBlanks();
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '\\') {
            if (++i >= raw.size())
                break;
            const char escaped = raw[i++];
            if (const char16_t named = namedEscape(escaped)) {
                text += QChar(named);
            } else if (escaped == 'x' || (escaped >= '0' && escaped <= '7')) {
                // As many digits as follow; the character is what their number fits in.
                const bool hex = escaped == 'x';
                char16_t code = hex ? 0 : char16_t(escaped - '0');
                if (hex && (i >= raw.size() || !isHexDigit(raw[i])))
                    continue;
                while (i < raw.size() && (hex ? isHexDigit(raw[i]) : raw[i] >= '0' && raw[i] <= '7'))
                    code = char16_t(hex ? code * 16 + hexValue(raw[i++]) : code * 8 + (raw[i++] - '0'));
                text += QChar(code);
            }
            keep = text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
            keep = text.size();
        } else if (c == ',' && !inQuotes) {
            return std::nullopt;
        } else {
            qsizetype j = i + 1;
            while (j < raw.size() && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
                ++j;
            text += QString::fromUtf8(raw.sliced(i, j - i));
            i = j;
        }
    }
    if (!quoted) {
        while (text.size() > keep && (text.back() == u' ' || text.back() == u'\t'))
            text.chop(1);
    }
    return text;
}

}  // namespace

std::optional<QString> valueIn(const QByteArray &file, QStringView section, QStringView key)
{
    const QByteArray sectionName = section.toUtf8();
    const QByteArray keyName = key.toUtf8();
    std::optional<QByteArrayView> raw;
    forEachLine(file, [&](const Line &line) {
        if (line.kind == Line::Key && line.section == sectionName && line.name == keyName)
            raw = line.value;
    });
    if (!raw)
        return std::nullopt;
    std::optional<QString> text = unquoted(*raw);
    if (!text)
        return QString::fromUtf8(*raw);  // a list: its commas make it no number
    if (text->startsWith(QStringLiteral("@@")))
        return text->sliced(1);
    return text;  // a leading single "@" stays, and is no number
}

QByteArray withValue(const QByteArray &file, QStringView section, QStringView key,
                     const std::optional<QString> &text)
{
    const QByteArray sectionName = section.toUtf8();
    const QByteArray keyName = key.toUtf8();
    // Where the key stands, and where the section's last line that is not blank ends.
    std::optional<qsizetype> firstKey;
    std::optional<qsizetype> sectionEnd;
    bool inFirstSection = false;
    forEachLine(file, [&](const Line &line) {
        if (line.kind == Line::Section)
            inFirstSection = line.name == sectionName && !sectionEnd;
        const bool blank = line.kind == Line::Other && QByteArrayView(file).sliced(line.start, line.end - line.start).trimmed().isEmpty();
        if (inFirstSection && !blank)
            sectionEnd = line.start;  // the start of that line, for now
        if (line.kind == Line::Key && line.section == sectionName && line.name == keyName && !firstKey)
            firstKey = line.start;
    });

    const QByteArray newLine = text ? keyName + '=' + iniText(*text) : QByteArray();
    QByteArray out;
    out.reserve(file.size() + newLine.size() + sectionName.size() + 8);
    forEachLine(file, [&](const Line &line) {
        const QByteArrayView whole = QByteArrayView(file).sliced(line.start, line.next - line.start);
        if (line.kind == Line::Key && line.section == sectionName && line.name == keyName) {
            if (text && line.start == *firstKey) {
                out += newLine;
                out += whole.sliced(line.end - line.start);  // its own line end
            }
            return;
        }
        out += whole;
        if (text && !firstKey && sectionEnd && line.start == *sectionEnd) {
            // After that line, with its own kind of line end; the last line gets one first.
            const QByteArrayView lineEnd = whole.sliced(line.end - line.start);
            if (lineEnd.isEmpty())
                out += '\n';
            out += newLine;
            out += lineEnd.isEmpty() ? QByteArrayView("\n") : lineEnd;
        }
    });
    if (text && !firstKey && !sectionEnd) {
        if (!out.isEmpty())
            out += out.endsWith('\n') || out.endsWith('\r') ? "\n" : "\n\n";
        out += '[' + sectionName + "]\n" + newLine + '\n';
    }
    return out;
}

QByteArray iniText(const QString &text)
{
    const QString value = text.startsWith(u'@') ? u'@' + text : text;
    auto isPlain = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
            || QStringView(u"._-+/:@").contains(c);
    };
    if (std::all_of(value.begin(), value.end(), isPlain))
        return value.toUtf8();
    QString quoted = QStringLiteral("\"");
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'"' || c == u'\\') {
            quoted += u'\\';
            quoted += c;
        } else if (c == u'\n') {
            quoted += QStringLiteral("\\n");
        } else if (c == u'\r') {
            quoted += QStringLiteral("\\r");
        } else if (c == u'\t') {
            quoted += QStringLiteral("\\t");
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            quoted += QStringLiteral("\\x%1").arg(c.unicode(), 0, 16);
            // A hex digit next would lengthen the escape: the quotes are closed and opened.
            const char16_t next = i + 1 < value.size() ? value.at(i + 1).unicode() : 0;
            if (next != 0 && next < 0x80 && isHexDigit(char(next)))
                quoted += QStringLiteral("\"\"");
        } else {
            quoted += c;
        }
    }
    quoted += u'"';
    return quoted.toUtf8();
}

}  // namespace settingsfile

namespace {

constexpr const char *kSection = "Mapvale";

}  // namespace

UserSettingsFile::UserSettingsFile(QString path) : m_path(std::move(path)) {}

QString UserSettingsFile::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Brackwin.conf");
}

std::optional<QString> UserSettingsFile::value(const QString &key) const
{
    const localfile::Contents file = localfile::read(m_path, settingsfile::kMaxBytes);
    if (!file.ok())
        return std::nullopt;
    return settingsfile::valueIn(file.bytes, QString::fromLatin1(kSection), key);
}

void UserSettingsFile::setValue(const QString &key, const QString &text)
{
    store(key, text);
}

void UserSettingsFile::remove(const QString &key)
{
    store(key, std::nullopt);
}

void UserSettingsFile::store(const QString &key, const std::optional<QString> &text)
{
    const localfile::Contents file = localfile::read(m_path, settingsfile::kMaxBytes);
    switch (file.status) {
    case localfile::Status::Missing:
    case localfile::Status::Opened: break;
    case localfile::Status::NotOrdinary: throw Failure(failure::kPathFileAccessError);
    case localfile::Status::Unreadable: throw Failure(failure::kPermissionDenied);
    case localfile::Status::ReadFailed: throw Failure(failure::kDeviceIOError);  // never written over
    }
    // What the store could not read whole it does not write over.
    if (file.truncated)
        throw Failure(failure::kPathFileAccessError);
    const QByteArray updated = settingsfile::withValue(file.bytes, QString::fromLatin1(kSection), key, text);
    if (updated == file.bytes)
        return;  // nothing to change
    const QFileInfo info(m_path);
    if (file.status == localfile::Status::Opened && !info.isWritable())
        throw Failure(failure::kPermissionDenied);  // read-only or immutable
    if (!QDir().mkpath(info.absolutePath()))
        throw Failure(failure::kPathFileAccessError);
    QSaveFile save(m_path);
    if (!save.open(QIODevice::WriteOnly) || save.write(updated) != updated.size() || !save.commit())
        throw Failure(failure::kPermissionDenied);
}

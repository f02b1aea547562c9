#pragma once

#include "app/UserSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// The per-user settings file, an INI file read and written by the program itself, only as far
// as its one setting needs: a value is one line "key=value" below a line "[section]". Every
// other line of the file is left as it is, byte for byte, whatever it holds; no other value is
// ever interpreted, so a damaged or hostile line elsewhere costs nothing.
namespace settingsfile {

// The most of the file that is read, far more than any settings file of the program needs. A
// larger file, or one that is not an ordinary file, holds no value, and is not written over.
constexpr qint64 kMaxBytes = qint64{16} * 1024 * 1024;

// The text of key in [section], with the INI quoting undone: quotes removed, backslash
// escapes turned into their characters, blanks around an unquoted text dropped, and a leading
// "@@" made one "@". A value that stands for anything but a plain text (a leading single "@",
// as in "@Variant(...)" or "@Invalid()", or a list, made by an unquoted comma) is answered as
// written, which is never a number. Nothing when the key is not there; the last one counts
// when it is there more than once.
std::optional<QString> valueIn(const QByteArray &file, QStringView section, QStringView key);

// The file with key in [section] set to text (the line replaced where it was, otherwise added
// at the end of the section, the section added at the end of the file when it is missing), or
// removed when text is nothing. Every other line is kept byte for byte.
QByteArray withValue(const QByteArray &file, QStringView section, QStringView key,
                     const std::optional<QString> &text);

// A text as the file holds it: as it is when it is plain, otherwise quoted, with backslash
// escapes for quotes, backslashes and control characters; a leading "@" is doubled.
QByteArray iniText(const QString &text);

}  // namespace settingsfile

// The settings of the current user: organisation "Brackwin", section "Mapvale", in the same
// file Qt's settings of that organisation use (on Linux $XDG_CONFIG_HOME/Brackwin.conf), so
// a player's earlier choice is kept. The file is read bounded and without waiting on a FIFO
// or a device in its place, and written whole to a temporary file that then replaces it. A
// value that cannot be stored is a Failure: "Permission denied" when the file or its folder
// may not be written, "Path/File access error" when the folder cannot be made or something
// other than an ordinary file of at most settingsfile::kMaxBytes stands in the file's place.
class UserSettingsFile : public UserSettings {
public:
    explicit UserSettingsFile(QString path = defaultPath());

    // The per-user file: the generic configuration folder and "Brackwin.conf".
    static QString defaultPath();
    const QString &fileName() const { return m_path; }

    std::optional<QString> value(const QString &key) const override;
    void setValue(const QString &key, const QString &text) override;
    void remove(const QString &key) override;

private:
    void store(const QString &key, const std::optional<QString> &text);

    QString m_path;
};

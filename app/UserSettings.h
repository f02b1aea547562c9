#pragma once

#include <QString>

#include <optional>

// The per-user settings store: text values under the program's section, addressed by key.
// The real one is UserSettingsFile; the splash's rules read and store its one setting
// through it.
class UserSettings {
public:
    virtual ~UserSettings() = default;
    virtual std::optional<QString> value(const QString &key) const = 0;
    // Stored at once; a text that cannot be stored throws a Failure saying why.
    virtual void setValue(const QString &key, const QString &text) = 0;
    virtual void remove(const QString &key) = 0;  // a Failure too when it cannot be removed
};

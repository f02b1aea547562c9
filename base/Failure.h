#pragma once

#include <QString>

#include <exception>
#include <utility>

// A failure of one step of a guarded handler, with the description the player reads in the
// error report ("Subscript out of range", "File not found", ...).
class Failure : public std::exception {
public:
    explicit Failure(QString description) : m_description(std::move(description)) {}
    explicit Failure(const char *description) : m_description(QString::fromLatin1(description)) {}
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return "Mapvale failure"; }

private:
    QString m_description;
};

// The descriptions of the failures the program itself raises, as the error report shows them.
namespace failure {
inline const char *const kSubscriptOutOfRange = "Subscript out of range";
inline const char *const kOverflow = "Overflow";
inline const char *const kFileNotFound = "File not found";
inline const char *const kPermissionDenied = "Permission denied";
inline const char *const kPathFileAccessError = "Path/File access error";
inline const char *const kInvalidPicture = "Invalid picture";
inline const char *const kTypeMismatch = "Type mismatch";
inline const char *const kInputPastEnd = "Input past end of file";
inline const char *const kDeviceIOError = "Device I/O error";
inline const char *const kInvalidSkinFile = "Invalid skin file";
inline const char *const kInvalidArgument = "Invalid procedure call or argument";
inline const char *const kInvalidWindowHandle = "Invalid window handle";
inline const char *const kNoScreen = "No screen";
// Anything else that goes wrong inside a step.
inline const char *const kUnexpected = "Unexpected failure";
}  // namespace failure

// A picture the program cannot or will not show: not readable, not a picture, or too big.
inline Failure invalidPicture()
{
    return Failure(failure::kInvalidPicture);
}

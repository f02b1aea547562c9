#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

// The one way the program opens a file of its own (the item list, pictures, cursor, fonts,
// skin, splash picture, sounds, settings): only an ordinary file is opened, and nothing ever
// waits on a special one. A directory, FIFO, socket or device in a file's place is
// NotOrdinary; opening a FIFO does not block, since the file is opened without waiting and
// its type is checked on the open handle before anything is read.
namespace localfile {

enum class Status {
    Opened,       // an ordinary file, open for reading
    Missing,      // nothing there, or a folder on the way is missing
    NotOrdinary,  // a directory, FIFO, socket or device
    Unreadable,   // there, but it cannot be opened (no permission, ...)
    ReadFailed,   // opened, but reading it failed (an I/O error): never taken as its end
};

// Opens an ordinary file for reading; answers null and says why when it cannot.
std::unique_ptr<QFile> open(const QString &path, Status *status = nullptr);

// A whole file read up to a bound.
struct Contents {
    Status status = Status::Missing;
    QByteArray bytes;        // at most the bound's number of bytes
    bool truncated = false;  // the file holds more than the bound

    bool ok() const { return status == Status::Opened && !truncated; }
};

// Reads at most maxBytes of an ordinary file, and tells whether it held more.
Contents read(const QString &path, qint64 maxBytes);

// What the error report says of a file that could not be read: "File not found" when nothing
// is there or it is not an ordinary file (only an ordinary file counts as a file), "Permission
// denied" when it is there but cannot be opened, "Device I/O error" when reading it failed.
const char *failureDescription(Status status);

}  // namespace localfile

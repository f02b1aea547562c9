#include "base/LocalFile.h"

#include "base/Failure.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace localfile {

namespace {

void say(Status *status, Status value)
{
    if (status)
        *status = value;
}

}  // namespace

std::unique_ptr<QFile> open(const QString &path, Status *status)
{
    if (path.isEmpty()) {
        say(status, Status::Missing);
        return nullptr;
    }
#if defined(Q_OS_UNIX)
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer. It has no effect on
    // an ordinary file, which is all that is kept.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        say(status, errno == ENOENT || errno == ENOTDIR ? Status::Missing
                    : errno == ENXIO                     ? Status::NotOrdinary  // a socket
                                                         : Status::Unreadable);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        say(status, Status::NotOrdinary);
        return nullptr;
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        say(status, Status::Unreadable);
        return nullptr;
    }
#else
    const QFileInfo info(path);
    if (!info.exists()) {
        say(status, Status::Missing);
        return nullptr;
    }
    if (!info.isFile()) {
        say(status, Status::NotOrdinary);
        return nullptr;
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        say(status, Status::Unreadable);
        return nullptr;
    }
#endif
    say(status, Status::Opened);
    return file;
}

Contents read(const QString &path, qint64 maxBytes)
{
    Contents contents;
    const std::unique_ptr<QFile> file = open(path, &contents.status);
    if (!file)
        return contents;
    // The size is only a hint: the file may change while it is read.
    constexpr qint64 kChunk = qint64{64} * 1024;
    contents.bytes = file->read(std::min(maxBytes, file->size()));
    while (contents.bytes.size() < maxBytes) {
        const QByteArray chunk = file->read(std::min(kChunk, maxBytes - contents.bytes.size()));
        if (chunk.isEmpty())
            break;
        contents.bytes += chunk;
    }
    contents.truncated = !file->read(1).isEmpty();
    if (file->error() != QFileDevice::NoError)  // a read failed: what came is not the file
        contents = Contents{Status::ReadFailed, {}, false};
    return contents;
}

const char *failureDescription(Status status)
{
    switch (status) {
    case Status::Unreadable: return failure::kPermissionDenied;
    case Status::ReadFailed: return failure::kDeviceIOError;
    default: return failure::kFileNotFound;
    }
}

}  // namespace localfile

/*
 * Carries the start-up's platform services: centring a window in Twips, file tests that never
 * throw, the build's development flag and the home-page lottery. timeSeededDraw makes a
 * RandomDraw, and homePageNumber maps one draw to 1 to 100. MaybeOpenHomePage opens the address
 * from homePageAddress through a Launcher only on 7, so a test can pass in its own draw and
 * launcher. On Windows and Linux, isOrdinaryFile also asks the file system for hidden and system
 * attributes.
 */
#include "app/Services.h"

#include "base/Failure.h"
#include "content/Publisher.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QDesktopServices>
#include <QProcess>
#include <QTime>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#elif defined(Q_OS_LINUX)
#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

void CentreOnScreen(PlaceableWindow &window, const Screen &screen)
{
    const QRectF whole = screen.geometryTwips();
    const QRectF free = screen.availableGeometryTwips();
    // Centres on the whole screen, then clamps to the free area: a 24000-twip window on a
    // 19200-twip screen at 0 gets left -2400, which is raised to the free area's left edge.
    const float left = float(whole.left())
        + (float(whole.width()) - float(window.outerSizeTwips().width())) / 2.0f;
    window.setLeft(std::max(left, float(free.left())));
    const float top = float(whole.top())
        + (float(whole.height()) - float(window.outerSizeTwips().height())) / 2.0f;
    window.setTop(std::max(top, float(free.top())));
}

bool FileExists(const QString &path) noexcept
{
    try {
        // A trailing separator names a folder, so it answers false before any file system call.
        if (path.isEmpty() || path.endsWith(u'/') || path.endsWith(u'\\'))
            return false;
        const QFileInfo info(path);
        return info.exists() && info.lastModified().isValid();
    } catch (...) {
        return false;
    }
}

namespace {

// The hidden and system attributes that the file system keeps beside the name.
bool hasHiddenOrSystemAttribute(const QFileInfo &file)
{
#if defined(Q_OS_WIN)
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t *>(
        QDir::toNativeSeparators(file.absoluteFilePath()).utf16()));
    return attributes != INVALID_FILE_ATTRIBUTES
        && (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
#elif defined(Q_OS_LINUX)
    // Only FAT and exFAT volumes keep these attributes; elsewhere the request fails and the
    // file counts as ordinary.
    const int fd = ::open(QFile::encodeName(file.absoluteFilePath()).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The file was opened with O_NONBLOCK so that a FIFO is not waited on; a file that cannot be
    // opened counts as ordinary.
    if (fd < 0)
        return false;
    std::uint32_t attributes = 0;
    const bool known = ::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) == 0;
    ::close(fd);
    return known && (attributes & (ATTR_HIDDEN | ATTR_SYS)) != 0;
#else
    Q_UNUSED(file);
    return false;
#endif
}

}  // namespace

bool isOrdinaryFile(const QFileInfo &file)
{
    // isFile already excludes folders and special files; the attribute test is asked last because
    // it opens the file, and the && order means it runs only for a candidate still in.
    return file.isFile() && !file.isHidden() && !hasHiddenOrSystemAttribute(file);
}

bool IsDevelopmentRun() noexcept
{
#ifdef MAPVALE_DEVELOPMENT_RUN
    return true;
#else
    return false;
#endif
}

void DesktopLauncher::openHomePage(const QString &address)
{
#if defined(Q_OS_WIN)
    QProcess explorer;
    explorer.setProgram(QStringLiteral("explorer"));
    // The address goes as one quoted native argument, so spaces in it reach explorer unsplit.
    explorer.setNativeArguments(u'"' + address + u'"');
    // Started minimised, and given the focus.
    explorer.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *arguments) {
        arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        arguments->startupInfo->wShowWindow = SW_SHOWMINIMIZED;
    });
    // startDetached does not wait for explorer; a process that cannot be started is reported as a
    // file not found.
    if (!explorer.startDetached())
        throw Failure(failure::kFileNotFound);
#else
    if (!QDesktopServices::openUrl(QUrl(address)))
        throw Failure(failure::kFileNotFound);
#endif
}

RandomDraw timeSeededDraw()
{
    // Milliseconds since midnight over 1000: 12:00:00.250 gives 43200.25 seconds.
    const float secondsSinceMidnight = float(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
    std::uint32_t seed = 0;
    static_assert(sizeof seed == sizeof secondsSinceMidnight);
    // The float's bits are copied whole into the seed, so its fractional part also varies the
    // seed, where a cast to an integer would drop it.
    std::memcpy(&seed, &secondsSinceMidnight, sizeof seed);
    return [generator = std::mt19937(seed)]() mutable {
        // 32 random bits over 2^32: never 1, unlike some real distributions' rounding.
        return double(generator()) / 4294967296.0;
    };
}

int homePageNumber(double r)
{
    // r = 0.065 gives floor(6.5) + 1 = 7; r = 0 gives 1, and r just below 1 gives 100.
    return int(std::floor(r * 100.0)) + 1;
}

QString homePageAddress(const QString &appFolder)
{
    if (content::kHomePage[0] != '\0')
        return QString::fromLatin1(content::kHomePage);
    const QFileInfo page(QDir(appFolder).filePath(QString::fromLatin1(content::kShippedHomePage)));
    // canonicalFilePath resolves links but answers empty for a missing file, so the absolute path
    // stands in then.
    const QString resolved = page.canonicalFilePath();
    return QUrl::fromLocalFile(resolved.isEmpty() ? page.absoluteFilePath() : resolved).toString();
}

void MaybeOpenHomePage(Launcher &launcher, const RandomDraw &draw, const QString &address)
{
    // Only one of the hundred numbers opens the page: any r from 0.06 up to, but not including,
    // 0.07.
    if (homePageNumber(draw()) != 7)
        return;
    launcher.openHomePage(address);
}

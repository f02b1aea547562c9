/*
 * Keeps the splash window's rules apart from any window. The show-again setting is read and
 * written through UserSettings, the picture is picked from the Splash folder, and the layout is
 * worked out in Twips from the picture's pixel size. The wait keeps events flowing while it lasts.
 */
#include "app/SplashBehaviour.h"

#include "app/Services.h"
#include "base/Failure.h"
#include "content/Twips.h"
#include "content/WindowLayout.h"

#include <QDir>
#include <QEventLoop>
#include <QLocale>
#include <QTimer>

#include <chrono>

bool splashWanted(UserSettings &settings)
{
    const QString key = QString::fromLatin1(kShowAgainKey);
    const std::optional<QString> stored = settings.value(key);
    if (!stored)
        return true;
    bool isNumber = false;
    // QLocale::c() always reads a dot as the decimal point, whatever the user's locale, so a
    // stored "0.0" is zero on every system.
    const double number = QLocale::c().toDouble(stored->trimmed(), &isNumber);
    if (!isNumber) {
        settings.remove(key);
        throw Failure(failure::kTypeMismatch);
    }
    // Any other number, such as "1" or "-1", means the box was checked, so the splash is skipped.
    return number == 0.0;
}

void storeShowAgain(UserSettings &settings, bool checked)
{
    settings.setValue(QString::fromLatin1(kShowAgainKey), checked ? QStringLiteral("1") : QStringLiteral("0"));
}

std::optional<QString> splashPicturePath(const QString &appFolder)
{
    QDir folder(appFolder + QStringLiteral("/Splash"));
    // QDir::Files leaves out folders, and the names are sorted case-insensitively. The first entry
    // that passes isOrdinaryFile is used.
    const QFileInfoList files = folder.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        if (isOrdinaryFile(file))
            return file.absoluteFilePath();
    }
    return std::nullopt;
}

SplashLayout splashLayout(QSize picturePixels)
{
    constexpr double kTaller = 300;
    constexpr QRectF kCheck1AsDrawn = content::kSplashCheckBox.toRectF();
    constexpr double kLineLength = 10000;
    constexpr double kEdgeInset = 10;

    SplashLayout layout;
    const double width = content::toTwips(picturePixels.width());
    const double height = content::toTwips(picturePixels.height()) + kTaller;
    layout.image1 = QRectF(0, 0, width, height);
    layout.window = QSizeF(width, height);
    // The check box keeps its drawn left edge and size, and its bottom sits 20 Twips above the
    // window's bottom.
    layout.check1 = QRectF(kCheck1AsDrawn.left(), height - kCheck1AsDrawn.height() - 20,
                           kCheck1AsDrawn.width(), kCheck1AsDrawn.height());
    // Each line is 10000 Twips long, reaching past the window. The right and bottom lines stand 10
    // Twips inside the edge.
    layout.lines = {QLineF(0, 0, 0, kLineLength), QLineF(0, 0, kLineLength, 0),
                    QLineF(width - kEdgeInset, 0, width - kEdgeInset, kLineLength),
                    QLineF(0, height - kEdgeInset, kLineLength, height - kEdgeInset)};
    return layout;
}

double splashSeconds(bool developmentRun)
{
    return developmentRun ? 0.4 : 4.0;
}

void WaitSeconds(double seconds)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(seconds));
    // Each round sleeps in an event loop until the deadline or an event, whichever is first;
    // a loop ended early (by a quit from elsewhere) simply starts the next round.
    while (Clock::now() < deadline) {
        // Rounding up means 0.3 ms left becomes a 1 ms timer rather than 0 ms, so the last round
        // still sleeps instead of spinning.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        QEventLoop loop;
        QTimer::singleShot(left, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

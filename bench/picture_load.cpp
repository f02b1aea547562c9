// Loads a picture three ways and prints how long each took and what it gave: through the
// program's bounded reader, through Qt's reader as it comes (its own allocation limit), and
// through Qt's reader with that limit switched off. bench/bounds.sh runs it under
// /usr/bin/time on a decompression bomb.
//
//   bench_picture_load bounded|qt|unlimited FILE
//   bench_picture_load folder APP_FOLDER     (finds the splash picture in APP_FOLDER/Splash)

#include "app/ImageLimits.h"
#include "app/SplashBehaviour.h"
#include "base/Failure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImageReader>

#include <cstdio>
#include <cstring>
#include <optional>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s bounded|qt|unlimited PICTURE\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[2]);
    QElapsedTimer timer;
    timer.start();
    QImage image;
    QString outcome;
    if (std::strcmp(argv[1], "folder") == 0) {
        const std::optional<QString> picture = splashPicturePath(path);
        std::printf("folder: %lld ms, %s\n", static_cast<long long>(timer.elapsed()),
                    qPrintable(picture.value_or(QStringLiteral("no picture"))));
        return 0;
    }
    if (std::strcmp(argv[1], "bounded") == 0) {
        try {
            image = imagelimits::readBoundedPicture(path);
        } catch (const Failure &f) {
            outcome = f.description();
        }
    } else {
        if (std::strcmp(argv[1], "unlimited") == 0)
            QImageReader::setAllocationLimit(0);
        QImageReader reader(path);
        image = reader.read();
        if (image.isNull())
            outcome = reader.errorString();
    }
    if (outcome.isEmpty())
        outcome = QStringLiteral("%1 x %2 picture").arg(image.width()).arg(image.height());
    std::printf("%s: %lld ms, %s\n", argv[1], static_cast<long long>(timer.elapsed()),
                qPrintable(outcome));
    return 0;
}

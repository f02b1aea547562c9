// Fuzz target: the other files the program takes from beside its executable. The first byte
// of the input chooses the reader, the rest is the file:
//   0 (and any byte not listed): the cursor file HAND-M.CUR, its header, hotspot and picture;
//   1: the skin file x/o.cjs, checked and, once accepted, used as the window's style sheet;
//   2: the splash picture, read through the bounded picture reader;
//   3: the per-user settings file Brackwin.conf: ShowAgain read, set and removed again;
//   4: a shipped sound's samples file, as the player checks it against its sound file.
// A reader may refuse the bytes with a Failure; anything else that goes wrong, or a result
// that breaks its promises, aborts.

#include "app/ImageLimits.h"
#include "app/SkinFile.h"
#include "app/UserSettingsFile.h"
#include "base/Failure.h"
#include "ui/CursorFile.h"
#include "ui/SoundBank.h"
#include "ui/SoundSamples.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QLabel>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

// The style sheet needs an application; it lives for the whole run, like the program's.
QApplication &application()
{
    static int argc = 1;
    static char name[] = "fuzz_outside";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

void cursorFile(const QByteArray &bytes)
{
    try {
        const CursorPicture cursor = decodeCursor(bytes);
        if (cursor.image.isNull())
            broken("a cursor without a picture");
        if (!cursor.image.rect().contains(cursor.hotspot))
            broken("a cursor hotspot outside its picture");
        if (cursor.image.width() > 256 || cursor.image.height() > 256)
            broken("a pointer larger than the display takes");
    } catch (const Failure &) {
    }
}

void skinFile(const QByteArray &bytes)
{
    QString sheet;
    try {
        sheet = checkStyleSheet(bytes);
    } catch (const Failure &) {
        return;
    }
    if (bytes.size() > kMaxSkinBytes)
        broken("a skin file over the size bound accepted");
    application();
    QWidget window;
    auto *label = new QLabel(QStringLiteral("Algeria"), &window);
    window.setStyleSheet(sheet);
    window.ensurePolished();
    label->ensurePolished();
}

void splashPicture(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    try {
        const QImage image = imagelimits::readBoundedPicture(&buffer);
        if (!imagelimits::sizeAllowed(image.size()))
            broken("a picture over the size bound read");
    } catch (const Failure &) {
    }
}

// What is stored is read back, what is removed is gone, and removing what is not there
// changes nothing.
void settingsFile(const QByteArray &bytes)
{
    const bool held = settingsfile::valueIn(bytes, u"Mapvale", u"ShowAgain").has_value();
    if (!held && settingsfile::withValue(bytes, u"Mapvale", u"ShowAgain", std::nullopt) != bytes)
        broken("a file changed where nothing was removed");
    const QByteArray set = settingsfile::withValue(bytes, u"Mapvale", u"ShowAgain", QStringLiteral("1"));
    if (settingsfile::valueIn(set, u"Mapvale", u"ShowAgain") != QStringLiteral("1"))
        broken("a stored setting not read back");
    const QByteArray removed = settingsfile::withValue(set, u"Mapvale", u"ShowAgain", std::nullopt);
    if (settingsfile::valueIn(removed, u"Mapvale", u"ShowAgain"))
        broken("a removed setting still read");
}

// The sound file the samples are checked against: the corpus holds samples stamped for it.
constexpr char kSoundFile[] = "the sound file";

// Samples are taken only as the very file the build would write for this sound, and what is
// taken is whole frames that the player can trim and play.
void samplesFile(const QByteArray &bytes)
{
    const std::optional<QByteArray> samples = soundsamples::unstamped(bytes, kSoundFile);
    if (!samples)
        return;
    if (samples->isEmpty() || samples->size() % soundsamples::kBytesPerFrame != 0
        || samples->size() > soundsamples::kMaxPcmBytes)
        broken("samples that are not whole frames within the bound");
    if (soundsamples::stamped(kSoundFile, *samples) != bytes)
        broken("samples taken from a file the build would not write");
    if (withoutLeadingSilence(*samples).size() % soundsamples::kBytesPerFrame != 0)
        broken("trimmed samples that are not whole frames");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0]) {
    case 1: skinFile(bytes); break;
    case 2: splashPicture(bytes); break;
    case 3: settingsFile(bytes); break;
    case 4: samplesFile(bytes); break;
    default: cursorFile(bytes); break;
    }
    return 0;
}

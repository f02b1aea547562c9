#pragma once

#include "app/Services.h"
#include "app/SkinFile.h"
#include "app/SplashBehaviour.h"
#include "base/Failure.h"
#include "fakes/BoardFakes.h"
#include "ui/GameServices.h"

#include <QBuffer>
#include <QColor>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QStringList>
#include <QWidget>

#include <functional>

// One log that every fake of a test writes to, so a test can read the order of events.
struct EventLog {
    QStringList events;
    void add(const QString &event) { events << event; }
};

// A primary screen of a chosen place and size on the desktop, all of it free unless told
// otherwise, that notes each time it is measured.
class FakeScreen : public Screen {
public:
    explicit FakeScreen(QRectF twips = {0, 0, 19200, 10800}, EventLog *log = nullptr)
        : geometry(twips), available(twips), log(log)
    {
    }
    QRectF geometryTwips() const override
    {
        if (log)
            log->add(QStringLiteral("screen"));
        return geometry;
    }
    QRectF availableGeometryTwips() const override { return available; }
    QRectF geometry;
    QRectF available;
    EventLog *log;
};

// A window that only records where it was put.
class FakePlacement : public PlaceableWindow {
public:
    explicit FakePlacement(QSizeF twips) : size(twips) {}
    QSizeF outerSizeTwips() const override { return size; }
    void setLeft(float twips) override { left = twips; }
    void setTop(float twips) override { top = twips; }
    QSizeF size;
    float left = -1e9f;
    float top = -1e9f;
};

// Records the pages it was asked to open; can be made to fail.
class FakeLauncher : public Launcher {
public:
    explicit FakeLauncher(EventLog *log = nullptr) : log(log) {}
    void openHomePage(const QString &address) override
    {
        if (fail)
            throw Failure(QStringLiteral("File not found"));
        opened << address;
        if (log)
            log->add(QStringLiteral("home page"));
    }
    QStringList opened;
    EventLog *log;
    bool fail = false;
};

// Settings held in memory.
class FakeSettings : public UserSettings {
public:
    std::optional<QString> value(const QString &key) const override
    {
        if (!values.contains(key))
            return std::nullopt;
        return values.value(key);
    }
    void setValue(const QString &key, const QString &text) override
    {
        values.insert(key, text);
        writes << text;
    }
    void remove(const QString &key) override { values.remove(key); }
    QHash<QString, QString> values;
    QStringList writes;
};

// A skin control that records its calls, in order, in the log.
class FakeSkinControl : public SkinControl {
public:
    explicit FakeSkinControl(EventLog &log, qint32 initialOptions = 0) : log(log), options(initialOptions) {}
    void loadSkin(const QString &path, const QString &section) override
    {
        log.add(QStringLiteral("load %1|%2").arg(QFileInfo(path).fileName(), section));
    }
    qint32 applyOptions() const override
    {
        log.add(QStringLiteral("get options"));
        return options;
    }
    void setApplyOptions(qint32 value) override
    {
        options = value;
        log.add(QStringLiteral("set options %1").arg(value));
    }
    void setAutoApplyNewWindows(bool on) override { log.add(QStringLiteral("new windows %1").arg(on)); }
    void setAutoApplyNewThreads(bool on) override { log.add(QStringLiteral("new threads %1").arg(on)); }
    void applyWindow(quintptr handle) override { log.add(QStringLiteral("apply %1").arg(handle)); }
    EventLog &log;
    qint32 options;
};

// A main window that is a plain widget and records what the start-up gives it.
class FakeMainWindow : public DressableWindow {
public:
    explicit FakeMainWindow(EventLog &log) : log(log) { window.resize(999, 706); }
    QWidget &windowWidget() override { return window; }
    void setMouseIcon(const QCursor &cursor) override
    {
        mouseIcon = cursor;
        log.add(QStringLiteral("mouse icon"));
    }
    void setFaceColour(const QColor &colour) override
    {
        face = colour;
        log.add(QStringLiteral("face colour"));
    }
    EventLog &log;
    QWidget window;
    std::optional<QCursor> mouseIcon;
    QColor face;
};

// Every service of the game as a fake, all writing to one log: sounds and boxes recorded, a
// screen of 1280 by 720 pixels, no home page drawn, the splash's waits counted. A test that
// needs the real boxes or skin control points `boxes` or `skin` at one before services().
struct FakeServices {
    EventLog log;
    RecordingFeedback feedback;
    FakeScreen screen{QRectF(0, 0, 19200, 10800), &log};
    FakeLauncher launcher{&log};
    FakeSettings settings;
    FakeSkinControl fakeSkin{log};
    MessageBoxes *boxes = &feedback;
    SkinControl *skin = &fakeSkin;
    int waits = 0;

    GameServices services()
    {
        return {.sound = feedback, .boxes = *boxes, .screen = screen, .launcher = launcher,
                .settings = settings, .skin = *skin, .draw = [] { return 0.5; },
                .wait = [this](double) { ++waits; }, .developmentRun = false, .isListed = isOrdinaryFile};
    }
    // The program's own start-up made quiet, for the window's tests and the benchmarks: the
    // splash switched off and no skin file seen, so the window keeps its own colours and the
    // test program Qt's own style.
    GameServices quiet()
    {
        settings.values.insert(QStringLiteral("ShowAgain"), QStringLiteral("1"));
        GameServices quiet = services();
        quiet.isListed = [](const QFileInfo &) { return false; };
        return quiet;
    }
};

// Test files written into a folder.
namespace testfiles {

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

inline void writePicture(const QString &path, QSize size, const char *format = "PNG")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::darkBlue);
    if (!image.save(path, format))
        qFatal("cannot write %s", qPrintable(path));
}

// The picture, filled with black, as the bytes of a PNG file (none when it cannot be saved,
// which reads as no picture).
inline QByteArray pngBytes(QImage image)
{
    image.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A Windows cursor file: an icon file whose type says cursor and whose directory entry
// holds the hot spot.
inline QByteArray cursorBytes(QSize size, QPoint hotSpot)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QImageWriter writer(&buffer, "ico");
    if (!writer.write(image))
        qFatal("cannot write an icon");
    auto put16 = [&bytes](int at, int value) {
        bytes[at] = char(value & 0xff);
        bytes[at + 1] = char((value >> 8) & 0xff);
    };
    put16(2, 2);
    put16(6 + 4, hotSpot.x());
    put16(6 + 6, hotSpot.y());
    return bytes;
}

}  // namespace testfiles

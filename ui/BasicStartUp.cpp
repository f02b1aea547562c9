/*
 * Carries out the main window's start-up steps directly on the form it holds by reference: placing
 * the window in the middle of its screen, setting its caption, giving it the pointer read from a
 * cursor file, and setting the program icon. The icon is built once from PNG files in the
 * application folder and given to the application and to the window alike.
 */
#include "ui/BasicStartUp.h"

#include "ui/CursorFile.h"
#include "ui/Form1.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>

BasicStartUp::BasicStartUp(Form1 &form, QString appFolder)
    : m_form(form), m_appFolder(std::move(appFolder))
{
}

void BasicStartUp::centreOnScreen()
{
    // A form that has no screen yet falls back to the primary one; with neither, the window stays
    // where it is.
    QScreen *screen = m_form.screen() ? m_form.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The frame, not the client area, is centred, so the title bar and border count towards the
    // window's place.
    QRect frame = m_form.frameGeometry();
    frame.moveCenter(available.center());
    m_form.move(frame.topLeft());
}

bool BasicStartUp::fileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

void BasicStartUp::loadMouseIcon(const QString &cursorPath)
{
    // readCursorFile throws a Failure for a missing or undecodable file; nothing here catches it,
    // so the caller must.
    m_form.setMouseIcon(readCursorFile(cursorPath).cursor());
}

void BasicStartUp::setCaption(const QString &caption)
{
    m_form.setWindowTitle(caption);
}

void BasicStartUp::setApplicationIcon()
{
    const QIcon icon = loadApplicationIcon(m_appFolder);
    // With no icon files at all, the window and application keep whatever icon they had.
    if (icon.isNull())
        return;
    QApplication::setWindowIcon(icon);
    m_form.setWindowIcon(icon);
}

QIcon loadApplicationIcon(const QString &appFolder)
{
    QIcon icon;
    // Only the sizes whose files exist are added, each at its own size; a folder holding only
    // mapvale-48.png gives a one-size icon.
    for (int side : {32, 48, 128, 256}) {
        const QString path = appFolder + QStringLiteral("/icons/mapvale-%1.png").arg(side);
        if (QFileInfo(path).isFile())
            icon.addFile(path, QSize(side, side));
    }
    return icon;
}

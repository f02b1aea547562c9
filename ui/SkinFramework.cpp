#include "ui/SkinFramework.h"

#include "base/Failure.h"
#include "base/LocalFile.h"

#include <QApplication>
#include <QWidget>

void SkinFramework::loadSkin(const QString &path, const QString &section)
{
    // The skin files of this program have no sections: the whole file is the skin.
    if (!section.isEmpty())
        throw Failure(failure::kInvalidArgument);
    // Only an ordinary file, read without waiting; one byte past the bound tells a file that
    // is too large.
    const localfile::Contents file = localfile::read(path, kMaxSkinBytes + 1);
    if (file.status != localfile::Status::Opened)
        throw Failure(localfile::failureDescription(file.status));
    const QString sheet = checkStyleSheet(file.bytes);
    checkSkinPictures(sheet);
    m_sheet = sheet;
    m_loaded = true;
}

void SkinFramework::applyWindow(quintptr handle)
{
    if (!(m_options & kApplyEnabled))
        return;
    if (!m_loaded)
        throw Failure(failure::kInvalidSkinFile);
    QWidget *window = QWidget::find(WId(handle));
    if (!window)
        throw Failure(failure::kInvalidWindowHandle);
    if (m_newWindows)
        qApp->setStyleSheet(m_sheet);
    else
        window->setStyleSheet(m_sheet);
}

#include "ui/SkinFramework.h"

#include "board/Failure.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

void SkinFramework::loadSkin(const QString &path, const QString &section)
{
    // The skin files of this program have no sections: the whole file is the skin.
    if (!section.isEmpty())
        throw Failure(failure::kInvalidArgument);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Failure(QString::fromLatin1(file.error() == QFileDevice::PermissionsError
                                              ? failure::kPermissionDenied
                                              : failure::kFileNotFound));
    }
    m_sheet = checkStyleSheet(file.read(kMaxSkinBytes + 1));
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

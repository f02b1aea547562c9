#include "ui/GameWindow.h"

GameWindow::GameWindow(const QString &appFolder, SoundPlayer &sound, MessageBoxes &boxes)
    : m_form(sound, boxes), m_board(appFolder, m_form, m_form)
{
    m_form.setBoard(&m_board);
    m_form.loadPictures(appFolder);
}

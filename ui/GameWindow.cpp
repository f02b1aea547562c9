/*
 * Builds the board, the window over it and the start-up in member order, then loads the window's
 * pictures before any start-up runs.
 */
#include "ui/GameWindow.h"

#include "app/FormLoad.h"

GameWindow::GameWindow(const QString &appFolder, const GameServices &services)
    : m_appFolder(appFolder), m_boxes(services.boxes), m_board(services.sound, services.boxes),
      m_form(m_board, services.sound), m_startUp(m_form, appFolder, services)
{
    m_form.loadPictures(m_appFolder);
}

void GameWindow::runStartUp()
{
    Form_Load(m_board, m_startUp, m_appFolder, m_boxes);
}

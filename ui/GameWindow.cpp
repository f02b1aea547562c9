#include "ui/GameWindow.h"

#include "app/FormLoad.h"
#include "ui/MessageBoxes.h"
#include "ui/SoundPlayer.h"

GameWindow::GameWindow(const QString &appFolder, GameServices services)
    : m_appFolder(appFolder),
      m_ownSound(services.sound ? nullptr : std::make_unique<GameSoundPlayer>(appFolder)),
      m_ownBoxes(services.boxes ? nullptr : std::make_unique<QtMessageBoxes>()),
      m_sound(services.sound ? *services.sound : *m_ownSound),
      m_boxes(services.boxes ? *services.boxes : *m_ownBoxes),
      m_board(m_sound, m_boxes),
      m_form(m_board, m_sound)
{
    m_form.loadPictures(m_appFolder);
}

GameWindow::~GameWindow() = default;

void GameWindow::runStartUp(StartUpSeams seams)
{
    // A choice the splash's check box cannot store is reported in the game's own boxes.
    if (!seams.report)
        seams.report = &m_boxes;
    m_startUp = std::make_unique<MainStartUp>(m_form, m_appFolder, std::move(seams));
    Form_Load(m_board, *m_startUp, m_appFolder);
}

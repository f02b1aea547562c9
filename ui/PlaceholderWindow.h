#pragma once

#include <QWidget>

// A plain window with the game's caption, standing until the real main window is built.
class PlaceholderWindow : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderWindow(QWidget *parent = nullptr);
};

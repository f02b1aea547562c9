#pragma once

#include "board/Board.h"
#include "content/MapContent.h"
#include "content/WindowLayout.h"
#include "ui/GameServices.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;

// The main window: the map with its answer slots and leader lines on the left, the panel
// with the instructions, the pool of names and the two buttons on the right. It draws the
// board's state and turns the player's mouse into drags and drops on the board. The start-up
// dresses it as it is.
class Form1 : public QWidget, public DressableWindow {
    Q_OBJECT
public:
    // The pointer settings the window knows: the platform's arrow, and the hand picture.
    static constexpr int kDefaultPointer = 0;
    static constexpr int kCustomPointer = 99;

    // The window over its board, which it never owns. The window gets the sound player ready
    // two seconds after it is first drawn, and whenever a name is dragged; the board plays the
    // sounds itself.
    Form1(Board &board, SoundPlayer &sound, QWidget *parent = nullptr);
    ~Form1() override;

    // Loads the map, panel and push-pin pictures from the program's folder. A picture that
    // is missing or cannot be read is drawn by the window itself, or left out.
    void loadPictures(const QString &appFolder);

    QWidget &windowWidget() override { return *this; }
    // The picture the pointer shows at setting 99.
    void setMouseIcon(const QCursor &cursor) override;
    bool hasMouseIcon() const { return m_hasMouseIcon; }
    QCursor mouseIcon() const { return m_mouseIcon; }
    // The window's pointer setting: 0 for the arrow, 99 for the hand.
    void setMousePointer(int setting);
    int mousePointer() const { return m_mousePointer; }

    // The colour of the window's own background.
    void setFaceColour(const QColor &colour) override;
    QColor faceColour() const { return m_faceColour; }

    const Board &board() const { return m_board; }
    QPushButton *cmdNewGame() const { return m_cmdNewGame; }
    QPushButton *cmdExit() const { return m_cmdExit; }
    QLineEdit *text1() const { return m_text1; }

    // The pool label being dragged, and where its drag picture is drawn.
    std::optional<int> draggedLabel() const { return m_drag ? std::optional<int>(m_drag->label) : std::nullopt; }
    QRect dragPictureRect() const;

    // The shown pool label at this point, the one on top where two overlap.
    std::optional<int> poolLabelAt(const QPointF &pixel) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Drag {
        int label;
        QPointF grabOffset;  // from the label's top-left corner to the pointer
        QPointF pointer;
    };

    void cmdNewGame_Click();
    void cmdExit_Click();
    void Form_MouseMove();
    void Image3_MouseMove();
    void buttonMouseMove();
    void Form_Unload();

    void startDrag(int label, const QPointF &pointer);
    void moveDrag(const QPointF &pointer);
    void drop(const QPointF &pointer);
    void endDragOnNothing();
    QRect dragPictureRectAt(const Drag &drag) const;
    bool panelTextAt(const QPointF &pixel) const;

    void ensureStaticLayer();
    void paintStaticLayer(QPainter &p);
    void paintSlots(QPainter &p, const QRect &area);
    void paintLines(QPainter &p, const QRect &area);
    void paintPool(QPainter &p, const QRect &area);
    void paintDragPicture(QPainter &p);

    Board &m_board;
    SoundPlayer &m_sound;

    QPushButton *m_cmdNewGame = nullptr;
    QPushButton *m_cmdExit = nullptr;
    QLineEdit *m_text1 = nullptr;

    QImage m_mapPicture;    // Image1
    QImage m_panelPicture;  // Image3
    QImage m_pushPin;       // Image2, never shown itself
    QPixmap m_staticLayer;  // background, map, panel and its texts, at the screen's resolution

    QColor m_faceColour = Qt::white;
    QCursor m_mouseIcon;
    bool m_hasMouseIcon = false;
    int m_mousePointer = kDefaultPointer;

    std::optional<Drag> m_drag;
    bool m_unloading = false;
};

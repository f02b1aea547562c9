#pragma once

#include "board/Board.h"
#include "board/Guard.h"
#include "content/MapContent.h"
#include "content/WindowLayout.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <optional>

class MessageBoxes;
class QLineEdit;
class QPushButton;
class SoundPlayer;

// The main window: the map with its answer slots and leader lines on the left, the panel
// with the instructions, the pool of names and the two buttons on the right. It draws the
// board's state and turns the player's mouse into drags and drops on the board; it plays the
// board's sounds and shows its message boxes.
class Form1 : public QWidget, public Feedback, public ErrorReport {
    Q_OBJECT
public:
    // The pointer settings the window knows: the platform's arrow, and the hand picture.
    static constexpr int kDefaultPointer = 0;
    static constexpr int kCustomPointer = 99;

    Form1(SoundPlayer &sound, MessageBoxes &boxes, QWidget *parent = nullptr);
    ~Form1() override;

    // The board the window shows and plays on; the window never owns it.
    void setBoard(Board *board);
    Board *board() const { return m_board; }

    // Loads the map, panel and push-pin pictures from the program's folder. A picture that
    // is missing or cannot be read is drawn by the window itself, or left out.
    void loadPictures(const QString &appFolder);

    // The picture the pointer shows at setting 99.
    void setMouseIcon(const QCursor &cursor);
    bool hasMouseIcon() const { return m_hasMouseIcon; }
    QCursor mouseIcon() const { return m_mouseIcon; }
    // The window's pointer setting: 0 for the arrow, 99 for the hand.
    void setMousePointer(int setting);
    int mousePointer() const { return m_mousePointer; }

    // The colour of the window's own background.
    void setFaceColour(const QColor &colour);
    QColor faceColour() const { return m_faceColour; }
    // The background colour of every label. Labels are transparent, so it is kept, not shown.
    void setLabelsBackColour(const QColor &colour) { m_labelsBackColour = colour; }
    QColor labelsBackColour() const { return m_labelsBackColour; }

    QPushButton *cmdNewGame() const { return m_cmdNewGame; }
    QPushButton *cmdExit() const { return m_cmdExit; }
    QLineEdit *text1() const { return m_text1; }

    // The pool label being dragged, and where its drag picture is drawn.
    std::optional<int> draggedLabel() const { return m_drag ? std::optional<int>(m_drag->label) : std::nullopt; }
    QRect dragPictureRect() const;

    // Where things lie, in the window's logical pixels.
    static QRectF toPixels(const content::TwipsRect &r);
    static QRect toPixelRect(const content::TwipsRect &r);
    static content::TwipsPoint toTwips(const QPointF &pixel);
    // A font of the window's design, with the free look-alike standing in for Arial.
    static QFont designFont(const content::FontStyle &design, bool bold);
    // The shown pool label at this point, the one on top where two overlap.
    std::optional<int> poolLabelAt(const QPointF &pixel) const;

    // Feedback from the board: the sounds and the completion box.
    void playSound(const QString &path) override;
    void showCompletion() override;
    // A failed step of a guarded handler.
    void showReport(const QString &message) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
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

    SoundPlayer &m_sound;
    MessageBoxes &m_boxes;
    Board *m_board = nullptr;

    QPushButton *m_cmdNewGame = nullptr;
    QPushButton *m_cmdExit = nullptr;
    QLineEdit *m_text1 = nullptr;

    QImage m_mapPicture;    // Image1
    QImage m_panelPicture;  // Image3
    QImage m_pushPin;       // Image2, never shown itself
    QPixmap m_staticLayer;  // background, map, panel and its texts, at the screen's resolution

    QColor m_faceColour = Qt::white;
    QColor m_labelsBackColour = Qt::white;
    QCursor m_mouseIcon;
    bool m_hasMouseIcon = false;
    int m_mousePointer = kDefaultPointer;

    std::optional<Drag> m_drag;
    bool m_unloading = false;
};

#include "app/Fonts.h"
#include "board/Board.h"
#include "content/MapContent.h"
#include "content/WindowLayout.h"
#include "fakes/BoardFakes.h"
#include "fakes/StartUpFakes.h"
#include "ui/CursorFile.h"
#include "ui/Form1.h"
#include "ui/GameWindow.h"
#include "ui/MessageBoxes.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(content::FontStyle)

using content::kCountries;
using content::kCountryCount;

namespace {

const QString kAssets = QStringLiteral(MAPVALE_ASSETS_DIR);

// The game as the program starts it: the window dressed and the board prepared by the
// start-up, then shown.
struct StartedGame {
    FakeServices fakes;
    RecordingFeedback &feedback = fakes.feedback;
    GameWindow window;
    Form1 &form = window.form();
    Board &board = window.board();

    // The sounds are recorded; so are the boxes, unless the real ones are given.
    explicit StartedGame(const QString &appFolder = kAssets, MessageBoxes *boxes = nullptr)
        : window(appFolder, quietWith(boxes))
    {
        window.runStartUp();
    }
    GameServices quietWith(MessageBoxes *boxes)
    {
        if (boxes)
            fakes.boxes = boxes;
        return fakes.quiet();
    }
    bool show()
    {
        form.show();
        form.activateWindow();
        return QTest::qWaitForWindowExposed(&form);
    }
};

QPoint centreOf(const content::TwipsRect &r)
{
    return content::toCoveringPixels(r).center();
}

QPoint poolPoint(int k)
{
    return centreOf(content::poolLabelRect(k));
}

// A point of the window where a drop goes to one of this country's regions.
QPoint countryPoint(const Board &board, const content::Country &country)
{
    for (int j = country.firstRegion; j <= country.lastRegion; ++j) {
        const QRect r = content::toCoveringPixels(content::kRegions[size_t(j)].rect);
        for (int y = r.top() + 1; y < r.bottom(); ++y) {
            for (int x = r.left() + 1; x < r.right(); ++x) {
                const auto top = board.regionAt(content::toTwipsPoint(QPointF(x, y)));
                if (top && board.piccoor(*top).tag == country.name.toString())
                    return {x, y};
            }
        }
    }
    return {-1, -1};
}

// A point on the map that no drop region covers: the sea.
QPoint seaPoint(const Board &board)
{
    for (int y = 60; y < 640; y += 5) {
        for (int x = 140; x < 520; x += 5) {
            if (!board.regionAt(content::toTwipsPoint(QPointF(x, y))))
                return {x, y};
        }
    }
    return {-1, -1};
}

// A drag made of real mouse events: press, a few moves with the button held, release.
void drag(QWidget *w, QPoint from, QPoint to, int steps = 4)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(w, from + (to - from) * i / steps);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to);
}

// Whether any pixel of the area differs from the same pixel of the other picture.
bool differs(const QImage &a, const QImage &b, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return true;
    return false;
}

// Whether the area holds a pixel of about this colour.
bool holdsColour(const QImage &image, const QRect &area, QColor colour, int tolerance = 40)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green())
                    + qAbs(c.blue() - colour.blue()) <= tolerance)
                return true;
        }
    }
    return false;
}

QImage shot(QWidget &w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void window_hasTheFixedDesignSize();
    void window_elementsLieAtTheirDesignPlaces();
    void window_staysAtItsOneSize_data();
    void window_staysAtItsOneSize();
    void accessibility_drawnThingsHaveRolesAndNames();
    void fonts_arialIsDrawnWithItsLookAlike_data();
    void fonts_arialIsDrawnWithItsLookAlike();
    void focus_startsInTheHiddenTextBoxAndCyclesThroughTheButtons();
    void keys_rightAfterStartPressNoButton_data();
    void keys_rightAfterStartPressNoButton();

    void drop_isJudgedByWhatLiesUnderThePointer_data();
    void drop_isJudgedByWhatLiesUnderThePointer();
    void drop_onAShownSlotGoesToTheRegionBeneath();
    void drop_ofASmallCountryShowsItsBoldNameAndLeaderLine();
    void drag_overAPoolLabelSetsThePushPinForGood();
    void drag_outlineFollowsThePointer();
    void drag_moveRepaintsOnlyTheOldAndNewPicture();
    void drag_pressOnAPlacedNameStartsNothing();
    void drag_endsWhenTheButtonCameUpUnseen();
    void sound_isWokenByEveryDrag();

    void game_fullMapShowsTheCompletionBoxThenAFreshBoard();
    void restart_midGameSendsEveryNameBack();
    void report_ofAFailedStepGoesToTheMessageBox();
    void report_readsAsFourLines();

    void pointer_switchesOverButtonsBackgroundAndPanel_data();
    void pointer_switchesOverButtonsBackgroundAndPanel();
    void pointer_showsTheHandOnlyWhenOneWasLoaded();
    void faceColour_fillsTheBackgroundStrips();
    void pictures_missingOnesAreDrawnByTheWindowOrLeftOut();

    void exit_closesEveryWindow_data();
    void exit_closesEveryWindow();

private:
    std::unique_ptr<StartedGame> m_game;
};

void TestForm1::init()
{
    m_game = std::make_unique<StartedGame>();
    QVERIFY(m_game->show());
}

void TestForm1::cleanup()
{
    m_game.reset();
}

void TestForm1::window_hasTheFixedDesignSize()
{
    Form1 &form = m_game->form;
    // 14985 x 10590 Twips at 15 Twips a pixel; it cannot be resized or maximized.
    QCOMPARE(form.size(), QSize(999, 706));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(form.isWindow());
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(form.windowFlags() & Qt::WindowType_Mask, Qt::Window);  // a taskbar entry
    QCOMPARE(form.windowTitle(), QStringLiteral("Mapvale"));
    QCOMPARE(form.faceColour(), QColor(Qt::white));
}

void TestForm1::window_elementsLieAtTheirDesignPlaces()
{
    Form1 &form = m_game->form;
    QCOMPARE(form.cmdNewGame()->geometry(), QRect(592, 640, 192, 27));
    QCOMPARE(form.cmdNewGame()->text(), QStringLiteral("Restart"));
    QCOMPARE(form.cmdExit()->geometry(), QRect(792, 640, 192, 27));
    QCOMPARE(form.cmdExit()->text(), QStringLiteral("Exit"));
    // The text box lies wholly right of the client area, so it is never seen.
    QVERIFY(form.text1()->geometry().left() >= form.width());
    QCOMPARE(form.text1()->text(), QStringLiteral("Text1"));

    const QImage image = shot(form);
    // Every pool label shows its name in white on the blue panel; the panel texts too.
    for (int k = 0; k < kCountryCount; ++k)
        QVERIFY2(holdsColour(image, content::toCoveringPixels(content::poolLabelRect(k)), Qt::white),
                 qPrintable(QString::number(k)));
    for (const content::PanelText &text : content::kPanelTexts)
        QVERIFY(holdsColour(image, content::toCoveringPixels(text.rect), Qt::white));
    // The hidden push-pin is nowhere drawn: its place shows the panel strip alone.
    QVERIFY(!holdsColour(image, content::toCoveringPixels(content::kPushPinPicture), Qt::white, 120));
    // No answer slot shows before the first drop: slot 0's place holds no black text.
    QVERIFY(!holdsColour(image, content::toCoveringPixels(kCountries[0].slotRect), Qt::black, 60));
}

// A request to maximize or fill the screen, as a title bar may send, is undone at once.
void TestForm1::window_staysAtItsOneSize_data()
{
    QTest::addColumn<Qt::WindowState>("state");
    QTest::newRow("maximized") << Qt::WindowMaximized;
    QTest::newRow("full screen") << Qt::WindowFullScreen;
}

void TestForm1::window_staysAtItsOneSize()
{
    QFETCH(Qt::WindowState, state);
    Form1 &form = m_game->form;
    QVERIFY(m_game->show());
    const QSize size = form.size();
    form.setWindowState(state);
    QTRY_COMPARE(form.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen), Qt::WindowStates());
    QCOMPARE(form.size(), size);
}

// Assistive tools find the map, the pool's names and the placed names with a role and a name,
// each where it is drawn, shown or hidden as on the screen.
void TestForm1::accessibility_drawnThingsHaveRolesAndNames()
{
    Form1 &form = m_game->form;
    QVERIFY(m_game->show());
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
    QVERIFY(window);
    auto find = [&](QAccessible::Role role, const QString &name, bool shown) -> QAccessibleInterface * {
        for (int i = 0; i < window->childCount(); ++i) {
            QAccessibleInterface *c = window->child(i);
            if (c && c->role() == role && c->text(QAccessible::Name) == name && !c->state().invisible == shown)
                return c;
        }
        return nullptr;
    };
    QVERIFY(find(QAccessible::EditableText, QStringLiteral("Mapvale"), true));
    QVERIFY(find(QAccessible::StaticText, QStringLiteral("COUNTRIES :"), true));
    QAccessibleInterface *map = find(QAccessible::Graphic, QStringLiteral("Map of Africa"), true);
    QVERIFY(map);
    QVERIFY2(map->text(QAccessible::Description).endsWith(u"0 of 48 named"), qPrintable(map->text(QAccessible::Description)));
    const int benin = 2;
    QAccessibleInterface *label = find(QAccessible::StaticText, QStringLiteral("Benin"), true);
    QVERIFY(label);
    const QPoint labelCentre = form.mapToGlobal(poolPoint(benin));
    QCOMPARE(window->childAt(labelCentre.x(), labelCentre.y()), label);

    drag(&form, poolPoint(benin), countryPoint(m_game->board, kCountries[benin]));
    QVERIFY(label->state().invisible);
    QAccessibleInterface *placed = find(QAccessible::StaticText, QStringLiteral("Benin"), true);
    QVERIFY(placed && placed != label);
    const QPoint slotCentre = form.mapToGlobal(centreOf(kCountries[benin].slotRect));
    QCOMPARE(window->childAt(slotCentre.x(), slotCentre.y()), placed);
    QVERIFY(map->text(QAccessible::Description).endsWith(u"1 of 48 named"));
}

void TestForm1::fonts_arialIsDrawnWithItsLookAlike_data()
{
    QTest::addColumn<content::FontStyle>("design");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::newRow("answer slot") << content::kSlotFont << false
                                 << QStringLiteral("Liberation Sans Narrow") << 11;
    QTest::newRow("placed answer") << content::kSlotFont << true
                                   << QStringLiteral("Liberation Sans Narrow") << 11;
    QTest::newRow("pool label") << content::kPoolFont << true
                                << QStringLiteral("Liberation Sans") << 15;
    QTest::newRow("panel heading") << content::kPanelHeadingFont << true
                                   << QStringLiteral("Liberation Sans") << 11;
}

void TestForm1::fonts_arialIsDrawnWithItsLookAlike()
{
    QFETCH(content::FontStyle, design);
    QFETCH(bool, bold);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    const QFontInfo info(designFont(design, bold));
    QCOMPARE(info.family(), family);
    QCOMPARE(info.pixelSize(), pixels);
    QCOMPARE(info.bold(), bold);
    QCOMPARE(QFontInfo(m_game->form.cmdExit()->font()).family(), QStringLiteral("Liberation Sans"));
}

void TestForm1::focus_startsInTheHiddenTextBoxAndCyclesThroughTheButtons()
{
    Form1 &form = m_game->form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.text1());
    const QList<QWidget *> cycle{form.cmdNewGame(), form.cmdExit(), form.text1(),
                                 form.cmdNewGame()};
    for (QWidget *next : cycle) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form.text1());
}

void TestForm1::keys_rightAfterStartPressNoButton_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestForm1::keys_rightAfterStartPressNoButton()
{
    QFETCH(int, key);
    Form1 &form = m_game->form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy restart(form.cmdNewGame(), &QPushButton::clicked);
    QSignalSpy exit(form.cmdExit(), &QPushButton::clicked);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(restart.count(), 0);
    QCOMPARE(exit.count(), 0);
    QVERIFY(form.isVisible());
    QVERIFY(!form.cmdNewGame()->isDefault() && !form.cmdExit()->isDefault());
}

enum class Target { OwnCountry, OtherCountry, Sea, OtherPoolLabel, ItselfByClick, Button, Slot };
Q_DECLARE_METATYPE(Target)

void TestForm1::drop_isJudgedByWhatLiesUnderThePointer_data()
{
    QTest::addColumn<int>("label");
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<QStringList>("sounds");
    const QStringList none;
    QTest::newRow("own country") << 13 << Target::OwnCountry << true << QStringList{"sound:correct"};
    QTest::newRow("Cameroon on Egypt") << 6 << Target::OtherCountry << false << QStringList{"sound:wrong"};
    QTest::newRow("on the sea") << 13 << Target::Sea << false << none;
    QTest::newRow("on another pool label") << 13 << Target::OtherPoolLabel << false << none;
    QTest::newRow("a click on itself") << 13 << Target::ItselfByClick << false << none;
    QTest::newRow("on a button") << 40 << Target::Button << false << none;
    QTest::newRow("on an empty slot off its country") << 2 << Target::Slot << false << none;
}

// A drop on a region is judged against it; a drop on a pool label, itself included, or on
// anything else changes nothing and plays nothing.
void TestForm1::drop_isJudgedByWhatLiesUnderThePointer()
{
    QFETCH(int, label);
    QFETCH(Target, target);
    QFETCH(bool, placed);
    QFETCH(QStringList, sounds);
    Form1 &form = m_game->form;
    const Board &board = m_game->board;

    const QPoint from = poolPoint(label);
    QPoint to;
    switch (target) {
    case Target::OwnCountry: to = countryPoint(board, kCountries[size_t(label)]); break;
    case Target::OtherCountry: to = countryPoint(board, kCountries[13]); break;
    case Target::Sea: to = seaPoint(board); break;
    case Target::OtherPoolLabel: to = poolPoint(30); break;
    case Target::ItselfByClick: to = from; break;
    case Target::Button: to = form.cmdExit()->geometry().center(); break;
    case Target::Slot: to = centreOf(kCountries[size_t(label)].slotRect); break;
    }
    QVERIFY(to.x() >= 0);
    if (target == Target::Slot)  // Benin's slot lies in the sea, away from every region
        QVERIFY(!board.regionAt(content::toTwipsPoint(to)));

    if (target == Target::ItselfByClick)
        QTest::mouseClick(&form, Qt::LeftButton, Qt::NoModifier, from);
    else
        drag(&form, from, to);

    QVERIFY(!form.draggedLabel());
    QCOMPARE(board.placedCount(), placed ? 1 : 0);
    QCOMPARE(board.label(label).visible, !placed);
    QCOMPARE(board.maplabel(label).visible, placed);
    QCOMPARE(m_game->feedback.events, sounds);
    QCOMPARE(m_game->feedback.messages, QStringList());
}

// A shown answer slot does not catch drops: the drop region beneath it judges them.
void TestForm1::drop_onAShownSlotGoesToTheRegionBeneath()
{
    Form1 &form = m_game->form;
    const Board &board = m_game->board;
    // Find a slot that lies on a region, and the country of that region.
    int slot = -1;
    int beneath = -1;
    for (int k = 0; k < kCountryCount && slot < 0; ++k) {
        const QPoint c = centreOf(kCountries[size_t(k)].slotRect);
        if (const auto r = board.regionAt(content::toTwipsPoint(c))) {
            for (int other = 0; other < kCountryCount; ++other)
                if (other != k && kCountries[size_t(other)].name.toString() == board.piccoor(*r).tag)
                    slot = k, beneath = other;
        }
    }
    QVERIFY2(slot >= 0, "some answer slot lies on another country's region");
    const QPoint slotCentre = centreOf(kCountries[size_t(slot)].slotRect);

    drag(&form, poolPoint(slot), countryPoint(board, kCountries[size_t(slot)]));
    QVERIFY(board.maplabel(slot).visible);
    // The slot's own name, dropped on its shown slot, meets the other country's region.
    drag(&form, poolPoint(beneath), slotCentre);
    QCOMPARE(board.placedCount(), 2);
    QVERIFY(board.maplabel(beneath).visible);
    QCOMPARE(m_game->feedback.events, (QStringList{"sound:correct", "sound:correct"}));
}

void TestForm1::drop_ofASmallCountryShowsItsBoldNameAndLeaderLine()
{
    Form1 &form = m_game->form;
    const Board &board = m_game->board;
    const int benin = 2;
    const content::LeaderLine &line = content::kLeaderLines[0];
    const QRect slot = content::toCoveringPixels(kCountries[benin].slotRect);
    const QRect pool = content::toCoveringPixels(content::poolLabelRect(benin));
    const QPoint mid = ((QPointF(line.p1.x, line.p1.y) + QPointF(line.p2.x, line.p2.y)) / 30.0).toPoint();
    const QImage before = shot(form);

    drag(&form, poolPoint(benin), countryPoint(board, kCountries[benin]));
    QVERIFY(board.lineVisible(1));
    QVERIFY(board.maplabel(benin).bold);
    const QImage after = shot(form);
    // The name is written in black at its slot, and the pool label's place shows no name.
    QVERIFY(holdsColour(after, slot, Qt::black, 60));
    QVERIFY(!holdsColour(before, slot, Qt::black, 60));
    QVERIFY(differs(before, after, pool));
    // (the middle of its row, clear of the neighbours' ascenders and descenders)
    const QRect poolMiddle = pool.adjusted(0, 5, 0, -8);
    QVERIFY(holdsColour(before, poolMiddle, Qt::white, 60));
    QVERIFY(!holdsColour(after, poolMiddle, Qt::white, 60));
    // The leader line is drawn, one dark pixel on its middle.
    QVERIFY(holdsColour(after, QRect(mid - QPoint(1, 1), QSize(3, 3)), Qt::black, 60));
    QVERIFY(!holdsColour(before, QRect(mid - QPoint(1, 1), QSize(3, 3)), Qt::black, 60));
}

void TestForm1::drag_overAPoolLabelSetsThePushPinForGood()
{
    Form1 &form = m_game->form;
    const Board &board = m_game->board;
    const QPoint sea = seaPoint(board);

    // Straight from the pool to the sea, never moving over a pool label: the outline.
    QTest::mousePress(&form, Qt::LeftButton, Qt::NoModifier, poolPoint(5));
    QTest::mouseMove(&form, sea);
    QCOMPARE(form.dragPictureRect().size(), content::toCoveringPixels(content::poolLabelRect(5)).size());
    QTest::mouseRelease(&form, Qt::LeftButton, Qt::NoModifier, sea);
    QVERIFY(!board.label(5).pushPin);

    // Moving over its own label (or any other) makes it a push-pin, after Restart too.
    QTest::mousePress(&form, Qt::LeftButton, Qt::NoModifier, poolPoint(5));
    QTest::mouseMove(&form, poolPoint(5) + QPoint(3, 0));
    QVERIFY(board.label(5).pushPin);
    QCOMPARE(form.dragPictureRect(), QRect(poolPoint(5) + QPoint(3, 0) - QPoint(16, 16), QSize(32, 32)));
    QTest::mouseRelease(&form, Qt::LeftButton, Qt::NoModifier, sea);
    QVERIFY(!board.label(6).pushPin);

    QTest::mouseClick(form.cmdNewGame(), Qt::LeftButton);
    QVERIFY(board.label(5).pushPin);
    const QImage before = shot(form);
    QTest::mousePress(&form, Qt::LeftButton, Qt::NoModifier, poolPoint(5));
    QTest::mouseMove(&form, sea);
    const QRect pin = form.dragPictureRect();
    QCOMPARE(pin.size(), QSize(32, 32));
    QVERIFY(differs(before, shot(form), pin));
    QTest::mouseRelease(&form, Qt::LeftButton, Qt::NoModifier, sea);
}

void TestForm1::drag_outlineFollowsThePointer()
{
    Form1 &form = m_game->form;
    const QPoint from = poolPoint(0);
    const QRect label = content::toCoveringPixels(content::poolLabelRect(0));
    const QPoint sea = seaPoint(m_game->board);
    const QImage before = shot(form);

    QTest::mousePress(&form, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&form, sea);
    // The outline keeps the label's size and the place where the label was grabbed.
    const QRect outline = form.dragPictureRect();
    QCOMPARE(outline, label.translated(sea - from));
    const QImage during = shot(form);
    QVERIFY(differs(before, during, outline));
    QVERIFY(holdsColour(during, QRect(outline.topLeft(), QSize(3, 3)), QColor(20, 20, 20), 30));

    QTest::mouseRelease(&form, Qt::LeftButton, Qt::NoModifier, sea);
    // Once dropped, nothing of the outline is left.
    QVERIFY(!differs(before, shot(form), outline.adjusted(-2, -2, 2, 2)));
}

// A drag move stays cheap: only the old and the new place of the drag picture are drawn.
void TestForm1::drag_moveRepaintsOnlyTheOldAndNewPicture()
{
    Form1 &form = m_game->form;
    struct PaintSpy : QObject {
        QRegion painted;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(e)->region();
            return false;
        }
    } spy;
    const QPoint sea = seaPoint(m_game->board);
    QTest::mousePress(&form, Qt::LeftButton, Qt::NoModifier, poolPoint(0));
    QTest::mouseMove(&form, sea);
    QCoreApplication::processEvents();
    const QRect before = form.dragPictureRect();
    form.installEventFilter(&spy);
    QTest::mouseMove(&form, sea + QPoint(40, 30));
    QTRY_VERIFY(!spy.painted.isEmpty());
    const QRect after = form.dragPictureRect();
    const QRegion allowed = QRegion(before.adjusted(-2, -2, 2, 2)) + after.adjusted(-2, -2, 2, 2);
    QVERIFY(spy.painted.subtracted(allowed).isEmpty());
    QVERIFY(spy.painted.contains(before.center()) && spy.painted.contains(after.center()));
    form.removeEventFilter(&spy);
    QTest::mouseRelease(&form, Qt::LeftButton, Qt::NoModifier, sea + QPoint(40, 30));
}

void TestForm1::drag_pressOnAPlacedNameStartsNothing()
{
    Form1 &form = m_game->form;
    const Board &board = m_game->board;
    drag(&form, poolPoint(0), countryPoint(board, kCountries[0]));
    QVERIFY(!board.label(0).visible);
    // The placed name's place in the pool is empty: a press there drags nothing.
    QTest::mousePress(&form, Qt::LeftButton, Qt::NoModifier, poolPoint(0) - QPoint(0, 4));
    QVERIFY(!form.draggedLabel());
    QTest::mouseRelease(&form, Qt::LeftButton, Qt::NoModifier, countryPoint(board, kCountries[0]));
    QCOMPARE(board.placedCount(), 1);
    QCOMPARE(m_game->feedback.events, QStringList{"sound:correct"});
}

// A move without the button means the release went elsewhere: the drag ends as a drop on
// nothing, and the next press starts a fresh one.
void TestForm1::drag_endsWhenTheButtonCameUpUnseen()
{
    Form1 &form = m_game->form;
    const Board &board = m_game->board;
    const QPoint target = countryPoint(board, kCountries[3]);
    QTest::mousePress(&form, Qt::LeftButton, Qt::NoModifier, poolPoint(3));
    QTest::mouseMove(&form, target);
    QVERIFY(form.draggedLabel());
    QMouseEvent unseen(QEvent::MouseMove, QPointF(target), form.mapToGlobal(QPointF(target)),
                       Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &unseen);
    QVERIFY(!form.draggedLabel());
    QCOMPARE(board.placedCount(), 0);
    QVERIFY(m_game->feedback.events.isEmpty());
    QTest::mouseRelease(&form, Qt::LeftButton, Qt::NoModifier, target);
    QCOMPARE(board.placedCount(), 0);

    drag(&form, poolPoint(3), target);
    QCOMPARE(board.placedCount(), 1);
}

// A press on a name wakes the sound output at once, before that name can be dropped; every
// press does.
void TestForm1::sound_isWokenByEveryDrag()
{
    Form1 &form = m_game->form;
    QCOMPARE(m_game->feedback.prepared, 0);
    QTest::mousePress(&form, Qt::LeftButton, Qt::NoModifier, poolPoint(0));
    QCOMPARE(m_game->feedback.prepared, 1);
    QTest::mouseRelease(&form, Qt::LeftButton, Qt::NoModifier, poolPoint(0));
    QTest::mousePress(&form, Qt::LeftButton, Qt::NoModifier, poolPoint(1));
    QCOMPARE(m_game->feedback.prepared, 2);
    QVERIFY(m_game->feedback.events.isEmpty());
    QTest::mouseRelease(&form, Qt::LeftButton, Qt::NoModifier, poolPoint(1));
}

// The real completion box: the 48th name is on the screen before the box covers the game,
// and closing the box leaves a fresh board.
void TestForm1::game_fullMapShowsTheCompletionBoxThenAFreshBoard()
{
    m_game->form.hide();
    QtMessageBoxes boxes;
    StartedGame game(kAssets, &boxes);
    QVERIFY(game.show());
    Form1 &form = game.form;
    const Board &board = game.board;
    const QRect lastSlot = content::toCoveringPixels(kCountries[kCountryCount - 1].slotRect);
    int placedWhileShown = -1;
    bool lastNameOnScreen = false;
    QString box;
    for (int k = 0; k < kCountryCount; ++k) {
        const QPoint target = countryPoint(board, kCountries[size_t(k)]);
        QVERIFY2(target.x() >= 0, qPrintable(kCountries[size_t(k)].name.toString()));
        if (k == kCountryCount - 1) {
            // Runs inside the box's own event loop, then closes it.
            QTimer::singleShot(0, [&] {
                auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                QVERIFY(shown);
                box = shown->windowTitle() + u'|' + shown->text();
                placedWhileShown = board.placedCount();
                // What the screen shows now, not a fresh drawing: the 48th name is there.
                const QImage screen = form.screen()->grabWindow(form.winId()).toImage();
                lastNameOnScreen = holdsColour(screen, lastSlot, Qt::black, 60);
                shown->accept();
            });
        }
        drag(&form, poolPoint(k), target, 2);
        if (k < kCountryCount - 1)
            QCOMPARE(board.placedCount(), k + 1);
    }
    QCOMPARE(box, QStringLiteral("SUCCESS|CONGRATULATIONS!THE MAP IS COMPLETE!"));
    QCOMPARE(placedWhileShown, 48);
    QVERIFY(lastNameOnScreen);
    // Correct for every drop; on the last the complete sound cuts in.
    QStringList expected(kCountryCount, QStringLiteral("sound:correct"));
    expected << QStringLiteral("sound:complete");
    QCOMPARE(game.feedback.events, expected);

    // After the box a fresh board: every name back in the pool, nothing on the map.
    QCOMPARE(board.placedCount(), 0);
    for (int k = 0; k < kCountryCount; ++k) {
        QVERIFY(board.label(k).visible);
        QVERIFY(!board.maplabel(k).visible);
    }
    for (int line = 1; line <= content::kLeaderLineCount; ++line)
        QVERIFY(!board.lineVisible(line));
    const QImage image = shot(form);
    QVERIFY(!holdsColour(image, lastSlot, Qt::black, 60));
    QVERIFY(holdsColour(image, content::toCoveringPixels(content::poolLabelRect(kCountryCount - 1)), Qt::white));
    QCOMPARE(game.feedback.messages, QStringList());
}

void TestForm1::restart_midGameSendsEveryNameBack()
{
    Form1 &form = m_game->form;
    const Board &board = m_game->board;
    const QImage fresh = shot(form);
    for (int k : {2, 17, 30})
        drag(&form, poolPoint(k), countryPoint(board, kCountries[size_t(k)]));
    QCOMPARE(board.placedCount(), 3);
    QVERIFY(board.lineVisible(1) && board.lineVisible(6));

    QTest::mouseClick(form.cmdNewGame(), Qt::LeftButton);
    QCOMPARE(board.placedCount(), 0);
    for (int k = 0; k < kCountryCount; ++k)
        QVERIFY(board.label(k).visible && !board.maplabel(k).visible);
    QVERIFY(!board.lineVisible(1) && !board.lineVisible(6));
    // The window looks as it did at the start of the game.
    QVERIFY(!differs(fresh, shot(form), QRect(QPoint(0, 0), QSize(form.width(), 630))));
    QCOMPARE(m_game->feedback.count("completion"), 0);
}

void TestForm1::report_ofAFailedStepGoesToTheMessageBox()
{
    Form1 &form = m_game->form;
    Board &board = m_game->board;
    board.setFaultInjector([](const QString &literal, int step) {
        if (literal == QLatin1String(handler::kDragDrop) && step == 180)
            throw Failure(QStringLiteral("Device unavailable"));
    });
    drag(&form, poolPoint(0), countryPoint(board, kCountries[0]));
    QCOMPARE(m_game->feedback.steps(), QList<int>{180});
    QCOMPARE(m_game->feedback.descriptionOf(0), QStringLiteral("Device unavailable"));
    QCOMPARE(m_game->feedback.handlerOf(0), QString::fromLatin1(handler::kDragDrop));
    // The drop went on after the report: the name is placed.
    QCOMPARE(board.placedCount(), 1);
}

void TestForm1::report_readsAsFourLines()
{
    const QString message = QStringLiteral("File not found\r\nin Mapvale11/7/2013.Form1.Form_Load at line 132"
                                           "\r\rPlease email screenshot of this message to support@mapvale.example");
    const QStringList lines = reportDisplayText(message).split(u'\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QStringLiteral("File not found"));
    QCOMPARE(lines.at(1), QStringLiteral("in Mapvale11/7/2013.Form1.Form_Load at line 132"));
    QCOMPARE(lines.at(2), QString());
    QVERIFY(lines.at(3).startsWith(QStringLiteral("Please email screenshot of this message to ")));
}

enum class Spot { RestartButton, ExitButton, LeftStrip, MiddleStrip, Panel, Map, PoolLabel, PanelText, HiddenPoolLabel };
Q_DECLARE_METATYPE(Spot)

void TestForm1::pointer_switchesOverButtonsBackgroundAndPanel_data()
{
    QTest::addColumn<Spot>("first");
    QTest::addColumn<Spot>("then");
    QTest::addColumn<int>("pointer");
    QTest::newRow("onto Restart") << Spot::Map << Spot::RestartButton << 99;
    QTest::newRow("onto Exit") << Spot::LeftStrip << Spot::ExitButton << 99;
    QTest::newRow("button, then left strip") << Spot::ExitButton << Spot::LeftStrip << 0;
    QTest::newRow("button, then strip between map and panel") << Spot::RestartButton << Spot::MiddleStrip << 0;
    QTest::newRow("button, then the panel picture") << Spot::ExitButton << Spot::Panel << 0;
    QTest::newRow("button, then a placed name's empty place") << Spot::ExitButton << Spot::HiddenPoolLabel << 0;
    QTest::newRow("button, then the map") << Spot::RestartButton << Spot::Map << 99;
    QTest::newRow("button, then a pool label") << Spot::ExitButton << Spot::PoolLabel << 99;
    QTest::newRow("button, then a panel text") << Spot::RestartButton << Spot::PanelText << 99;
    QTest::newRow("panel, then a pool label") << Spot::Panel << Spot::PoolLabel << 0;
}

// The hand over the buttons, the arrow over the window's background and the panel
// picture; every other element leaves the pointer as it was.
void TestForm1::pointer_switchesOverButtonsBackgroundAndPanel()
{
    QFETCH(Spot, first);
    QFETCH(Spot, then);
    QFETCH(int, pointer);
    Form1 &form = m_game->form;
    drag(&form, poolPoint(45), countryPoint(m_game->board, kCountries[45]));
    QVERIFY(!m_game->board.label(45).visible);

    auto pointAt = [&](Spot s) -> QPoint {
        switch (s) {
        case Spot::RestartButton: return form.cmdNewGame()->geometry().center();
        case Spot::ExitButton: return form.cmdExit()->geometry().center() + QPoint(30, 5);
        case Spot::LeftStrip: return {1, 300};
        case Spot::MiddleStrip: return {578, 500};
        case Spot::Panel: return {700, 560};
        case Spot::Map: return {300, 300};
        case Spot::PoolLabel: return poolPoint(10);
        case Spot::PanelText: return centreOf(content::kPanelTexts[1].rect);
        case Spot::HiddenPoolLabel: return poolPoint(45) - QPoint(0, 4);
        }
        return {};
    };
    QTest::mouseMove(&form, pointAt(first));
    QTest::mouseMove(&form, pointAt(first) + QPoint(1, 1));
    QTest::mouseMove(&form, pointAt(then));
    QTest::mouseMove(&form, pointAt(then) + QPoint(1, 0));
    QCOMPARE(form.mousePointer(), pointer);
}

// The hand picture is the shipped "HAND-M.CUR" with the tip its file gives; without the
// file the custom setting shows the arrow, and no report is shown.
void TestForm1::pointer_showsTheHandOnlyWhenOneWasLoaded()
{
    QTemporaryDir bare;
    QVERIFY(QFile::copy(kAssets + QStringLiteral("/items.txt"), bare.filePath(QStringLiteral("items.txt"))));
    m_game->form.hide();  // one window at a time under the pointer
    StartedGame plain(bare.path());
    QVERIFY(plain.show());
    QVERIFY(!plain.form.hasMouseIcon());
    QTest::mouseMove(&plain.form, plain.form.cmdExit()->geometry().center());
    QCOMPARE(plain.form.mousePointer(), 99);
    QCOMPARE(plain.form.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(plain.feedback.messages, QStringList());
    plain.form.hide();

    QVERIFY(m_game->show());
    Form1 &form = m_game->form;
    QVERIFY(form.hasMouseIcon());
    const QPoint tip = readCursorFile(kAssets + QStringLiteral("/HAND-M.CUR")).hotspot;
    QTest::mouseMove(&form, form.cmdNewGame()->geometry().center());
    QCOMPARE(form.mousePointer(), 99);
    QCOMPARE(form.cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(form.cursor().hotSpot(), tip);
    QTest::mouseMove(&form, {1, 300});
    QCOMPARE(form.mousePointer(), 0);
    QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
}

void TestForm1::faceColour_fillsTheBackgroundStrips()
{
    Form1 &form = m_game->form;
    QCOMPARE(shot(form).pixelColor(1, 300), QColor(Qt::white));
    QCOMPARE(shot(form).pixelColor(578, 300), QColor(Qt::white));
    form.setFaceColour(QColor(212, 208, 200));
    QCOMPARE(shot(form).pixelColor(1, 300), QColor(212, 208, 200));
    QCOMPARE(shot(form).pixelColor(578, 300), QColor(212, 208, 200));
}

void TestForm1::pictures_missingOnesAreDrawnByTheWindowOrLeftOut()
{
    QTemporaryDir bare;
    QVERIFY(QFile::copy(kAssets + QStringLiteral("/items.txt"), bare.filePath(QStringLiteral("items.txt"))));
    m_game->form.hide();
    StartedGame plain(bare.path());
    QVERIFY(plain.show());
    const QImage image = shot(plain.form);
    // No map picture: the map area is the window's white; the panel is a blue strip with
    // the names in white on it.
    QCOMPARE(image.pixelColor(300, 300), QColor(Qt::white));
    const QColor panel = image.pixelColor(700, 560);
    QVERIFY(panel.blue() > panel.red() + 60);
    QVERIFY(holdsColour(image, content::toCoveringPixels(content::poolLabelRect(0)), Qt::white));
    // The push-pin is drawn by the window itself.
    QTest::mousePress(&plain.form, Qt::LeftButton, Qt::NoModifier, poolPoint(0));
    QTest::mouseMove(&plain.form, poolPoint(1));
    QTest::mouseMove(&plain.form, {300, 300});
    QVERIFY(holdsColour(shot(plain.form), plain.form.dragPictureRect(), QColor(30, 90, 210), 60));
    QTest::mouseRelease(&plain.form, Qt::LeftButton, Qt::NoModifier, {300, 300});
    QCOMPARE(plain.feedback.messages, QStringList());
}

void TestForm1::exit_closesEveryWindow_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Exit button") << true;
    QTest::newRow("close box") << false;
}

// The game ends at once, in the middle of a game, with every other window closed, the
// hidden ones too; nothing is asked.
void TestForm1::exit_closesEveryWindow()
{
    QFETCH(bool, byButton);
    Form1 &form = m_game->form;
    drag(&form, poolPoint(0), countryPoint(m_game->board, kCountries[0]));
    QWidget shown;
    shown.show();
    QPointer<QWidget> splash = new QWidget;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    splash->hide();

    if (byButton)
        QTest::mouseClick(form.cmdExit(), Qt::LeftButton);
    else
        QVERIFY(form.close());
    QVERIFY(!form.isVisible());
    QVERIFY(!shown.isVisible());
    QTRY_VERIFY(splash.isNull());
    QCOMPARE(m_game->feedback.count("completion") + m_game->feedback.messages.size(), 0);
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"

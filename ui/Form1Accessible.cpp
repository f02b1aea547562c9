/*
 * Makes the things Form1 paints itself reachable through Qt's accessibility framework, as children
 * of the window's own interface. A factory installed once hands Qt a Form1Accessible for each
 * Form1. On the first question about its children, that interface builds one DrawnItem per drawn
 * thing, registers it with Qt and keeps only its id. Each item reads its name, area and visibility
 * live from the window's board and the layout tables, so nothing has to be updated as the game
 * moves. Child indexes put the real widget children first, then the drawn items in reading order.
 */
#include "ui/Form1Accessible.h"

#include "content/MapContent.h"
#include "content/Twips.h"
#include "content/WindowLayout.h"
#include "ui/Form1.h"

#include <QPointer>
#include <QWindow>

namespace {

enum class Kind { Map, PanelText, PoolLabel, AnswerSlot };

// One thing the window draws: the map, panel text k, pool label k or answer slot k.
class DrawnItem : public QAccessibleInterface {
public:
    // The index k selects a row of kPanelTexts, of the board's labels and map labels, or of
    // kCountries, depending on the kind; the map ignores it and is made with 0.
    DrawnItem(Form1 *form, Kind kind, int k) : m_form(form), m_kind(kind), m_k(k) {}

    // The QPointer turns null when the window is destroyed, so an item that outlives its window
    // reports itself invalid and answers empty texts and rects instead of reaching through a
    // dangling pointer.
    bool isValid() const override { return !m_form.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_form ? m_form->windowHandle() : nullptr; }
    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation) const override { return {}; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    // Qt looks up the window's interface, which the installed factory makes a Form1Accessible.
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_form.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}

    QAccessible::Role role() const override
    {
        return m_kind == Kind::Map ? QAccessible::Graphic : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        if (!m_form)
            return {};
        const Board &board = m_form->board();
        // Only the map has a description, and it counts placed names at the moment of asking: with
        // 12 placed it reads "12 of N named", N being kCountryCount.
        if (t == QAccessible::Description && m_kind == Kind::Map) {
            return QStringLiteral("The countries of Africa in flat colours, without their names; "
                                  "%1 of %2 named")
                .arg(board.placedCount()).arg(content::kCountryCount);
        }
        // Every other text kind, such as Value or Help, is empty.
        if (t != QAccessible::Name)
            return {};
        switch (m_kind) {
        case Kind::Map: return QStringLiteral("Map of Africa");
        case Kind::PanelText: return content::kPanelTexts[size_t(m_k)].text.toString();
        case Kind::PoolLabel: return board.label(m_k).caption;
        case Kind::AnswerSlot: return board.maplabel(m_k).caption;
        }
        return {};
    }

    QRect rect() const override
    {
        if (!m_form)
            return {};
        // The area in twips becomes the pixel rect that covers it in window coordinates, then
        // moves to screen coordinates, which assistive tools and childAt work in.
        const QRect local = content::toCoveringPixels(area());
        return {m_form->mapToGlobal(local.topLeft()), local.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        // A hidden item stays in the child list, flagged invisible, so the indexes of the others
        // never shift as names move.
        if (!m_form || !m_form->isVisible() || !shown())
            s.invisible = true;
        return s;
    }

private:
    content::TwipsRect area() const
    {
        switch (m_kind) {
        case Kind::Map: return content::kMapPicture;
        case Kind::PanelText: return content::kPanelTexts[size_t(m_k)].rect;
        case Kind::PoolLabel: return content::poolLabelRect(m_k);
        case Kind::AnswerSlot: return content::kCountries[size_t(m_k)].slotRect;
        }
        return {};
    }

    // Only pool labels and answer slots come and go; the map and the panel texts show whenever the
    // window does.
    bool shown() const
    {
        switch (m_kind) {
        case Kind::PoolLabel: return m_form->board().label(m_k).visible;
        case Kind::AnswerSlot: return m_form->board().maplabel(m_k).visible;
        default: return true;
        }
    }

    QPointer<Form1> m_form;
    Kind m_kind;
    int m_k;
};

// Answers only for a widget whose class name is Form1; null for any other object leaves Qt to its
// other factories.
QAccessibleInterface *describeForm1(const QString &className, QObject *object)
{
    if (className == u"Form1" && object && object->isWidgetType())
        return new Form1Accessible(static_cast<Form1 *>(object));
    return nullptr;
}

}  // namespace

Form1Accessible::Form1Accessible(Form1 *form) : QAccessibleWidget(form, QAccessible::Window) {}

Form1Accessible::~Form1Accessible()
{
    // The items are registered with Qt, which owns them; deleting them by id removes them along
    // with the window's interface.
    for (QAccessible::Id id : m_items)
        QAccessible::deleteAccessibleInterface(id);
}

void Form1Accessible::install()
{
    // The static flag is initialised once, so calling install again never adds the factory a
    // second time.
    static const bool installed = (QAccessible::installFactory(describeForm1), true);
    Q_UNUSED(installed);
}

Form1 *Form1Accessible::form() const
{
    // The factory makes this interface only for Form1 objects, so the widget is a Form1.
    return static_cast<Form1 *>(widget());
}

// The drawn things in reading order: the map, the panel's texts, the pool, the answer slots.
void Form1Accessible::makeItems() const
{
    // Built once, at the first child query, then kept; m_items is mutable because Qt's queries are
    // const.
    if (!m_items.empty())
        return;
    auto add = [this](Kind kind, int k) {
        m_items.push_back(QAccessible::registerAccessibleInterface(new DrawnItem(form(), kind, k)));
    };
    add(Kind::Map, 0);
    for (int k = 0; k < int(content::kPanelTexts.size()); ++k)
        add(Kind::PanelText, k);
    for (int k = 0; k < content::kCountryCount; ++k)
        add(Kind::PoolLabel, k);
    for (int k = 0; k < content::kCountryCount; ++k)
        add(Kind::AnswerSlot, k);
}

int Form1Accessible::childCount() const
{
    makeItems();
    return QAccessibleWidget::childCount() + int(m_items.size());
}

QAccessibleInterface *Form1Accessible::child(int index) const
{
    makeItems();
    // With 3 widget children, index 3 is the map and index 4 the first panel text.
    const int widgets = QAccessibleWidget::childCount();
    if (index < widgets)
        return QAccessibleWidget::child(index);
    const int item = index - widgets;
    // An index past the last item yields null.
    return item < int(m_items.size()) ? QAccessible::accessibleInterface(m_items[size_t(item)]) : nullptr;
}

int Form1Accessible::indexOfChild(const QAccessibleInterface *child) const
{
    makeItems();
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (QAccessible::accessibleInterface(m_items[i]) == child)
            return QAccessibleWidget::childCount() + int(i);
    }
    // Anything that is not a drawn item goes to the base class, which knows the widget children.
    return QAccessibleWidget::indexOfChild(child);
}

QAccessibleInterface *Form1Accessible::childAt(int x, int y) const
{
    // The one on top: the buttons over the panel, answer slots over the map, later pool
    // labels over earlier ones.
    const int widgets = QAccessibleWidget::childCount();
    // Widget children come first because they sit over the painted panel.
    for (int i = 0; i < widgets; ++i) {
        QAccessibleInterface *widgetChild = QAccessibleWidget::child(i);
        if (widgetChild && !widgetChild->state().invisible && widgetChild->rect().contains(x, y))
            return widgetChild;
    }
    // Walking backwards gives later items priority: answer slots, added last, win over the map,
    // and the map, added first, is the last resort.
    for (int i = childCount() - 1; i >= widgets; --i) {
        QAccessibleInterface *item = child(i);
        if (item && !item->state().invisible && item->rect().contains(x, y))
            return item;
    }
    // A point that hits nothing, including one outside the window, gets null.
    return nullptr;
}

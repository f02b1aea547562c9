#pragma once

#include <QAccessibleWidget>

#include <vector>

class Form1;

// What assistive tools (screen readers, switch access) see of the main window: beside its
// text box and buttons, the things it draws itself, each with a role and a name: the map as
// a picture with a description, the panel's texts, the 48 names of the pool and the names
// placed on the map. A name that has left the pool, and an answer slot not yet filled, are
// there but invisible, as on the screen.
class Form1Accessible : public QAccessibleWidget {
public:
    explicit Form1Accessible(Form1 *form);
    ~Form1Accessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    // Makes Qt describe every Form1 through this class.
    static void install();

private:
    Form1 *form() const;
    void makeItems() const;

    mutable std::vector<QAccessible::Id> m_items;  // registered with Qt, which owns them
};

#pragma once

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QString>
#include <QWidget>

// What a screen reader does and reads, through the accessibility interfaces
// the platform's bus would ask: a control's name, the label it is known by,
// the text of a list's item, and the toggle action of a check box, which
// changes its state without a click.

inline QString accessibleNameOf(QWidget* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The text of the control that labels this one (a drop-down list's own
// name is its current entry; its label is this relation).
inline QString accessibleLabelOf(QWidget* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    if (!accessible)
        return {};
    const auto labels = accessible->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

// What a screen reader reads of a row's cell in a list, a report view or a
// tree.
inline QString accessibleItemText(QAbstractItemView* view, int row, int column = 0) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* table = accessible ? accessible->tableInterface() : nullptr;
    QAccessibleInterface* cell = table ? table->cellAt(row, column) : nullptr;
    return cell ? cell->text(QAccessible::Name) : QString();
}

// False when the control offers no toggle action.
inline bool toggleByScreenReader(QWidget* box) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    QAccessibleActionInterface* actions = accessible ? accessible->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::toggleAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::toggleAction());
    return true;
}

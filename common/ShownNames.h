#pragma once

#include <QComboBox>
#include <QString>
#include <QStyledItemDelegate>

class QAbstractItemView;

// File and folder names reach the program in their Windows form, where a
// character Windows forbids (a Linux name may hold < > : " | ? * or a
// backslash) stands as a private-use character. Wherever such a name is
// shown to the user (a page, a list, a caption, a message) it is shown with
// its real characters, through ShownName; the program keeps working on the
// Windows form.
QString ShownName(const QString& windowsText);

// Shows the texts of a list's items (which the program reads back as paths
// and names) with their real characters.
class ShownNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};
// The view paints its items' texts with their real characters and tells a
// screen reader the same texts (each item's Qt::AccessibleTextRole), while
// the items' own texts stay the names the program reads back. A view over
// a model of its own is given a proxy of that model, which lays the view's
// header out anew: call it just after setModel.
void ShowRealNames(QAbstractItemView* view);

// A drop-down list of paths that shows them with their real characters,
// closed and open, and tells a screen reader the same, while its item texts
// stay the paths the program uses.
class ShownNameComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ShownNameComboBox(QWidget* parent = nullptr);
    // The current entry as the user sees it.
    QString shownText() const { return ShownName(currentText()); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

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
void ShowRealNames(QAbstractItemView* view);

// A drop-down list of paths that shows them with their real characters,
// closed and open, while its item texts stay the paths the program uses.
class ShownNameComboBox : public QComboBox {
public:
    explicit ShownNameComboBox(QWidget* parent = nullptr);
    // The current entry as the user sees it.
    QString shownText() const { return ShownName(currentText()); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

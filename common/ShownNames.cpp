#include "ShownNames.h"

#include "files/NameMapping.h"

#include <QAbstractItemView>
#include <QStylePainter>

QString ShownName(const QString& windowsText) {
    return host::files::displayName(windowsText);
}

QString ShownNameDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    if (value.userType() == QMetaType::QString)
        return ShownName(value.toString());
    return QStyledItemDelegate::displayText(value, locale);
}

void ShowRealNames(QAbstractItemView* view) {
    view->setItemDelegate(new ShownNameDelegate(view));
}

ShownNameComboBox::ShownNameComboBox(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new ShownNameDelegate(this));
}

void ShownNameComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = ShownName(option.currentText);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

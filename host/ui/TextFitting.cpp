#include "TextFitting.h"

#include "Dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <algorithm>
#include <vector>

namespace host::ui {

namespace {

// Room left between a grown control and the next one, and at the window's
// edge, as the templates leave it.
int gap() {
    return dialogUnitsToPixelsX(3);
}
int margin() {
    return dialogUnitsToPixelsX(7);
}
// Room a push button's text is given inside its frame, so that it does not
// touch it.
constexpr int kButtonPadding = 6;

QString shownText(QString text) {
    text.remove(u'&');
    return text;
}

// A rule of dashes drawn to the control's edge needs no room of its own.
QString withoutTrailingRule(QString text) {
    while (text.endsWith(u'-') || text.endsWith(u' '))
        text.chop(1);
    return text;
}

int comboBoxOverhead(const QComboBox* list) {
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, list);
    return list->width() - field.width();
}

int buttonWidthFor(const QAbstractButton* button) {
    const QString text = shownText(button->text());
    if (text.isEmpty())
        return button->width();
    const int advance = button->fontMetrics().horizontalAdvance(text);
    QStyleOptionButton option;
    option.initFrom(button);
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    int padding = kButtonPadding;
    if (qobject_cast<const QCheckBox*>(button)) {
        contents = QStyle::SE_CheckBoxContents;
        padding = 1;
    } else if (qobject_cast<const QRadioButton*>(button)) {
        contents = QStyle::SE_RadioButtonContents;
        padding = 1;
    } else if (!qobject_cast<const QPushButton*>(button)) {
        return std::max(button->width(), advance + kButtonPadding);
    }
    const int room = button->style()->subElementRect(contents, &option, button).width();
    return advance + (button->width() - room) + padding;
}

int labelWidthFor(const QLabel* label) {
    const QString text = withoutTrailingRule(label->text());
    if (text.isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
        return label->width();
    if (label->wordWrap() && label->heightForWidth(label->width()) <= label->height())
        return label->width();
    // One line more than the frame around the text, which rounding may want.
    return label->fontMetrics().horizontalAdvance(text) +
           (label->width() - label->contentsRect().width()) + 1;
}

// A column of `extra` pixels put into the window at `x`: what lies right of
// it moves along, what spans it grows, and the window grows with it.
void insertColumn(QWidget* window, int x, int extra, const QWidget* grown) {
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == grown || child->isWindow())
            continue;
        const QRect place = child->geometry();
        if (place.left() >= x)
            child->move(place.x() + extra, place.y());
        else if (place.x() + place.width() > x)
            child->resize(place.width() + extra, place.height());
    }
    const QSize size(window->width() + extra, window->height());
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(size);
    else
        window->resize(size);
}

bool sharesARow(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

} // namespace

int widthForText(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return labelWidthFor(label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return buttonWidthFor(button);
    if (const auto* list = qobject_cast<const QComboBox*>(control)) {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries.append(list->itemText(i));
        return widthForEntries(list, entries);
    }
    return control->width();
}

int widthForEntries(const QComboBox* list, const QStringList& entries) {
    int longest = 0;
    for (const QString& entry : entries)
        longest = std::max(longest, list->fontMetrics().horizontalAdvance(entry));
    return longest == 0 ? list->width() : longest + comboBoxOverhead(list) + 2;
}

void growControl(QWidget* window, QWidget* control, int width) {
    const QRect old = control->geometry();
    if (width <= old.width())
        return;
    const int oldRight = old.x() + old.width();
    control->resize(width, old.height());
    int limit = std::max(window->width() - margin(), oldRight);
    for (const QWidget* sibling : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect place = sibling->geometry();
        if (sibling != control && !sibling->isWindow() && place.left() >= oldRight &&
            sharesARow(place, old))
            limit = std::min(limit, std::max(place.left() - gap(), oldRight));
    }
    const int overrun = old.x() + width - limit;
    if (overrun > 0)
        insertColumn(window, oldRight, overrun, control);
}

void fitControlsToTheirTexts(QWidget* window) {
    std::vector<QWidget*> controls;
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child) ||
            qobject_cast<QComboBox*>(child))
            controls.push_back(child);
    }
    // Left to right, so a column put in for one moves those after it first.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    for (QWidget* control : controls)
        growControl(window, control, widthForText(control));
}

} // namespace host::ui

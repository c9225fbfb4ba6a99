/*
 * Measures the texts of labels, lists, buttons and group boxes under a window against the room
 * their controls leave, and returns those that do not fit. One pass over the child widgets picks a
 * branch by type, because the room comes from the control's own size for some and from the style's
 * rectangle for others. Sizes are read as they stand, so layout and fonts must be final before the
 * call.
 */
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QWidget>

// The texts of a window that its controls, sized by the template, would
// draw cut in the font they really have: a label or a button narrower than
// its text, a wrapped label lower than its lines, a list narrower than one
// of its entries. Each comes back as "class 'text'". A rule of dashes that
// ends a label ("Red -------") is meant to run to the edge and is not
// counted.
inline QStringList cutTexts(const QWidget& window) {
    QStringList cut;
    // Leaves what counts as text: "&Red -------" becomes "Red". A text of dashes alone becomes
    // empty, which the branches below skip.
    const auto plain = [](QString text) {
        text.remove(u'&');
        while (text.endsWith(u'-') || text.endsWith(u' '))
            text.chop(1);
        return text;
    };
    const auto note = [&cut](const QWidget* control, const QString& text) {
        cut.append(QString::fromLatin1(control->metaObject()->className()) + QStringLiteral(" '") +
                   text + u'\'');
    };
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        // Asks whether the control would show if the window did, so the window itself may still be
        // hidden. Controls hidden on their own, or inside a hidden parent, are passed over.
        if (!control->isVisibleTo(&window))
            continue;
        const QFontMetrics metrics = control->fontMetrics();
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            const QString text = plain(label->text());
            if (text.isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
                continue;
            if (label->wordWrap()) {
                // Wrapped text adapts to the width, so the height it needs at the present width
                // decides.
                if (label->heightForWidth(label->width()) > label->height())
                    note(label, text);
            } else if (metrics.horizontalAdvance(text) > label->contentsRect().width()) {
                note(label, text);
            }
        } else if (const auto* box = qobject_cast<const QComboBox*>(control)) {
            // The style tells how much of the box is left for text beside the arrow. initFrom
            // knows nothing of editing, so that flag is set by hand.
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.editable = box->isEditable();
            const int room = box->style()
                                 ->subControlRect(QStyle::CC_ComboBox, &option,
                                                  QStyle::SC_ComboBoxEditField, box)
                                 .width();
            // Entries count whether selected or not, so one box can be noted several times.
            for (int i = 0; i < box->count(); ++i) {
                if (metrics.horizontalAdvance(box->itemText(i)) > room)
                    note(box, box->itemText(i));
            }
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            const QString text = plain(button->text());
            if (text.isEmpty())
                continue;
            int room = button->width();
            if (qobject_cast<const QCheckBox*>(button) ||
                qobject_cast<const QRadioButton*>(button)) {
                // The contents rectangle leaves out the indicator, which takes part of the
                // button's width.
                QStyleOptionButton option;
                option.initFrom(button);
                const bool check = qobject_cast<const QCheckBox*>(button) != nullptr;
                room = button->style()
                           ->subElementRect(check ? QStyle::SE_CheckBoxContents
                                                  : QStyle::SE_RadioButtonContents,
                                            &option, button)
                           .width();
            } else if (qobject_cast<const QPushButton*>(button)) {
                QStyleOptionButton option;
                option.initFrom(button);
                room = button->style()
                           ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
                           .width();
            }
            if (metrics.horizontalAdvance(text) > room)
                note(button, text);
        } else if (const auto* group = qobject_cast<const QGroupBox*>(control)) {
            const QString text = plain(group->title());
            // In a group 100 pixels wide, a title of 92 passes and one of 93 is noted.
            if (!text.isEmpty() && metrics.horizontalAdvance(text) > group->width() - 8)
                note(group, text);
        }
    }
    return cut;
}

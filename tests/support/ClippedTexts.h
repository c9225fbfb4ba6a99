#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QWidget>

// The texts of a window's labels, tick boxes and push buttons that the
// window's font does not fit into their controls: each would be drawn cut
// at its control's edge. Hidden controls count as they would be shown.
inline QStringList clippedTexts(const QWidget& window) {
    QStringList clipped;
    const auto note = [&](const QWidget* w, const QString& text) {
        clipped << QStringLiteral("%1 (%2 x %3)").arg(text).arg(w->width()).arg(w->height());
    };
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        const bool fits = label->wordWrap()
                              ? label->heightForWidth(label->width()) <= label->height()
                              : label->sizeHint().width() <= label->width() + 1 &&
                                    label->fontMetrics().height() <= label->height() + 1;
        if (!fits)
            note(label, label->text());
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty())
            continue;
        QString text = button->text();
        text.remove(u'&');
        const QFontMetrics metrics = button->fontMetrics();
        bool fits;
        if (qobject_cast<const QPushButton*>(button))
            fits = metrics.horizontalAdvance(text) + 6 <= button->width() &&
                   metrics.height() <= button->height();
        else
            fits = button->sizeHint().width() <= button->width() + 1 &&
                   metrics.height() <= button->height() + 1;
        if (!fits)
            note(button, text);
    }
    return clipped;
}

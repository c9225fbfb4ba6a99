/*
 * Cuts the text to the limit before making the label, so by default 120 characters keep their
 * first 100; the parent, when given, owns the label.
 */
#include "CaptionText.h"

#include <QLabel>

QLabel* BlueCaptionText(QWidget* parent, const QString& text, int limit) {
    auto* label = new QLabel(text.left(limit), parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    label->setPalette(colours);
    return label;
}

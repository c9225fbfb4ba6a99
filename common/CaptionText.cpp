#include "CaptionText.h"

#include <QLabel>

namespace {

constexpr int kTextLimit = 100;

} // namespace

QLabel* BlueCaptionText(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text.left(kTextLimit), parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    label->setPalette(colours);
    return label;
}

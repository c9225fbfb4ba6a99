#include "NoteEdit.h"

#include <QLineEdit>

QLineEdit* MakeNoteEdit(QWidget* parent, const QString& text, int limit, QColor colour) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(limit);
    edit->setText(text);
    // Its start, not its end, is what the user reads when it does not fit.
    edit->setCursorPosition(0);
    edit->setReadOnly(true);
    edit->setFrame(false);
    edit->setFocusPolicy(Qt::NoFocus);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, colour);
    edit->setPalette(palette);
    return edit;
}

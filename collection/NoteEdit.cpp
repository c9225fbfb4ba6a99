/*
 * Builds a line edit that passes for plain text: read-only, frameless, never focused, on a
 * transparent background, with its text cut at the limit.
 */
#include "NoteEdit.h"

#include <QLineEdit>

QLineEdit* MakeNoteEdit(QWidget* parent, const QString& text, int limit, QColor colour) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(limit);
    edit->setText(text);
    edit->setReadOnly(true);
    edit->setFrame(false);
    edit->setFocusPolicy(Qt::NoFocus);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, colour);
    edit->setPalette(palette);
    return edit;
}

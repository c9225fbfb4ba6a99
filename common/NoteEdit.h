#pragma once

#include <QColor>
#include <QString>

class QLineEdit;
class QWidget;

// A read-only edit that stands as a line of text on the dialog's own
// background: a label beside a list or a hint in blue. It takes no focus.
QLineEdit* MakeNoteEdit(QWidget* parent, const QString& text, int limit,
                        QColor colour = QColor(0x00, 0x00, 0x00));

inline const QColor kNoteBlue(0x00, 0x00, 0xFF);

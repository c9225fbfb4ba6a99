#pragma once

#include <QString>

class QLabel;
class QWidget;

// A read-only text beside a dialog's controls, in blue on the dialog's own
// background, at most `limit` characters, wrapped when the face is wider
// than the template's.
QLabel* BlueCaptionText(QWidget* parent, const QString& text, int limit = 100);

#pragma once

class QLineEdit;
class QPlainTextEdit;

namespace host::ui {

// The platform's limit on an edit box's text: what the user types or pastes
// cannot make the text longer than the limit (typing stops there; a paste, a
// drop or an input method's commit is cut to the room left, never inside a
// surrogate pair), while a text the program sets is kept whole however long
// it is (and the user may still shorten it), so a window can refuse an
// over-long value it read rather than cut it unseen.
void limitTypedText(QLineEdit* edit, int limit);
// The same for a box of several lines, whose program sets its text with
// setPlainText.
void limitTypedText(QPlainTextEdit* edit, int limit);

} // namespace host::ui

#pragma once

class QLineEdit;

namespace host::ui {

// The platform's limit on an edit box's text: what the user types or pastes
// cannot make the text longer than the limit, while a text the program sets
// is kept whole however long it is (and the user may still shorten it), so
// a window can refuse an over-long value it read rather than cut it unseen.
void limitTypedText(QLineEdit* edit, int limit);

} // namespace host::ui

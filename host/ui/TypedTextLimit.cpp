#include "TypedTextLimit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>
#include <algorithm>
#include <optional>

namespace host::ui {

namespace {

// The rule both boxes follow: a change the program made is taken whatever
// its length; one of the user's only when the text stays within the limit
// or becomes shorter than it was.
bool takesChange(bool byUser, int length, int before, int limit) {
    return !byUser || length <= limit || length < before;
}

// A box with a limit cuts what is pasted, dropped or committed to the room
// left, as it stops typing there. Of a change of the user's that the rule
// does not take, what goes is the end of the inserted text: from `kept` to
// `end` in the text after the change.
struct Cut {
    qsizetype kept;
    qsizetype end;
};

// The cut of a change from `before` to `after` whose cursor now stands where
// the inserted text ends, as typing, a paste, a drop and an input method's
// commit leave it: what follows the cursor is the end of `before`, what
// precedes the inserted text is the start of `before`. None when the change
// is no such insertion or nothing of it fits; a surrogate pair is never split.
std::optional<Cut> cutToRoom(const QString& before, const QString& after, qsizetype cursor,
                             int limit) {
    const qsizetype tail = after.size() - cursor;
    if (cursor < 0 || tail < 0 || tail > before.size() ||
        QStringView(after).sliced(cursor) != QStringView(before).last(tail))
        return std::nullopt;
    const qsizetype most = std::min(cursor, before.size() - tail);
    qsizetype start = 0;
    while (start < most && after[start] == before[start])
        ++start;
    if (start > 0 && after[start - 1].isHighSurrogate())
        --start;
    const qsizetype room = limit - (after.size() - (cursor - start));
    if (room <= 0 || room >= cursor - start)
        return std::nullopt;
    qsizetype kept = start + room;
    if (after[kept - 1].isHighSurrogate())
        --kept;
    if (kept == start)
        return std::nullopt;
    return Cut{kept, cursor};
}

// An edit asks its validator about every change, a text set by the program
// too, and a validator is told only the text the edit would get. So it
// follows the edit's text itself (the text changes after it is asked), and
// takes whatever the program sets: the edit counts as modified only while
// the user's changes stand. A text the validator cuts is set anew by the
// edit, which starts its undo history afresh there.
class TypedTextLimit final : public QValidator {
public:
    TypedTextLimit(QLineEdit* edit, int limit)
        : QValidator(edit), edit_(edit), limit_(limit), shown_(edit->text()) {
        QObject::connect(edit, &QLineEdit::textChanged, this,
                         [this](const QString& text) { shown_ = text; });
    }

    State validate(QString& input, int& cursor) const override {
        if (takesChange(edit_->isModified(), int(input.size()), int(shown_.size()), limit_))
            return Acceptable;
        const std::optional<Cut> cut = cutToRoom(shown_, input, cursor, limit_);
        if (!cut)
            return Invalid;
        input.remove(cut->kept, cut->end - cut->kept);
        cursor = int(cut->kept);
        return Acceptable;
    }

private:
    QLineEdit* edit_;
    int limit_;
    QString shown_;
};

// A box of several lines has no validator. What is typed is weighed before
// it reaches the box, so that a refused letter leaves no trace in the undo
// history (the history joins letters typed in a row into one step), and an
// input method's commit is cut there to the room left. Any other change of
// the user's (a paste from the keys, the menu or the mouse, a drop) comes as
// one step of the history: once the box shows it, what does not fit is taken
// out within that step, or, when nothing of it fits, the step is taken back.
// setPlainText fills the box with the history switched off, which is how
// the program's own text is told from the user's.
class PlainTextLimit final : public QObject {
public:
    PlainTextLimit(QPlainTextEdit* edit, int limit)
        : QObject(edit), edit_(edit), limit_(limit), taken_(edit->toPlainText()),
          undoSteps_(edit->document()->availableUndoSteps()) {
        edit->installEventFilter(this);
        QObject::connect(edit, &QPlainTextEdit::textChanged, this, [this] { followChange(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != edit_ || edit_->isReadOnly())
            return false;
        if (event->type() == QEvent::KeyPress) {
            // A key puts one character, or none.
            const qsizetype typed = typedLength(*static_cast<QKeyEvent*>(event));
            return typed > 0 && !takesChange(true, lengthWith(typed, 0), length(), limit_);
        }
        if (event->type() == QEvent::InputMethod)
            cutCommit(*static_cast<QInputMethodEvent*>(event));
        return false;
    }

private:
    // What a key puts into the box: its text, or the line break of Return.
    qsizetype typedLength(const QKeyEvent& key) const {
        if (key.matches(QKeySequence::InsertParagraphSeparator) ||
            key.matches(QKeySequence::InsertLineSeparator))
            return 1;
        const QString text = key.text();
        if (text == QStringLiteral("\t"))
            return edit_->tabChangesFocus() ? 0 : 1;
        return !text.isEmpty() && text.at(0).isPrint() ? text.size() : 0;
    }

    int length() const { return int(edit_->toPlainText().size()); }

    // The length the text would have with `typed` characters put in place
    // of the selection and of `replaced` more.
    int lengthWith(qsizetype typed, qsizetype replaced) const {
        const QTextCursor cursor = edit_->textCursor();
        return int(length() - (cursor.selectionEnd() - cursor.selectionStart()) - replaced + typed);
    }

    void cutCommit(QInputMethodEvent& event) {
        const QString commit = event.commitString();
        const int after = lengthWith(commit.size(), event.replacementLength());
        if (commit.isEmpty() || takesChange(true, after, length(), limit_))
            return;
        qsizetype room = std::max<qsizetype>(0, limit_ - (after - commit.size()));
        if (room > 0 && commit[room - 1].isHighSurrogate())
            --room;
        event.setCommitString(commit.left(room), event.replacementStart(),
                              event.replacementLength());
    }

    void followChange() {
        if (restoring_)
            return;
        QTextDocument* document = edit_->document();
        const QString text = edit_->toPlainText();
        const int steps = document->availableUndoSteps();
        // An undo goes back to a text the box held; the line edit takes it too.
        const bool undoing = steps < undoSteps_;
        const bool byUser = document->isUndoRedoEnabled() && !undoing;
        if (!takesChange(byUser, int(text.size()), int(taken_.size()), limit_)) {
            restoring_ = true;
            if (const std::optional<Cut> cut =
                    cutToRoom(taken_, text, edit_->textCursor().position(), limit_)) {
                QTextCursor rest(document);
                rest.joinPreviousEditBlock();
                rest.setPosition(int(cut->kept));
                rest.setPosition(int(cut->end), QTextCursor::KeepAnchor);
                rest.removeSelectedText();
                rest.endEditBlock();
            } else {
                document->undo();
                // A change that was not one step of the history stands whole
                // rather than leave part of it undone.
                if (edit_->toPlainText() != taken_)
                    document->redo();
                else
                    document->clearUndoRedoStacks(QTextDocument::RedoStack);
            }
            restoring_ = false;
        }
        taken_ = edit_->toPlainText();
        undoSteps_ = document->availableUndoSteps();
    }

    QPlainTextEdit* edit_;
    int limit_;
    // The text as the last change it took left it.
    QString taken_;
    int undoSteps_;
    bool restoring_ = false;
};

} // namespace

void limitTypedText(QLineEdit* edit, int limit) {
    edit->setValidator(new TypedTextLimit(edit, limit));
}

void limitTypedText(QPlainTextEdit* edit, int limit) {
    new PlainTextLimit(edit, limit);
}

} // namespace host::ui

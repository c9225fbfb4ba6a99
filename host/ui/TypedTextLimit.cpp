#include "TypedTextLimit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>

namespace host::ui {

namespace {

// The rule both boxes follow: a change the program made is taken whatever
// its length; one of the user's only when the text stays within the limit
// or becomes shorter than it was.
bool takesChange(bool byUser, int length, int before, int limit) {
    return !byUser || length <= limit || length < before;
}

// An edit asks its validator about every change, a text set by the program
// too, and a validator is told only the text the edit would get. So it
// follows the edit's text length itself (the text changes after it is
// asked), and takes whatever the program sets: the edit counts as modified
// only while the user's changes stand.
class TypedTextLimit final : public QValidator {
public:
    TypedTextLimit(QLineEdit* edit, int limit)
        : QValidator(edit), edit_(edit), limit_(limit), shown_(int(edit->text().size())) {
        QObject::connect(edit, &QLineEdit::textChanged, this,
                         [this](const QString& text) { shown_ = int(text.size()); });
    }

    State validate(QString& input, int&) const override {
        return takesChange(edit_->isModified(), int(input.size()), shown_, limit_) ? Acceptable
                                                                                   : Invalid;
    }

private:
    QLineEdit* edit_;
    int limit_;
    int shown_;
};

// A box of several lines has no validator. What is typed is weighed before
// it reaches the box, so that a refused letter leaves no trace in the undo
// history (the history joins letters typed in a row into one step). Any
// other change of the user's (a paste from the keys, the menu or the mouse,
// a drop) comes as one step of the history, which is taken back once the box
// shows it. setPlainText fills the box with the history switched off, which
// is how the program's own text is told from the user's.
class PlainTextLimit final : public QObject {
public:
    PlainTextLimit(QPlainTextEdit* edit, int limit)
        : QObject(edit), edit_(edit), limit_(limit), taken_(int(edit->toPlainText().size())),
          undoSteps_(edit->document()->availableUndoSteps()) {
        edit->installEventFilter(this);
        QObject::connect(edit, &QPlainTextEdit::textChanged, this, [this] { followChange(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != edit_)
            return false;
        qsizetype typed = 0;
        if (event->type() == QEvent::KeyPress)
            typed = typedLength(*static_cast<QKeyEvent*>(event));
        else if (event->type() == QEvent::InputMethod)
            typed = static_cast<QInputMethodEvent*>(event)->commitString().size();
        if (typed == 0 || edit_->isReadOnly())
            return false;
        const QTextCursor cursor = edit_->textCursor();
        const int length = int(edit_->toPlainText().size());
        const int after = int(length - (cursor.selectionEnd() - cursor.selectionStart()) + typed);
        return !takesChange(true, after, length, limit_);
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

    void followChange() {
        if (restoring_)
            return;
        QTextDocument* document = edit_->document();
        const int length = int(edit_->toPlainText().size());
        const int steps = document->availableUndoSteps();
        // An undo goes back to a text the box held; the line edit takes it too.
        const bool undoing = steps < undoSteps_;
        const bool byUser = document->isUndoRedoEnabled() && !undoing;
        if (!takesChange(byUser, length, taken_, limit_)) {
            restoring_ = true;
            document->undo();
            // A change that was not one step of the history stands whole
            // rather than leave part of it undone.
            if (int(edit_->toPlainText().size()) != taken_)
                document->redo();
            else
                document->clearUndoRedoStacks(QTextDocument::RedoStack);
            restoring_ = false;
        }
        taken_ = int(edit_->toPlainText().size());
        undoSteps_ = document->availableUndoSteps();
    }

    QPlainTextEdit* edit_;
    int limit_;
    // The length of the text as the last change it took left it.
    int taken_;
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

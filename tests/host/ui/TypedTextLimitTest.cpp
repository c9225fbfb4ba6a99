// The typed limit of a line edit and of a box of several lines, as a user
// meets it: typing stops at the limit and a paste is cut there, a text the
// program sets stays whole, and the user may still shorten it.

#include "ui/TypedTextLimit.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// These overloads, down to drop, give both edit classes the same names, which lets runCases be one
// template for the two.
QString textOf(const QLineEdit& edit) {
    return edit.text();
}
QString textOf(const QPlainTextEdit& edit) {
    return edit.toPlainText();
}
// The program's own way of setting a text, which the limit leaves whole, unlike the typed, pasted,
// dropped and committed text below.
void programSets(QLineEdit& edit, const QString& text) {
    edit.setText(text);
}
void programSets(QPlainTextEdit& edit, const QString& text) {
    edit.setPlainText(text);
}
void paste(QLineEdit& edit) {
    edit.paste();
}
void paste(QPlainTextEdit& edit) {
    edit.paste();
}
void toEnd(QLineEdit& edit) {
    edit.end(false);
}
void toEnd(QPlainTextEdit& edit) {
    edit.moveCursor(QTextCursor::End);
}

void select(QLineEdit& edit, int from, int to) {
    // setSelection takes a start and a length, not an end: from 1 to 3 becomes setSelection(1, 2).
    // Equal ends mean a bare cursor.
    if (from == to)
        edit.setCursorPosition(from);
    else
        edit.setSelection(from, to - from);
}
void select(QPlainTextEdit& edit, int from, int to) {
    QTextCursor cursor = edit.textCursor();
    // The first setPosition moves anchor and cursor together, the second only the cursor, so equal
    // ends select nothing. textCursor() returns a copy, which has no effect on the box until
    // setTextCursor hands it back.
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
}

// A drop of the text at the end of what the box shows.
void drop(QWidget* target, const QString& text) {
    QMimeData mime;
    mime.setText(text);
    // Two pixels inside the right edge, past the end of the short texts used here, so the drop
    // lands after the last letter.
    const QPoint at(target->width() - 2, 4);
    // The drop goes to the widget that took the drag as it entered.
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent event(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}
void drop(QLineEdit& edit, const QString& text) {
    drop(static_cast<QWidget*>(&edit), text);
}
void drop(QPlainTextEdit& edit, const QString& text) {
    // A QPlainTextEdit is a scroll area, and its drag and drop events arrive at the viewport
    // rather than at the edit itself.
    drop(edit.viewport(), text);
}

// One step of a user (or of the program) and the text it leaves.
struct Step {
    enum Kind { Sets, ToEnd, Types, Pastes, Drops, Commits, Backspace, SelectsAll, Selects } kind;
    QString text;
    // The whole text expected after the step, compared even for steps that only move the cursor or
    // the selection.
    QString leaves;
    int from = 0, to = 0; // what Selects selects; the cursor alone when they are one
};

struct Case {
    const char* what;
    int limit;
    // The steps of a case share one box, so each starts from the text, cursor and selection the
    // one before it left.
    std::vector<Step> steps;
};

QString letters(qsizetype count, char16_t letter) {
    return QString(count, QChar(letter));
}

const QString kParty = QStringLiteral("\U0001F389"); // one character, two UTF-16 units

// Room is the limit less the text that stays, in UTF-16 units. With limit 5, pasting "123" at
// position 2 of "abcd" has room for one: "ab1cd". Pasting "1234" over the "bc" of "abcde" has room
// for two: "a12de". A pair that would fit only by half is left out whole: "abcd" and kParty make
// six units, so "abcd" remains, while "abc" and kParty make exactly five.
const Case kCases[] = {
    {"typing stops at the limit", 5, {{Step::Types, "abcdefg", "abcde"}}},
    {"a text the program sets stays whole and can only shrink",
     5,
     {{Step::Sets, "abcdefghij", "abcdefghij"},
      {Step::ToEnd, "", "abcdefghij"},
      {Step::Types, "x", "abcdefghij"},
      {Step::Pastes, "xy", "abcdefghij"},
      {Step::Backspace, "", "abcdefghi"},
      {Step::Types, "y", "abcdefghi"},
      {Step::SelectsAll, "", "abcdefghi"},
      {Step::Types, "z", "z"},
      {Step::Types, "1234", "z1234"}}},
    {"a paste is cut to the room left",
     5,
     {{Step::Types, "ab", "ab"}, {Step::Pastes, "1234", "ab123"}, {Step::Pastes, "x", "ab123"}}},
    {"a paste longer than an empty box", 50, {{Step::Pastes, letters(55, 'p'), letters(50, 'p')}}},
    {"a paste longer than the room a nearly full box has",
     50,
     {{Step::Pastes, letters(45, 's'), letters(45, 's')},
      {Step::Pastes, "0123456789", letters(45, 's') + "01234"}}},
    {"a paste in the middle keeps the text after it",
     5,
     {{Step::Types, "abcd", "abcd"},
      {Step::Selects, "", "abcd", 2, 2},
      {Step::Pastes, "123", "ab1cd"},
      {Step::Types, "x", "ab1cd"}}},
    {"a paste over a selection has the room of what it replaces",
     5,
     {{Step::Types, "abcde", "abcde"},
      {Step::Selects, "", "abcde", 1, 3},
      {Step::Pastes, "1234", "a12de"},
      {Step::SelectsAll, "", "a12de"},
      {Step::Pastes, "123456789", "12345"}}},
    {"a cut never splits a surrogate pair",
     5,
     {{Step::Types, "abc", "abc"},
      {Step::Pastes, "d" + kParty, "abcd"},
      {Step::Backspace, "", "abc"},
      {Step::Pastes, kParty + "e", "abc" + kParty},
      {Step::SelectsAll, "", "abc" + kParty},
      {Step::Pastes, "abcd" + kParty, "abcd"}}},
    {"a drop is cut as a paste is",
     5,
     {{Step::Types, "ab", "ab"}, {Step::Drops, "1234", "ab123"}, {Step::Drops, "x", "ab123"}}},
    {"an input method's commit is cut as a paste is",
     5,
     {{Step::Types, "ab", "ab"},
      {Step::Commits, "1234", "ab123"},
      {Step::Backspace, "", "ab12"},
      {Step::Commits, kParty, "ab12"}}},
};

template <typename Edit> void runCases() {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Edit edit;
        // The limit is set once on a fresh, empty box, before any step, so even the texts the
        // program sets meet a limited box.
        host::ui::limitTypedText(&edit, c.limit);
        edit.show();
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Step::Sets:
                programSets(edit, step.text);
                break;
            case Step::ToEnd:
                toEnd(edit);
                break;
            case Step::Types:
                // Keys arrive one by one, so each letter is taken or refused by itself: of
                // "abcdefg" the last two are refused at limit 5.
                QTest::keyClicks(&edit, step.text);
                break;
            case Step::Pastes:
                QApplication::clipboard()->setText(step.text);
                paste(edit);
                break;
            case Step::Drops:
                drop(edit, step.text);
                break;
            case Step::Commits: {
                QInputMethodEvent commit;
                // A commit brings its whole string in a single event, so it has to be cut like a
                // paste: "1234" after "ab" leaves "ab123".
                commit.setCommitString(step.text);
                QApplication::sendEvent(&edit, &commit);
                break;
            }
            case Step::Backspace:
                QTest::keyClick(&edit, Qt::Key_Backspace);
                break;
            case Step::SelectsAll:
                edit.selectAll();
                break;
            case Step::Selects:
                select(edit, step.from, step.to);
                break;
            }
            // A failed step does not stop the case, so later steps may fail in its wake; the first
            // failure is the one to read. The kind prints as its number in the enum, from 0 for
            // Sets.
            EXPECT_EQ(textOf(edit), step.leaves)
                << "step " << step.kind << " of " << step.text.toStdString() << " left "
                << textOf(edit).toStdString();
        }
    }
}

TEST(TypedTextLimitTest, ALineEditTakesTypedTextUpToItsLimit) {
    runCases<QLineEdit>();
}

TEST(TypedTextLimitTest, ABoxOfSeveralLinesTakesTypedTextUpToItsLimit) {
    runCases<QPlainTextEdit>();
}

TEST(TypedTextLimitTest, ABoxOfSeveralLinesCountsItsLineBreaksAndUndoNeverBringsARefusalBack) {
    QPlainTextEdit edit;
    host::ui::limitTypedText(&edit, 5);
    edit.show();
    QTest::keyClicks(&edit, "ab");
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClicks(&edit, "cdef");
    // The line break takes one of the five places, which leaves room for "cd" and none for "ef".
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("ab\ncd"));
    edit.selectAll();
    QApplication::clipboard()->setText(QStringLiteral("123456"));
    edit.paste();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("12345"));
    // The paste and its cut are one step.
    edit.undo();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("ab\ncd"));
    // How many undo steps the typing makes is left open: every state on the way must keep to the
    // limit, and the last must be empty. The bound of 10 ends the loop should undo never run out.
    for (int step = 0; step < 10 && edit.document()->isUndoAvailable(); ++step) {
        edit.undo();
        EXPECT_LE(edit.toPlainText().size(), 5) << edit.toPlainText().toStdString();
    }
    EXPECT_EQ(edit.toPlainText(), QString());
    // The cursor stays where the refused letter would have gone.
    edit.setPlainText(QStringLiteral("abcde"));
    QTextCursor cursor = edit.textCursor();
    // Between "b" and "c" of a full box. The text alone would not show a cursor that moved when
    // the letter was refused, so the position is checked too.
    cursor.setPosition(2);
    edit.setTextCursor(cursor);
    QTest::keyClicks(&edit, "x");
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("abcde"));
    EXPECT_EQ(edit.textCursor().position(), 2);
}

} // namespace

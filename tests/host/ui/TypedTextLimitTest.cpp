// The typed limit of a line edit and of a box of several lines, as a user
// meets it: typing and pasting stop at the limit, a text the program sets
// stays whole, and the user may still shorten it.

#include "ui/TypedTextLimit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString textOf(const QLineEdit& edit) {
    return edit.text();
}
QString textOf(const QPlainTextEdit& edit) {
    return edit.toPlainText();
}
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

// One step of a user (or of the program) and the text it leaves.
struct Step {
    enum Kind { Sets, ToEnd, Types, Pastes, Backspace, SelectsAll } kind;
    const char* text;
    const char* leaves;
};

struct Case {
    const char* what;
    std::vector<Step> steps;
};

const Case kCases[] = {
    {"typing stops at the limit", {{Step::Types, "abcdefg", "abcde"}}},
    {"a text the program sets stays whole and can only shrink",
     {{Step::Sets, "abcdefghij", "abcdefghij"},
      {Step::ToEnd, "", "abcdefghij"},
      {Step::Types, "x", "abcdefghij"},
      {Step::Backspace, "", "abcdefghi"},
      {Step::Types, "y", "abcdefghi"},
      {Step::SelectsAll, "", "abcdefghi"},
      {Step::Types, "z", "z"},
      {Step::Types, "1234", "z1234"}}},
    {"a paste past the limit is refused whole",
     {{Step::Types, "ab", "ab"}, {Step::Pastes, "1234", "ab"}, {Step::Pastes, "123", "ab123"}}},
    {"a paste over a selection counts what it replaces",
     {{Step::Types, "abcde", "abcde"},
      {Step::SelectsAll, "", "abcde"},
      {Step::Pastes, "12345", "12345"}}},
};

template <typename Edit> void runCases() {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Edit edit;
        host::ui::limitTypedText(&edit, 5);
        edit.show();
        for (const Step& step : c.steps) {
            const QString text = QString::fromLatin1(step.text);
            switch (step.kind) {
            case Step::Sets:
                programSets(edit, text);
                break;
            case Step::ToEnd:
                toEnd(edit);
                break;
            case Step::Types:
                QTest::keyClicks(&edit, text);
                break;
            case Step::Pastes:
                QApplication::clipboard()->setText(text);
                paste(edit);
                break;
            case Step::Backspace:
                QTest::keyClick(&edit, Qt::Key_Backspace);
                break;
            case Step::SelectsAll:
                edit.selectAll();
                break;
            }
            EXPECT_EQ(textOf(edit), QLatin1String(step.leaves)) << step.text;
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
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("ab\ncd"));
    edit.selectAll();
    QApplication::clipboard()->setText(QStringLiteral("123456"));
    edit.paste();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("ab\ncd"));
    for (int step = 0; step < 10 && edit.document()->isUndoAvailable(); ++step) {
        edit.undo();
        EXPECT_LE(edit.toPlainText().size(), 5) << edit.toPlainText().toStdString();
    }
    EXPECT_EQ(edit.toPlainText(), QString());
    // The cursor stays where the refused letter would have gone.
    edit.setPlainText(QStringLiteral("abcde"));
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(2);
    edit.setTextCursor(cursor);
    QTest::keyClicks(&edit, "x");
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("abcde"));
    EXPECT_EQ(edit.textCursor().position(), 2);
}

} // namespace

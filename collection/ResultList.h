#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <initializer_list>

class QProgressBar;
class ResultRows;

// The result list of the tools that copy pictures (Transfer, Acquire, Smart
// Archive): a report view with one row per picture, window-text coloured
// rows on the button-face colour, names shown with their real characters.
// A run appends thousands of rows, so the rows are plain texts in a model of
// the list's own rather than items, and the view is a table, which paints the
// rows in sight without laying all of them out again: appending a row and
// painting cost the same at the ten-thousandth row as at the first.
struct ResultColumn {
    QString title;
    int width; // pixels
};

class ResultList : public QTableView {
    Q_OBJECT
public:
    ResultList(QWidget* parent, std::initializer_list<ResultColumn> columns);

    void AppendRow(const QStringList& texts);
    void Clear();
    int rowCount() const;
    // The texts of a row, in column order.
    QStringList row(int index) const;

    // Paints what the rows appended since the last paint changed: those of
    // them in sight, and the scroll bar now and then. The rows out of sight
    // that a long run appends cost no paint.
    void PaintNewRows();

private:
    ResultRows* rows_;
    int paintedRows_ = 0;
    int rowsInScrollBar_ = 0;
};

// A progress bar as the tools have it: a plain bar without a text.
QProgressBar* MakeProgressBar(QWidget* parent);

// A long run on the user-interface thread pumps no messages, so what it
// shows is painted at once; painting for every one of thousands of rows
// would cost more than copying them. The list and the bar are painted when
// a tenth of a second has passed since they last were, and at the end. (A
// progress bar paints itself at once whenever its position shows a change,
// so it is given its position only then.)
class RunRedraw {
public:
    // Often enough to look live, seldom enough that the paints cost little
    // beside the copying.
    static constexpr qint64 kFrameMs = 100;

    RunRedraw(ResultList* list, QProgressBar* bar);
    // Paints when it is due, the bar at this position.
    void Step(int position);
    // Paints now.
    void Now(int position);

private:
    ResultList* list_;
    QProgressBar* bar_;
    QElapsedTimer sincePainted_;
};

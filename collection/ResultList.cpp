#include "ResultList.h"

#include "ShownNames.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPalette>
#include <QProgressBar>
#include <QScrollBar>
#include <algorithm>
#include <vector>

class ResultRows : public QAbstractTableModel {
public:
    explicit ResultRows(const QStringList& titles, QObject* parent)
        : QAbstractTableModel(parent), titles_(titles) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(titles_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return rows_[size_t(index.row())].value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return titles_.value(section);
    }

    void append(const QStringList& texts) {
        const int at = int(rows_.size());
        beginInsertRows({}, at, at);
        rows_.push_back(texts);
        endInsertRows();
    }
    void clear() {
        beginResetModel();
        rows_.clear();
        endResetModel();
    }
    const QStringList& row(int index) const { return rows_[size_t(index)]; }

private:
    QStringList titles_;
    std::vector<QStringList> rows_;
};

ResultList::ResultList(QWidget* parent, std::initializer_list<ResultColumn> columns)
    : QTableView(parent) {
    QStringList titles;
    for (const ResultColumn& column : columns)
        titles << column.title;
    rows_ = new ResultRows(titles, this);
    setModel(rows_);
    // Before the columns are sized, which a model given later would undo:
    // the view reads the rows through a proxy that tells the shown names.
    ShowRealNames(this);
    int index = 0;
    for (const ResultColumn& column : columns)
        horizontalHeader()->resizeSection(index++, column.width);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    // A report view: rows of text one line high, no grid, no row numbers.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(fontMetrics().height());
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 1);
    setShowGrid(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Button));
    colours.setColor(QPalette::Text, colours.color(QPalette::WindowText));
    setPalette(colours);
}

void ResultList::AppendRow(const QStringList& texts) {
    rows_->append(texts);
}

void ResultList::Clear() {
    rows_->clear();
    paintedRows_ = 0;
    rowsInScrollBar_ = 0;
}

void ResultList::PaintNewRows() {
    const int first = std::min(paintedRows_, rowCount());
    paintedRows_ = rowCount();
    // Laying the view out again would paint every row in sight once more
    // and measure every row; the rows are of one height, so the scroll bar's
    // length is known without it (the view lays itself out when the run is
    // over). A new length costs a paint of the whole list, so it is shown
    // each time the rows have grown fourfold; the handle, soon as short as
    // it gets, shows little more of the rows between. The scroll area shows its bar on a queued
    // call of its own, which alone is delivered here.
    if (rowCount() >= 4 * rowsInScrollBar_) {
        rowsInScrollBar_ = std::max(1, rowCount());
        const int shown = viewport()->height();
        const int longer = std::max(0, rowCount() * verticalHeader()->defaultSectionSize() - shown);
        const bool comes = verticalScrollBar()->maximum() == 0 && longer > 0;
        verticalScrollBar()->setPageStep(shown);
        verticalScrollBar()->setRange(0, longer);
        if (comes)
            QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        repaint();
        return;
    }
    const int top = rowViewportPosition(first);
    if (first < rowCount() && top >= 0 && top < viewport()->height())
        viewport()->repaint(0, top, viewport()->width(), viewport()->height() - top);
}

int ResultList::rowCount() const {
    return rows_->rowCount();
}

QStringList ResultList::row(int index) const {
    return index >= 0 && index < rows_->rowCount() ? rows_->row(index) : QStringList();
}

QProgressBar* MakeProgressBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setTextVisible(false);
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

RunRedraw::RunRedraw(ResultList* list, QProgressBar* bar) : list_(list), bar_(bar) {
    sincePainted_.start();
}

void RunRedraw::Step(int position) {
    if (sincePainted_.elapsed() >= kFrameMs)
        Now(position);
}

void RunRedraw::Now(int position) {
    bar_->setValue(position);
    list_->PaintNewRows();
    sincePainted_.restart();
}

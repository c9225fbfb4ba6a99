#pragma once

#include <QString>
#include <QStringList>

// The main window's page list: the pictures it views, in viewing order, and
// the position of the one shown. The count is the list's own, so it can
// never disagree with what the list holds.
class PageList {
public:
    const QStringList& paths() const { return paths_; }
    int count() const { return int(paths_.size()); }
    bool isEmpty() const { return paths_.isEmpty(); }

    // The position of the shown picture; it may point past the list (or be
    // -1) after the list changed, which the viewer's commands test for.
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }

    // The picture at the index, or nothing when the index is outside the list.
    bool hasCurrent() const { return index_ >= 0 && index_ < count(); }
    QString current() const { return hasCurrent() ? paths_.at(index_) : QString(); }
    QString at(int index) const {
        return index >= 0 && index < count() ? paths_.at(index) : QString();
    }

    bool hasNext() const { return index_ < count() - 1; }
    bool hasPrevious() const { return index_ > 0; }
    // The next position of a slide show: after the last comes the first.
    int nextInCircle() const { return index_ + 1 >= count() ? 0 : index_ + 1; }

    void clear() { paths_.clear(); }
    void assign(const QStringList& paths) { paths_ = paths; }
    void append(const QString& path) { paths_.append(path); }
    void append(const QStringList& paths) { paths_.append(paths); }
    void removeAt(int index) {
        if (index >= 0 && index < count())
            paths_.removeAt(index);
    }

private:
    QStringList paths_;
    int index_ = 0;
};

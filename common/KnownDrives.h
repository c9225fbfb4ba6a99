#pragma once

#include <QString>
#include <QStringList>

// What happened to a removable drive.
enum class DriveChange { Arrived, Gone };

// The roots ("E:\") of the removable drives seen arriving and not yet seen
// going, oldest first: the main window's list, which the picture browser
// borrows while it runs. Roots are compared whole and case-sensitively.
class KnownDrives {
public:
    bool contains(const QString& root) const { return roots_.contains(root); }
    // Appends the root; callers ask contains() first.
    void add(const QString& root) { roots_.append(root); }
    // Takes the first entry equal to the root away, if there is one.
    void remove(const QString& root) { roots_.removeOne(root); }
    // Adds an arrived root, or takes a gone one away.
    void update(const QString& root, DriveChange change) {
        change == DriveChange::Arrived ? add(root) : remove(root);
    }
    // Adds every root not yet known, in the given order.
    void merge(const QStringList& roots);
    // Follows the drives of one broadcast, which may name several: an
    // arrival adds each root not yet known, a removal takes each known root
    // away. Returns the roots that changed the list, in the given order.
    QStringList follow(DriveChange change, const QStringList& roots);
    void clear() { roots_.clear(); }

    bool isEmpty() const { return roots_.isEmpty(); }
    // The drive that arrived last.
    QString last() const { return roots_.isEmpty() ? QString() : roots_.last(); }
    const QStringList& roots() const { return roots_; }

private:
    QStringList roots_;
};

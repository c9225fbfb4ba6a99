#include "ShownNames.h"

#include "files/NameMapping.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QIdentityProxyModel>
#include <QKeySequence>
#include <QListWidget>
#include <QStylePainter>
#include <QTableWidget>
#include <QTreeWidget>

QString ShownName(const QString& windowsText) {
    return host::files::displayName(windowsText);
}

namespace {

// What a screen reader is to read of an item whose text may be a name: its
// shown form where that differs from the text, else nothing (the text).
QVariant spokenText(const QVariant& text) {
    if (text.userType() != QMetaType::QString)
        return {};
    const QString shown = ShownName(text.toString());
    return shown != text.toString() ? QVariant(shown) : QVariant();
}

// A screen reader reads an item by its Qt::AccessibleTextRole, else by its
// text; it never asks the delegate that paints it. A model whose items keep
// every role (an item view's own, a drop-down list's) is given the shown
// form in that role, kept up as items come and change.
class SpokenNames : public QObject {
public:
    explicit SpokenNames(QAbstractItemModel* model) : QObject(model), model_(model) {
        connect(
            model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) { tell(parent, first, last); });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                    if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                        tell(from.parent(), from.row(), to.row());
                });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { tellAll(); });
        tellAll();
    }

private:
    void tellAll() { tell({}, 0, model_->rowCount() - 1); }
    void tell(const QModelIndex& parent, int first, int last) {
        const int columns = model_->columnCount(parent);
        for (int row = first; row <= last; ++row) {
            for (int column = 0; column < columns; ++column) {
                const QModelIndex index = model_->index(row, column, parent);
                const QVariant spoken = spokenText(index.data(Qt::DisplayRole));
                // Setting the role tells of a change again, with that role alone.
                if (index.data(Qt::AccessibleTextRole) != spoken)
                    model_->setData(index, spoken, Qt::AccessibleTextRole);
            }
            const QModelIndex item = model_->index(row, 0, parent);
            if (model_->hasChildren(item))
                tell(item, 0, model_->rowCount(item) - 1);
        }
    }

    QAbstractItemModel* model_;
};

// A model of a view's own may keep its texts and nothing more (the result
// lists' rows, appended by the thousand); the view reads it through this
// proxy, which answers the same role from the texts.
class SpokenNamesProxy : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::AccessibleTextRole)
            return QIdentityProxyModel::data(index, role);
        const QVariant own = QIdentityProxyModel::data(index, role);
        return own.isValid() ? own : spokenText(QIdentityProxyModel::data(index, Qt::DisplayRole));
    }
};

// The toolkit's drop-down list is read by its current item's text, here the
// Windows form of a path; this one is read as it shows. Its label, where it
// has one, is a relation of its own, as the toolkit's.
class ShownNameComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ShownNameComboBoxAccessible(ShownNameComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox) {}

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == box()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name || t == QAccessible::Value) {
            const QString shown = box()->shownText();
            if (!shown.isEmpty())
                return shown;
        } else if (t == QAccessible::Accelerator) {
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    ShownNameComboBox* box() const { return static_cast<ShownNameComboBox*>(widget()); }
};

QAccessibleInterface* shownNameAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(ShownNameComboBox::staticMetaObject.className()))
        return new ShownNameComboBoxAccessible(static_cast<ShownNameComboBox*>(object));
    return nullptr;
}

} // namespace

QString ShownNameDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    if (value.userType() == QMetaType::QString)
        return ShownName(value.toString());
    return QStyledItemDelegate::displayText(value, locale);
}

void ShowRealNames(QAbstractItemView* view) {
    view->setItemDelegate(new ShownNameDelegate(view));
    if (qobject_cast<QTreeWidget*>(view) || qobject_cast<QListWidget*>(view) ||
        qobject_cast<QTableWidget*>(view)) {
        new SpokenNames(view->model());
    } else if (QAbstractItemModel* own = view->model()) {
        auto* proxy = new SpokenNamesProxy(view);
        proxy->setSourceModel(own);
        view->setModel(proxy);
    }
}

ShownNameComboBox::ShownNameComboBox(QWidget* parent) : QComboBox(parent) {
    static const bool readAsShown = [] {
        QAccessible::installFactory(shownNameAccessible);
        return true;
    }();
    Q_UNUSED(readAsShown);
    setItemDelegate(new ShownNameDelegate(this));
    new SpokenNames(model());
}

void ShownNameComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = ShownName(option.currentText);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

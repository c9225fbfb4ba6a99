#include "ShownNames.h"

#include "ScreenReader.h"
#include "TestMachine.h"
#include "files/Files.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QStringListModel>
#include <QTableView>
#include <QTreeWidget>
#include <functional>
#include <memory>

class ShownNamesTest : public MachineTest {};

// Lists and drop-down lists keep the names the program reads back as paths,
// and show them with the characters the user gave them.
TEST_F(ShownNamesTest, ListsShowRealCharactersAndKeepTheProgramsNames) {
    QFile file(root() + QStringLiteral("/Pictures/<b> a|b.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString path = host::files::windowsPath(file.fileName());
    ASSERT_EQ(path, QStringLiteral("C:\\My Documents\\\uF03Cb\uF03E a\uF07Cb.jpg"));
    const QString shown = QStringLiteral("C:\\My Documents\\<b> a|b.jpg");
    EXPECT_EQ(ShownName(path), shown);

    QListWidget list;
    ShowRealNames(&list);
    list.addItem(path);
    EXPECT_EQ(list.item(0)->text(), path);
    const QModelIndex index = list.model()->index(0, 0);
    auto* delegate = static_cast<QStyledItemDelegate*>(list.itemDelegate());
    EXPECT_EQ(delegate->displayText(index.data(), QLocale()), shown);

    ShownNameComboBox box;
    box.addItem(path);
    EXPECT_EQ(box.currentText(), path);
    EXPECT_EQ(box.shownText(), shown);
    auto* boxDelegate = static_cast<QStyledItemDelegate*>(box.itemDelegate());
    EXPECT_EQ(boxDelegate->displayText(box.model()->index(0, 0).data(), QLocale()), shown);
    // Texts that are no names are shown as they are.
    EXPECT_EQ(delegate->displayText(QVariant(12), QLocale()), QStringLiteral("12"));
}

// A screen reader reads the names in every kind of list they are shown in as
// the user sees them, while the items keep the names the program reads
// back: a list of items (the browser's, the folder lists, the album
// builder's, the panorama's), a report view over texts of its own (the
// tools' result lists) and a drop-down list of paths, open and closed; and
// a name is read anew when its item changes.
TEST_F(ShownNamesTest, ScreenReadersReadTheNamesAsShown) {
    const QString lunch = QStringLiteral("C:\\Lunch\\12\uF03A30 lunch.jpg");
    const QString cafe = QStringLiteral("C:\\Lunch\\caf\uF0E9.jpg"); // a byte that is no UTF-8
    const QString plain = QStringLiteral("C:\\Lunch\\plain.jpg");
    const QStringList windows = {lunch, cafe, plain};
    const QStringList shown = {QStringLiteral("C:\\Lunch\\12:30 lunch.jpg"),
                               QStringLiteral("C:\\Lunch\\caf\uFFFD.jpg"), plain};

    QTreeWidget tree;
    ShowRealNames(&tree);
    QTableView report;
    QStringListModel rows;
    report.setModel(&rows);
    ShowRealNames(&report);
    ShownNameComboBox box;
    const struct {
        const char* what;
        QAbstractItemView* view;
        std::function<void(const QStringList&)> fill;
    } cases[] = {
        {"a list of items", &tree,
         [&](const QStringList& names) {
             QList<QTreeWidgetItem*> items;
             for (const QString& name : names)
                 items << new QTreeWidgetItem(QStringList{name});
             tree.addTopLevelItems(items);
         }},
        {"a report view over texts of its own", &report,
         [&](const QStringList& names) { rows.setStringList(names); }},
        {"a drop-down list's entries", box.view(),
         [&](const QStringList& names) { box.addItems(names); }},
    };
    const auto read = [](QAbstractItemView* view) {
        QStringList spoken;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            spoken << accessibleItemText(view, row);
        return spoken;
    };
    const auto own = [](QAbstractItemView* view) {
        QStringList texts;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            texts << view->model()->index(row, 0).data().toString();
        return texts;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.fill(windows);
        c.view->show(); // a tree lays its rows out for a reader once it shows
        EXPECT_EQ(read(c.view), shown);
        EXPECT_EQ(own(c.view), windows);
        // The first item takes a plain name, the last a forbidden character.
        QAbstractItemModel* model = c.view->model();
        model->setData(model->index(0, 0), plain);
        model->setData(model->index(2, 0), lunch);
        EXPECT_EQ(read(c.view), QStringList({plain, shown[1], shown[0]}));
        EXPECT_EQ(own(c.view), QStringList({plain, cafe, lunch}));
    }
    // The closed drop-down list is read by its current entry, as shown.
    box.setCurrentIndex(1);
    EXPECT_EQ(accessibleNameOf(&box), shown[1]);
    box.setCurrentIndex(2);
    EXPECT_EQ(accessibleNameOf(&box), shown[0]);
    EXPECT_EQ(box.currentText(), lunch);
}

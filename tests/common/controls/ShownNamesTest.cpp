#include "ShownNames.h"

#include "TestMachine.h"
#include "files/Files.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>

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

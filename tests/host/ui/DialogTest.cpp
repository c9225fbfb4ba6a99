#include "ui/Dialog.h"

#include "ScreenReader.h"
#include "TestMachine.h"
#include "TestWait.h"
#include "files/Files.h"
#include "ui/DialogControls.h"
#include "ui/MessageBox.h"
#include "ui/ModalScript.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <gtest/gtest-spi.h>

using namespace host::ui;

namespace {

class SampleDlg : public Dialog {
public:
    SampleDlg() {
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("1"));
        connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
        auto* other = new QPushButton(QStringLiteral("Other"), this);
        other->setObjectName(QStringLiteral("1336"));
        connect(other, &QPushButton::clicked, this, [this] {
            choice = 2;
            EndDialog(IDOK);
        });
    }
    bool OnInitDialog() override {
        ++initialised;
        return true;
    }
    int initialised = 0;
    int choice = 0;
};

// Makes its one control in OnInitDialog, as the program's big windows do,
// and leaves its first work to the modal loop.
class FirstTurnDlg : public Dialog {
public:
    bool OnInitDialog() override {
        auto* page = new QPushButton(QStringLiteral("Page"), this);
        page->setObjectName(QStringLiteral("1001"));
        postToModalLoop([this] {
            steps << QStringLiteral("first turn");
            loopLevel = QThread::currentThread()->loopLevel();
            shown = isVisible();
            if (endInFirstTurn)
                EndDialog(IDOK);
        });
        steps << QStringLiteral("initialised");
        return true;
    }
    QStringList steps;
    int loopLevel = 0;
    bool shown = false;
    bool endInFirstTurn = false;
};

} // namespace

class DialogTest : public MachineTest {};

TEST_F(DialogTest, DialogUnitsUseTheTemplateFontsBaseUnits) {
    EXPECT_EQ(dialogUnitsToPixels(7, 7, 653, 340), QRect(11, 11, 980, 553));
    EXPECT_EQ(dialogUnitsToPixelsX(4), 6);
    EXPECT_EQ(dialogUnitsToPixelsY(8), 13);
}

TEST_F(DialogTest, ScriptedRunsEndAsTheScriptSays) {
    ModalScript::expect<SampleDlg>([](SampleDlg& d) {
        EXPECT_EQ(d.initialised, 1);
        EXPECT_TRUE(d.clickControl(1336));
    });
    SampleDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.choice, 2);
    // A second run shows the window as it was left: it is not made again.
    ModalScript::expect<SampleDlg>([](SampleDlg& d) { d.control<QPushButton>(1)->click(); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.initialised, 1);
    // An action that leaves the window open ends it as cancelled.
    ModalScript::expect<SampleDlg>([](SampleDlg&) {});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, TheFirstTurnOfTheLoopRunsWhatOnInitDialogLeftToIt) {
    // A real modal loop: the call runs inside it, on the window shown, and
    // ending the window there ends the loop.
    ModalScript::disable();
    {
        FirstTurnDlg dialog;
        dialog.endInFirstTurn = true;
        // Should the call never run, the loop still ends and the test fails.
        QTimer::singleShot(5000, &dialog, [&dialog] { dialog.EndDialog(IDCANCEL); });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.steps, (QStringList{"initialised", "first turn"}));
        EXPECT_GT(dialog.loopLevel, 0);
        EXPECT_TRUE(dialog.shown);
    }
    ModalScript::enable([](const QString& what) { ADD_FAILURE() << what.toStdString(); });

    // Under a script the call runs before the script's action, as the first
    // turn comes before anything the user does; a second run makes nothing
    // again and has no first turn left.
    FirstTurnDlg dialog;
    ModalScript::expect<FirstTurnDlg>([](FirstTurnDlg& d) {
        d.steps << QStringLiteral("user");
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.steps, (QStringList{"initialised", "first turn", "user"}));
    ModalScript::expect<FirstTurnDlg>([](FirstTurnDlg& d) { d.steps << QStringLiteral("user"); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.steps, (QStringList{"initialised", "first turn", "user", "user"}));
    EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 1);

    // A window that ends in its first turn leaves its script unused.
    FirstTurnDlg ending;
    ending.endInFirstTurn = true;
    ModalScript::expect<FirstTurnDlg>([](FirstTurnDlg& d) { d.steps << QStringLiteral("user"); });
    EXPECT_EQ(ending.DoModal(), IDOK);
    EXPECT_EQ(ending.steps, (QStringList{"initialised", "first turn"}));
    EXPECT_EQ(ModalScript::pendingAnswers(), 1);
}

TEST_F(DialogTest, UnansweredRunsFailLoudly) {
    EXPECT_NONFATAL_FAILURE(
        {
            SampleDlg dialog;
            dialog.setWindowTitle(QStringLiteral("Sample"));
            EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        },
        "Sample");
    EXPECT_NONFATAL_FAILURE(
        messageBox(QStringLiteral("Hello"), QStringLiteral("Orvane"), MessageIcon::Error), "Hello");
    EXPECT_NONFATAL_FAILURE(pickFolder(QStringLiteral("Select Drive or Folder To Process...")),
                            "Select Drive");
}

TEST_F(DialogTest, MessagesAndPickersAreRecorded) {
    ModalScript::answerMessage(IDYES);
    EXPECT_EQ(messageBox(QStringLiteral("Close?"), QStringLiteral("Orvane"), MessageIcon::Question,
                         MessageButtons::YesNo),
              IDYES);
    ASSERT_EQ(ModalScript::messages().size(), 1u);
    EXPECT_EQ(ModalScript::messages()[0].icon, MessageIcon::Question);
    ModalScript::answerPicker({QStringLiteral("C:\\a.jpg"), QStringLiteral("C:\\b.jpg")});
    EXPECT_EQ(pickOpenFiles(QStringLiteral("Select Picture"),
                            QStringLiteral("Picture (*.jpg)|*.jpg||"),
                            QStringLiteral("C:\\My Documents\\"), true),
              (QStringList{"C:\\a.jpg", "C:\\b.jpg"}));
    EXPECT_EQ(ModalScript::pickers()[0].initialFolder, QStringLiteral("C:\\My Documents\\"));
    EXPECT_EQ(ModalScript::pendingAnswers(), 0);
}

// The pickers open where the user keeps the pictures, not on the link that
// stands for that folder inside the emulated drive C:.
TEST_F(DialogTest, PickersOpenOnTheFolderAsTheUserKnowsIt) {
    const QString pictures = QFileInfo(root() + QStringLiteral("/Pictures")).canonicalFilePath();
    QDir().mkpath(pictures + QStringLiteral("/Trip"));
    struct Case {
        const char* initial;
        QString shown;
    };
    const Case cases[] = {
        {"C:\\My Documents\\", pictures},
        {"", pictures},
        {"C:\\My Documents\\Trip", pictures + QStringLiteral("/Trip")},
        {"C:\\No Such Folder\\", pictures},
        {"C:\\", QFileInfo(linuxPath(QStringLiteral("C:\\"))).canonicalFilePath()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initial);
        EXPECT_EQ(pickerStartFolder(QLatin1String(c.initial)), c.shown);
    }

    // A choice in the pictures folder keeps the name the program knows it by.
    EXPECT_EQ(host::files::windowsPath(pictures + QStringLiteral("/Trip/cat.jpg")),
              QStringLiteral("C:\\My Documents\\Trip\\cat.jpg"));
}

TEST_F(DialogTest, PickersShowTheDrivesByTheirLettersInTheSideBar) {
    QFileDialog dialog;
    preparePicker(dialog, pickerStartFolder(QString()));
    EXPECT_EQ(QFileInfo(dialog.directory().path()).canonicalFilePath(),
              QFileInfo(root() + QStringLiteral("/Pictures")).canonicalFilePath());
    // The side bar names its places again once their folders have been read.
    auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    ASSERT_NE(sidebar, nullptr);
    QSet<int> named;
    QObject::connect(
        sidebar->model(), &QAbstractItemModel::dataChanged,
        [&named](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
            if (!roles.contains(Qt::DisplayRole))
                return;
            for (int row = first.row(); row <= last.row(); ++row)
                named.insert(row);
        });
    dialog.show();
    ASSERT_TRUE(waitFor([&] { return named.size() == sidebar->model()->rowCount(); }, 10000));
    QStringList labels;
    for (int row = 0; row < sidebar->model()->rowCount(); ++row)
        labels << sidebar->model()->index(row, 0).data().toString();
    EXPECT_TRUE(labels.contains(QStringLiteral("My Documents"))) << labels.join(u',').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("C:"))) << labels.join(u',').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("Z:"))) << labels.join(u',').toStdString();
}

// A control without a caption of its own is known by the static text placed
// just before it in its template, whatever order the window made them in; a
// static text before a button, or one that another control stands after,
// names nothing, and neither does one of another parent.
TEST_F(DialogTest, BoxesAreKnownByTheStaticTextPlacedJustBeforeThem) {
    Dialog window;
    auto* message = new QPlainTextEdit(&window); // made before its label
    placeControl(new QLabel(QStringLiteral("&Name:"), &window), -1, 7, 9, 40, 8);
    auto* name = placeControl(new QLineEdit(&window), 1001, 50, 7, 100, 14);
    placeControl(new QLabel(QStringLiteral("Message:"), &window), -1, 7, 27, 40, 8);
    placeControl(message, 1002, 50, 25, 100, 40);
    placeControl(new QLabel(QStringLiteral("Size:"), &window), -1, 7, 70, 40, 8);
    auto* size = placeControl(new QComboBox(&window), 1003, 50, 68, 100, 14);
    size->addItems({QStringLiteral("Small"), QStringLiteral("Large")});
    placeControl(new QLabel(QStringLiteral("Contacts:"), &window), -1, 7, 88, 40, 8);
    placeControl(new QPushButton(QStringLiteral("Add"), &window), 1004, 50, 86, 50, 14);
    auto* afterButton = placeControl(new QLineEdit(&window), 1005, 50, 104, 100, 14);
    auto* group =
        placeControl(new QGroupBox(QStringLiteral("Attachment"), &window), -1, 7, 120, 150, 40);
    placeControl(new QLabel(QStringLiteral("Folder:"), &window), -1, 7, 166, 40, 8);
    auto* inGroup = placeControl(new QLineEdit(group), 1006, 50, 10, 90, 12);
    placeControl(new QLabel(QStringLiteral("Filename:"), group), -1, 7, 26, 40, 8);
    auto* file = placeControl(new QLineEdit(group), 1007, 50, 24, 90, 12);

    const struct {
        const char* what;
        QWidget* control;
        const char* label;
    } cases[] = {
        {"an edit box, its mnemonic left out", name, "Name:"},
        {"a box made before its label", message, "Message:"},
        {"a drop-down list", size, "Size:"},
        {"a box after a button", afterButton, ""},
        {"a box whose static text is of another parent", inGroup, "Attachment"},
        {"a box in a group with its static text", file, "Filename:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(accessibleLabelOf(c.control), QString::fromLatin1(c.label).remove(u'&'));
    }
    // The boxes' own names are their labels' texts; a drop-down list's is its entry.
    EXPECT_EQ(accessibleNameOf(name), QStringLiteral("Name:"));
    EXPECT_EQ(accessibleNameOf(message), QStringLiteral("Message:"));
    EXPECT_EQ(accessibleNameOf(file), QStringLiteral("Filename:"));
    EXPECT_EQ(accessibleNameOf(size), QStringLiteral("Small"));
}

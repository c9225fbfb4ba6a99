// The save picker: a name typed without the extension its filter expects
// gets one, and the question before a replace is about the file that will
// really be written, in the toolkit's dialog as under the modal script.

#include "ui/SaveFilePicker.h"

#include "TestMachine.h"
#include "files/Files.h"
#include "ui/Dialog.h"
#include "ui/MessageBox.h"
#include "ui/ModalScript.h"

#include <QDir>

using namespace host::ui;

namespace {

const QString kPictures = QStringLiteral(
    "Picture (*.jpg)|*.jpg|Picture (*.gif)|*.gif|Picture (*.bmp)|*.bmp|Picture (*.png)|*.png|"
    "Picture (*.tif)|*.tif||");
const QString kAlbum = QStringLiteral("Picture Album (*.exe)|*.exe||");

TEST(SaveFilePickerTest, ANameWithoutTheExpectedExtensionGetsTheChosenTypes) {
    const struct {
        const char* typed;
        const QString& filter;
        int chosenType;
        const char* completed;
    } cases[] = {
        {"C:\\Pics\\beach", kPictures, 0, "C:\\Pics\\beach.jpg"},
        {"C:\\Pics\\beach", kPictures, 3, "C:\\Pics\\beach.png"},
        {"C:\\Pics\\beach.png", kPictures, 0, "C:\\Pics\\beach.png"},
        {"C:\\Pics\\beach.TIF", kPictures, 0, "C:\\Pics\\beach.TIF"},
        {"C:\\Pics\\beach.", kPictures, 0, "C:\\Pics\\beach.jpg"},
        {"C:\\Pics\\beach.jpeg", kPictures, 0, "C:\\Pics\\beach.jpeg.jpg"},
        {"C:\\Pics.old\\beach", kPictures, 1, "C:\\Pics.old\\beach.gif"},
        {"/home/ann/beach", kPictures, 0, "/home/ann/beach.jpg"},
        {"C:\\Albums\\Trip", kAlbum, 0, "C:\\Albums\\Trip.exe"},
        {"C:\\Albums\\Trip.Rome", kAlbum, 0, "C:\\Albums\\Trip.Rome.exe"},
        {"C:\\Albums\\Trip.EXE", kAlbum, 0, "C:\\Albums\\Trip.EXE"},
        {"C:\\Albums\\Trip", kAlbum, 5, "C:\\Albums\\Trip.exe"},
        {"C:\\Any\\notes", QStringLiteral("All files (*.*)|*.*||"), 0, "C:\\Any\\notes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(completedSaveName(QString::fromLatin1(c.typed), c.filter, c.chosenType),
                  QString::fromLatin1(c.completed))
            << c.typed;
    }
}

class SaveFilePickerDialog : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        folder_ = writeFile(QStringLiteral("C:\\Pics\\taken.jpg"), "taken");
        folder_.chop(QStringLiteral("taken.jpg").size());
    }
    // The dialog as the user leaves it: a type chosen, a name typed, Save.
    QString save(const QString& typed, int type, bool* accepted) {
        SaveFilePicker picker(QStringLiteral("Save Picture"), kPictures,
                              linuxPath(QStringLiteral("C:\\Pics")));
        picker.selectNameFilter(picker.nameFilters().at(type));
        picker.selectFile(typed);
        picker.accept();
        *accepted = picker.result() == QDialog::Accepted;
        return picker.chosenPath();
    }
    QString folder_;
};

TEST_F(SaveFilePickerDialog, TheToolkitsDialogCompletesTheNameAndAsksAboutIt) {
    bool accepted = false;
    EXPECT_EQ(save(QStringLiteral("beach"), 3, &accepted), QStringLiteral("C:\\Pics\\beach.png"));
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(ModalScript::messages().empty());

    // "taken" is taken.jpg, which is there: asked, and No keeps the dialog open.
    ModalScript::answerMessage(IDNO);
    EXPECT_EQ(save(QStringLiteral("taken"), 0, &accepted), QString());
    EXPECT_FALSE(accepted);
    ModalScript::answerMessage(IDYES);
    EXPECT_EQ(save(QStringLiteral("taken"), 0, &accepted), QStringLiteral("C:\\Pics\\taken.jpg"));
    EXPECT_TRUE(accepted);
    ASSERT_EQ(ModalScript::messages().size(), 2u);
    for (const MessageRecord& asked : ModalScript::messages()) {
        EXPECT_EQ(asked.text,
                  QStringLiteral("taken.jpg already exists.\nDo you want to replace it?"));
        EXPECT_EQ(asked.caption, QStringLiteral("Save Picture"));
        EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
    }
    // A pattern, such as the one the editor's picker starts with, saves nothing.
    for (const char* pattern : {"*.jpg,*.gif,*.bmp,*.png,*.tif", "*.png"}) {
        EXPECT_EQ(save(QString::fromLatin1(pattern), 0, &accepted), QString()) << pattern;
        EXPECT_FALSE(accepted) << pattern;
    }
    // The same name as another type is another file, and nothing is asked.
    EXPECT_EQ(save(QStringLiteral("taken"), 1, &accepted), QStringLiteral("C:\\Pics\\taken.gif"));
    EXPECT_EQ(ModalScript::messages().size(), 2u);
}

TEST_F(SaveFilePickerDialog, UnderTheScriptEachAnswerIsANameTyped) {
    ModalScript::answerPicker({QStringLiteral("C:\\Pics\\taken")});
    ModalScript::answerMessage(IDNO);
    ModalScript::answerPicker({QStringLiteral("C:\\Pics\\other")});
    EXPECT_EQ(pickSaveFile(QStringLiteral("Save Picture"), kPictures, folder_, QString()),
              QStringLiteral("C:\\Pics\\other.jpg"));
    EXPECT_EQ(ModalScript::pickers().size(), 2u);
    ModalScript::answerPicker({QStringLiteral("C:\\Pics\\taken")});
    ModalScript::answerMessage(IDNO);
    ModalScript::answerPicker({});
    EXPECT_EQ(pickSaveFile(QStringLiteral("Save Picture"), kPictures, folder_, QString()),
              QString());
    EXPECT_EQ(readFile(QStringLiteral("C:\\Pics\\taken.jpg")), QByteArray("taken"));
}

} // namespace

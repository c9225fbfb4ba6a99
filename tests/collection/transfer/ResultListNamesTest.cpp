// The tools' result lists as a screen reader reads them.

#include "CSmartArchiveDlg.h"
#include "CTransferPicturesDlg.h"
#include "MessageCatcher.h"
#include "ResultList.h"
#include "ScreenReader.h"
#include "TransferMachine.h"
#include "ui/ModalScript.h"

#include <functional>

using host::ui::IDYES;
using host::ui::ModalScript;

namespace {

class ResultListNamesTest : public TransferMachine {
protected:
    // What a screen reader reads of each row's picture, and the row's own text.
    struct Read {
        QStringList spoken;
        QStringList pictures;
    };
    static Read read(ResultList* list) {
        list->show();
        Read seen;
        for (int row = 0; row < list->rowCount(); ++row) {
            seen.spoken << accessibleItemText(list, row);
            seen.pictures << list->row(row).value(0);
        }
        return seen;
    }
    // Runs the tool, opened on the browser's types, and answers Yes to its run.
    template <class Tool> Read run(int runButton, const std::function<void(Tool&)>& openOn) {
        Read seen;
        ModalScript::expect<Tool>([&](Tool& tool) {
            ModalScript::answerMessage(IDYES);
            tool.clickControl(runButton);
            seen = read(tool.template control<ResultList>(Tool::IDC_RESULTS));
        });
        Tool dialog(storedSettings);
        dialog.SetPictureTypes(QStringLiteral("jpg,gif,bmp,png"));
        openOn(dialog);
        dialog.DoModal();
        return seen;
    }
    Read transfer(const QString& folder) {
        messages.expect();
        return run<CTransferPicturesDlg>(
            CTransferPicturesDlg::IDC_TRANSFER,
            [&](CTransferPicturesDlg& t) { t.SetWatchedFolder(folder); });
    }
    Read archive(const QString& folder) {
        return run<CSmartArchiveDlg>(CSmartArchiveDlg::IDC_ARCHIVE, [&](CSmartArchiveDlg& a) {
            a.SetWatchedFolder(QStringLiteral("C:\\"));
            a.folderCount = 1;
            a.SetFolderList({folder});
        });
    }

    MessageCatcher messages;
};

// Transfer and Smart Archive list the pictures they copied by the names the
// user knows (a character Windows forbids, a byte that is no UTF-8), and
// keep the names that find the files in their rows.
TEST_F(ResultListNamesTest, AScreenReaderReadsTheNamesAsShown) {
    const struct {
        const char* tool;
        QString folder;
        std::function<Read(const QString&)> run;
    } cases[] = {
        {"Transfer", QStringLiteral("E:\\"),
         [this](const QString& folder) { return transfer(folder); }},
        {"Smart Archive", QStringLiteral("C:\\Lunch"),
         [this](const QString& folder) { return archive(folder); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        const QString prefix = WithBackslash(c.folder);
        pictures(c.folder, {QStringLiteral("12\uF03A30 lunch.jpg")});
        writeNamedFile(c.folder, "caf\xe9.jpg", "picture");
        const Read seen = c.run(c.folder);
        EXPECT_EQ(seen.spoken, QStringList({prefix + QStringLiteral("12:30 lunch.jpg"),
                                            prefix + QStringLiteral("caf\uFFFD.jpg")}));
        EXPECT_EQ(seen.pictures, QStringList({prefix + QStringLiteral("12\uF03A30 lunch.jpg"),
                                              prefix + QStringLiteral("caf\uF0E9.jpg")}));
    }
}

} // namespace

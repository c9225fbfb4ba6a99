/*
 * Shows the program's message boxes and its open, save and folder pickers as toolkit dialogs,
 * taking and returning Windows-form text and paths. Each of these runs first builds a record of
 * the request; while ModalScript is enabled, the record is stored and a queued answer replaces the
 * window. Otherwise the pickers resolve a start folder, set up the dialog through preparePicker
 * and turn the choice back into Windows form. A cancelled picker gives an empty result.
 */
#include "MessageBox.h"

#include "Dialog.h"
#include "SaveFilePicker.h"
#include "files/DriveMap.h"
#include "files/Files.h"
#include "files/NameMapping.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QListView>
#include <QMessageBox>
#include <QSplitter>
#include <QUrl>

namespace host::ui {

namespace {

// The size test spares a drive root: "D:\" has three characters and keeps its backslash, while
// "D:\Photos\" becomes "D:\Photos".
QString withoutTrailingBackslash(QString path) {
    if (path.size() > 3 && path.endsWith(u'\\'))
        path.chop(1);
    return path;
}

} // namespace

// The parts alternate between a name and its patterns. "Pictures|*.jpg;*.png||" splits into
// "Pictures", "*.jpg;*.png" and two empty parts, and gives "Pictures (*.jpg *.png)". A name that
// already holds a parenthesis is passed on unchanged, so its own text must list the patterns.
QString toolkitFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // The closing "||" leaves an empty name here, which ends the list.
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        out.append(parts[i].contains(u'(') ? parts[i]
                                           : parts[i] + QStringLiteral(" (") + patterns + u')');
    }
    return out.join(QStringLiteral(";;"));
}

QString pickerStartFolder(const QString& initialFolder) {
    const QString windows =
        initialFolder.isEmpty() ? QStringLiteral("C:\\My Documents\\") : initialFolder;
    const QString shown = files::userFolderPath(windows);
    // The folder is tested after its translation, so a path that translates to nothing and one
    // that is no folder on disk both fall back to the pictures folder.
    if (shown.isEmpty() || !QFileInfo(shown).isDir())
        return DriveMap::instance().picturesFolder();
    return shown;
}

void preparePicker(QFileDialog& dialog, const QString& startFolder) {
    // The toolkit's own dialog: the desktop's may not take a side bar.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(startFolder);
    // Places and labels are parallel lists: the loop below pairs them by index, so whatever is
    // added to one must be added to the other at the same position.
    QList<QUrl> places{QUrl::fromLocalFile(DriveMap::instance().picturesFolder()),
                       QUrl::fromLocalFile(QDir::homePath())};
    QStringList labels{QStringLiteral("My Documents"), QStringLiteral("Home")};
    for (const Drive& drive : DriveMap::instance().drives()) {
        places.append(QUrl::fromLocalFile(drive.linuxPath));
        labels.append(drive.root().chopped(1));
    }
    dialog.setSidebarUrls(places);
    // The side bar names its places by their folders' names ("drive_c") and
    // names them again whenever the folders are read; the user knows the
    // drives by their letters, so each naming is answered with the letter.
    auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    if (!sidebar)
        return;
    // Keys are read back from the URLs, so that they have the same form as the paths relabel reads
    // from the model. If two places share a folder, the later label wins, so a drive's letter
    // would replace "My Documents".
    QHash<QString, QString> labelOf;
    for (qsizetype i = 0; i < places.size(); ++i)
        labelOf.insert(places[i].toLocalFile(), labels[i]);
    QAbstractItemModel* model = sidebar->model();
    // Both captures are copies because the connections below call this long after preparePicker
    // has returned.
    auto relabel = [model, labelOf] {
        // The side bar's own role for the place a row stands for.
        constexpr int kUrlRole = Qt::UserRole + 1;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            const QString path = index.data(kUrlRole).toUrl().toLocalFile();
            const auto label = labelOf.constFind(path);
            // Rows already labelled are skipped, and this is also what ends the recursion: setData
            // makes the model emit dataChanged, which calls relabel again, and without the
            // comparison it would never stop.
            if (label == labelOf.constEnd() || index.data().toString() == *label)
                continue;
            model->setData(index, *label, Qt::DisplayRole);
            model->setData(index, QDir::toNativeSeparators(path), Qt::ToolTipRole);
        }
    };
    // The side bar is the connection's context, so the calls end when it is destroyed.
    QObject::connect(model, &QAbstractItemModel::dataChanged, sidebar, relabel);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, sidebar, relabel);
    // The rows added by setSidebarUrls came before the connections, so they need this first pass.
    relabel();
    if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter")))
        splitter->setSizes({160, 640});
}

int messageBox(const QString& windowsText, const QString& windowsCaption, MessageIcon icon,
               MessageButtons buttons) {
    // The names a message holds are shown with their real characters.
    const QString text = files::displayName(windowsText);
    const QString caption = files::displayName(windowsCaption);
    // The record takes the converted text, so a test reads back what the user would have seen.
    const MessageRecord record{text, caption, icon, buttons};
    if (ModalScript::enabled()) {
        bool answered = false;
        int answer = ModalScript::takeMessageAnswer(record, &answered);
        if (!answered) {
            ModalScript::reportUnanswered(
                QStringLiteral("message box \"%1\": %2").arg(caption, text));
            // An unanswered question counts as declined. For a save picker's replace question this
            // means the existing file is not agreed to be replaced.
            return buttons == MessageButtons::YesNo ? IDNO : IDOK;
        }
        return answer;
    }
    QMessageBox box;
    box.setWindowTitle(caption);
    box.setText(text);
    switch (icon) {
    case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::None:
        break;
    }
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Anything but Yes, closing the box included, answers IDNO.
        return box.exec() == QMessageBox::Yes ? IDYES : IDNO;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return IDOK;
}

QStringList pickOpenFiles(const QString& title, const QString& filter, const QString& initialFolder,
                          bool multiple) {
    const PickerRecord record{PickerKind::OpenFiles, title, filter, initialFolder};
    if (ModalScript::enabled()) {
        bool answered = false;
        QStringList answer = ModalScript::takePickerAnswer(record, &answered);
        // The answer is an empty list in this case, which callers see as a cancelled picker.
        if (!answered)
            ModalScript::reportUnanswered(QStringLiteral("file picker \"%1\"").arg(title));
        return answer;
    }
    const QString start = pickerStartFolder(initialFolder);
    QFileDialog dialog(nullptr, title, QString(), toolkitFilter(filter));
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    preparePicker(dialog, start);
    QStringList out;
    if (dialog.exec() == QDialog::Accepted) {
        // The dialog works on Linux paths, so each choice is mapped back before it leaves.
        for (const QString& path : dialog.selectedFiles())
            out.append(files::windowsPath(path));
    }
    return out;
}

QString pickSaveFile(const QString& title, const QString& filter, const QString& initialFolder,
                     const QString& initialName) {
    const PickerRecord record{PickerKind::SaveFile, title, filter, initialFolder};
    if (ModalScript::enabled()) {
        // Each answer is a name typed and confirmed in the dialog, which
        // stays open while the user declines to replace what it names.
        while (true) {
            bool answered = false;
            const QStringList answer = ModalScript::takePickerAnswer(record, &answered);
            if (!answered) {
                ModalScript::reportUnanswered(QStringLiteral("save picker \"%1\"").arg(title));
                return QString();
            }
            if (answer.value(0).isEmpty())
                return QString();
            // The script has no way to choose a type, so the first one completes the name.
            const QString path = completedSaveName(answer.value(0), filter, 0);
            if (mayReplace(path, title))
                return path;
        }
    }
    // Completing the name and asking about replacement happen in the dialog's own accept(), so an
    // accepted dialog needs no further check here.
    SaveFilePicker dialog(title, filter, pickerStartFolder(initialFolder));
    if (!initialName.isEmpty())
        dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.chosenPath();
}

QString pickFolder(const QString& title) {
    const PickerRecord record{PickerKind::Folder, title, QString(), QString()};
    if (ModalScript::enabled()) {
        bool answered = false;
        QStringList answer = ModalScript::takePickerAnswer(record, &answered);
        if (!answered)
            ModalScript::reportUnanswered(QStringLiteral("folder picker \"%1\"").arg(title));
        // value(0) gives an empty text for an empty list, so unanswered and cancelled runs end
        // alike. A scripted path is returned as queued, without the trimming done for a real
        // choice.
        return answer.value(0);
    }
    const QString start = pickerStartFolder(QString());
    QFileDialog dialog(nullptr, title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    preparePicker(dialog, start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return withoutTrailingBackslash(files::windowsPath(dialog.selectedFiles().constFirst()));
}

} // namespace host::ui

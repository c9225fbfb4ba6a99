#include "SaveFilePicker.h"

#include "Dialog.h"
#include "MessageBox.h"
#include "files/Files.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QStringList>

namespace host::ui {

namespace {

// The extensions of each of the filter's types, "*.jpg;*.jpeg" giving
// "jpg" and "jpeg"; patterns that are no plain extension give none.
QList<QStringList> extensionsOfTypes(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QList<QStringList> types;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QStringList extensions;
        for (const QString& pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            const QString extension = pattern.trimmed().mid(2);
            if (pattern.trimmed().startsWith(QLatin1String("*.")) && !extension.isEmpty() &&
                !extension.contains(u'*') && !extension.contains(u'?'))
                extensions.append(extension);
        }
        types.append(extensions);
    }
    return types;
}

QString fileNameOf(const QString& path) {
    return path.mid(std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')) + 1);
}

} // namespace

QString completedSaveName(const QString& typed, const QString& filter, int chosenType) {
    const QString name = fileNameOf(typed);
    if (name.isEmpty())
        return typed;
    const QList<QStringList> types = extensionsOfTypes(filter);
    for (const QStringList& extensions : types) {
        for (const QString& extension : extensions) {
            if (name.endsWith(u'.' + extension, Qt::CaseInsensitive))
                return typed;
        }
    }
    const QStringList chosen =
        chosenType >= 0 && chosenType < types.size() ? types[chosenType] : types.value(0);
    if (chosen.isEmpty())
        return typed;
    // A name typed with a dot at its end ("beach.") meant no extension: the
    // platform drops such dots from names.
    QString completed = typed;
    while (completed.endsWith(u'.'))
        completed.chop(1);
    return completed + u'.' + chosen.first();
}

bool mayReplace(const QString& windowsPath, const QString& title) {
    if (!files::exists(windowsPath) || files::isFolder(windowsPath))
        return true;
    return messageBox(fileNameOf(windowsPath) +
                          QStringLiteral(" already exists.\nDo you want to replace it?"),
                      title, MessageIcon::Warning, MessageButtons::YesNo) == IDYES;
}

SaveFilePicker::SaveFilePicker(const QString& title, const QString& filter,
                               const QString& startFolder)
    : QFileDialog(nullptr, title, QString(), toolkitFilter(filter)), filter_(filter) {
    setAcceptMode(QFileDialog::AcceptSave);
    // The question is asked in accept(), of the name as completed.
    setOption(QFileDialog::DontConfirmOverwrite);
    preparePicker(*this, startFolder);
}

void SaveFilePicker::accept() {
    const QStringList typed = selectedFiles();
    // A folder typed or chosen is opened, as the dialog does on its own.
    if (typed.size() != 1 || QFileInfo(typed.constFirst()).isDir()) {
        QFileDialog::accept();
        return;
    }
    // A pattern ("*.png", or the "*.jpg,*.gif" a picker may start with) is
    // no name to save under: as on the platform, it chooses what the list
    // shows.
    const QString name = fileNameOf(typed.constFirst());
    if (name.contains(u'*') || name.contains(u'?')) {
        if (auto* model = findChild<QFileSystemModel*>())
            model->setNameFilters(
                name.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts));
        return;
    }
    const int type = int(nameFilters().indexOf(selectedNameFilter()));
    const QString path =
        files::windowsPath(completedSaveName(typed.constFirst(), filter_, std::max(0, type)));
    if (path.isEmpty() || files::isFolder(path) || !mayReplace(path, windowTitle()))
        return;
    chosen_ = path;
    QFileDialog::accept();
}

} // namespace host::ui

#include "MessageBox.h"

#include "Dialog.h"
#include "files/Files.h"

#include <QFileDialog>
#include <QMessageBox>

namespace host::ui {

namespace {

// "Picture (*.jpg)|*.jpg|Picture (*.gif)|*.gif||" becomes Qt's
// "Picture (*.jpg);;Picture (*.gif)".
QString qtFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        out.append(parts[i].contains(u'(') ? parts[i]
                                           : parts[i] + QStringLiteral(" (") + patterns + u')');
    }
    return out.join(QStringLiteral(";;"));
}

QString folderToWindows(const QString& linux) {
    QString path = files::windowsPath(linux);
    if (path.size() > 3 && path.endsWith(u'\\'))
        path.chop(1);
    return path;
}

} // namespace

int messageBox(const QString& text, const QString& caption, MessageIcon icon,
               MessageButtons buttons) {
    const MessageRecord record{text, caption, icon, buttons};
    if (ModalScript::enabled()) {
        bool answered = false;
        int answer = ModalScript::takeMessageAnswer(record, &answered);
        if (!answered) {
            ModalScript::reportUnanswered(
                QStringLiteral("message box \"%1\": %2").arg(caption, text));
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
        if (!answered)
            ModalScript::reportUnanswered(QStringLiteral("file picker \"%1\"").arg(title));
        return answer;
    }
    const QString start = files::linuxPath(initialFolder);
    QStringList chosen;
    if (multiple)
        chosen = QFileDialog::getOpenFileNames(nullptr, title, start, qtFilter(filter));
    else if (QString one = QFileDialog::getOpenFileName(nullptr, title, start, qtFilter(filter));
             !one.isEmpty())
        chosen.append(one);
    QStringList out;
    for (const QString& path : chosen)
        out.append(files::windowsPath(path));
    return out;
}

QString pickSaveFile(const QString& title, const QString& filter, const QString& initialFolder,
                     const QString& initialName) {
    const PickerRecord record{PickerKind::SaveFile, title, filter, initialFolder};
    if (ModalScript::enabled()) {
        bool answered = false;
        QStringList answer = ModalScript::takePickerAnswer(record, &answered);
        if (!answered)
            ModalScript::reportUnanswered(QStringLiteral("save picker \"%1\"").arg(title));
        return answer.value(0);
    }
    QString start = files::linuxPath(initialFolder);
    if (!initialName.isEmpty())
        start += u'/' + initialName;
    const QString chosen = QFileDialog::getSaveFileName(nullptr, title, start, qtFilter(filter));
    return chosen.isEmpty() ? QString() : files::windowsPath(chosen);
}

QString pickFolder(const QString& title) {
    const PickerRecord record{PickerKind::Folder, title, QString(), QString()};
    if (ModalScript::enabled()) {
        bool answered = false;
        QStringList answer = ModalScript::takePickerAnswer(record, &answered);
        if (!answered)
            ModalScript::reportUnanswered(QStringLiteral("folder picker \"%1\"").arg(title));
        return answer.value(0);
    }
    const QString chosen = QFileDialog::getExistingDirectory(nullptr, title);
    return chosen.isEmpty() ? QString() : folderToWindows(chosen);
}

} // namespace host::ui

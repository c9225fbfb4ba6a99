#pragma once

#include <QFileDialog>
#include <QString>

namespace host::ui {

// The name a save picker hands back for what the user typed: as typed when
// it ends in an extension of one of the filter's types (in any case), else
// with the extension of the type chosen in the filter added ("beach", with
// "Picture (*.jpg)|*.jpg|..." on its first type, becomes "beach.jpg"), so
// that the file is one its program lists again. A type whose pattern names
// no extension ("*.*") adds none. `filter` is in the platform's form.
QString completedSaveName(const QString& typed, const QString& filter, int chosenType);

// Asks, as the platform's save dialog does, before a save replaces the file
// at a completed name; true when nothing is there or the user said yes.
bool mayReplace(const QString& windowsPath, const QString& title);

// The toolkit's save dialog, ending only on a name completed by
// completedSaveName that the user agreed to replace if it was taken. One
// rule for every save: the question is about the file that will really be
// written, not the name as typed.
class SaveFilePicker : public QFileDialog {
    Q_OBJECT
public:
    SaveFilePicker(const QString& title, const QString& filter, const QString& startFolder);

    // The completed name in Windows form, once the dialog was accepted.
    QString chosenPath() const { return chosen_; }

    void accept() override;

private:
    QString filter_;
    QString chosen_;
};

} // namespace host::ui

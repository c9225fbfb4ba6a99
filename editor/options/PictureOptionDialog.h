#pragma once

#include "RemovableMedia.h"

#include <QString>

class QPushButton;

// The base of the editor's option dialogs that watch a picture: the caller
// hands the picture's path in before DoModal, and when a volume removal
// leaves the picture unreadable the dialog closes through its own Cancel.
class PictureOptionDialog : public CWatchingDialog {
    Q_OBJECT
public:
    void SetPicturePath(const QString& path) { picturePath_ = path; }
    QString picturePath() const { return picturePath_; }

protected:
    explicit PictureOptionDialog(QWidget* parent = nullptr, RemovalTest test = RemovalTest::File)
        : CWatchingDialog(test, parent) {}
    QString watchedFile() const override { return picturePath_; }
    // A push button at a place in dialog units that ends the dialog: IDOK
    // runs OnOK (and is the default button), IDCANCEL runs OnCancel.
    QPushButton* addEndButton(const QString& text, int id, int x, int y, int width = 50);

    QString picturePath_;
};

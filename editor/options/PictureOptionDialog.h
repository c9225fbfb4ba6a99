#pragma once

#include "RemovableMedia.h"
#include "ui/DialogControls.h"

#include <QString>
#include <array>
#include <cstddef>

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
    // A row of push buttons at one height (host::ui::placeButtonRow) whose
    // IDOK button runs OnOK and is the default one, and whose IDCANCEL button
    // runs OnCancel; any other button is the caller's to connect.
    template <std::size_t N>
    std::array<QPushButton*, N> addEndRow(int y, const host::ui::RowButton (&buttons)[N]) {
        const std::array<QPushButton*, N> placed = host::ui::placeButtonRow(this, y, buttons);
        for (std::size_t i = 0; i < N; ++i)
            connectEnd(placed[i], buttons[i].id);
        return placed;
    }
    // One such button alone, where the template has no row.
    QPushButton* addEndButton(const QString& text, int id, int x, int y, int width = 50) {
        return addEndRow(y, {{text, id, x, width}})[0];
    }

    QString picturePath_;

private:
    void connectEnd(QPushButton* button, int id);
};

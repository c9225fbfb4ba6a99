#pragma once

#include "options/PictureOptionDialog.h"

#include <QImage>
#include <QPoint>

class QComboBox;
class QLineEdit;

// Shows the picture around the clicked point, once or twice its size, with
// a round brush that the user places over the red eye, sizes and colours.
// After Save the brush's corner is handed back as an offset in picture
// pixels from the clicked point.
class CRedEyeRemovalDlg : public PictureOptionDialog {
    Q_OBJECT
public:
    static constexpr int IDC_MAGNIFICATION = 1340;
    static constexpr int IDC_BRUSH_SIZE = 1341;
    static constexpr int IDC_RED = 1342;
    static constexpr int IDC_GREEN = 1343;
    static constexpr int IDC_BLUE = 1344;
    static constexpr int IDC_HINT = 1345;
    static constexpr int IDC_ADJUST_COLOR = 1346;
    static constexpr int IDC_MOVE_UP = 1347;
    static constexpr int IDC_MOVE_DOWN = 1348;
    static constexpr int IDC_MOVE_LEFT = 1349;
    static constexpr int IDC_MOVE_RIGHT = 1350;
    static constexpr int IDC_HELP = 1351;
    static constexpr int IDC_SAVE = host::ui::IDOK;
    static constexpr int IDC_CLOSE = host::ui::IDCANCEL;

    explicit CRedEyeRemovalDlg(QWidget* parent = nullptr);

    // The picture drawn (the picture watched is SetPicturePath's).
    void SetWorkingCopyPath(const QString& path) { workingCopyPath_ = path; }

    int red = 16;
    int green = 16;
    int blue = 16;
    // In: the picture pixel at the preview's corner.
    int sourceX = 0;
    int sourceY = 0;
    // While open: the brush's corner in client pixels. After Save: its
    // offset in picture pixels from the clicked point.
    int brushX = 52;
    int brushY = 62;
    // The brush's diameter in client pixels.
    int brushSize = 12;
    int magnification = 1;

    QComboBox* magnificationList() const { return magnificationList_; }
    QComboBox* brushSizeList() const { return brushSizeList_; }
    QLineEdit* colourEdit(int id) const;
    // The preview as the last paint drew it (empty parts transparent), and
    // whether the brush was drawn over it.
    const QImage& preview() const { return preview_; }
    bool brushShown() const { return brushShown_; }

    // A left-button click at a client point, as the mouse gives it.
    void OnLButtonDown(QPoint client);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void OnMagnificationChange(int entry);
    void OnBrushSizeChange(int entry);
    void OnMove(int dx, int dy);
    void OnAdjustColor();
    void OnHelp();
    void ShowColours();
    void RedrawPreview();
    QImage RenderPreview() const;

    QString workingCopyPath_;
    QComboBox* magnificationList_;
    QComboBox* brushSizeList_;
    QLineEdit* redEdit_;
    QLineEdit* greenEdit_;
    QLineEdit* blueEdit_;
    QImage preview_;
    int previewMagnification_ = 0; // what preview_ was drawn at; 0: not drawn
    bool brushShown_ = false;
    bool ready_ = false;
};

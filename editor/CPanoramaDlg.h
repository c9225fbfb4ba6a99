#pragma once

#include "options/PictureOptionDialog.h"

#include <QImage>
#include <QSize>
#include <QStringList>

class QTreeWidget;

// Stitches the picture being edited and further JPEG pictures of exactly
// its size side by side, in the list's order, into one wide picture that
// Save writes over the working copy.
class CPanoramaDlg : public PictureOptionDialog {
    Q_OBJECT
public:
    static constexpr int IDC_LIST = 1360;
    static constexpr int IDC_HINT = 1361;
    static constexpr int IDC_ADD = 1362;
    static constexpr int IDC_DELETE = 1363;
    static constexpr int IDC_MOVE_UP = 1364;
    static constexpr int IDC_MOVE_DOWN = 1365;
    static constexpr int IDC_SAVE = host::ui::IDOK;
    static constexpr int IDC_CLOSE = host::ui::IDCANCEL;

    explicit CPanoramaDlg(QWidget* parent = nullptr);

    // The picture the panorama starts with, and the file it replaces.
    void SetWorkingCopyPath(const QString& path) { workingCopyPath_ = path; }
    // The JPEG quality of the saved panorama (100 when outside 1..100).
    int quality = 100;

    // The list's paths in order, the selected row (-1: none).
    QStringList rows() const;
    int selectedRow() const { return selected_; }
    QSize panoramaSize() const { return panoramaSize_; }
    // The preview as the last paint drew it, and where.
    const QImage& preview() const { return preview_; }
    QPoint previewPosition() const { return previewAt_; }
    QTreeWidget* list() const { return list_; }

    void OnAdd();
    void OnDelete();
    void OnMoveUp();
    void OnMoveDown();
    // Files dropped on the window, as Windows paths, in the order given.
    void OnDropFiles(const QStringList& paths);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AppendRow(const QString& path);
    void SelectRow(int row);
    void SwapRows(int row, int other);
    void ApplyButtonRule();
    void RedrawPreview();
    void RenderPreview();
    void RemoveTempFile();

    QString workingCopyPath_;
    QString tempPath_;
    QTreeWidget* list_;
    int selected_ = -1;
    QSize panoramaSize_{0, 0};
    QImage preview_;
    QPoint previewAt_;
    bool previewStale_ = true;
    // Only a file this dialog wrote is removed: nothing else of that name,
    // in the work folder or anywhere, is ours.
    bool tempWritten_ = false;
};

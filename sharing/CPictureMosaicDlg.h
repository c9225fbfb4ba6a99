#pragma once

#include "RemovableMedia.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QLineEdit;
class QTreeWidget;

// "Picture Mosaics/DVD Slide Show": a named list of pictures from any
// folders, kept as a project file (.pmf) in the Mosaic folder. The user adds
// and removes pictures, saves, opens and deletes projects, burns the
// pictures as a DVD slide show, prints them as proof sheets, makes an album
// of them, or with View hands the saved project back to be played.
class CPictureMosaicDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 215 };
    static constexpr int IDC_NAME = 1340;
    static constexpr int IDC_HELP = 1341;
    static constexpr int IDC_ADD_PICTURE = 1342;
    static constexpr int IDC_DELETE_PICTURE = 1343;
    static constexpr int IDC_PICTURES = 1344;
    static constexpr int IDC_PICTURE_GROUP = 1345;
    static constexpr int IDC_VIEW = host::ui::IDOK;
    static constexpr int IDC_OPEN = 1346;
    static constexpr int IDC_DELETE = 1347;
    static constexpr int IDC_SAVE = 1348;
    static constexpr int IDC_BURN = 1349;
    static constexpr int IDC_ALBUM = 1350;
    static constexpr int IDC_PRINT_ALL = 1351;
    static constexpr int IDC_CLOSE = host::ui::IDCANCEL;

    explicit CPictureMosaicDlg(QWidget* parent = nullptr);
    ~CPictureMosaicDlg() override;

    // Before DoModal: handed on to the album builder.
    void SetWindowsVersion(const QString& version) { windowsVersion_ = version; }
    QString GetWindowsVersion() const { return windowsVersion_; }
    // After IDOK: the project file the list was last saved to or opened
    // from in this dialog; empty when there is none.
    QString GetSavedFile() const { return savedPath_; }

    // The album builder on the mosaic's pictures, in list order; shell/ fills
    // it in, since the builder borrows the editor's resizers.
    std::function<void(CPictureMosaicDlg&, const QStringList& pictures)> buildAlbum;

    // The list.
    void OnAddPicture();
    void OnDropFiles(const QStringList& paths);
    void OnDeletePicture();
    void OnListClick();
    void OnListKeyDown(int key);
    void UpdateButtons();

    // Projects.
    bool ValidateMosaic();
    bool SaveMosaic();
    void OnSave();
    void OnOpen();
    void LoadMosaic(const QString& path);
    void OnDelete();

    // What is done with the pictures.
    void OnBurn();
    void OnPrintAll();
    void OnAlbum();
    void OnHelp();

    // View and Close.
    void OnOK() override;
    void OnCancel() override;

    // State, for the tests.
    const QStringList& pictures() const { return pictures_; }
    int selectedRow() const { return selected_; }
    bool isModified() const { return modified_; }
    QRect previewRect() const { return previewRect_; }

protected:
    bool OnInitDialog() override;
    void OnWatchedVolumeRemoved() override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    // The name box into the name, and back.
    void TakeValues();
    void ShowValues();
    void FillPictureList();
    void AppendPicture(const QString& path);
    void SelectRow(int row);
    // The preview of the selected row, drawn again at once.
    void RepaintPreview();
    void ReleasePreview();
    // After the save question: false when the user wanted the mosaic saved
    // and it could not be, so the command that asked stops.
    bool SaveIfWanted();

    QLineEdit* nameEdit_ = nullptr;
    QTreeWidget* pictureList_ = nullptr;

    QString name_;
    QStringList pictures_;
    int selected_ = -1;
    QString savedPath_;
    QString windowsVersion_;
    bool modified_ = false;
    // The selected picture as the preview shows it, and where.
    QImage preview_;
    QRect previewRect_;
};

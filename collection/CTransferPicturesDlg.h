#pragma once

#include "CPictureFilter.h"
#include "PictureTransfer.h"
#include "RemovableMedia.h"

#include <QStringList>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class ResultList;
class ViewerSettingsStore;

// "Transfer Pictures": copies the pictures of one folder (as a rule a card,
// a camera or a disc) into a destination, by default today's dated folder
// under "C:\My Documents\My Pictures", never over an existing file and
// optionally under a prefix and a number; afterwards it can delete the
// pictures of either folder.
//
// The caller sets the source (what it watches) and the type list, runs it,
// and reads the changed flag and the destination after it.
class CTransferPicturesDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 243 };
    static constexpr int IDC_TRANSFER = host::ui::IDOK;
    static constexpr int IDC_CLOSE = host::ui::IDCANCEL;
    static constexpr int IDC_HELP_BUTTON = 1040;
    static constexpr int IDC_DESTINATION = 1104;
    static constexpr int IDC_SOURCE = 1105;
    static constexpr int IDC_RESULTS = 1242;
    static constexpr int IDC_STATUS = 1244;
    static constexpr int IDC_GET_PICTURES = 1291;
    static constexpr int IDC_SET_DESTINATION = 1292;
    static constexpr int IDC_PROGRESS = 1296;
    static constexpr int IDC_DELETE_SOURCE = 1299;
    static constexpr int IDC_DELETE_DESTINATION = 1300;
    static constexpr int IDC_RENAME = 1338;

    // The filter's type list comes from the stored settings, for a caller
    // that passes no types of its own.
    explicit CTransferPicturesDlg(const ViewerSettingsStore& storedSettings,
                                  QWidget* parent = nullptr);

    // The source folder; the dialog closes when its drive goes.
    using CWatchingDialog::SetWatchedFolder;
    void SetPictureTypes(const QString& types) { pictureTypes_ = types; }
    QString GetDestinationFolder() const { return destination_; }

    // Set after a transfer and after either deletion.
    int changed = 0;

    const QStringList& sourcePictures() const { return sourcePictures_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override { OnTransfer(); }
    void OnCancel() override;
    void OnWatchedVolumeRemoved() override;

private:
    void createControls();
    void ListSourcePictures();
    void OnGetPictures();
    void OnSetDestination();
    void OnTransfer();
    void OnDeleteSourcePictures();
    void OnDeleteDestinationPictures();
    void OnRename();
    void OnHelp();
    void MembersToControls();
    void SetStatus(const QString& text);
    void EnableTransfer();

    QCheckBox* renameBox_ = nullptr;
    ResultList* resultList_ = nullptr;
    QLineEdit* statusLine_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLineEdit* sourceEdit_ = nullptr;
    QLineEdit* destinationEdit_ = nullptr;

    // The source is the watched folder.
    QString destination_ = QStringLiteral("C:\\My Documents\\My Pictures");
    QString prefix_;
    QString fallback_ = destination_;
    QString pictureTypes_;
    CPictureFilter pictureFilter_;
    QStringList sourcePictures_;
    int renameFlag_ = 0;
    // What this opening copied, for the source's Delete Pictures.
    PictureTransfer transfer_;
};

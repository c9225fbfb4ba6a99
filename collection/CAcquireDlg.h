#pragma once

#include "CTwain.h"
#include "RemovableMedia.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class ResultList;

// "Acquire Pictures from scanners and webcams": lists the scanners, cameras
// and webcams, takes pictures from the one chosen and saves each as a
// numbered JPEG file in a destination, by default today's dated folder under
// "C:\My Documents\My Pictures". No file that is there already is replaced.
//
// The caller runs it and reads the changed flag and the destination after it.
class CAcquireDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 244 };
    static constexpr int IDC_ACQUIRE = host::ui::IDOK;
    static constexpr int IDC_CLOSE = host::ui::IDCANCEL;
    static constexpr int IDC_HELP_BUTTON = 1040;
    static constexpr int IDC_DESTINATION = 1104;
    static constexpr int IDC_RESULTS = 1242;
    static constexpr int IDC_SET_DESTINATION = 1292;
    static constexpr int IDC_DELETE_PICTURES = 1300;
    static constexpr int IDC_SOURCES = 1305;
    static constexpr int IDC_RENAME = 1338;

    explicit CAcquireDlg(QWidget* parent = nullptr);

    QString GetDestinationFolder() const { return destination_; }

    // Set when pictures were acquired or the destination was emptied.
    int changed = 0;

    const CTwain& twain() const { return twain_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override { OnAcquire(); }
    void OnCancel() override;

private:
    void createControls();
    void OnSelectSource(int index);
    void OnAcquire();
    void SaveAcquiredPictures();
    void OnSetDestination();
    void OnDeletePictures();
    void OnRename();
    void OnHelp();
    void MembersToControls();

    QCheckBox* renameBox_ = nullptr;
    ResultList* resultList_ = nullptr;
    QComboBox* sourceList_ = nullptr;
    QLineEdit* destinationEdit_ = nullptr;

    QString destination_ = QStringLiteral("C:\\My Documents\\My Pictures");
    CTwain twain_;
    QString prefix_;
    QString fallback_ = destination_;
    int selectedSource_ = -1;
    int renameFlag_ = 0;
};

#pragma once

#include "CPictureFilter.h"
#include "RemovableMedia.h"

#include <QStringList>
#include <functional>

class QLineEdit;
class QProgressBar;
class ResultList;
class ViewerSettingsStore;

// "Smart Archive": copies every picture of the collection's folders that
// passes the filter into one archive folder, by default today's dated
// folder under "C:\Orvane Archive", numbered over the run so that equal
// names from different folders stay apart; lists the outcome of each copy,
// writes the report Log.txt there, and offers to burn the folder.
//
// The caller passes the browser's folders, search root and type list; it
// reads nothing back.
class CSmartArchiveDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 227 };
    static constexpr int IDC_ARCHIVE = host::ui::IDOK;
    static constexpr int IDC_CLOSE = host::ui::IDCANCEL;
    static constexpr int IDC_DESTINATION = 1238;
    static constexpr int IDC_SET_DESTINATION = 1239;
    static constexpr int IDC_PROGRESS = 1240;
    static constexpr int IDC_RESULTS = 1242;
    static constexpr int IDC_STATUS = 1244;
    static constexpr int IDC_BURN = 1260;

    explicit CSmartArchiveDlg(const ViewerSettingsStore& storedSettings, QWidget* parent = nullptr);

    // The search root: its drive's removal closes the dialog without a word.
    using CWatchingDialog::SetWatchedFolder;
    void SetPictureTypes(const QString& types) { pictureTypes_ = types; }
    // Appends the folders, in order.
    void SetFolderList(const QStringList& folders) { folders_ += folders; }
    // The number of folders the caller passed.
    int folderCount = 0;

    // Burns the archive folder to a disc (the CD/DVD wizard, which the
    // program fills in); Burn CD/DVD does nothing while it is not set.
    std::function<void(QWidget* owner, const QString& folder)> burnFolder;

    QString destination() const { return destination_; }

    bool OnVolumeBroadcast(const host::ui::VolumeBroadcast& broadcast) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override { OnArchive(); }
    void OnCancel() override;

private:
    void createControls();
    void OnSetDestination();
    void OnArchive();
    void OnBurn();
    void SetStatus(const QString& text);

    QLineEdit* statusLine_ = nullptr;
    ResultList* resultList_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLineEdit* destinationEdit_ = nullptr;

    QString destination_ = QStringLiteral("C:\\Orvane Archive");
    QString fallback_ = destination_;
    QStringList folders_;
    QString pictureTypes_;
    CPictureFilter pictureFilter_;
};

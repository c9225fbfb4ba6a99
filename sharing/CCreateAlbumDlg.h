#pragma once

#include "AlbumControlStates.h"
#include "AlbumProject.h"
#include "AlbumZip.h"
#include "RemovableMedia.h"
#include "ui/ModalScript.h"

#include <QString>
#include <QStringList>
#include <functional>

class CWebBrowser2;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Create Multimedia Picture Albums and Screensavers": the album builder.
// The user picks and orders pictures, resizes and captions them, chooses the
// album's look, music, kind and options, saves and opens projects and creates
// the album. The album itself is plain data (AlbumProject); the rules of the
// file, the pages and the control states live in plain classes beside it.
//
// The window's members are spread over three files: this window with its
// list, caption, music and look handlers (CCreateAlbumDlg.cpp), the projects
// and the close (CCreateAlbumProjects.cpp), and the creation of the album
// (CCreateAlbumCreation.cpp).
class CCreateAlbumDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 136 };
    static constexpr int IDC_PREVIEW = 1001;
    static constexpr int IDC_TITLE = 1300;
    static constexpr int IDC_SIZE = 1301;
    static constexpr int IDC_PICTURES = 1302;
    static constexpr int IDC_ADD = 1303;
    static constexpr int IDC_EDIT = 1304;
    static constexpr int IDC_REMOVE = 1305;
    static constexpr int IDC_MOVE_UP = 1306;
    static constexpr int IDC_MOVE_DOWN = 1307;
    static constexpr int IDC_RESIZE_ALL = 1308;
    static constexpr int IDC_COLOR = 1309;
    static constexpr int IDC_EFFECT = 1310;
    static constexpr int IDC_KIND = 1311;
    static constexpr int IDC_DESCRIPTION_TICK = 1312;
    static constexpr int IDC_ADD_DESCRIPTION = 1313;
    static constexpr int IDC_DELETE_DESCRIPTION = 1314;
    static constexpr int IDC_DESCRIPTION = 1315;
    static constexpr int IDC_TEXT_OPTIONS = 1316;
    static constexpr int IDC_MUSIC_TICK = 1317;
    static constexpr int IDC_ADD_MUSIC = 1318;
    static constexpr int IDC_DELETE_MUSIC = 1319;
    static constexpr int IDC_MUSIC = 1320;
    static constexpr int IDC_AUTO_PLAY = 1321;
    static constexpr int IDC_DURATION = 1322;
    static constexpr int IDC_DURATION_NOTE = 1323;
    static constexpr int IDC_PASSWORD = 1324;
    static constexpr int IDC_EMAIL = 1325;
    static constexpr int IDC_BURN = 1326;
    static constexpr int IDC_OPEN = 1327;
    static constexpr int IDC_SAVE = 1328;
    static constexpr int IDC_DELETE = 1329;
    static constexpr int IDC_CREATE = host::ui::IDOK;
    static constexpr int IDC_CLOSE = host::ui::IDCANCEL;

    explicit CCreateAlbumDlg(QWidget* parent = nullptr);
    ~CCreateAlbumDlg() override;

    // Before DoModal.
    int SetPictures(const QStringList& paths);
    void SetWindowsVersion(const QString& version) { windowsVersion_ = version; }

    // The resizers of the editor, which shell/ fills in. quickResize gives
    // the path of the resized copy, or nothing when the user did not confirm;
    // resizeAll the copies made and the pictures that failed, in list order,
    // and false when it did not end with OK.
    std::function<QString(const QString& picturePath)> quickResize;
    std::function<bool(const QString& watchedFolder, const QString& currentPath,
                       const QStringList& files, QStringList* resized, QStringList* failed)>
        resizeAll;

    // The album rules.
    bool IsTitleValid() const;
    bool ValidateAlbum();
    static QString GetFileNamePart(const QString& path);
    bool IsPictureInAlbum(const QString& fileName) const;
    void UpdateSizeText();

    // Projects.
    void OnSave();
    void LoadProject(const QString& path);
    void OnDelete();
    void OnOpen();
    QString ChooseProjectFile();
    bool WriteAlbumIni(const QString& projectPath);
    bool LoadTextOptions();

    // List operations.
    void OnAdd();
    void OnDropFiles(const QStringList& paths);
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void OnEdit();
    void OnListDblClk();
    void OnResizeAll();
    void OnListClick();
    void OnListKeyDown(int key);

    // Captions, text options, music, kind, auto play, options, look.
    void OnDescriptionTick();
    void OnAddDescription();
    void OnDeleteDescription();
    void OnTextOptions();
    void OnMusicTick();
    void OnAddMusic();
    void OnDeleteMusic();
    void OnKindChange();
    void OnAutoPlayTick();
    void OnDurationChange();
    void OnPasswordTick();
    void OnEmailTick();
    void OnBurnTick();
    void OnEffectChange();
    void OnColorChange();
    // A finished preview refreshes Move Up, Move Down and Remove.
    void OnDownloadComplete();

    // Pages of the preview.
    void ShowPreview();
    void ShowBlankPreview();
    void ShowCurrentCaption();
    void WritePictureInfoPage(const QString& pagePath, const QString& picturePath);
    void WriteEffectsPage();
    void ShowResizeFailures(const QStringList& failedPaths);

    // Creation.
    void CreateAlbum();
    void ActivateScreensaver(const QString& path);
    static QString MakePasswordRecord(const QString& password);
    static bool WritePasswordIni(const QString& record, const QString& path);
    static void EmptyFolder(const QString& folder);
    // The e-mail choice: the album's .zip beside it, then the Email dialog
    // on the .zip and the mail. EmailZip is false when nothing could be sent,
    // true after a send and when the user closed the dialog.
    ZipResult ZipAlbum(const QString& albumPath);
    bool EmailZip(const QString& albumPath);

    // State, for the tests.
    const AlbumProject& project() const { return project_; }
    int currentIndex() const { return currentIndex_; }
    bool isModified() const { return modified_; }
    bool descriptionMode() const { return descriptionMode_; }
    bool musicOption() const { return musicOption_; }
    bool passwordOption() const { return passwordOption_; }
    QString sizeText() const { return sizeText_; }
    QString windowsVersion() const { return windowsVersion_; }
    AlbumViewState viewState() const;

    // Create and Close.
    void OnOK() override;
    void OnCancel() override;

protected:
    bool OnInitDialog() override;
    void OnWatchedVolumeRemoved() override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    // The dialog's texts and choices into the album (the class library's
    // exchange towards the members).
    void TakeValues();
    // The album into the controls: ticks, texts, list, then the table of
    // control states.
    void ShowValues();
    void ApplyControlStates();
    void FillPictureList();
    void SelectCurrentItem();
    void FillDurationBox();
    void FillEffectBox();
    void FillColorBox();
    void AppendPicture(const QString& path);
    void ShowOpenedAlbum();
    void ShowEmptyAlbum();
    void DeleteBuilderCopy(const AlbumPicture& picture);
    void DeleteBuilderCopies();
    bool AskToSave();
    QString ProjectPath() const;
    host::Status WriteProjectFile(const QString& path);
    // The title rule with its message; false when the title may name no file.
    bool CheckTitleRule();
    void ReportLeftOut(const QStringList& refused);
    // Makes the list's selected item the current picture when the list moved
    // its selection by itself.
    void FollowListSelection();
    void Report(const QString& html, const QString& plain,
                host::ui::MessageIcon icon = host::ui::MessageIcon::Error);
    void ReportSame(const QString& text);

    // Controls.
    QLineEdit* titleEdit_ = nullptr;
    QLineEdit* sizeEdit_ = nullptr;
    QTreeWidget* pictureList_ = nullptr;
    QComboBox* colorBox_ = nullptr;
    QComboBox* effectBox_ = nullptr;
    QComboBox* kindBox_ = nullptr;
    QCheckBox* descriptionTick_ = nullptr;
    QLineEdit* descriptionEdit_ = nullptr;
    QCheckBox* musicTick_ = nullptr;
    QLineEdit* musicEdit_ = nullptr;
    QCheckBox* autoPlayTick_ = nullptr;
    QComboBox* durationBox_ = nullptr;
    QLineEdit* durationNote_ = nullptr;
    QCheckBox* passwordTick_ = nullptr;
    QCheckBox* emailTick_ = nullptr;
    QCheckBox* burnTick_ = nullptr;
    CWebBrowser2* preview_ = nullptr;

    // The album and the builder's own state.
    AlbumProject project_;
    QString descriptionText_;
    QString durationNoteText_ = QStringLiteral("seconds to display each picture.");
    QString sizeText_;
    QString windowsVersion_;
    bool descriptionMode_ = false;
    bool musicOption_ = false;
    bool passwordOption_ = false;
    bool emailOption_ = false;
    bool burnOption_ = false;
    bool modified_ = false;
    bool projectDeletable_ = false;
    bool forwardingListKey_ = false;
    int currentIndex_ = 0;
};

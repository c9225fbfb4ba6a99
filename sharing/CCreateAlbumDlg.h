#pragma once

#include "AlbumBuilderModel.h"
#include "AlbumCreation.h"
#include "AlbumZip.h"
#include "RemovableMedia.h"
#include "ui/ModalScript.h"

#include <QString>
#include <QStringList>
#include <functional>

class CRecentFolders;
class CWebBrowser2;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Create Multimedia Picture Albums and Screensavers": the album builder.
// The user picks and orders pictures, resizes and captions them, chooses the
// album's look, music, kind and options, saves and opens projects and creates
// the album. What the builder holds (the album, the current picture, the
// options, whether it changed) is its model, AlbumBuilderModel, whose
// operations carry the rules; the project file, the pages and the control
// states are plain functions beside it, and Create is CreateAlbumFile
// (AlbumCreation.h). The window asks the questions, shows the messages and
// shows the model.
//
// Its handlers are in five files: the controls (CCreateAlbumDlg.cpp), the
// picture list (CCreateAlbumPictures.cpp), captions, music, kind and look
// with the preview (CCreateAlbumLook.cpp), the projects and the close
// (CCreateAlbumProjects.cpp), and Create (CCreateAlbumCreation.cpp).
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

    // The album the window shows, and where the user is in it.
    const AlbumBuilderModel& model() const { return model_; }

    // The commands, as the controls run them.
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
    void OnSave();
    void OnOpen();
    void OnDelete();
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
    void LoadProject(const QString& path);
    void createControls();
    void createTicks();
    // The dialog's texts and choices into the album (the class library's
    // exchange towards the members).
    void TakeValues();
    // The album into the controls: ticks, texts, list, then the table of
    // control states.
    void ShowValues();
    void ApplyControlStates();
    // A finished preview refreshes Move Up, Move Down and Remove.
    void OnDownloadComplete();
    bool screensaverKind() const;
    void FillPictureList();
    void SelectCurrentItem();
    void FillDurationBox();
    void FillEffectBox();
    void FillColorBox();
    void UpdateSizeText();
    // When the album holds one picture, it is the current one and shown.
    void ShowOnlyPicture();
    // Makes the list's selected item the current picture when the list moved
    // its selection by itself.
    void FollowListSelection();
    bool ValidateAlbum();
    // The title rule with its message; false when the title may name no file.
    bool CheckTitleRule();
    bool AskToSave();
    bool LoadTextOptions();

    // Pages of the preview.
    void ShowPreview();
    void ShowBlankPreview();
    void ShowCurrentCaption();
    void WritePictureInfoPage(const QString& pagePath, const QString& picturePath);
    void WriteEffectsPage();
    void ShowResizeFailures(const QStringList& failedPaths);

    // Projects.
    QString ProjectPath() const;
    QString ChooseProjectFile();
    void ShowOpenedAlbum();
    void ShowEmptyAlbum();
    void ReportLeftOut(const QStringList& refused);

    // Creation: the questions and the messages around CreateAlbumFile.
    void CreateAlbum();
    QString ChooseAlbumFile(bool screensaver, const CRecentFolders& recent);
    PasswordAnswer AskPassword();
    // The e-mail choice: the album's .zip beside it, then the Email dialog
    // on the .zip and the mail. EmailZip is false when nothing could be sent,
    // true after a send and when the user closed the dialog.
    ZipResult ZipAlbum(const QString& albumPath);
    bool EmailZip(const QString& albumPath);
    void EmailAlbum(const QString& albumPath);
    void BurnAlbum(const QString& albumPath);
    static void EmptyFolder(const QString& folder);

    void Report(const MessageText& text, host::ui::MessageIcon icon = host::ui::MessageIcon::Error);
    void Report(const CreationMessage& message);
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

    AlbumBuilderModel model_;
    QString windowsVersion_;
    QString sizeText_;
    bool forwardingListKey_ = false;
};

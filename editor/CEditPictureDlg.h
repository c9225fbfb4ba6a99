#pragma once

#include "EditFiles.h"
#include "EditPictureRules.h"
#include "EditRender.h"
#include "ui/Dialog.h"

#include <QImage>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QKeyEvent;
class QLineEdit;
namespace host::ui {
class UpDownControl;
}

// The Edit Picture window: one picture changed on the working copy of an
// edit session, shown fitted into a 640 pixel box. Every change renders a
// new file from the working copy and is committed over it, the working copy
// as it was becoming the undo copy; the caller copies the result back when
// the window ends with IDOK.
//
// The window's members are spread over four files: the window, its
// display, clicks, keys and drive removal (CEditPictureDlg.cpp), the picture
// operations (CEditPictureOperations.cpp), text, watermark, red eye,
// panorama and the views (CEditPictureTools.cpp), and undo, save and the
// other ways the window ends (CEditPictureEnding.cpp).
class CEditPictureDlg : public host::ui::Dialog {
    Q_OBJECT
public:
    enum { IDD = 238 };
    static constexpr int IDC_ROTATE = 1100;
    static constexpr int IDC_RESIZE = 1101;
    static constexpr int IDC_CROP = 1102;
    static constexpr int IDC_FIX_RED_EYE = 1103;
    static constexpr int IDC_SHARPEN = 1104;
    static constexpr int IDC_SMOOTH = 1105;
    static constexpr int IDC_ADD_TEXT = 1106;
    static constexpr int IDC_ADD_WATERMARK = 1107;
    static constexpr int IDC_BLACK_AND_WHITE = 1108;
    static constexpr int IDC_CREATE_PANORAMA = 1109;
    static constexpr int IDC_PRINT = 1110;
    static constexpr int IDC_UNDO = 1111;
    static constexpr int IDC_OPEN = 1112;
    static constexpr int IDC_SAVE = host::ui::IDOK;
    static constexpr int IDC_VIEW_OPTIONS = 1113;
    static constexpr int IDC_CONTRAST = 1120;
    static constexpr int IDC_BRIGHTNESS = 1121;
    static constexpr int IDC_RED = 1122;
    static constexpr int IDC_GREEN = 1123;
    static constexpr int IDC_BLUE = 1124;
    static constexpr int IDC_CONTRAST_SPIN = 1125;
    static constexpr int IDC_BRIGHTNESS_SPIN = 1126;
    static constexpr int IDC_RED_SPIN = 1127;
    static constexpr int IDC_GREEN_SPIN = 1128;
    static constexpr int IDC_BLUE_SPIN = 1129;

    // The five value boxes, in the order the window exchanges them.
    enum class ValueBox { Brightness, Contrast, Blue, Green, Red };
    static constexpr int kValueBoxCount = 5;

    explicit CEditPictureDlg(QWidget* parent = nullptr);
    ~CEditPictureDlg() override;

    // The session's inputs, before DoModal, in this order.
    void SetWindowsVersion(const QString& version) { windowsVersion_ = version; }
    void SetPicturePath(const QString& path) { paths_.picture = path; }
    void SetWorkingCopyPath(const QString& path) { paths_.workingCopy = path; }
    void SetUndoCopyPath(const QString& path) { paths_.undoCopy = path; }
    void SetPictureFolder(const QString& folder) { pictureFolder_ = folder; }

    // The results. IDOK: the user saved; GetSaveAsPath empty means over the
    // original.
    QString GetSaveAsPath() const { return saveAsPath_; }
    QString GetNextPicturePath() const { return nextPicturePath_; }
    // The original picture was found gone (its drive removed).
    int originalGone = 0;
    // A change was committed and not taken back: with none, a Save has
    // nothing to write.
    bool isModified() const { return modified_; }

    // The operations, as their buttons and keys run them.
    void OnRotate();
    void OnResize();
    void OnCrop();
    void OnFixRedEye();
    void OnSharpen();
    void OnSmooth();
    void OnAddText();
    void OnAddWatermark();
    void OnBlackAndWhite();
    void OnCreatePanorama();
    void OnPrint();
    void OnViewOptions();
    void OnUndo();
    void OnOpen();
    void OnContrastChange();
    void OnBrightnessChange();
    void OnColorChange();
    void ShowExtendedPictureInfo();
    void SetAsWallpaper();
    // Runs Save As; true when a file was chosen (the window has then ended).
    bool SaveAs();
    void OnLButtonDown(QPoint click);
    void UpdateCaptionInfo();
    void RedrawPictureArea();
    // A removal that leaves the original unreadable: reported, and Save As offered.
    bool OnVolumeBroadcast(const host::ui::VolumeBroadcast& broadcast) override;

    // The program's "Select Picture" picker, starting in the remembered
    // picture folder; an empty text when cancelled.
    static QString ChoosePictureFile(QWidget* parent);

    // State the window shows, for the tests.
    int value(ValueBox box) const { return values_[size_t(box)]; }
    bool isReady() const { return ready_; }
    bool isUndoAvailable() const { return undoAvailable_; }
    bool isRedEyeArmed() const { return redEyeMode_; }
    bool isMagnifierArmed() const { return magnifyMode_; }
    QSize pictureSize() const { return QSize(pictureWidth_, pictureHeight_); }
    const DisplayPlacement& displayPlacement() const { return display_; }
    const EditPaths& paths() const { return paths_; }
    QLineEdit* valueEdit(ValueBox box) const { return edits_[size_t(box)]; }
    host::ui::UpDownControl* valueSpin(ValueBox box) const { return spins_[size_t(box)]; }
    // The picture as the window shows it (after the last paint).
    const QImage& shownPicture() const { return shown_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ValueBoxRow;
    static const ValueBoxRow kValueBoxes[kValueBoxCount];

    void CreateControls();
    bool PreTranslateMessage(QKeyEvent* key);
    void OnValueChange(ValueBox box);
    // The five boxes into the values; false at the first that is no integer
    // or out of its range (the class library's message shown).
    bool ReadBoxes();
    void ShowValues();
    void ApplyValueBox(ValueBox box, const QString& rangeMessage,
                       const std::function<void(const PixelView&)>& operation);
    // The render and commit of a button's operation. The messages are the
    // operation's; an empty one is not shown.
    bool RenderAndCommit(const std::function<RenderResult(const QString& source)>& render,
                         const QString& renderFailure, const QString& noEncoder,
                         const QString& commitFailure);
    bool Commit(UndoRefresh refresh, const QString& commitFailure);
    void ApplyFilter(int minimum, int maximum, int preset,
                     ConvolutionKernel (*kernelFor)(int strength));
    void EndValueRun();
    void MagnifyAt(QPoint pixel);
    void FixRedEyeAt(QPoint pixel);
    void DisableWithoutPicture();
    void ReleaseDisplay();
    void RemoveEditorFiles();
    void EndEditor(int result);
    void RestoreWorkingCopy(const QString& from, int choice);
    QImage RenderDisplay();

    QString windowsVersion_;
    EditPaths paths_;
    QString pictureFolder_;
    QString saveAsPath_;
    QString nextPicturePath_;

    std::array<int, kValueBoxCount> values_{};
    std::array<int, kValueBoxCount> oldValues_{};
    std::array<bool, kValueBoxCount> stepped_{};
    std::array<QLineEdit*, kValueBoxCount> edits_{};
    std::array<host::ui::UpDownControl*, kValueBoxCount> spins_{};
    // The box whose changes are being made one after the other: each of its
    // values is applied to the picture as it was before the first of them
    // (the undo copy), not to the result of the one before.
    std::optional<ValueBox> valueRun_;

    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    bool ready_ = false;
    bool redEyeMode_ = false;
    bool magnifyMode_ = false;
    bool modified_ = false;
    bool undoAvailable_ = false;
    bool saveAsChosen_ = false;
    // Committed changes since opening or the last Restore: what Undo leaves
    // behind still counts as unsaved.
    int committedChanges_ = 0;
    DisplayPlacement display_;
    bool displayStale_ = true;
    QImage shown_;
};

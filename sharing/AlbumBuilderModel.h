#pragma once

#include "AlbumControlStates.h"
#include "AlbumProject.h"
#include "HtmlMessage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the album builder holds below its window: the album, the picture the
// user works on, the options ticked and whether the album changed since it
// was last saved, opened or deleted. Each of the builder's commands is one
// operation here that changes the album by the builder's rules and hands
// back what the user is to be told; the window asks the questions, shows
// the messages and shows the album.
class AlbumBuilderModel {
public:
    const AlbumProject& project() const { return project_; }
    int pictureCount() const { return int(project_.pictures.size()); }
    // The picture the user works on; -1 (and no picture) when none is.
    int currentIndex() const { return currentIndex_; }
    const AlbumPicture* current() const;
    // The caption box's text.
    const QString& descriptionText() const { return descriptionText_; }
    bool isModified() const { return modified_; }
    bool descriptionMode() const { return descriptionMode_; }
    bool musicOption() const { return musicOption_; }
    bool passwordOption() const { return passwordOption_; }
    bool emailOption() const { return emailOption_; }
    bool burnOption() const { return burnOption_; }
    // Saved, or opened with a title: Delete has a project file to delete.
    bool projectDeletable() const { return projectDeletable_; }
    // What the control table is applied to, with the kind the box shows.
    AlbumViewState ViewState(bool screensaverKind) const;
    // The current paths, in list order.
    QStringList CurrentPaths() const;

    // The caller's pictures, before the window runs; false for none.
    bool SetPictures(const QStringList& paths);
    // The window opens: the first picture handed in is the current one,
    // and pictures handed in are a change to save.
    void Start();
    // A new album's style: the defaults, in the caption colours options.ini
    // gave.
    void StartStyle(const CaptionStyle& textOptions);

    // What the user typed: the title and the caption box lose the control
    // characters a line of the project file cannot hold.
    void TakeTyped(const QString& title, const QString& description);
    void TakeDurationIndex(int index);

    // Selection: false when the current picture stayed.
    bool Select(int index);
    bool StepDown();
    bool StepUp();

    // Add and drop: the text of each picture refused (its file name and why).
    std::optional<QString> Add(const QString& path);
    QStringList Drop(const QStringList& paths);
    // Remove: the refusal below three pictures, else false when no picture
    // is the current one. The builder's own copy of it is deleted.
    std::optional<MessageText> RemoveRefusal() const;
    bool RemoveCurrent();
    bool MoveUp();
    bool MoveDown();
    // What Edit's resizer gave for the current picture: the copy becomes
    // the picture's file, unless it is a copy of a copy, which is deleted.
    void TakeEditedCopy(const QString& copy);
    // What Resize All gave: the resized pictures first as their copies, then
    // those that failed as they were.
    void TakeResizedCopies(const QStringList& resized, const QStringList& failed);

    // Captions.
    void SetDescriptionMode(bool on);
    std::optional<MessageText> AddDescription();
    std::optional<MessageText> DeleteDescription();
    // The caption box shows the current picture's caption.
    void ShowCurrentCaption();
    void SetStyle(const CaptionStyle& style);

    // Music, kind, auto play and the options.
    void SetMusicOption(bool on);
    // A music file chosen, or none when the picker was cancelled: either is
    // a change.
    void ChooseMusic(const QString& path);
    void DeleteMusic();
    // The kind box changed: the messages of what a screensaver cannot have,
    // in their order.
    QList<MessageText> ChangeKind(bool screensaver);
    void SetAutoPlay(bool on);
    void ChangeDuration();
    void SetPasswordOption(bool on);
    void SetEmailOption(bool on) { emailOption_ = on; }
    void SetBurnOption(bool on) { burnOption_ = on; }
    // The look: false when no picture is selected, and nothing is a change.
    bool SetEffect(int index);
    bool SetColor(int index);

    // Projects. Save takes the kind the box shows, then the album is the
    // saved one.
    void SetSavedKind(bool screensaver) { project_.screensaver = screensaver; }
    void Saved();
    // The project opened: only the pictures Add would have taken, the copies
    // of the album closed deleted. Gives the messages of the pictures left out.
    QStringList Open(AlbumProject opened);
    // What the opened project shows: a screensaver has no music, no auto
    // play; captions switch the description mode on.
    void ShowOpened();
    // Delete: an empty album that keeps its caption style.
    void Empty();
    // Close: the builder's copies deleted and the pictures let go.
    void Close();
    void ClearModified() { modified_ = false; }
    // The project a creation packs: the album as the box shows its kind.
    AlbumProject PackedProject(bool screensaver) const;

    // Whether a picture of that file name is in the album (byte for byte).
    bool IsPictureInAlbum(const QString& fileName) const;

private:
    void Append(const QString& path);
    void DeleteCopies();

    AlbumProject project_;
    QString descriptionText_;
    int currentIndex_ = 0;
    bool modified_ = false;
    bool descriptionMode_ = false;
    bool musicOption_ = false;
    bool passwordOption_ = false;
    bool emailOption_ = false;
    bool burnOption_ = false;
    bool projectDeletable_ = false;
};

// Deletes a copy the builder made of a picture; a user's own file, whatever
// its name, is never deleted.
void DeleteBuilderCopy(const AlbumPicture& picture);

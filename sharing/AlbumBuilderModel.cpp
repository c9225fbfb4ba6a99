/*
 * Carries out the album builder's commands on one project, its current picture index and a flag
 * for unsaved changes. Pictures enter through adding, dropping or opening, and keep their source
 * path while their current path may move to a resized copy. Such copies carry a flag, and the
 * model deletes them when they are replaced, removed or let go with the album. Commands that
 * refuse hand back a message or false for the window to act on. Typed text has to be taken in
 * before a caption is added, and an opened project has to be in place before its options are
 * derived from it.
 */
#include "AlbumBuilderModel.h"

#include "AlbumMessages.h"
#include "PageTables.h"
#include "PathParts.h"
#include "PictureNames.h"
#include "StorableNames.h"
#include "files/Files.h"

#include <algorithm>

namespace files = host::files;

namespace {

constexpr int kLongestDroppedName = 260;

} // namespace

void DeleteBuilderCopy(const AlbumPicture& picture) {
    // Only a copy this builder made; a user's own picture named "_T_..." stays.
    if (!picture.builderCopy)
        return;
    // Windows refuses to delete a read-only file, so the copy is made writable first. Neither
    // failure is reported: a copy that cannot be deleted stays on disk.
    files::makeWritable(picture.currentPath).ignore(host::Because::NextStepReports);
    files::deleteFile(picture.currentPath).ignore(host::Because::CleanUp);
}

const AlbumPicture* AlbumBuilderModel::current() const {
    // The index can lie outside the list: it starts at 0 with no pictures, and Select stores
    // whatever it is given. The pointer handed back leads into the list, so it must not be kept
    // across a change to it.
    if (currentIndex_ < 0 || currentIndex_ >= pictureCount())
        return nullptr;
    return &project_.pictures[currentIndex_];
}

AlbumViewState AlbumBuilderModel::ViewState(bool screensaverKind) const {
    AlbumViewState state;
    state.screensaverKind = screensaverKind;
    state.descriptionMode = descriptionMode_;
    state.musicOption = musicOption_;
    state.autoPlay = project_.autoPlay;
    state.hasMusic = !project_.musicPath.isEmpty();
    state.pictureCount = pictureCount();
    state.currentIndex = currentIndex_;
    if (const AlbumPicture* picture = current()) {
        state.currentPath = picture->currentPath;
        state.currentCaptionEmpty = picture->caption.isEmpty();
    }
    // This is true for an empty album as well, so it does not show that there are pictures.
    state.allPictureEndings = std::all_of(
        project_.pictures.begin(), project_.pictures.end(),
        [](const AlbumPicture& picture) { return IsPictureFileName(picture.currentPath); });
    state.projectDeletable = projectDeletable_;
    return state;
}

QStringList AlbumBuilderModel::CurrentPaths() const {
    QStringList paths;
    for (const AlbumPicture& picture : project_.pictures)
        paths.append(picture.currentPath);
    return paths;
}

bool AlbumBuilderModel::SetPictures(const QStringList& paths) {
    if (paths.isEmpty())
        return false;
    // Neither duplicates nor file endings are checked here, and the album is not marked as
    // changed; Start does that.
    for (const QString& path : paths)
        Append(path);
    return true;
}

void AlbumBuilderModel::Start() {
    currentIndex_ = project_.pictures.isEmpty() ? -1 : 0;
    if (!project_.pictures.isEmpty())
        modified_ = true;
}

void AlbumBuilderModel::StartStyle(const CaptionStyle& textOptions) {
    // Only the colours of options.ini start a new album.
    project_.style = CaptionStyle();
    project_.style.color = textOptions.color;
    project_.style.background = textOptions.background;
}

void AlbumBuilderModel::TakeTyped(const QString& title, const QString& description) {
    // Titles and captions are lines of the project file: a line break or
    // another control character typed or pasted into them is dropped.
    project_.title = WithoutControlCharacters(title);
    descriptionText_ = WithoutControlCharacters(description);
}

void AlbumBuilderModel::TakeDurationIndex(int index) {
    // Without auto play the index stays at -1, whatever the duration box reports.
    if (project_.autoPlay)
        project_.durationIndex = index;
}

bool AlbumBuilderModel::Select(int index) {
    if (index == currentIndex_)
        return false;
    // Not checked against the list, so -1 or a stale index may be stored; code that uses it has to
    // check the range, as current() does.
    currentIndex_ = index;
    return true;
}

bool AlbumBuilderModel::StepDown() {
    // With no selection (-1) and at least one picture, this steps to the first one.
    if (currentIndex_ + 1 >= pictureCount())
        return false;
    ++currentIndex_;
    return true;
}

bool AlbumBuilderModel::StepUp() {
    if (currentIndex_ <= 0)
        return false;
    --currentIndex_;
    return true;
}

void AlbumBuilderModel::Append(const QString& path) {
    // Both paths start out equal. Only the current path changes later, so the source path keeps
    // the name that the duplicate check compares.
    project_.pictures.append(AlbumPicture{path, path, QString(), false});
}

std::optional<QString> AlbumBuilderModel::Add(const QString& path) {
    const QString name = GetFileNamePart(path);
    if (IsPictureInAlbum(name))
        return name + QStringLiteral(" is already in this album.");
    Append(path);
    modified_ = true;
    return std::nullopt;
}

QStringList AlbumBuilderModel::Drop(const QStringList& paths) {
    QStringList refused;
    bool added = false;
    for (const QString& path : paths) {
        // These are skipped without a message. The limit applies to the whole path: 260 characters
        // pass, 261 do not.
        if (path.isEmpty() || path.size() > kLongestDroppedName)
            continue;
        const QString name = GetFileNamePart(path);
        // Pictures appended earlier in this loop count too, so of two dropped files with the same
        // name the second is refused.
        if (IsPictureInAlbum(name)) {
            refused.append(name + QStringLiteral(" is already in this album."));
        } else if (!IsPictureFileName(path)) {
            refused.append(name + QStringLiteral(" - file format is not supported."));
        } else {
            Append(path);
            added = true;
        }
    }
    // Dropped pictures change the album as much as added ones do.
    if (added)
        modified_ = true;
    return refused;
}

std::optional<MessageText> AlbumBuilderModel::RemoveRefusal() const {
    // An album never shrinks below two pictures this way: with three, one may go; with two, none.
    if (pictureCount() < 3)
        return albummessages::kTooFewToRemove;
    return std::nullopt;
}

bool AlbumBuilderModel::RemoveCurrent() {
    if (RemoveRefusal() || !current())
        return false;
    // The copy is deleted while its entry still exists, since current() points into the list that
    // the next step shortens.
    DeleteBuilderCopy(*current());
    project_.pictures.removeAt(currentIndex_);
    // The picture before the removed one becomes current. Removing index 2 selects 1; removing
    // index 0 keeps 0, now the picture that followed.
    currentIndex_ = std::max(0, currentIndex_ - 1);
    modified_ = true;
    return true;
}

bool AlbumBuilderModel::MoveUp() {
    if (currentIndex_ <= 0 || currentIndex_ >= pictureCount())
        return false;
    project_.pictures.swapItemsAt(currentIndex_, currentIndex_ - 1);
    --currentIndex_;
    // The order is part of the album: a move is a change to save.
    modified_ = true;
    return true;
}

bool AlbumBuilderModel::MoveDown() {
    if (currentIndex_ < 0 || currentIndex_ + 1 >= pictureCount())
        return false;
    project_.pictures.swapItemsAt(currentIndex_, currentIndex_ + 1);
    ++currentIndex_;
    modified_ = true;
    return true;
}

void AlbumBuilderModel::TakeEditedCopy(const QString& copy) {
    if (!current() || copy.isEmpty())
        return;
    AlbumPicture& picture = project_.pictures[currentIndex_];
    const QString name = GetFileNamePart(copy);
    // "_T_a.jpg" is taken as the picture's file; "_T__T_a.jpg", a copy of a copy, is not, nor is a
    // name of six characters or fewer.
    if (name.size() > 6 && !name.startsWith(QLatin1String("_T__T_"))) {
        // When the new copy has the same path as the old one, deleting the old would remove the
        // file just made.
        if (picture.builderCopy && picture.currentPath != copy)
            DeleteBuilderCopy(picture);
        picture.currentPath = copy;
        picture.builderCopy = true;
        modified_ = true;
    } else if (copy != picture.currentPath) {
        // A copy the resizer has just made and the album does not take: no
        // one else would ever remove it.
        DeleteBuilderCopy(AlbumPicture{copy, picture.sourcePath, QString(), true});
    }
}

// Results are matched by position: each picture not listed as failed takes the next resized path,
// so those paths must come in album order. With pictures A, B, C, B failed and two copies made,
// the album becomes copy of A, copy of C, B. The current index is not adjusted, so it may then
// mean another picture.
void AlbumBuilderModel::TakeResizedCopies(const QStringList& resized, const QStringList& failed) {
    // The resized pictures first, in their order, each as its copy; then those
    // that failed, as they were. Source paths and captions move along.
    QList<AlbumPicture> reordered;
    QList<AlbumPicture> failures;
    qsizetype next = 0;
    for (const AlbumPicture& picture : project_.pictures) {
        // Once the resized paths run out, the remaining pictures are kept unchanged, which also
        // keeps the index below within the list.
        if (failed.contains(picture.currentPath) || next >= resized.size()) {
            failures.append(picture);
            continue;
        }
        AlbumPicture moved = picture;
        // An earlier copy goes only if the new one has another path; otherwise the new file itself
        // would be deleted.
        if (moved.builderCopy && moved.currentPath != resized[next])
            DeleteBuilderCopy(moved);
        moved.currentPath = resized[next++];
        moved.builderCopy = true;
        reordered.append(moved);
    }
    project_.pictures = reordered + failures;
    modified_ = true;
}

void AlbumBuilderModel::SetDescriptionMode(bool on) {
    descriptionMode_ = on;
    if (on)
        return;
    // Switching the mode off discards every caption in the album, not just the text in the box.
    descriptionText_.clear();
    for (AlbumPicture& picture : project_.pictures)
        picture.caption.clear();
}

std::optional<MessageText> AlbumBuilderModel::AddDescription() {
    if (!current())
        return albummessages::kSelectPicture;
    // Empty text passes this test too, so it is refused like text made only of spaces.
    if (std::all_of(descriptionText_.begin(), descriptionText_.end(),
                    [](QChar c) { return c == u' '; }))
        return albummessages::kEnterDescription;
    if (descriptionText_.size() > kLongestCaption)
        return albummessages::kDescriptionTooLong;
    // The caption comes from the text last stored by TakeTyped, so the window must hand over the
    // box's content first.
    project_.pictures[currentIndex_].caption = descriptionText_;
    modified_ = true;
    return std::nullopt;
}

std::optional<MessageText> AlbumBuilderModel::DeleteDescription() {
    if (!current())
        return albummessages::kSelectPicture;
    descriptionText_.clear();
    project_.pictures[currentIndex_].caption.clear();
    modified_ = true;
    return std::nullopt;
}

void AlbumBuilderModel::ShowCurrentCaption() {
    if (const AlbumPicture* picture = current())
        descriptionText_ = picture->caption;
}

void AlbumBuilderModel::SetStyle(const CaptionStyle& style) {
    project_.style = style;
    modified_ = true;
}

void AlbumBuilderModel::SetMusicOption(bool on) {
    musicOption_ = on;
    if (!on)
        project_.musicPath.clear();
    modified_ = true;
}

void AlbumBuilderModel::ChooseMusic(const QString& path) {
    // An empty path leaves the music chosen before in place.
    if (!path.isEmpty())
        project_.musicPath = path;
    modified_ = true;
}

void AlbumBuilderModel::DeleteMusic() {
    project_.musicPath.clear();
    modified_ = true;
}

QList<MessageText> AlbumBuilderModel::ChangeKind(bool screensaver) {
    modified_ = true;
    QList<MessageText> told;
    // The messages depend on the old settings, so they are gathered before the resets below. The
    // new kind itself is not stored here; SetSavedKind does that.
    if (screensaver) {
        if (!project_.musicPath.isEmpty())
            told.append(albummessages::kNoScreensaverMusic);
        if (passwordOption_)
            told.append(albummessages::kNoScreensaverPassword);
        if (project_.autoPlay)
            told.append(albummessages::kNoScreensaverAutoPlay);
    }
    // An album starts without them too. The music goes with its option:
    // kept hidden, it would still be packed into the album.
    musicOption_ = false;
    project_.musicPath.clear();
    passwordOption_ = false;
    project_.autoPlay = false;
    project_.durationIndex = -1;
    return told;
}

void AlbumBuilderModel::SetAutoPlay(bool on) {
    project_.autoPlay = on;
    // Auto play starts with the first duration; -1 stands for none.
    project_.durationIndex = on ? 0 : -1;
    modified_ = true;
}

void AlbumBuilderModel::ChangeDuration() {
    modified_ = true;
}

void AlbumBuilderModel::SetPasswordOption(bool on) {
    passwordOption_ = on;
    modified_ = true;
}

bool AlbumBuilderModel::SetEffect(int index) {
    // A negative index means no choice. The name is derived from the number, so the two agree.
    // Both are set even without a current picture; only the change mark then stays away.
    project_.effectNumber = index < 0 ? kNoEffectNumber : index;
    project_.effectName = EffectNameFromNumber(project_.effectNumber);
    if (!current())
        return false;
    modified_ = true;
    return true;
}

bool AlbumBuilderModel::SetColor(int index) {
    project_.color = index < 0 ? QStringLiteral("white") : ColorName(index);
    if (!current())
        return false;
    modified_ = true;
    return true;
}

void AlbumBuilderModel::Saved() {
    projectDeletable_ = true;
    modified_ = false;
}

QStringList AlbumBuilderModel::Open(AlbumProject opened) {
    // A shared project may name anything: it gets no picture that Add would
    // have refused.
    const QStringList refused = KeepAddablePictures(&opened.pictures);
    // The copies made for the album that is closed now are nobody's any more.
    DeleteCopies();
    project_ = opened;
    descriptionText_.clear();
    passwordOption_ = false;
    currentIndex_ = project_.pictures.isEmpty() ? -1 : 0;
    return refused;
}

void AlbumBuilderModel::ShowOpened() {
    if (project_.screensaver) {
        project_.musicPath.clear();
        musicOption_ = false;
        project_.autoPlay = false;
        project_.durationIndex = -1;
    } else {
        musicOption_ = !project_.musicPath.isEmpty();
    }
    passwordOption_ = false;
    descriptionMode_ = std::any_of(project_.pictures.begin(), project_.pictures.end(),
                                   [](const AlbumPicture& p) { return !p.caption.isEmpty(); });
    // If any picture has a caption, the list is not empty and first() is valid. The text may still
    // be empty, when only a later picture has a caption.
    descriptionText_ = descriptionMode_ ? project_.pictures.first().caption : QString();
    projectDeletable_ = !project_.title.isEmpty();
    // The name is worked out again from the number, replacing whatever name the project brought
    // along.
    project_.effectName = EffectNameFromNumber(project_.effectNumber);
    if (project_.color.isEmpty())
        project_.color = QStringLiteral("white");
}

void AlbumBuilderModel::Empty() {
    DeleteCopies();
    // Saved before the project is reset, which would otherwise return the style to its defaults.
    const CaptionStyle style = project_.style;
    project_ = AlbumProject();
    project_.style = style;
    descriptionText_.clear();
    descriptionMode_ = musicOption_ = passwordOption_ = emailOption_ = burnOption_ = false;
    currentIndex_ = -1;
    projectDeletable_ = false;
    modified_ = false;
}

void AlbumBuilderModel::Close() {
    DeleteCopies();
    // With the list cleared, a later Close or Empty finds no copies to delete again, and current()
    // gives no picture although the index is unchanged.
    project_.pictures.clear();
}

AlbumProject AlbumBuilderModel::PackedProject(bool screensaver) const {
    // Changes go to a duplicate, so the open album keeps its music and auto play settings after a
    // screensaver is packed.
    AlbumProject packed = project_;
    packed.screensaver = screensaver;
    if (screensaver) {
        packed.musicPath.clear();
        packed.autoPlay = false;
        packed.durationIndex = -1;
    }
    return packed;
}

bool AlbumBuilderModel::IsPictureInAlbum(const QString& fileName) const {
    return std::any_of(project_.pictures.begin(), project_.pictures.end(),
                       [&fileName](const AlbumPicture& picture) {
                           // Only names count, not folders: "x.jpg" from one folder blocks "x.jpg"
                           // from another, while "X.jpg" is a different name. The source path is
                           // used because the current one may name a copy.
                           return GetFileNamePart(picture.sourcePath) == fileName;
                       });
}

void AlbumBuilderModel::DeleteCopies() {
    // The entries still name the deleted files afterwards, so each caller replaces or clears the
    // list straight away.
    for (const AlbumPicture& picture : project_.pictures)
        DeleteBuilderCopy(picture);
}

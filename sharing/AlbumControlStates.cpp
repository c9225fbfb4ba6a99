/*
 * Turns a snapshot of the builder into a visible and an enabled flag for each control. A row of
 * kRules pairs a control with two predicates, and both public functions run them through apply, so
 * the whole list and a single lookup agree for the same state. Nothing is remembered between
 * calls, so a caller has to ask again after a change.
 */
#include "AlbumControlStates.h"

#include "AlbumProject.h"
#include "PictureNames.h"

namespace {

using Rule = bool (*)(const AlbumViewState&);

// The two flags are judged apart, so a hidden control can still come out enabled: with musicOption
// off and hasMusic false, AddMusic is not visible but enabled.
struct ControlRule {
    AlbumControl control;
    Rule visible;
    Rule enabled;
};

bool always(const AlbumViewState&) {
    return true;
}
bool albumKind(const AlbumViewState& s) {
    return !s.screensaverKind;
}
bool describing(const AlbumViewState& s) {
    return s.descriptionMode;
}
bool musicShown(const AlbumViewState& s) {
    return !s.screensaverKind && s.musicOption;
}
bool durationShown(const AlbumViewState& s) {
    return !s.screensaverKind && s.autoPlay;
}
// The default index of -1 means no selection; with 3 pictures only 0 to 2 pass.
bool selected(const AlbumViewState& s) {
    return s.currentIndex >= 0 && s.currentIndex < s.pictureCount;
}

// The lambdas capture nothing, which lets them convert to Rule pointers. Remove needs a third
// picture, so that the two Create asks for are left.
const ControlRule kRules[] = {
    {AlbumControl::Edit, always,
     [](const AlbumViewState& s) {
         return selected(s) && s.currentPath.size() >= 5 && IsPictureFileName(s.currentPath);
     }},
    {AlbumControl::MoveUp, always, [](const AlbumViewState& s) { return s.currentIndex > 0; }},
    {AlbumControl::MoveDown, always,
     [](const AlbumViewState& s) {
         // With 3 pictures the bound is 1, so the last one cannot move down; with one picture or
         // none it is negative and no index passes.
         return s.currentIndex >= 0 && s.currentIndex <= s.pictureCount - 2;
     }},
    {AlbumControl::Remove, always, [](const AlbumViewState& s) { return s.pictureCount > 2; }},
    {AlbumControl::ResizeAll, always,
     [](const AlbumViewState& s) { return s.pictureCount >= 2 && s.allPictureEndings; }},
    {AlbumControl::AddDescription, describing,
     [](const AlbumViewState& s) { return s.currentCaptionEmpty; }},
    {AlbumControl::DeleteDescription, describing,
     [](const AlbumViewState& s) { return selected(s) && !s.currentCaptionEmpty; }},
    {AlbumControl::DescriptionBox, describing, always},
    {AlbumControl::TextOptions, describing, always},
    {AlbumControl::MusicTick, albumKind, always},
    {AlbumControl::AddMusic, musicShown, [](const AlbumViewState& s) { return !s.hasMusic; }},
    {AlbumControl::DeleteMusic, musicShown, [](const AlbumViewState& s) { return s.hasMusic; }},
    {AlbumControl::MusicBox, musicShown, always},
    {AlbumControl::AutoPlayTick, albumKind, always},
    {AlbumControl::DurationBox, durationShown, always},
    {AlbumControl::DurationNote, durationShown, always},
    {AlbumControl::PasswordTick, albumKind, always},
    {AlbumControl::DeleteProject, always,
     [](const AlbumViewState& s) { return s.projectDeletable; }},
    {AlbumControl::Create, always, [](const AlbumViewState& s) { return s.pictureCount > 1; }},
};

AlbumControlState apply(const ControlRule& rule, const AlbumViewState& state) {
    return AlbumControlState{rule.control, rule.visible(state), rule.enabled(state)};
}

} // namespace

std::vector<AlbumControlState> AlbumControlStates(const AlbumViewState& state) {
    std::vector<AlbumControlState> states;
    states.reserve(std::size(kRules));
    for (const ControlRule& rule : kRules)
        states.push_back(apply(rule, state));
    return states;
}

AlbumControlState AlbumControlStateOf(const AlbumViewState& state, AlbumControl control) {
    for (const ControlRule& rule : kRules) {
        if (rule.control == control)
            return apply(rule, state);
    }
    // A control without a row is reported hidden and disabled here, and is absent from the list
    // AlbumControlStates gives.
    return AlbumControlState{control, false, false};
}

// What the main window's buttons and keys run: the button commands and the
// key table, which takes the keys before the control that has the focus.

#include "CHoverBitmapButton.h"
#include "CMainViewerDlg.h"
#include "CWebBrowser2.h"

#include <QKeyEvent>

// Routes button clicks and key presses to the window's actions. A click arrives here with its
// ViewerButton; a key press goes from eventFilter to HandleKey, which asks DecideViewerKey what it
// means and passes any command to RunCommand. Both routes end in the same methods for paging, so a
// change to OnNext or OnFirst affects buttons and keys alike.
void CMainViewerDlg::OnButton(ViewerButton which) {
    switch (which) {
    case ViewerButton::FindPictures:
        if (!browserOpen_)
            OpenPictureBrowser();
        break;
    case ViewerButton::Resize:
        if (!resizeOpen_)
            OnResize();
        break;
    case ViewerButton::SlideShow:
        OnSlideShowButton();
        break;
    case ViewerButton::Help:
        // ShowHelp holds helpOpen_ while its wizard runs, so a click during that time only returns
        // the focus to the page.
        if (!helpOpen_)
            ShowHelp();
        FocusBrowser();
        break;
    case ViewerButton::First:
        OnFirst();
        break;
    case ViewerButton::Last:
        OnLast();
        break;
    case ViewerButton::Next:
        OnNext();
        break;
    case ViewerButton::Previous:
        OnPrevious();
        break;
    case ViewerButton::Minimize:
        OnMinimize();
        break;
    case ViewerButton::Exit:
        OnExit();
        break;
    }
}

// Sees events of the controls inside the window as well as its own. Returning true stops a key
// before its control gets it; other event types go to the base class.
bool CMainViewerDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        return HandleKey(watched, static_cast<QKeyEvent*>(event));
    return host::ui::Dialog::eventFilter(watched, event);
}

bool CMainViewerDlg::HandleKey(QObject* watched, QKeyEvent* event) {
    // Only keys meant for this window: a dialog opened from here has keys of its own.
    auto* widget = qobject_cast<QWidget*>(watched);
    // Objects that are no widgets are passed over too, and once the dialog has ended no key can
    // start a command.
    if (!widget || widget->window() != this || isEnded())
        return false;
    // Read afresh at each key press, since paging and the slide show change what a key may do.
    const KeyState state{pages_.hasNext(), pages_.hasPrevious(), slideShow_.running()};
    const KeyDecision decision = DecideViewerKey(event->key(), event->modifiers(), state);
    if (!decision.consumed)
        return false;
    // A key can be consumed without a command: it is swallowed, and the focused control never sees
    // it.
    if (decision.command)
        RunCommand(*decision.command);
    return true;
}

void CMainViewerDlg::RunCommand(ViewerCommand command) {
    switch (command) {
    case ViewerCommand::Next:
        OnNext();
        break;
    case ViewerCommand::Previous:
        OnPrevious();
        break;
    case ViewerCommand::First:
        OnFirst();
        break;
    case ViewerCommand::Last:
        OnLast();
        break;
    case ViewerCommand::StopSlideShow:
        StopSlideShow();
        break;
    case ViewerCommand::PasteClipboard:
        PasteClipboardPicture();
        break;
    case ViewerCommand::DeletePicture:
        DeleteCurrentPicture();
        break;
    case ViewerCommand::SetWallpaper:
        SetCurrentPictureAsWallpaper();
        break;
    case ViewerCommand::Help:
        ShowHelp();
        FocusBrowser();
        break;
    case ViewerCommand::ToggleFullScreen:
        ToggleFullScreen();
        break;
    case ViewerCommand::OpenFiles:
        OpenFiles();
        break;
    case ViewerCommand::EditPicture:
        OnEdit();
        break;
    case ViewerCommand::SlideShow:
        OnSlideShowKey();
        break;
    case ViewerCommand::FindPictures:
        OpenPictureBrowser();
        break;
    case ViewerCommand::JumpToPicture:
        JumpToPicture();
        break;
    case ViewerCommand::WindowMenu:
        // The menu wants screen coordinates, as the right-click route supplies. The point is the
        // left end of the button row: on a screen 1080 pixels high, rowY_ is 1080 - 32 = 1048.
        ShowWindowMenu(mapToGlobal(QPoint(0, rowY_)));
        break;
    }
}

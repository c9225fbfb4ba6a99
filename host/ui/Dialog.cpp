/*
 * Gives the program's windows a dialog life cycle on top of QDialog, with template units, control
 * labels and a list of open windows. DoModal and CreateModeless both go through initialise, which
 * builds the controls once; DoModal then runs either a test's script or Qt's event loop. EndDialog
 * and done record the result and set ended_, which DoModal and the posted calls test before going
 * on. The open list is shared by all dialogs and kept up to date by DoModal, the show and hide
 * events and the destructor.
 */
#include "Dialog.h"

#include "DialogControls.h"
#include "ModalScript.h"
#include "QueuedCalls.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QShowEvent>
#include <QTextEdit>

namespace host::ui {

namespace {

// Holds plain pointers in the order of opening. The destructor takes its dialog out, so no entry
// outlives its window.
QList<Dialog*>& openList() {
    static QList<Dialog*> list;
    return list;
}

void addOpen(Dialog* d) {
    if (!openList().contains(d))
        openList().append(d);
}

void removeOpen(Dialog* d) {
    openList().removeAll(d);
}

// MulDiv: the product divided, rounded to the nearest integer.
int mulDiv(int value, int numerator, int denominator) {
    long long product = static_cast<long long>(value) * numerator;
    // Half the divisor is added away from zero because the division truncates: 5 units across give
    // (30 + 2) / 4 = 8 for an exact 7.5.
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

// Where a control stands in its template: the order in which the window
// placed it.
constexpr char kPlacedAt[] = "templateOrder";

bool takesLabel(const QWidget* control) {
    return qobject_cast<const QLineEdit*>(control) ||
           qobject_cast<const QAbstractSpinBox*>(control) ||
           qobject_cast<const QPlainTextEdit*>(control) ||
           qobject_cast<const QTextEdit*>(control) || qobject_cast<const QComboBox*>(control) ||
           qobject_cast<const QAbstractSlider*>(control) ||
           qobject_cast<const QProgressBar*>(control);
}

} // namespace

void takeTemplateLabel(QWidget* control) {
    // One counter serves all windows and starts at 1, so a widget without the property reads as 0.
    static int placed = 0;
    control->setProperty(kPlacedAt, ++placed);
    QWidget* parent = control->parentWidget();
    if (!parent || !takesLabel(control))
        return;
    QWidget* before = nullptr;
    int beforeAt = 0;
    // Finds the sibling placed last before this control. Widgets that never got a number, such as
    // group boxes, read as 0 and are passed over.
    for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const int at = sibling->property(kPlacedAt).toInt();
        if (sibling != control && at > beforeAt) {
            before = sibling;
            beforeAt = at;
        }
    }
    // Only a label placed directly before counts: of two edit boxes after one label, the second
    // finds the first box here and gets no label.
    if (auto* label = qobject_cast<QLabel*>(before); label && !label->buddy())
        label->setBuddy(control);
}

void showReadOnlyEdits(QWidget* window) {
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        // An edit box drawn as a label (a transparent face) keeps its look.
        if (!edit->isReadOnly() || edit->palette().color(QPalette::Base).alpha() == 0)
            continue;
        QPalette colours = edit->palette();
        const QColor face = window->palette().color(QPalette::Window);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            colours.setColor(group, QPalette::Base, face);
        edit->setPalette(colours);
    }
}

int dialogUnitsToPixelsX(int units) {
    return mulDiv(units, 6, 4);
}
int dialogUnitsToPixelsY(int units) {
    return mulDiv(units, 13, 8);
}

// Each value is rounded on its own, so edges can differ by a pixel: x 1 and width 1 end at 2 + 2 =
// 4, while 2 units make 3.
QRect dialogUnitsToPixels(int x, int y, int width, int height) {
    return QRect(dialogUnitsToPixelsX(x), dialogUnitsToPixelsY(y), dialogUnitsToPixelsX(width),
                 dialogUnitsToPixelsY(height));
}

Dialog::Dialog(QWidget* parent) : QDialog(parent) {}

Dialog::~Dialog() {
    removeOpen(this);
}

QList<Dialog*> Dialog::openDialogs() {
    return openList();
}

void Dialog::initialise() {
    if (initialised_)
        return;
    // Set before OnInitDialog, so a nested call from there returns at once instead of building the
    // controls twice.
    initialised_ = true;
    OnInitDialog();
    showReadOnlyEdits(this);
}

void Dialog::CreateModeless() {
    ended_ = false;
    initialise();
    show();
}

void Dialog::postToModalLoop(std::function<void()> call) {
    modalLoopCalls_.push_back(std::move(call));
}

void Dialog::runModalLoopCalls() {
    // The list is taken over before it runs, so a call that posts another adds to the emptied
    // member, not to the vector being walked. Once a call ends the window, the rest are dropped.
    std::vector<std::function<void()>> calls = std::move(modalLoopCalls_);
    modalLoopCalls_.clear();
    for (const std::function<void()>& call : calls) {
        if (ended_)
            return;
        call();
    }
}

int Dialog::DoModal() {
    ended_ = false;
    // Stands as the answer until EndDialog or done gives another.
    result_ = IDCANCEL;
    running_ = true;
    addOpen(this);
    initialise();
    // OnInitDialog may already have ended the window; then it is not run at all and its result is
    // returned.
    if (!ended_) {
        if (ModalScript::enabled()) {
            runModalLoopCalls();
            // A window that ended in its loop's first turn left the user nothing to do.
            if (!ended_ && !ModalScript::runDialog(*this)) {
                ModalScript::reportUnanswered(
                    QStringLiteral("dialog %1 \"%2\"")
                        .arg(QString::fromLatin1(metaObject()->className()), windowTitle()));
            }
            if (!ended_)
                EndDialog(IDCANCEL);
        } else {
            setModal(true);
            // Queued before exec, which does not return until the dialog closes, so that exec's
            // event loop delivers the calls.
            if (!modalLoopCalls_.empty())
                queueCall(this, [this] { runModalLoopCalls(); });
            exec();
        }
    }
    running_ = false;
    removeOpen(this);
    return result_;
}

void Dialog::EndDialog(int result) {
    result_ = result;
    ended_ = true;
    // running_ covers a scripted run, where the window is ended without ever being visible. The
    // qualified call goes straight to Qt and skips the override below.
    if (isVisible() || running_)
        QDialog::done(result);
    else
        hide();
}

// Keeps result_ and ended_ right when Qt's own code closes the dialog without passing through
// EndDialog.
void Dialog::done(int result) {
    result_ = result;
    ended_ = true;
    QDialog::done(result);
}

QWidget* Dialog::control(int id) const {
    return findChild<QWidget*>(QString::number(id));
}

bool Dialog::clickControl(int id) {
    auto* button = control<QAbstractButton>(id);
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

void Dialog::setTemplateSize(int widthUnits, int heightUnits) {
    resize(dialogUnitsToPixelsX(widthUnits), dialogUnitsToPixelsY(heightUnits));
}

void Dialog::showEvent(QShowEvent* event) {
    // Puts modeless windows in the list; for a modal run, which DoModal has added already, addOpen
    // does nothing.
    addOpen(this);
    QDialog::showEvent(event);
}

void Dialog::hideEvent(QHideEvent* event) {
    // A modal dialog hidden during its run stays listed until DoModal finishes.
    if (!running_)
        removeOpen(this);
    QDialog::hideEvent(event);
}

} // namespace host::ui

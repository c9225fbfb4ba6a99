#include "Dialog.h"

#include "ModalScript.h"
#include "QueuedCalls.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QShowEvent>

namespace host::ui {

namespace {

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
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

} // namespace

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
    result_ = IDCANCEL;
    running_ = true;
    addOpen(this);
    initialise();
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
    if (isVisible() || running_)
        QDialog::done(result);
    else
        hide();
}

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
    addOpen(this);
    QDialog::showEvent(event);
}

void Dialog::hideEvent(QHideEvent* event) {
    if (!running_)
        removeOpen(this);
    QDialog::hideEvent(event);
}

} // namespace host::ui

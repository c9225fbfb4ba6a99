#include "CMapiMailer.h"

#include "WaitCursor.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace {

// The program's windows while the mail command runs: disabled, so nothing
// can be started twice, and given back, with the window that was active
// active again, once it has ended.
class WindowsDisabled {
public:
    WindowsDisabled() : active_(QApplication::activeWindow()) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->isEnabled()) {
                window->setEnabled(false);
                disabled_.emplace_back(window);
            }
        }
    }
    ~WindowsDisabled() {
        for (const QPointer<QWidget>& window : disabled_) {
            if (window)
                window->setEnabled(true);
        }
        if (active_) {
            active_->activateWindow();
            active_->setFocus();
        }
    }
    WindowsDisabled(const WindowsDisabled&) = delete;
    WindowsDisabled& operator=(const WindowsDisabled&) = delete;

private:
    QPointer<QWidget> active_;
    std::vector<QPointer<QWidget>> disabled_;
};

} // namespace

CMapiMailer::CMapiMailer() {
    if (host::mail::mailerCommand().isEmpty())
        lastError_ = MailerMissing;
}

int CMapiMailer::TakeError() {
    const int error = lastError_;
    lastError_ = NoError;
    return error;
}

bool CMapiMailer::AddRecipient(const QString& address) {
    message_.recipients.append(address);
    return true;
}

void CMapiMailer::SetSubject(const QString& text) {
    message_.subject = text;
}

bool CMapiMailer::AddAttachment(const QString& path) {
    message_.attachments.append(host::mail::Attachment{path});
    return true;
}

bool CMapiMailer::Send() {
    const WaitCursor wait;
    // One blank for each attachment after the text, the attachment's place.
    for (qsizetype i = 0; i < message_.attachments.size(); ++i)
        message_.attachments[i].position = noteText.size() + i;
    message_.body = noteText + QString(message_.attachments.size(), u' ');
    bool sent = false;
    {
        const WindowsDisabled disabled;
        sent = host::mail::sendMail(message_).ok();
    }
    message_.recipients.clear();
    message_.attachments.clear();
    return sent;
}

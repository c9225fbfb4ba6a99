#pragma once

#include "CHtmlMessageDlg.h"
#include "files/Files.h"
#include "ui/ModalScript.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The next HTML message box is answered (closed) and its page, as it was
// shown, handed to `seen`.
inline void catchMessagePage(std::function<void(const QByteArray& page)> seen) {
    host::ui::ModalScript::expect<CHtmlMessageDlg>([seen](CHtmlMessageDlg& box) {
        seen(host::files::readFile(box.GetPageFile()).value_or({}));
    });
}

// The next HTML message box's page lands in *page.
inline void catchMessagePage(QByteArray* page) {
    catchMessagePage([page](const QByteArray& shown) { *page = shown; });
}
inline void catchMessagePage(QString* page) {
    catchMessagePage([page](const QByteArray& shown) { *page = QString::fromUtf8(shown); });
}

// Catches the HTML message boxes a test expects: each box that shows is
// closed, its page kept as it was shown and its message read out of it.
class MessageCatcher {
public:
    // The next `count` HTML message boxes are caught.
    void expect(int count = 1) {
        for (int i = 0; i < count; ++i)
            catchMessagePage([seen = seen_](const QByteArray& page) { seen->append(page); });
    }

    // The pages shown, in order, and the last (empty while none showed).
    const QList<QByteArray>& pages() const { return *seen_; }
    QByteArray lastPage() const { return seen_->isEmpty() ? QByteArray() : seen_->last(); }

    // The messages shown: what each page holds between its bold tags.
    QStringList texts() const {
        QStringList out;
        for (const QByteArray& page : *seen_)
            out << textOf(page);
        return out;
    }
    QString last() const { return seen_->isEmpty() ? QString() : textOf(seen_->last()); }

    void clear() { seen_->clear(); }

private:
    static QString textOf(const QByteArray& page) {
        const QString html = QString::fromUtf8(page);
        const qsizetype start = html.indexOf(QStringLiteral("<b>")) + 3;
        return html.mid(start, html.indexOf(QStringLiteral("</b></font></center>"), start) - start);
    }

    // Shared with the scripted answers, which may outlive a moved catcher.
    std::shared_ptr<QList<QByteArray>> seen_ = std::make_shared<QList<QByteArray>>();
};

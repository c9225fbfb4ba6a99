#include "HtmlMessage.h"

#include "CAppFolders.h"
#include "CHtmlMessageDlg.h"
#include "HtmlEscape.h"
#include "ui/MessageBox.h"

namespace {

// A help-style page in the work folder, shown in a box of its own. When it
// cannot be written no box opens on help.htm, which then holds whatever was
// last written there (another dialog's help or preview); the window says
// what it would have shown as a message instead.
void showGeneratedPage(const QString& pageText, const QString& caption, int width, int height,
                       const QString& failureHtml, const QString& failurePlain) {
    CAppFolders folders;
    const QString path = folders.GetWorkFolder() + kHelpPageName;
    if (!WriteGeneratedPage(path, pageText).ok()) {
        ReportMessage(failureHtml, failurePlain);
        return;
    }
    CHtmlMessageDlg box;
    box.boxWidth = width;
    box.boxHeight = height;
    box.CenterOnScreen(width, height);
    box.SetCaption(caption);
    box.SetPageFile(path);
    box.DoModal();
}

} // namespace

bool ShowHtmlMessage(const QString& messageHtml) {
    CHtmlMessageDlg box;
    box.boxWidth = 800;
    box.boxHeight = 150;
    box.CenterOnScreen(800, 150);
    box.SetCaption(QStringLiteral(" Orvane"));
    const bool written = box.WriteMessagePage(messageHtml);
    box.DoModal();
    return written;
}

void ReportMessage(const QString& messageHtml, const QString& plainText,
                   host::ui::MessageIcon icon) {
    if (!ShowHtmlMessage(messageHtml))
        host::ui::messageBox(plainText, QStringLiteral("Orvane"), icon);
}

void ReportMessage(const MessageText& text, host::ui::MessageIcon icon) {
    ReportMessage(QString::fromLatin1(text.html), QString::fromLatin1(text.plain), icon);
}

bool AskQuestion(const QString& plainText) {
    return host::ui::messageBox(plainText, QStringLiteral("Orvane"),
                                host::ui::MessageIcon::Question,
                                host::ui::MessageButtons::YesNo) == host::ui::IDYES;
}

void ShowHelpPage(const QString& titleHtml, const QList<HelpParagraph>& paragraphs, int width,
                  int height) {
    showGeneratedPage(HelpPageText(titleHtml, paragraphs), QStringLiteral(" Help"), width, height,
                      QString::fromLatin1(kFreeSomeSpace.html),
                      QString::fromLatin1(kFreeSomeSpace.plain));
}

void ShowFailedResizeList(const QStringList& fileNames) {
    // The list is what the user has of the pictures left as they were, so
    // it is not lost with its page.
    QStringList escaped;
    for (const QString& name : fileNames)
        escaped << HtmlEscape(name);
    showGeneratedPage(
        FailedResizePageText(fileNames), QStringLiteral(" Failed To Resize:"), 250, 350,
        QStringLiteral("Failed To Resize:<p>") + escaped.join(QStringLiteral("<br>")),
        QStringLiteral("Failed To Resize:\n") + fileNames.join(u'\n') + QStringLiteral("    "));
}

#include "MessagePages.h"

#include "HtmlEscape.h"
#include "files/TextFile.h"

QString PageHead() {
    return QStringLiteral("<html><HEAD><TITLE></TITLE></HEAD>");
}

QString PageBody(PageScroll scroll) {
    return QStringLiteral("<body bgcolor=\"white\" link=\"white\" vlink=\"white\" alink=\"white\" "
                          "scroll=\"%1\" oncontextmenu=\"return false\">")
        .arg(scroll == PageScroll::Yes ? QLatin1String("yes") : QLatin1String("no"));
}

namespace {

const QString kPageEnd = QStringLiteral("</body></html>");

} // namespace

QString MessagePageText(const QString& messageHtml) {
    return PageHead() + PageBody(PageScroll::No) +
           QStringLiteral("<center><font color=\"black\" size=\"5\" face=\"Verdana\"><b>") +
           messageHtml + QStringLiteral("</b></font></center>") + kPageEnd;
}

QString HelpPageText(const QString& titleHtml, const QList<HelpParagraph>& paragraphs) {
    QString page = PageHead() + PageBody(PageScroll::No) +
                   QStringLiteral("<font color=\"navy\" size=\"5\" face=\"Verdana\"><b><u>") +
                   titleHtml + QStringLiteral("</u></b></font><p>");
    for (const HelpParagraph& paragraph : paragraphs) {
        page += QStringLiteral("<font color=\"%1\" size=\"4\" face=\"Arial\"><b>")
                    .arg(paragraph.colour) +
                paragraph.textHtml + QStringLiteral("</b></font><p>");
    }
    page += QStringLiteral("<A HREF=\"javascript:window.print()\"><font color=\"green\" size=\"4\" "
                           "face=\"Arial\"><b>Print Help</b></font></A><p><br>");
    return page + kPageEnd;
}

QString FailedResizePageText(const QStringList& fileNames) {
    QString page = PageHead() + PageBody(PageScroll::Yes);
    for (const QString& name : fileNames) {
        page += QStringLiteral("<font color=\"black\" size=\"2\" face=\"Verdana\"><b>") +
                HtmlEscape(name) + QStringLiteral("</b></font><br>");
    }
    return page + kPageEnd;
}

bool WriteGeneratedPage(const QString& path, const QString& pageText) {
    host::files::TextFileWriter writer(path);
    if (!writer.isOpen())
        return false;
    writer.write(pageText);
    // A full disk shows only at the replacement; the page was not written then.
    return writer.close().ok();
}

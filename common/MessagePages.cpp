/*
 * Builds the HTML of the message, help and failed-resize pages, and writes and removes page files.
 * Each builder joins the common head and body to its own content and the closing tags.
 * WriteGeneratedPage records the state of the file it wrote in a table shared by the whole
 * program, and the removals delete a file only while it still matches that record, so a file
 * replaced by something else stays.
 */
#include "MessagePages.h"

#include "HtmlEscape.h"
#include "files/Files.h"
#include "files/TextFile.h"

#include <QHash>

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

// The message goes in as markup, so names inside it must have been escaped by the caller.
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
        // The colour is filled in before the paragraph is appended, so a "%1" in the paragraph's
        // text stays as it is.
        page += QStringLiteral("<font color=\"%1\" size=\"4\" face=\"Arial\"><b>")
                    .arg(paragraph.colour) +
                paragraph.textHtml + QStringLiteral("</b></font><p>");
    }
    page += QStringLiteral("<A HREF=\"javascript:window.print()\"><font color=\"green\" size=\"4\" "
                           "face=\"Arial\"><b>Print Help</b></font></A><p><br>");
    return page + kPageEnd;
}

// Takes plain names and escapes them itself; a name escaped beforehand would show its "&amp;"
// literally.
QString FailedResizePageText(const QStringList& fileNames) {
    QString page = PageHead() + PageBody(PageScroll::Yes);
    for (const QString& name : fileNames) {
        page += QStringLiteral("<font color=\"black\" size=\"2\" face=\"Verdana\"><b>") +
                HtmlEscape(name) + QStringLiteral("</b></font><br>");
    }
    return page + kPageEnd;
}

namespace {

// What tells one write of a page from another: every write replaces the file
// with a new one, so its identity changes, and its size and time come along
// in case the identity is handed on.
struct WrittenPage {
    // The path as the writer gave it, since the table's key has lost its upper and lower case.
    QString path;
    host::files::FolderIdentity identity;
    qint64 size = 0;
    QDateTime modified;
};

// Created at the first use and kept until the program ends. It has no lock, so writes and removals
// belong on one thread.
QHash<QString, WrittenPage>& writtenPages() {
    static QHash<QString, WrittenPage> pages;
    return pages;
}

// Windows file names ignore case, so "HELP.HTM" and "help.htm" in one folder share an entry.
QString pageKey(const QString& path) {
    return path.toCaseFolded();
}

// A file that is missing or cannot be queried counts as changed, which keeps the caller from
// deleting it.
bool stillAsWritten(const WrittenPage& page) {
    const host::Result<host::files::FileInfo> info = host::files::fileInfo(page.path);
    return info.ok() && !info->isFolder && info->identity == page.identity &&
           info->size == page.size && info->modified == page.modified;
}

} // namespace

host::Status WriteGeneratedPage(const QString& path, const QString& pageText) {
    host::files::TextFileWriter writer(path, host::files::Flush::NotNeeded);
    writer.write(pageText);
    // A full disk shows only at the replacement; the page was not written then.
    if (const host::Status written = writer.close(); !written.ok())
        return written;
    // Queried after close, because the replacement gives the file its new identity. Writing the
    // same page again overwrites its entry. If the query fails, the write still counts as a
    // success, but this state is not recorded.
    if (const host::Result<host::files::FileInfo> info = host::files::fileInfo(path); info.ok())
        writtenPages().insert(pageKey(path),
                              WrittenPage{path, info->identity, info->size, info->modified});
    return host::Status::success();
}

// A path that was never recorded is left alone.
void RemoveGeneratedPage(const QString& path) {
    const auto found = writtenPages().constFind(pageKey(path));
    if (found == writtenPages().cend())
        return;
    if (stillAsWritten(*found))
        host::files::deleteFile(found->path).ignore(host::Because::CleanUp);
    // The entry goes whether or not the file was deleted, so a failed deletion is not tried again.
    // It goes last because the deletion still reads its path.
    writtenPages().erase(found);
}

void RemoveGeneratedPages() {
    // Works on a copy, because each removal erases an entry and would upset a loop over the table
    // itself.
    const QList<WrittenPage> pages = writtenPages().values();
    for (const WrittenPage& page : pages)
        RemoveGeneratedPage(page.path);
}

/*
 * Builds the HTML page that describes one picture, one labelled line per value, and shortens a
 * folder path to its last name. The page is assembled in display order, and the values pass
 * through HtmlEscape on their way in.
 */
#include "PictureInfoPage.h"

#include "HtmlEscape.h"

namespace {

QString line(const QString& label, const QString& value) {
    return QStringLiteral("<font color=\"navy\" size=\"2\" face=\"Verdana\"><b>%1: <font "
                          "color=\"black\">%2</b></font><br>")
        .arg(label, HtmlEscape(value));
}

} // namespace

QString PictureInfoPageText(const PictureInfo& info) {
    QString page = QStringLiteral(
        "<html><head><title>2005</title></head>"
        "<body bgcolor=\"white\" text=\"white\" link=\"white\" vlink=\"white\" alink=\"white\" "
        "scroll=\"no\" oncontextmenu=\"return false\">");
    page += line(QStringLiteral("File"), info.fileName);
    page += line(QStringLiteral("Folder"), info.folderName);
    page += line(QStringLiteral("Keyword"), info.keyword);
    // Without a measured size the line is left out altogether.
    if (info.resolution) {
        page += line(
            QStringLiteral("Resolution"),
            QStringLiteral("%1 x %2").arg(info.resolution->width()).arg(info.resolution->height()));
    }
    page += line(QStringLiteral("Background"), info.color);
    page += QStringLiteral("<font color=\"navy\" size=\"2\" face=\"Verdana\"><b>%1</b></font>")
                .arg(HtmlEscape(info.effects));
    page += QStringLiteral("</body></html>");
    return page;
}

QString LastFolderNameOf(const QString& path) {
    // Three characters or fewer, such as "D:\", are returned unchanged.
    if (path.size() <= 3)
        return path;
    QString folder = path;
    if (folder.endsWith(u'\\'))
        folder.chop(1);
    // Without a backslash lastIndexOf gives -1, so the cut starts at 0 and the whole text is
    // returned.
    return folder.mid(folder.lastIndexOf(u'\\') + 1);
}

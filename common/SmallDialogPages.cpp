/*
 * Builds the HTML of the small dialogs' pages as strings; nothing here writes a file or opens a
 * browser. The previews and the wizard's answer page begin with one shared head and add their own
 * body, while the donation page brings its own head and a table frame. The wizard's questions and
 * answers lie in a constant table that is turned into a list once, on the first request, and
 * answers that name the project's contacts are put together at that moment. An answer is then
 * fetched by list index and wrapped into a page by a separate call.
 */
#include "SmallDialogPages.h"

#include <algorithm>

namespace {

// The white page without scroll bars or context menu that the previews and
// the wizard's answers share.
const QLatin1String kPreviewHead("<html><head><title>2005</title></head>"
                                 "<body bgcolor=\"white\" text=\"white\" link=\"white\" "
                                 "vlink=\"white\" alink=\"white\" scroll=\"no\" "
                                 "oncontextmenu=\"return false\">");

// One row of the table below, kept as plain C strings; the QString copies are made when the list
// is first asked for.
struct EntryText {
    const char* question;
    const char* answer; // nullptr: one of the project's own notices below
};

// Questions and answers as the wizard lists them.
const EntryText kEntries[] = {
    {"How do I resize, rotate, edit and enhance my pictures?",
     "To edit your pictures, including rotating, resizing, cropping, adjusting contrast or "
     "brightness or color saturation, fixing red eyes, sharpening, smoothing, adding text and "
     "watermarks, use the Edit button."},
    {"How do I get my pictures to my web site?",
     "To upload one or all folder pictures to your web site use the Upload button. If your "
     "pictures have resolution higher than 1024 x 768 you might want to resize them first."},
    {"How do I print one picture?",
     "To print one picture select Print and then Print One. If you are printing a single picture "
     "on a photo printer which only prints 4 x 6 pictures, select the 4 x 6 (Borderless) option. "
     "Otherwise, you can specify any picture size by selecting the Resize option. Use the Tile "
     "Picture option to print multiple copies at the size you selected on one page."},
    {"How do I print all folder pictures at once?",
     "To print all folder pictures at once select Print and then Print All. You can specify any "
     "picture size by selecting the Resize option. You can also choose to print each picture's "
     "name by selecting \"Print picture name below each picture\" option."},
    {"How do I share my pictures?",
     "You can share your pictures as picture albums, screensavers and DVD Slide shows (called "
     "Mosaics). If you want to view your pictures on a PC, select Share and then Albums. You can "
     "create picture albums and screensavers which will play on Windows PCs. If you want to view "
     "your pictures on your TV, select Share and then Mosaics. Add as many pictures as you want "
     "and use the Burn button to create a DVD you can play in your DVD player."},
    {"How do I create Panorama views from multiple pictures?",
     "Panorama views are usually created from multiple pictures \"stitched\" together. To create "
     "Panorama views, select Edit and then Create Panorama. Add any number of pictures and arrange "
     "them in the correct order."},
    {"How do I search for pictures?",
     "You can search for pictures on any hard drive, CD, DVD or any other removable media. Select "
     "Manage, Search and click on the location you want to search for pictures as you defined in "
     "your picture filters."},
    {"How do I use picture filters?",
     "Picture filters allow you to search your picture collection more efficiently. You can refine "
     "the search results by specifying \"from\" and \"to\" dates, picture size, picture name, "
     "picture keyword and picture format (.jpg, .gif, .bmp, .png). You can use any number of "
     "filters or none at all. By default all pictures are presented to you."},
    {"How do I organize and manage my picture folders?",
     "To organize and manage all your picture folders select Manage, Folders. Click on the "
     "\"customize your picture collection\" option. By using Move Up and Move Down buttons you can "
     "create the order in which your picture folders are presented to you. You can also exclude "
     "picture folders from your view by using the Exclude Folder button or you can add picture "
     "folders from any number of hard drives, CDs, DVDs or any other removable media by using the "
     "Add Folder button. You can rename any folder by using the Rename button. To go back, select "
     "the Restore All Folders button."},
    {"How do I transfer pictures to my PC?",
     "To transfer pictures to your PC from any CD, DVD, digital camera or any removable media "
     "select Manage, Transfer. Transfer Pictures dialog explains the process step by step.<p>If "
     "you have Orvane running when you connect your digital camera or insert a CD or a DVD or any "
     "removable media, Orvane will ask you if you want to search it for pictures. You can review "
     "pictures first and the use Manage, Transfer to move pictures to your PC."},
    {"How do I scan pictures using my scanner?",
     "To get pictures directly from your scanner select Manage, Acquire. Acquire Pictures dialog "
     "explains the process step by step."},
    {"How do I burn pictures on a CD or a DVD?",
     "There are multiple options for burning pictures to CDs and DVDs. You can burn all folder "
     "pictures by selecting Manage, Burn. You can also burn picture albums, screensavers and slide "
     "shows to a CD or DVD. Finally, you can archive all your pictures to a CD or a DVD."},
    {"How do I backup all my pictures?",
     "To backup all your pictures select Manage, Archive. All your pictures will be archived to "
     "any single location and burned to a CD or a DVD, if you choose that option too."},
    {"How do I navigate through my picture collection?",
     "There are two ways you can navigate through your picture collection. First, select the "
     "folder in the \"Select Folder\" drop down box. Then, you can click on the picture name or "
     "you can also click on the small picture preview. Tip: the picture you are currently viewing "
     "is in red. The pictures before and after are also shown. Use + to view your picture full "
     "screen."},
    {"How do I edit a picture from a different location?",
     "You can open any picture by selecting Edit, Open From File."},
    {"How do I set a picture as my wallpaper?",
     "To set any picture as your wallpaper select Edit, Set Wallpaper."},
    {"How do I view pictures full screen in a slide show?",
     "To view any folder's pictures select View, View All. You can also select background color "
     "and picture effects. In a Full Screen View you can use Arrow buttons to navigate through all "
     "pictures one by one or you can use F7 key to jump to any picture right away. To view all "
     "pictures in a slide show click on the \"S\" button or on the F6 key."},
    {"How do I use Full Screen View?",
     "There are many options for you in the Full Screen View. They include: F2 button to hide all "
     "controls, F3 button to open any picture or pictures, F4 button to edit any picture, F5 "
     "button to set wallpaper, F6 button to start slide show, F7 or \"F\" button to go back to "
     "your entire picture collection, F8 button to jump to any picture, Insert button to paste in "
     "any clipboard image, Delete button to permanently delete any picture as well as \"R\" button "
     "to \"virtually\" resize any picture."},
    {"How do I get more information about any picture?",
     "You can get extended picture information by using the F5 key. Please note that not all "
     "pictures have extended picture data."},
    {"How do I resize multiple pictures at once?",
     "You can resize all folder's pictures at once by using the F4 key. If you are creating a "
     "picture album or a screensaver, you can use the Resize All button."},
    {"How do I email pictures, picture albums and screensavers?",
     "To email any picture, select Email. If your picture's resolution is higher than 1024 x 768 "
     "consider resizing it by selecting \"Edit picture and email a copy\" option. Orvane will "
     "create a copy, resize and email it for you. Your original picture will not be modified or "
     "resized.<p>To email your picture albums and screensavers select \"Email Album\\Screensaver "
     "as a Zip File\" option."},
    {"How do I minimize Orvane?", "To minimize Orvane in the Full Screen View click on the \"-\" "
                                  "button in the right lower corner."},
    {"How do I close Orvane?", "To close Orvane in the Full Screen View click on the \"X\" button "
                               "in the right lower corner."},
    {"How do I donate money to support Orvane?",
     "You can donate money to support development and maintenance of Orvane by clicking on the "
     "\"$\" button in the right lower corner."},
    {"How do I uninstall Orvane?",
     "To uninstall Orvane go to Start, Settings, Control Panel. Double click on the Add/Remove "
     "button. Select the Orvane. Click on the Change/Remove or OK button."},
    {"How do I get customer support or report a bug?", nullptr},
    {"How do I get updates and upgrades?", nullptr},
    {"How do I get corporate or commercial licenses?", nullptr},
    {"How do I get Orvane bundled with my product?", nullptr},
};

// Gives the answer for a row whose answer is nullptr. The cases are positions in kEntries, counted
// from 0: the four such rows stand last, at 25 to 28. A question added ahead of them shifts these
// positions, and the numbers here have to shift with it, or the support question would get the
// text about updates.
QString projectNotice(int index) {
    const QString navy = QStringLiteral("<font color=\"navy\">%1</font>");
    switch (index) {
    case 25:
        return QStringLiteral("To get customer support or to report a bug, please write to the "
                              "Orvane support team: ") +
               navy.arg(kSupportAddress);
    case 26:
        return QStringLiteral("Get updates at: ") + navy.arg(kUpdatePage);
    case 27:
        return QStringLiteral("For corporate or commercial licenses, please write to: ") +
               navy.arg(kSupportAddress);
    // Index 28, the last row, lands here, and so would a further row added after it without an
    // answer of its own.
    default:
        return QStringLiteral("To have Orvane bundled with your product, please write to: ") +
               navy.arg(kSupportAddress);
    }
}

} // namespace

// The head leaves body and html open, so whoever adds to it has to close both. It also makes text
// and links white on white: whatever should be seen needs a colour of its own, as the font tags
// below give it.
QString PreviewPageHead() {
    return kPreviewHead;
}

QString SlideShowPreviewPage(int seconds) {
    // The call to arg binds to the literal alone, before the + joins the head, so the head is not
    // searched for place markers. With seconds at 5 the line reads "Rotate after: 5 seconds."
    return kPreviewHead + QStringLiteral("<center><font color=\"black\" size=\"5\" "
                                         "face=\"Verdana\"><b>Rotate after: %1 seconds.</b>"
                                         "</font><br></center></body></html>")
                              .arg(seconds);
}

// The number goes in as given, without a range check, so the caller settles which picture numbers
// make sense.
QString PictureNavigationPreviewPage(int number) {
    return kPreviewHead + QStringLiteral("<center><font color=\"black\" size=\"5\" "
                                         "face=\"Verdana\"><b>Go To Picture: <font "
                                         "color=\"red\">%1</b></font><br></center></body></html>")
                              .arg(number);
}

const std::vector<HelpWizardEntry>& HelpWizardEntries() {
    // Built on the first call, once even when several threads ask together, and the same object on
    // every later call. References to the list and its entries therefore stay good until the
    // program's statics are destroyed.
    static const std::vector<HelpWizardEntry> entries = [] {
        std::vector<HelpWizardEntry> list;
        int index = 0;
        for (const EntryText& entry : kEntries) {
            // Row 24 has its text in the table; row 25 has nullptr and gets the support notice.
            // The index is counted by hand because projectNotice knows a row only by its position.
            list.push_back({QString::fromUtf8(entry.question),
                            entry.answer ? QString::fromUtf8(entry.answer) : projectNotice(index)});
            ++index;
        }
        return list;
    }();
    return entries;
}

QString HelpWizardAnswer(int index) {
    const auto& entries = HelpWizardEntries();
    // Has to come before the cast below: as a size_t, -1 would turn into a huge number and end up
    // at the last answer instead of none.
    if (index < 0)
        return QString();
    // With 29 rows the last index is 28, so 28, 29 and 500 all give the last answer. The
    // subtraction needs at least one row: on an empty list size() - 1 would wrap round to the
    // largest size_t.
    return entries[std::min<size_t>(size_t(index), entries.size() - 1)].answerHtml;
}

// Takes the answer as finished HTML and does not escape it, since answers carry their own tags,
// such as the paragraph break in the one about transferring pictures. Plain text with a less-than
// sign or an ampersand in it has to be escaped by the caller.
QString HelpWizardAnswerPage(const QString& answerHtml) {
    // Joining with + leaves a percent sign in the answer as it is, where arg could take it for a
    // place marker.
    return kPreviewHead +
           QStringLiteral("<table border=\"0\" bordercolor=\"black\" cellpadding=\"3\" "
                          "cellspacing=\"2\"><tr><td><font color=\"black\" size=\"2\" "
                          "face=\"Verdana\"><b>") +
           answerHtml +
           QStringLiteral("</b></font></td></tr></table><p><A "
                          "HREF=\"javascript:window.print()\"><font color=\"green\" size=\"4\" "
                          "face=\"Arial\"><b>Print</b></font></A></body></html>");
}

// Assembles the page in order: head, frame, one form per amount, the contact lines and the closing
// tags. Each piece fills its own markers before it is appended, so an arg call never runs over
// text that is already in page.
QString DonationPage() {
    // Ends in a backslash because the image names follow it directly. One arg call fills every %1
    // of the frame. A marker may have two digits, so a name right after it must not begin with a
    // digit: %12.gif would be read as marker 12. The percent sign of a 100% width is followed by a
    // quote and stays.
    const QString folder = QStringLiteral("C:\\Program Files\\Orvane\\");
    QString page = QStringLiteral("<html><head><title>Orvane</title></head>"
                                  "<body bgcolor=\"white\" leftmargin=\"0\" topmargin=\"0\" "
                                  "marginwidth=\"0\" marginheight=\"0\" scroll=\"no\" "
                                  "oncontextmenu=\"return false\">");
    // The frame: the header bar, the left column, the banner above the content.
    page +=
        QStringLiteral("<table width=\"100%\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\">"
                       "<tr><td colspan=\"2\" bgcolor=\"#3399cc\"><img src=\"%1a1.jpg\" "
                       "width=\"207\" height=\"83\" border=\"0\"><img src=\"%1title.gif\" "
                       "border=\"0\"></td></tr>"
                       "<tr><td width=\"62\" valign=\"top\" background=\"%1i1b.gif\"><img "
                       "src=\"%1i1.gif\" width=\"62\" height=\"123\" border=\"0\"></td>"
                       "<td valign=\"top\"><table width=\"100%\" border=\"0\" cellpadding=\"0\" "
                       "cellspacing=\"0\"><tr><td height=\"62\" background=\"%1i2b.gif\"><img "
                       "src=\"%1i2.gif\" height=\"62\" border=\"0\"></td></tr>"
                       "<tr><td><img src=\"%1rnddot.gif\" width=\"1\" height=\"10\" "
                       "border=\"0\"></td></tr><tr><td>")
            .arg(folder);
    struct Donation {
        const char* itemNumber;
        const char* amount;
    };
    // The item number is the amount without its point: 10.00 goes with 1000, 25.00 with 2500. Each
    // row gives one form, in this order on the page.
    static const Donation kDonations[] = {
        {"1000", "10.00"}, {"1500", "15.00"}, {"2000", "20.00"}, {"2500", "25.00"}};
    for (const Donation& donation : kDonations) {
        // Each amount is a form of its own, sent by its image button along with that form's hidden
        // fields. %4 stands twice, in the hidden amount field and in the visible text, so the sum
        // shown and the sum sent cannot differ. All five markers are filled in one call, which
        // does not search the inserted values for further markers.
        page +=
            QStringLiteral("<form action=\"%1\" method=\"post\">"
                           "<input type=\"hidden\" name=\"cmd\" value=\"_xclick\">"
                           "<input type=\"hidden\" name=\"business\" value=\"%2\">"
                           "<input type=\"hidden\" name=\"item_name\" value=\"Orvane 2005\">"
                           "<input type=\"hidden\" name=\"item_number\" value=\"%3\">"
                           "<input type=\"hidden\" name=\"amount\" value=\"%4\">"
                           "<input type=\"hidden\" name=\"no_note\" value=\"1\">"
                           "<input type=\"hidden\" name=\"currency_code\" value=\"USD\">"
                           "<input type=\"hidden\" name=\"lc\" value=\"US\">"
                           "<input type=\"image\" src=\"%5order.gif\" align=\"absmiddle\" "
                           "name=\"submit\" alt=\"Donate Now\">"
                           "<font color=\"black\" size=\"2\" face=\"Arial\"><i><b> Donate $%4 "
                           "(US) - support Orvane development and maintenance.</b></i></font>"
                           "</form>")
                .arg(kDonationCheckoutAddress, kDonationAccount, QLatin1String(donation.itemNumber),
                     QLatin1String(donation.amount), folder);
    }
    // The link opens in a new window, so the page with the forms stays where it is. The support
    // address and the web site are plain navy text, not links.
    page += QStringLiteral("<p><font color=\"black\" size=\"2\" face=\"Arial\">You can also "
                           "donate by personal check or money order, made out to the Orvane "
                           "Project and sent to: Orvane Project, 100 Example Road, Exampletown, "
                           "EX 00000, USA.</font><p>"
                           "<a href=\"%1\" target=\"_blank\"><font color=\"red\" size=\"2\" "
                           "face=\"Arial\"><b>Orvane Home </b></font></a><p>"
                           "<font color=\"navy\" size=\"2\" face=\"Arial\">%2<br>%3</font><p>"
                           "<font color=\"black\" size=\"1\" face=\"Arial\">Orvane is made by "
                           "its developers and kept up by the donations of its users. Thank you "
                           "for your support.</font>")
                .arg(kOrderPage, kSupportAddress, kWebSite);
    // Closes what the frame left open, innermost first: the content cell, its row and table, then
    // the right column's cell, its row and the outer table. A change to the frame's nesting has to
    // be matched here.
    page += QStringLiteral("</td></tr></table></td></tr></table></body></html>");
    return page;
}

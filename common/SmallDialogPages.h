#pragma once

#include <QString>
#include <vector>

// The pages the small dialogs show in their own browser controls, as text.
// Each is written whole into the work folder and then navigated to.

// What every such page starts with: titled "2005", a white page without
// scroll bars or context menu.
QString PreviewPageHead();

// help.htm of Slide Show Settings: the seconds each picture stays.
QString SlideShowPreviewPage(int seconds);
// help.htm of Picture Navigation: the picture number chosen.
QString PictureNavigationPreviewPage(int number);

// One question of the Help Wizard and its answer (HTML: "<p>" breaks lines).
struct HelpWizardEntry {
    QString question;
    QString answerHtml;
};
// The wizard's questions in list order.
const std::vector<HelpWizardEntry>& HelpWizardEntries();
// The answer shown for a list index; every index past the table shows the last answer.
QString HelpWizardAnswer(int index);
// help.htm of the Help Wizard: the answer and its "Print" link.
QString HelpWizardAnswerPage(const QString& answerHtml);

// register.htm of the donation page.
QString DonationPage();

// Where the donation page's forms go, and the project's contacts the pages name.
inline constexpr QLatin1String kDonationCheckoutAddress("https://checkout.payments.example/donate");
inline constexpr QLatin1String kDonationAccount("donations@orvane.example");
inline constexpr QLatin1String kSupportAddress("support@orvane.example");
inline constexpr QLatin1String kUpdatePage("https://www.orvane.example/updates");
inline constexpr QLatin1String kWebSite("https://www.orvane.example");
inline constexpr QLatin1String kOrderPage("https://www.orvane.example/order");

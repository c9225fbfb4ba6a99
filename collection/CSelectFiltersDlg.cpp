/*
 * Lets the user choose the picture filters while a summary page follows each change. The values
 * live in choice_, and the controls only mirror them: OnInitDialog fills choice_ from search.ini,
 * then each handler goes through change, which collects the typed text, applies one change to
 * choice_, shows the result in the controls and rewrites the summary. Nothing reaches search.ini
 * before OnOK, which lets choice_ check the values first. The caller reads settingsChanged and the
 * type list after the dialog has closed.
 */
#include "CSelectFiltersDlg.h"

#include "CAppFolders.h"
#include "CPictureFilter.h"
#include "CSearchSettings.h"
#include "CWebBrowser2.h"
#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "MessagePages.h"
#include "NoteEdit.h"
#include "PageGuard.h"
#include "system/System.h"
#include "ui/DialogControls.h"
#include "ui/TypedTextLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using host::ui::placeControl;

namespace {

constexpr int kLabelLimit = 10;
// Nine digits reach 999999999 at most, which fits an int, so toInt on the size box cannot
// overflow.
constexpr int kSizeDigits = 9; // the edit takes up to 100000000
constexpr int kFileNameLimit = 100;
constexpr int kKeywordLimit = 50;
constexpr int kListDropHeight = 100;

// Positions in this table and the next are in the same units as the size given to setTemplateSize.
struct CheckRow {
    int id;
    const char* text;
    int y;
};
const CheckRow kCheckBoxes[] = {
    {CSelectFiltersDlg::IDC_USE_DATE,
     "Filter results by date (only pictures with the file dates between From and To will be "
     "displayed)",
     126},
    {CSelectFiltersDlg::IDC_USE_SIZE,
     "Filter results by size (only pictures with the file size specified will be displayed)", 158},
    {CSelectFiltersDlg::IDC_USE_NAME,
     "Filter results by filename (only pictures with the filename specified will be displayed)",
     190},
    {CSelectFiltersDlg::IDC_USE_KEYWORD,
     "Filter results by keyword (only pictures with the matching keyword will be displayed)", 222},
};

struct ListRow {
    int id;
    int x, y, width;
};
const ListRow kLists[] = {
    {CSelectFiltersDlg::IDC_FROM_MONTH, 37, 139, 30},
    {CSelectFiltersDlg::IDC_FROM_DAY, 69, 139, 30},
    {CSelectFiltersDlg::IDC_FROM_YEAR, 101, 139, 40},
    {CSelectFiltersDlg::IDC_TO_MONTH, 177, 139, 30},
    {CSelectFiltersDlg::IDC_TO_DAY, 209, 139, 30},
    {CSelectFiltersDlg::IDC_TO_YEAR, 241, 139, 40},
    {CSelectFiltersDlg::IDC_SIZE_BOUND, 7, 171, 50},
    {CSelectFiltersDlg::IDC_TYPES, 192, 256, 90},
};

// Comparing the counts is enough for the day lists it is used on, because their texts depend only
// on the number of days: going from March to May leaves the 31 entries alone, going to April
// refills with 30. A refill drops the selection, so the caller sets the current entry afterwards.
void fill(QComboBox* list, const QStringList& texts) {
    if (list->count() == texts.size())
        return;
    list->clear();
    list->addItems(texts);
}

} // namespace

// The last listed year is never before the first, so the year lists have an entry even when the
// clock is set too early.
CSelectFiltersDlg::CSelectFiltersDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::Root, parent), summary_(new CWebBrowser2(this)),
      lastYear_(std::max(kFirstListedYear, host::system::now().date().year())) {
    setWindowTitle(QStringLiteral("Select Picture Filter(s)"));
    setTemplateSize(460, 277);
    setFixedSize(size());
    createControls();
}

void CSelectFiltersDlg::createControls() {
    placeControl(summary_, IDC_SUMMARY, 7, 7, 446, 112);
    // The handler only ever sets the cancel flag; an address the guard lets through leaves it as
    // it came.
    connect(summary_, &CWebBrowser2::BeforeNavigate2, this, [](const QString& url, bool* cancel) {
        if (PageGuardCancels(PageOwner::SelectFilters, url))
            *cancel = true;
    });

    for (const CheckRow& row : kCheckBoxes) {
        auto* box = placeControl(new QCheckBox(QString::fromLatin1(row.text), this), row.id, 7,
                                 row.y, 446, 10);
        box->setFocusPolicy(Qt::StrongFocus);
    }
    // Controls are looked up by id, so the rows above have to be placed before these members are
    // set.
    dateBox_ = control<QCheckBox>(IDC_USE_DATE);
    sizeBox_ = control<QCheckBox>(IDC_USE_SIZE);
    nameBox_ = control<QCheckBox>(IDC_USE_NAME);
    keywordBox_ = control<QCheckBox>(IDC_USE_KEYWORD);

    for (const ListRow& row : kLists) {
        // The type lists' static text stands just before them, as in the template.
        if (row.id == IDC_TYPES)
            placeControl(new QLabel(QStringLiteral("Picture Type(s):"), this), -1, 130, 258, 60,
                         10);
        auto* list =
            placeControl(new QComboBox(this), row.id, row.x, row.y, row.width, kListDropHeight);
        // The height placed from the table is that of the opened list; the closed box takes the
        // height its style asks for.
        list->resize(list->width(), list->sizeHint().height());
    }
    fromMonth_ = control<QComboBox>(IDC_FROM_MONTH);
    fromDay_ = control<QComboBox>(IDC_FROM_DAY);
    fromYear_ = control<QComboBox>(IDC_FROM_YEAR);
    toMonth_ = control<QComboBox>(IDC_TO_MONTH);
    toDay_ = control<QComboBox>(IDC_TO_DAY);
    toYear_ = control<QComboBox>(IDC_TO_YEAR);
    sizeBound_ = control<QComboBox>(IDC_SIZE_BOUND);
    types_ = control<QComboBox>(IDC_TYPES);
    // Months and years are filled once. The day lists stay empty here because their length depends
    // on the month and year, and MembersToControls fills them.
    for (QComboBox* months : {fromMonth_, toMonth_})
        months->addItems(MonthListTexts());
    for (QComboBox* years : {fromYear_, toYear_})
        years->addItems(YearListTexts(lastYear_));
    sizeBound_->addItems({QStringLiteral("at least"), QStringLiteral("at most")});
    types_->addItems(AcceptedTypeLists());

    fromLabel_ =
        placeControl(MakeNoteEdit(this, QString(), kLabelLimit), IDC_FROM_LABEL, 7, 140, 28, 12);
    toLabel_ =
        placeControl(MakeNoteEdit(this, QString(), kLabelLimit), IDC_TO_LABEL, 149, 140, 26, 12);
    sizeUnit_ =
        placeControl(MakeNoteEdit(this, QString(), kLabelLimit), IDC_SIZE_UNIT, 111, 172, 20, 12);

    sizeEdit_ = placeControl(new QLineEdit(this), IDC_SIZE, 59, 171, 50, 13);
    sizeEdit_->setAlignment(Qt::AlignRight);
    sizeEdit_->setMaxLength(kSizeDigits);
    // The pattern also accepts an empty text, so the box can be cleared before a new number is
    // typed.
    sizeEdit_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), sizeEdit_));
    nameEdit_ = placeControl(new QLineEdit(this), IDC_FILE_NAME, 7, 203, 160, 13);
    // The stored name and keyword are shown whole: Save keeps them as they were.
    host::ui::limitTypedText(nameEdit_, kFileNameLimit);
    keywordEdit_ = placeControl(new QLineEdit(this), IDC_KEYWORD, 7, 235, 160, 13);
    host::ui::limitTypedText(keywordEdit_, kKeywordLimit);

    // The names are bound in the order of the list: Save first, then Close.
    const auto [save, close] =
        host::ui::placeButtonRow(this, 256,
                                 {{QStringLiteral("Save"), host::ui::IDOK, 7},
                                  {QStringLiteral("Close"), host::ui::IDCANCEL, 403}});

    connect(save, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    // The signals differ in when they fire. toggled also comes when code changes a box, so
    // MembersToControls sets the boxes quietly; textEdited and activated come only from the user,
    // so its setText and setCurrentIndex calls do not lead back into the handlers.
    connect(dateBox_, &QCheckBox::toggled, this, [this] { OnDateBox(); });
    connect(sizeBox_, &QCheckBox::toggled, this, [this] { OnSizeBox(); });
    connect(nameBox_, &QCheckBox::toggled, this, [this] { OnNameBox(); });
    connect(keywordBox_, &QCheckBox::toggled, this, [this] { OnKeywordBox(); });
    connect(sizeEdit_, &QLineEdit::textEdited, this, [this] { OnSizeEdited(); });
    connect(nameEdit_, &QLineEdit::textEdited, this, [this] { OnNameEdited(); });
    connect(keywordEdit_, &QLineEdit::textEdited, this, [this] { OnKeywordEdited(); });

    // The lists: each choice sets its value from the entry chosen.
    struct Selection {
        QComboBox* list;
        void (FilterChoice::*set)(int);
        int first; // the value of the first entry
    };
    // The value set is the entry's index plus first: the third month entry has index 2 and sets 3,
    // while the first year entry sets kFirstListedYear. The size bound uses the index itself, 0
    // for "at least" and 1 for "at most", as CSearchSettings::sizePosition expects.
    const Selection selections[] = {
        {fromMonth_, &FilterChoice::SetFromMonth, 1},
        {fromDay_, &FilterChoice::SetFromDay, 1},
        {fromYear_, &FilterChoice::SetFromYear, kFirstListedYear},
        {toMonth_, &FilterChoice::SetToMonth, 1},
        {toDay_, &FilterChoice::SetToDay, 1},
        {toYear_, &FilterChoice::SetToYear, kFirstListedYear},
        {sizeBound_, &FilterChoice::SetSizePosition, 0},
        {types_, &FilterChoice::ChooseTypeEntry, 0},
    };
    for (const Selection& s : selections) {
        // The row is captured by copy because the selections array is gone once createControls
        // returns. The inner lambda may capture by reference, since change runs it before
        // returning.
        connect(s.list, &QComboBox::activated, this, [this, s](int index) {
            change([&] {
                (choice_.*s.set)(index + s.first);
                return std::optional<NameRefusal>();
            });
        });
    }
}

bool CSelectFiltersDlg::OnInitDialog() {
    // A new CSearchSettings reads search.ini, so the dialog opens with what is stored now and not
    // with the values of some filter in use.
    choice_.Open(CSearchSettings());
    MembersToControls();
    WriteSummaryPage();
    return true;
}

// Only the typed texts are collected here. Check boxes and lists reach choice_ through their own
// handlers, so a new control of that kind needs a handler and not a line here.
void CSelectFiltersDlg::ControlsToMembers() {
    // An empty size box is being typed over; the size stays what it was.
    if (!sizeEdit_->text().isEmpty())
        choice_.values.size = sizeEdit_->text().toInt();
    choice_.values.fileName = nameEdit_->text();
    choice_.values.keyword = keywordEdit_->text();
}

void CSelectFiltersDlg::MembersToControls() {
    const FilterValues& v = choice_.values;
    host::ui::setCheckedQuietly(dateBox_, v.useDate);
    host::ui::setCheckedQuietly(sizeBox_, v.useSize);
    host::ui::setCheckedQuietly(nameBox_, v.useName);
    host::ui::setCheckedQuietly(keywordBox_, v.useKeyword);

    // Months and days count from 1 and entries from 0, so March is entry 2.
    fromMonth_->setCurrentIndex(v.from.month - 1);
    fromYear_->setCurrentIndex(YearEntryIndex(v.from.year, lastYear_));
    // The list must have its new length before the day is selected: in a 30-day month the last
    // valid entry is 29, for day 30.
    fill(fromDay_, DayListTexts(DaysInMonth(v.from.month, v.from.year)));
    fromDay_->setCurrentIndex(v.from.day - 1);
    toMonth_->setCurrentIndex(v.to.month - 1);
    toYear_->setCurrentIndex(YearEntryIndex(v.to.year, lastYear_));
    fill(toDay_, DayListTexts(DaysInMonth(v.to.month, v.to.year)));
    toDay_->setCurrentIndex(v.to.day - 1);
    fromLabel_->setText(choice_.FromLabel());
    toLabel_->setText(choice_.ToLabel());
    ShowDateControls();

    sizeBound_->setCurrentIndex(v.sizePosition);
    sizeEdit_->setText(QString::number(v.size));
    sizeUnit_->setText(choice_.SizeUnitLabel());
    for (QWidget* w : {static_cast<QWidget*>(sizeBound_), static_cast<QWidget*>(sizeEdit_),
                       static_cast<QWidget*>(sizeUnit_)})
        w->setVisible(v.useSize);

    // Setting the text moves the cursor to the end, so an unchanged text is left alone. Otherwise
    // each letter typed in the middle of a name would throw the cursor out of place.
    if (nameEdit_->text() != v.fileName)
        nameEdit_->setText(v.fileName);
    nameEdit_->setVisible(v.useName);
    if (keywordEdit_->text() != v.keyword)
        keywordEdit_->setText(v.keyword);
    keywordEdit_->setVisible(v.useKeyword);

    types_->setCurrentIndex(choice_.TypeEntryIndex());
}

void CSelectFiltersDlg::ShowDateControls() {
    for (int id : {IDC_FROM_LABEL, IDC_TO_LABEL, IDC_FROM_MONTH, IDC_FROM_DAY, IDC_FROM_YEAR,
                   IDC_TO_MONTH, IDC_TO_DAY, IDC_TO_YEAR})
        control(id)->setVisible(choice_.values.useDate);
}

// The same page file is written over each time and then shown again. A failed write is let pass,
// because the page only displays the choice and saving does not depend on it.
void CSelectFiltersDlg::WriteSummaryPage() {
    const QString page = CAppFolders().GetWorkFolder() + kHelpPageName;
    WriteGeneratedPage(page, choice_.SummaryPageText()).ignore(host::Because::PageOnlyShown);
    summary_->Navigate(page);
}

// The order matters. The typed texts are collected first, or writing the controls back would lose
// them; the controls are brought up to date before a message opens, so the user sees the resulting
// values behind it; the summary comes last and shows the final state.
void CSelectFiltersDlg::change(const std::function<std::optional<NameRefusal>()>& apply) {
    ControlsToMembers();
    const std::optional<NameRefusal> message = apply();
    MembersToControls();
    if (message)
        ReportMessage(message->html, message->plain);
    WriteSummaryPage();
}

// The state of the box is not passed on: choice_ changes its own flag and MembersToControls then
// sets the box from it. A fresh reading of search.ini goes along, so the stored dates are at hand.
void CSelectFiltersDlg::OnDateBox() {
    change([this] {
        choice_.ToggleDate(CSearchSettings());
        return std::optional<NameRefusal>();
    });
}

void CSelectFiltersDlg::OnSizeBox() {
    change([this] {
        choice_.ToggleSize();
        return std::optional<NameRefusal>();
    });
}

void CSelectFiltersDlg::OnNameBox() {
    change([this] {
        choice_.ToggleName();
        return std::optional<NameRefusal>();
    });
}

void CSelectFiltersDlg::OnKeywordBox() {
    change([this] {
        choice_.ToggleKeyword();
        return std::optional<NameRefusal>();
    });
}

void CSelectFiltersDlg::OnSizeEdited() {
    // An empty box must not go through change, which would write the old number straight back and
    // make it impossible to clear. Clearing 1000 to type 250 therefore keeps 1000 until the 2 is
    // typed.
    if (sizeEdit_->text().isEmpty())
        return;
    change([this] { return choice_.TypeSize(sizeEdit_->text().toInt()); });
}

void CSelectFiltersDlg::OnNameEdited() {
    change([this] { return choice_.TypeFileName(nameEdit_->text()); });
}

// As with the name, a refusal returned by choice_ is shown by change after the box has been set to
// the value held.
void CSelectFiltersDlg::OnKeywordEdited() {
    change([this] { return choice_.TypeKeyword(keywordEdit_->text()); });
}

void CSelectFiltersDlg::OnOK() {
    ControlsToMembers();
    // Starts from the stored settings, so a value PrepareSave does not set would be written back
    // as it was. On a refusal nothing is written and the dialog stays open for a correction.
    CSearchSettings settings;
    if (const std::optional<NameRefusal> refusal = choice_.PrepareSave(&settings)) {
        ReportMessage(refusal->html, refusal->plain);
        return;
    }
    const host::Status written = WriteSearchSettings(settings);
    if (written.ok()) {
        settingsChanged = choice_.IsChanged() ? 1 : 0;
    } else {
        // The filters in use are still those of the old file, so nothing
        // has changed for the caller; the user hears why.
        settingsChanged = 0;
        // The reason is plain text: it is escaped for the HTML form of the message and used as it
        // is in the plain one.
        const QString reason = written.text();
        ReportMessage(QStringLiteral("Unable to save your filters.<p>") + HtmlEscape(reason),
                      QStringLiteral("Unable to save your filters.\n    ") + reason +
                          QStringLiteral("    "));
    }
    MembersToControls();
    // The dialog also ends with IDOK when the write failed, so the result code alone does not tell
    // the caller that the filters were stored.
    EndDialog(host::ui::IDOK);
}

// The type list goes back to the default, not to the one the caller passed in, so after Close the
// caller must keep its own list and not take GetPictureTypes.
void CSelectFiltersDlg::OnCancel() {
    choice_.SetPictureTypes(DefaultTypeList());
    settingsChanged = 0;
    EndDialog(host::ui::IDCANCEL);
}

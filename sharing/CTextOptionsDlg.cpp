/*
 * Builds a dialog whose combo boxes and tick boxes all feed one record, style_, and shows that
 * record as a generated page in a browser control. OnInitDialog reads the stored style, fills the
 * boxes, selects the style in them and only then sets ready_. From there OnChoice copies the
 * controls back into style_ and writes the page again. Save stores style_ in the options file;
 * Close stores it only when that file cannot be opened.
 */
#include "CTextOptionsDlg.h"

#include "CAppFolders.h"
#include "CWebBrowser2.h"
#include "MessagePages.h"
#include "PageTables.h"
#include "TextOptions.h"
#include "files/Files.h"
#include "ui/DialogControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using host::ui::placeControl;

namespace {

// Folder and name are joined as they are, so the separator has to come from one of them.
QString optionsPath() {
    return CAppFolders().GetWorkFolder() + kTextOptionsFileName;
}

// Selects by exact, case-sensitive text. A stored value the list lacks gives way to the fallback,
// and if that is missing too the index stays -1, which leaves the box with nothing selected;
// chosen() covers that case.
void selectOrDefault(QComboBox* box, const QString& text, const QString& fallback) {
    int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        index = box->findText(fallback, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(index);
}

QString chosen(const QComboBox* box, const QString& none) {
    return box->currentIndex() < 0 ? none : box->currentText();
}

} // namespace

CTextOptionsDlg::CTextOptionsDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::Root, parent), fontBox_(new QComboBox(this)),
      sizeBox_(new QComboBox(this)), colorBox_(new QComboBox(this)),
      backgroundBox_(new QComboBox(this)), bold_(new QCheckBox(QStringLiteral("Bold"), this)),
      italic_(new QCheckBox(QStringLiteral("Italic"), this)),
      underline_(new QCheckBox(QStringLiteral("Underline"), this)),
      preview_(new CWebBrowser2(this)), style_(DefaultTextOptions()) {
    setWindowTitle(QStringLiteral("Text Options"));
    // The template's own face: the places of its controls were measured in it.
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setTemplateSize(216, 214);
    setFixedSize(size());
    struct Row {
        const char* label;
        QComboBox* box;
        int id;
        int y;
    };
    // Font Color at 47 and Background Color at 87 leave a gap on purpose: the tick boxes go
    // between them at 68.
    const Row rows[] = {{"Font Name:", fontBox_, IDC_FONT, 7},
                        {"Font Size:", sizeBox_, IDC_SIZE, 27},
                        {"Font Color:", colorBox_, IDC_COLOR, 47},
                        {"Background Color:", backgroundBox_, IDC_BACKGROUND, 87}};
    for (const Row& row : rows) {
        placeControl(new QLabel(QString::fromLatin1(row.label), this), -1, 7, row.y + 2, 70, 10);
        placeControl(row.box, row.id, 80, row.y, 129, 14);
        connect(row.box, &QComboBox::activated, this, [this] { OnChoice(); });
    }
    placeControl(new QLabel(QStringLiteral("Font Options:"), this), -1, 7, 69, 70, 10);
    placeControl(bold_, IDC_BOLD, 80, 68, 40, 12);
    placeControl(italic_, IDC_ITALIC, 122, 68, 40, 12);
    placeControl(underline_, IDC_UNDERLINE, 162, 68, 50, 12);
    // Unlike activated, which only the user's choice sends, toggled is also sent when code calls
    // setChecked, so OnChoice has to check ready_.
    for (QCheckBox* tick : {bold_, italic_, underline_})
        connect(tick, &QCheckBox::toggled, this, [this] { OnChoice(); });
    placeControl(preview_, IDC_PREVIEW, 7, 112, 202, 67);
    const auto [save, close] =
        host::ui::placeButtonRow(this, 191,
                                 {{QStringLiteral("Save"), host::ui::IDOK, 7},
                                  {QStringLiteral("Close"), host::ui::IDCANCEL, 159}});
    connect(save, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
}

bool CTextOptionsDlg::LoadOptions() {
    return ReadTextOptions(optionsPath(), &style_);
}

host::Status CTextOptionsDlg::SaveOptions() {
    return WriteTextOptions(optionsPath(), style_);
}

bool CTextOptionsDlg::OnInitDialog() {
    // The result can be ignored here because the constructor has already put the default style
    // into style_.
    LoadOptions();
    fontBox_->addItems(CaptionFontNames());
    sizeBox_->addItems(CaptionFontSizes());
    colorBox_->addItems(ColorNames());
    backgroundBox_->addItems(ColorNames());
    selectOrDefault(fontBox_, style_.font, QStringLiteral("Arial"));
    selectOrDefault(sizeBox_, style_.size, QStringLiteral("4"));
    selectOrDefault(colorBox_, style_.color, QStringLiteral("white"));
    selectOrDefault(backgroundBox_, style_.background, QStringLiteral("black"));
    // ready_ must still be false here. With bold and italic both stored as on, ticking Bold would
    // otherwise run OnChoice while Italic is still clear, and style_.italic would be lost before
    // the next line reads it.
    bold_->setChecked(style_.bold);
    italic_->setChecked(style_.italic);
    underline_->setChecked(style_.underline);
    ready_ = true;
    WritePreviewPage();
    return true;
}

// Takes all seven values again whichever control changed, so style_ and the preview always match
// the whole window.
void CTextOptionsDlg::OnChoice() {
    if (!ready_)
        return;
    style_.font = chosen(fontBox_, QStringLiteral("Arial"));
    style_.size = chosen(sizeBox_, QStringLiteral("4"));
    style_.color = chosen(colorBox_, QStringLiteral("black"));
    style_.background = chosen(backgroundBox_, QStringLiteral("black"));
    style_.bold = bold_->isChecked();
    style_.italic = italic_->isChecked();
    style_.underline = underline_->isChecked();
    WritePreviewPage();
}

// The page is written before the browser is sent to it. albumNote is read on each call, so it has
// to be set before the dialog opens to show in the first preview.
void CTextOptionsDlg::WritePreviewPage() {
    const QString page = CAppFolders().GetWorkFolder() + kHelpPageName;
    WriteGeneratedPage(page, TextOptionsPreviewPage(style_, albumNote != 0))
        .ignore(host::Because::PageOnlyShown);
    preview_->Navigate(page);
}

void CTextOptionsDlg::OnOK() {
    // options.ini is where albums to come start from; the album that opened
    // the dialog takes the choice from the dialog itself, so it keeps it.
    SaveOptions().ignore(host::Because::BestEffort);
    EndDialog(host::ui::IDOK);
}

// A file that can be opened is left as it is.
void CTextOptionsDlg::OnCancel() {
    // Each start writes the defaults again while the file is missing.
    if (!host::files::opensForReading(optionsPath()))
        SaveOptions().ignore(host::Because::BestEffort);
    EndDialog(host::ui::IDCANCEL);
}

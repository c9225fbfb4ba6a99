#pragma once

#include "FilterChoice.h"
#include "RemovableMedia.h"

#include <functional>

class CWebBrowser2;
class QCheckBox;
class QComboBox;
class QLineEdit;

// "Select Picture Filter(s)": the date, size, name and keyword filters of the
// collection and its list of picture types, with a live summary of the
// choice. Save writes search.ini and hands the type list back.
class CSelectFiltersDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 202 };
    static constexpr int IDC_SUMMARY = 1001;
    static constexpr int IDC_TYPES = 1067;
    static constexpr int IDC_TO_LABEL = 1104;
    static constexpr int IDC_FROM_LABEL = 1105;
    static constexpr int IDC_USE_DATE = 1167;
    static constexpr int IDC_FROM_MONTH = 1170;
    static constexpr int IDC_FROM_DAY = 1171;
    static constexpr int IDC_FROM_YEAR = 1172;
    static constexpr int IDC_TO_MONTH = 1173;
    static constexpr int IDC_TO_DAY = 1174;
    static constexpr int IDC_TO_YEAR = 1175;
    static constexpr int IDC_USE_SIZE = 1176;
    static constexpr int IDC_SIZE_BOUND = 1177;
    static constexpr int IDC_SIZE = 1178;
    static constexpr int IDC_SIZE_UNIT = 1179;
    static constexpr int IDC_USE_NAME = 1180;
    static constexpr int IDC_FILE_NAME = 1181;
    static constexpr int IDC_USE_KEYWORD = 1228;
    static constexpr int IDC_KEYWORD = 1229;

    explicit CSelectFiltersDlg(QWidget* parent = nullptr);

    // One of the eight type lists; any other text sets "jpg,gif,bmp,png".
    void SetPictureTypes(const QString& types) { choice_.SetPictureTypes(types); }
    // The type list chosen; valid after Save.
    QString GetPictureTypes() const { return choice_.PictureTypes(); }

    // 1 after a Save that wrote a date, size, name or keyword value or flag
    // other than the one at opening; 0 otherwise, after Close and after a
    // Save that could not write search.ini.
    int settingsChanged = 0;

    const FilterChoice& choice() const { return choice_; }
    CWebBrowser2* summary() const { return summary_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void createControls();
    void ControlsToMembers();
    void MembersToControls();
    void ShowDateControls();
    void WriteSummaryPage();
    // Runs a handler's change between the two moves of the values and
    // rewrites the summary, as every handler does.
    void change(const std::function<std::optional<NameRefusal>()>& apply);

    void OnDateBox();
    void OnSizeBox();
    void OnNameBox();
    void OnKeywordBox();
    void OnSizeEdited();
    void OnNameEdited();
    void OnKeywordEdited();

    FilterChoice choice_;
    CWebBrowser2* summary_;
    QCheckBox* dateBox_;
    QCheckBox* sizeBox_;
    QCheckBox* nameBox_;
    QCheckBox* keywordBox_;
    QLineEdit* fromLabel_;
    QLineEdit* toLabel_;
    QComboBox* fromMonth_;
    QComboBox* fromDay_;
    QComboBox* fromYear_;
    QComboBox* toMonth_;
    QComboBox* toDay_;
    QComboBox* toYear_;
    QComboBox* sizeBound_;
    QLineEdit* sizeEdit_;
    QLineEdit* sizeUnit_;
    QLineEdit* nameEdit_;
    QLineEdit* keywordEdit_;
    QComboBox* types_;
    int lastYear_;
};

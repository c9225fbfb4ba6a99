#pragma once

#include "CoordinatesChoice.h"
#include "options/PictureOptionDialog.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;

// Asks for a short message to stamp on the picture, with its font, size,
// colour and place: one of two corners, or coordinates asked in Specify
// Coordinates.
class CAddTextDlg : public PictureOptionDialog {
    Q_OBJECT
public:
    static constexpr int IDC_MESSAGE = 1300;
    static constexpr int IDC_COPYRIGHT = 1301;
    static constexpr int IDC_REGISTERED = 1302;
    static constexpr int IDC_FONT = 1303;
    static constexpr int IDC_SIZE = 1304;
    static constexpr int IDC_COLOR = 1305;
    static constexpr int IDC_LOCATION = 1306;
    static constexpr int IDC_COORDINATES = 1307;

    explicit CAddTextDlg(QWidget* parent = nullptr);

    // In: the picture's size, for Specify Coordinates.
    int pictureHeight = 0;
    int pictureWidth = 0;
    // Out after OK: the coordinates chosen, and where the text goes (0 left
    // upper corner, 1 left lower corner, -1 the coordinates).
    int x = 0;
    int y = 0;
    int location = 1;

    QString GetMessage() const { return message_; }
    QString GetFontName() const { return fontName_; }
    QString GetSizeName() const { return sizeName_; }
    QString GetColorName() const { return colorName_; }

    QLineEdit* messageEdit() const { return messageEdit_; }
    QComboBox* locationList() const { return locationList_; }
    QCheckBox* coordinatesBox() const { return coordinatesBox_; }
    bool coordinatesFlag() const { return coordinates_.isOn(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnInsertPrefix(const QString& prefix);
    void OnSpecifyCoordinates();

    QCheckBox* coordinatesBox_;
    QComboBox* locationList_;
    QComboBox* colorList_;
    QComboBox* sizeList_;
    QComboBox* fontList_;
    QLineEdit* messageEdit_;
    QString message_;
    QString fontName_ = QStringLiteral("Arial");
    QString sizeName_ = QStringLiteral("medium");
    QString colorName_ = QStringLiteral("white");
    CoordinatesChoice coordinates_;
};

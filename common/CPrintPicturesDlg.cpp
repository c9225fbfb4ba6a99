/*
 * Supplies the title and, for each of two buttons, its label, id and description; the base class
 * DescribedChooserDialog does the rest.
 */
#include "CPrintPicturesDlg.h"

CPrintPicturesDlg::CPrintPicturesDlg(QWidget* parent)
    : DescribedChooserDialog(
          parent, QStringLiteral("Print Pictures"),
          {QStringLiteral("Print One"), IDC_PRINT_ONE,
           QStringLiteral("Print selected picture in this folder."), IDC_PRINT_ONE_TEXT},
          {QStringLiteral("Print All"), IDC_PRINT_ALL,
           QStringLiteral("Print all picture in this folder on one page."), IDC_PRINT_ALL_TEXT}) {}

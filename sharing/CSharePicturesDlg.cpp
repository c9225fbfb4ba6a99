/*
 * Hands the base dialog its title and two choices, each a button caption and id with a description
 * and its id, and adds no behaviour.
 */
#include "CSharePicturesDlg.h"

CSharePicturesDlg::CSharePicturesDlg(QWidget* parent)
    : DescribedChooserDialog(
          parent, QStringLiteral("Share Pictures"),
          {QStringLiteral("Albums"), IDC_ALBUMS,
           QStringLiteral("Create and share multimedia picture albums and screensavers."),
           IDC_ALBUMS_TEXT},
          {QStringLiteral("Mosaics"), IDC_MOSAICS,
           QStringLiteral("Create and share picture mosaics and dvd slide shows."),
           IDC_MOSAICS_TEXT}) {}

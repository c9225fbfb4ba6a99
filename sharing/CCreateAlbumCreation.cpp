// The album builder's Create: the album or screensaver file.

#include "CCreateAlbumDlg.h"
#include "HtmlMessage.h"

void CCreateAlbumDlg::OnOK() {
    TakeValues();
    if (!ValidateAlbum())
        return;
    if (modified_ && AskToSave())
        OnSave();
    CreateAlbum();
    ShowValues();
}

void CCreateAlbumDlg::CreateAlbum() {}

void CCreateAlbumDlg::ActivateScreensaver(const QString&) {}

QString CCreateAlbumDlg::MakePasswordRecord(const QString&) {
    return QString();
}

bool CCreateAlbumDlg::WritePasswordIni(const QString&, const QString&) {
    return false;
}

void CCreateAlbumDlg::EmptyFolder(const QString&) {}

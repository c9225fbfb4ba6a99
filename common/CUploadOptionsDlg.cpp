/*
 * Lays out three buttons in one row and turns each click into an end of the dialog. The two upload
 * buttons pass 1 or 2 to the base's Choose, while Close goes through OnCancel and so ends with 0.
 */
#include "CUploadOptionsDlg.h"

#include "ui/DialogControls.h"

CUploadOptionsDlg::CUploadOptionsDlg(QWidget* parent) : ChooserDialog(parent) {
    setWindowTitle(QStringLiteral("Upload Options"));
    setTemplateSize(186, 28);
    // Freezes the size the dialog has at this moment, so it has to follow setTemplateSize.
    setFixedSize(size());
    const auto [one, all, close] =
        host::ui::placeButtonRow(this, 7,
                                 {{QStringLiteral("Upload One"), IDC_UPLOAD_ONE, 7},
                                  {QStringLiteral("Upload All"), IDC_UPLOAD_ALL, 68},
                                  {QStringLiteral("Close"), IDC_CLOSE, 129}});
    connect(one, &QPushButton::clicked, this, [this] { Choose(1); });
    connect(all, &QPushButton::clicked, this, [this] { Choose(2); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
}

#pragma once

#include "CAppFolders.h"
#include "CEditPictureDlg.h"
#include "CHtmlMessageDlg.h"
#include "MessageCatcher.h"
#include "MessagePages.h"
#include "TestMachine.h"
#include "files/Files.h"
#include "gfx/Bitmap.h"
#include "gfx/Encoders.h"
#include "options/CSavePictureOptionsDlg.h"
#include "ui/ModalScript.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QTest>

// The editor's windows on the offscreen platform with the modal script.
class EditorTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        CAppFolders folders;
    }

    static inline const QString kWork = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");

    // A picture written through the graphics layer's own encoders, so GIF
    // and BMP come out as the program would write them.
    QString writePicture(const QString& path, const QImage& image, const char* mime) {
        host::files::createFolder(path.left(path.lastIndexOf(u'\\')))
            .ignore(host::Because::AlreadyThere);
        const host::gfx::ImageCodecInfo* encoder = host::gfx::findImageEncoder(QLatin1String(mime));
        EXPECT_NE(encoder, nullptr);
        host::gfx::EncoderParameters quality;
        quality.quality = 95;
        EXPECT_EQ(host::gfx::Bitmap::fromImage(image).save(path, encoder->clsid, quality),
                  host::gfx::GraphicsStatus::Ok);
        return path;
    }
    static QImage filled(int width, int height, QRgb colour) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    static QImage pixelsOf(const QString& path) {
        return host::gfx::Bitmap::fromFile(path).pixels().convertToFormat(QImage::Format_RGB32);
    }

    // The next HTML message box must show this text.
    void expectMessage(const QString& text) {
        catchMessagePage([text](const QByteArray& page) {
            EXPECT_EQ(QString::fromUtf8(page), MessagePageText(text));
        });
    }

    // Types into an edit as the user would, replacing its text.
    static void type(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Esc and Enter as the user presses them.
    static void escape(QWidget& window) { QTest::keyClick(&window, Qt::Key_Escape); }
    static void enter(QWidget& window) { QTest::keyClick(&window, Qt::Key_Return); }

    // Save, then "Save" in Save Picture Options: over the original.
    static void saveOver(CEditPictureDlg& editor) {
        host::ui::ModalScript::expect<CSavePictureOptionsDlg>(
            [](CSavePictureOptionsDlg& d) { d.clickControl(CSavePictureOptionsDlg::IDC_SAVE); });
        editor.clickControl(CEditPictureDlg::IDC_SAVE);
    }

    // Files of an edit session still in the work folder.
    QStringList leftovers() const {
        QStringList names;
        for (const host::files::FolderEntry& entry : host::files::listFolder(kWork).entries) {
            for (const char* prefix : {"_ENHC_", "_UNDO_", "_T_"}) {
                if (entry.name.startsWith(QLatin1String(prefix)))
                    names << entry.name;
            }
        }
        return names;
    }
};

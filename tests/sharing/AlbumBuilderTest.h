#pragma once

#include "CCreateAlbumDlg.h"
#include "CHtmlMessageDlg.h"
#include "MessagePages.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "ui/ModalScript.h"

#include <QString>
#include <QStringList>
#include <functional>

inline const QString kWork = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");

// The album builder run on the modal script, with the messages it showed.
class AlbumBuilderTest : public MachineTest {
protected:
    QString picture(const QString& path, int width, int height) {
        return writeFile(path, testpictures::encoded(width, height, "JPG"));
    }

    // The next message boxes: the text each one showed, in order.
    void expectMessages(int count) {
        for (int i = 0; i < count; ++i) {
            host::ui::ModalScript::expect<CHtmlMessageDlg>([this](CHtmlMessageDlg& box) {
                shown_.append(QString::fromUtf8(readFile(box.GetPageFile())));
            });
        }
    }
    QStringList shownMessages() const { return shown_; }
    static QString page(const QString& html) { return MessagePageText(html); }

    // Runs the builder with these pictures; the action drives it.
    void runBuilder(const QStringList& pictures, std::function<void(CCreateAlbumDlg&)> action,
                    std::function<void(CCreateAlbumDlg&)> prepare = {}) {
        CCreateAlbumDlg builder;
        builder.SetPictures(pictures);
        builder.SetWatchedFolder(QStringLiteral("E:\\"));
        builder.SetWindowsVersion(QStringLiteral("XP"));
        if (prepare)
            prepare(builder);
        host::ui::ModalScript::expect<CCreateAlbumDlg>(action);
        builder.DoModal();
    }

    // A quick resize that writes a "_T_" copy of the picture in the work folder.
    std::function<QString(const QString&)> resizer(int width, int height) {
        return [this, width, height](const QString& path) {
            return picture(kWork + QStringLiteral("_T_") + path.section(u'\\', -1), width, height);
        };
    }

private:
    QStringList shown_;
};

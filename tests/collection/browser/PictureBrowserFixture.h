#pragma once

// The browser window opened as the main window opens it, on a machine with
// a drive D: of its own and varn.ini naming D:\ as the search root.

#include "BrowserButtons.h"
#include "BrowserMachine.h"
#include "CAboutDlg.h"
#include "CCopyPictureDlg.h"
#include "CFullScreenPictureDlg.h"
#include "CHelpWizardDlg.h"
#include "CHtmlMessageDlg.h"
#include "CKeywordDlg.h"
#include "CNewPictureNameDlg.h"
#include "CPictureBrowserDlg.h"
#include "CViewFullScreenDlg.h"
#include "CWebBrowser2.h"
#include "MessageCatcher.h"
#include "PictureListWidget.h"
#include "StoredSettingsFake.h"
#include "TestPictures.h"
#include "ViewList.h"
#include "files/Files.h"
#include "ui/ModalScript.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace browsertest {

using host::ui::IDCANCEL;
using host::ui::IDNO;
using host::ui::IDOK;
using host::ui::IDYES;
using host::ui::ModalScript;
using Browser = CPictureBrowserDlg;

class PictureBrowserTest : public BrowserMachine {
protected:
    void SetUp() override {
        BrowserMachine::SetUp();
        writeVarnIni("Folder:D:\\");
    }

    void writeVarnIni(const QString& lines) {
        writeFile("C:\\Program Files\\Orvane\\Albums\\varn.ini", (lines + "\r\n").toUtf8());
    }

    // Real pictures, each its own colour so a test can tell them apart.
    void pictures(const QString& folder, const QStringList& names, QSize size = QSize(64, 48)) {
        int hue = 0;
        for (const QString& name : names) {
            writeFile(folder + u'\\' + name,
                      testpictures::encoded(size.width(), size.height(), "JPG",
                                            QColor::fromHsv((hue += 70) % 360, 200, 200)));
        }
    }

    // Opens the browser as the main window would, runs the action on it
    // once its start-up is done, and returns what DoModal returned.
    int run(Browser& browser, std::function<void(Browser&)> action) {
        ModalScript::expect<Browser>(std::move(action));
        return browser.DoModal();
    }

    static QString pageText(const Browser&) {
        return QString::fromUtf8(
            host::files::readFile(QStringLiteral("C:\\Program Files\\Orvane\\Albums\\picture.htm"))
                .value_or({}));
    }
    static QStringList folderEntries(Browser& browser) {
        auto* box = browser.control<QComboBox>(Browser::IDC_FOLDER);
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        return entries;
    }
    static QStringList rows(Browser& browser) {
        auto* list = browser.control<PictureListWidget>(Browser::IDC_PICTURES);
        QStringList names;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names << list->topLevelItem(i)->text(0);
        return names;
    }
    static bool enabled(Browser& browser, int id) { return browser.control(id)->isEnabled(); }
    static void key(QWidget* to, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(to, &press);
    }
    static void click(Browser& browser, QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, browser.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&browser, &press);
    }

    MessageCatcher messages;
};

} // namespace browsertest

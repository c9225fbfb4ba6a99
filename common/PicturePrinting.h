#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The two print jobs of the program: one picture on one page (the browser's
// and the editor's Print), and proof sheets of many (the browser's Print
// All, and the mosaics'). Each asks the user for a printer and its choices,
// prints, and shows its own messages; a job that fails or that the user
// stops leaves no half document behind.

struct OnePicturePrint {
    QString pictureFile; // what is printed
    // What Print Options watches: a folder whose drive's removal closes it,
    // or none, and then the picture below is watched and its going noted.
    QString watchedFolder;
    QString watchedPicture;
};

struct OnePicturePrinted {
    // The watched picture could no longer be opened after a drive went.
    bool pictureGone = false;
};

OnePicturePrinted PrintPicture(QWidget* owner, const OnePicturePrint& request);

// Proof sheets of the pictures in the order given, with Print All Pictures
// showing the prompt and watching the folder; at least two pictures.
void PrintProofSheets(QWidget* owner, const QStringList& pictures, const QString& watchedFolder,
                      const QString& prompt);

#pragma once

#include "CSfxWriter.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "files/StreamFiles.h"

#include <QString>
#include <QStringList>

// Albums made in the test: the player's bytes (any stand-in) followed by the
// container the writer makes of the files given.
class AlbumTest : public MachineTest {
protected:
    const QString source = QStringLiteral("C:\\Source\\");
    const QString albumPath = QStringLiteral("C:\\Albums\\beach.exe");

    // A project of `pictures` red pictures of 800 x 600, with captions.
    QStringList pictureFiles(int pictures, const QByteArray& extraLines = QByteArray()) {
        QByteArray project = "AlbumTitle:Beach\r\n" + extraLines;
        QStringList files;
        for (int i = 1; i <= pictures; ++i) {
            const QString name = QStringLiteral("p%1.jpg").arg(i);
            files << writeFile(source + name,
                               testpictures::encoded(800, 600, "JPG", QColor(230, 20, 20)));
            project += "Picture:C:\\Pictures\\" + name.toUtf8() + "\r\nFile:" + name.toUtf8() +
                       "\r\nCaption:Picture " + QByteArray::number(i) +
                       "\r\nWidth:800\r\nHeight:600\r\n";
        }
        files << writeFile(source + "beach.paf", project);
        files << writeFile(source + "album.ini", "Settings:beach.paf\r\n");
        return files;
    }

    // Writes the album; the player part is `player`.
    void makeAlbum(const QStringList& files, const QByteArray& player = "PLAYER") {
        CSfxWriter writer;
        for (const QString& f : files)
            ASSERT_TRUE(writer.AddFile(f));
        host::files::OutputFile out;
        writeFile(albumPath, "");
        ASSERT_TRUE(out.create(albumPath).ok());
        ASSERT_TRUE(out.write(player.constData(), player.size()).ok());
        ASSERT_EQ(writer.WriteFiles(out), CSfxWriter::Done);
        ASSERT_TRUE(out.close().ok());
    }
};

/*
 * Deletes pictures on the test machine and checks what is left behind. A read-only mark does not
 * stop a deletion, and a link is removed without following it. When the deletion fails, the
 * picture has to be as protected as before.
 */
#include "PictureDeletion.h"

#include "TestMachine.h"
#include "files/Files.h"

namespace files = host::files;

namespace {

class PictureDeletionTest : public MachineTest {};

TEST_F(PictureDeletionTest, AReadOnlyPictureGoesAndALinkGoesAsALink) {
    const QString picture = writeFile(QStringLiteral("C:\\Pics\\a.jpg"), "a");
    ASSERT_TRUE(files::setReadOnly(picture, true).ok());
    EXPECT_TRUE(DeletePictureFile(picture).ok());
    EXPECT_FALSE(files::exists(picture));

    const QString link = QStringLiteral("C:\\Pics\\linked.jpg");
    const QString outside = linkToOutsideFile(link);
    EXPECT_TRUE(DeletePictureFile(link).ok());
    expectOnlyTheLinkWent(link, outside);
}

TEST_F(PictureDeletionTest, APictureThatStaysKeepsItsProtection) {
    const QString picture = writeFile(QStringLiteral("C:\\Pics\\held.jpg"), "held");
    ASSERT_TRUE(files::setReadOnly(picture, true).ok());
    // A file held open cannot be deleted even once its read-only mark is out of the way, so this
    // reaches the case where the mark must be back afterwards.
    files::injectFailure(picture, files::InjectedFailure::HeldOpen);
    EXPECT_EQ(DeletePictureFile(picture).code(), host::ERROR_SHARING_VIOLATION);
    files::clearInjectedFailures();
    const host::Result<files::FileInfo> info = files::fileInfo(picture);
    ASSERT_TRUE(info.ok());
    EXPECT_TRUE(info->readOnly);
}

} // namespace

/*
 * Checks that the pictures built into the program load: button faces by resource number and at
 * their size, and the program icon, drawn at 32 by 32 with an opaque centre pixel.
 */
#include "CHoverBitmapButton.h"
#include "ProgramIcon.h"

#include <gtest/gtest.h>

namespace {

TEST(ArtworkTest, EveryButtonFaceLoadsAtItsSize) {
    // The ten buttons' faces in the order normal, highlighted, pressed, disabled.
    const int faces[][4] = {
        {193, 192, 194, 191}, {176, 175, 174, 177}, {183, 182, 181, 184}, {155, 154, 153, 156},
        {132, 137, 138, 139}, {142, 143, 141, 144}, {146, 147, 145, 148}, {150, 151, 149, 152},
        {169, 168, 170, 180}, {163, 162, 161, 178},
    };
    for (const auto& button : faces) {
        for (int id : button) {
            const QPixmap face = LoadResourceBitmap(id);
            // Faces numbered 132 to 152 are 23 pixels square and the rest 22, so 152 is held to 23
            // and 153 to 22.
            const int side = id >= 132 && id <= 152 ? 23 : 22;
            ASSERT_FALSE(face.isNull()) << id;
            EXPECT_EQ(face.deviceIndependentSize().toSize(), QSize(side, side)) << id;
        }
    }
}

TEST(ArtworkTest, TheProgramIconRenders) {
    const QImage icon = LoadResourceIcon(IDR_MAINFRAME, QSize(32, 32)).toImage();
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(icon.pixel(16, 16)), 255);
    EXPECT_FALSE(ProgramIcon().isNull());
}

} // namespace

#include "PictureZoom.h"

#include <gtest/gtest.h>

// A custom size shown replaces the percentage; a step to another picture
// shows it fitted again, and the options open with the custom size kept.
TEST(PictureZoomTest, ACustomSizeIsKeptForTheNextTime) {
    PictureZoom zoom(1024, 768);
    EXPECT_EQ(zoom.labelText(), QString());
    zoom.choose(50, false);
    EXPECT_EQ(zoom.labelText(), "image size 50%");
    zoom.choose(50, true);
    zoom.showAtCustomSize(640, 480);
    EXPECT_EQ(zoom.percent(), 100);
    EXPECT_EQ(zoom.labelText(), "640 x 480");
    zoom.leaveCustomSize();
    EXPECT_FALSE(zoom.customSizeOn());
    EXPECT_EQ(zoom.labelText(), QString());
    EXPECT_EQ(zoom.customWidth(), 640);
    zoom.choose(25, false);
    zoom.reset();
    EXPECT_EQ(zoom.percent(), 100);
    EXPECT_EQ(zoom.customHeight(), 480);
}

// Until a size is chosen, the custom size is the screen's.
TEST(PictureZoomTest, TheFirstCustomSizeIsTheScreens) {
    const PictureZoom zoom(1280, 1024);
    EXPECT_EQ(zoom.customWidth(), 1280);
    EXPECT_EQ(zoom.customHeight(), 1024);
    EXPECT_FALSE(zoom.customSizeOn());
}

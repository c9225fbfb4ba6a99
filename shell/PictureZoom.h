#pragma once

#include <QString>

// How the main window shows its pictures: fitted to the screen at a
// percentage, or at a size of the user's own chosen in Resize Picture
// Options. The custom size is kept while the plain fit is in use, so the
// options open with it again.
class PictureZoom {
public:
    PictureZoom(int width, int height) : customWidth_(width), customHeight_(height) {}

    int percent() const { return percent_; }
    bool customSizeOn() const { return customSizeOn_; }
    int customWidth() const { return customWidth_; }
    int customHeight() const { return customHeight_; }

    // The plain fit at 100 percent.
    void reset() {
        percent_ = 100;
        customSizeOn_ = false;
    }
    // A step to another picture shows it fitted, at the percentage chosen.
    void leaveCustomSize() { customSizeOn_ = false; }
    // What Resize Picture Options handed back; a custom size shown takes the
    // place of the percentage.
    void choose(int percent, bool customSize) {
        percent_ = percent;
        customSizeOn_ = customSize;
    }
    void showAtCustomSize(int width, int height) {
        customWidth_ = width;
        customHeight_ = height;
        percent_ = 100;
    }

    // The size label: the custom size, or the percentage when it is not 100.
    QString labelText() const;

private:
    int percent_ = 100;
    bool customSizeOn_ = false;
    int customWidth_;
    int customHeight_;
};

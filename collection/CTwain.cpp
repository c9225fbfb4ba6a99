/*
 * Keeps a snapshot of the host's sources and the index of the current one, and runs acquisitions
 * from it. Create has to come first, as it fills the list that the index is checked against.
 * Acquire then holds the pictures in memory, and SaveImage writes the one chosen with
 * SetImageIndex.
 */
#include "CTwain.h"

namespace scan = host::scan;

bool CTwain::Create() {
    list_ = sources_.list();
    current_ = list_.empty() ? -1 : 0;
    return true;
}

void CTwain::SetCurrentSource(long index) {
    if (index >= 0 && index < GetSourceCount())
        current_ = index;
}

const scan::SourceInfo* CTwain::current() const {
    return current_ >= 0 && current_ < GetSourceCount() ? &list_[size_t(current_)] : nullptr;
}

QString CTwain::GetSourceName(long index) const {
    return index >= 0 && index < GetSourceCount() ? list_[size_t(index)].name : QString();
}

double CTwain::GetDouble31() const {
    const scan::SourceInfo* source = current();
    return !source || source->kind == scan::SourceKind::Camera ? -1 : source->areaWidth;
}

double CTwain::GetDouble32() const {
    const scan::SourceInfo* source = current();
    return !source || source->kind == scan::SourceKind::Camera ? -1 : source->areaHeight;
}

bool CTwain::GetDeviceOnline() {
    return current_ >= 0 && sources_.isOnline(int(current_));
}

bool CTwain::GetBool52() const {
    return current() && current()->hasFeeder;
}

bool CTwain::GetBool62() const {
    return current() && current()->hasColour;
}

bool CTwain::GetBool71() const {
    return current() && current()->hasDuplex;
}

// Drops the earlier pictures and the selection first, so without a source the image count is 0.
void CTwain::Acquire() {
    acquisition_ = {};
    imageIndex_ = 0;
    if (current_ < 0)
        return;
    acquisition_ = sources_.acquire(int(current_), settings_);
}

host::Status CTwain::SaveImage(const QString& path) const {
    // The index counts from 1 and the vector from 0; the 0 left by Acquire is refused until a
    // picture is selected.
    if (imageIndex_ < 1 || imageIndex_ > GetImageCount())
        return host::Status(host::ERROR_INVALID_PARAMETER);
    return scan::saveAsNewJpeg(acquisition_.images[size_t(imageIndex_ - 1)], path, quality_);
}

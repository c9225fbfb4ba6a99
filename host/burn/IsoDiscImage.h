#pragma once

#include "Burner.h"

#include <QByteArray>

// libisofs's own types, kept out of the headers.
struct Iso_Image;
struct Iso_Dir;
struct burn_source;

namespace host::burn {

// A disc image made by libisofs: ISO 9660 level 3 with Joliet (long names)
// and Rock Ridge, its files readable by everyone, their times kept.
class IsoDiscImage final : public DiscImage {
public:
    // Needs the library started.
    static CreatedImage create();
    ~IsoDiscImage() override;

    Added addFolder(const QString& folder, const QString& discFolder) override;
    int depth() const override { return depth_; }
    Status prepare(const QString& label, int startBlock) override;

    // The prepared image's bytes as libburn reads them (libisofs makes them
    // on a thread of its own); null before prepare.
    ::burn_source* source() const { return source_; }

private:
    explicit IsoDiscImage(Iso_Image* image) : image_(image) {}
    struct Walk;
    Added addContents(Walk& walk, Iso_Dir* parent, const QByteArray& folder, int level);

    Iso_Image* image_;
    ::burn_source* source_ = nullptr;
    int depth_ = 1;
};

} // namespace host::burn

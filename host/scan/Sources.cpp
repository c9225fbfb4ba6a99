/*
 * Joins SANE's devices and the webcams into one numbered list, lets a test's list take its place,
 * and writes pictures as JPEG files. The count stored by list() decides which side an index
 * belongs to, so list() must run before the calls that take an index.
 */
#include "Sources.h"

#include "files/Files.h"
#include "gfx/JpegCodec.h"

namespace host::scan {

namespace {

// SANE's devices first, then the webcams, numbered on from them.
class MachineSources : public Sources {
public:
    MachineSources() : sane_(createSaneSources()), cameras_(createCameraSources()) {}

    std::vector<SourceInfo> list() override {
        std::vector<SourceInfo> sources = sane_->list();
        saneCount_ = int(sources.size());
        for (SourceInfo& camera : cameras_->list())
            sources.push_back(std::move(camera));
        return sources;
    }
    bool isOnline(int index) override {
        // With two SANE devices, index 1 stays with SANE and index 3 becomes camera 1. A negative
        // index goes to the SANE side, which reports it as offline.
        return index < saneCount_ ? sane_->isOnline(index) : cameras_->isOnline(index - saneCount_);
    }
    Acquisition acquire(int index, const AcquireSettings& settings) override {
        return index < saneCount_ ? sane_->acquire(index, settings)
                                  : cameras_->acquire(index - saneCount_, settings);
    }

private:
    std::unique_ptr<Sources> sane_;
    std::unique_ptr<Sources> cameras_;
    int saneCount_ = 0;
};

std::shared_ptr<Sources>& testSources() {
    static std::shared_ptr<Sources> sources;
    return sources;
}

} // namespace

Sources& machineSources() {
    if (testSources())
        return *testSources();
    static MachineSources sources;
    return sources;
}

void setSourcesForTests(std::shared_ptr<Sources> sources) {
    testSources() = std::move(sources);
}

Status saveAsNewJpeg(const AcquiredImage& picture, const QString& windowsPath, int quality) {
    gfx::jpeg::EncodeOptions options;
    options.quality = std::clamp(quality, 0, 100);
    options.dpiX = picture.dpiX;
    options.dpiY = picture.dpiY;
    QByteArray bytes;
    // Encoded in memory first, so a picture that cannot be encoded never creates a file.
    if (gfx::jpeg::encode(picture.image, options, &bytes) != gfx::GraphicsStatus::Ok)
        return Status(ERROR_GEN_FAILURE);
    return files::writeNewFile(windowsPath, bytes);
}

} // namespace host::scan

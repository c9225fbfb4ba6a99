/*
 * Reads an ISO 9660 image file into a flat list of entries, with its volume names and which name
 * trees it has. The Joliet volume name is scanned straight from the descriptor blocks through Qt;
 * then libisofs is acquired, imports the image by the chosen tree, and the result is walked
 * recursively. The first failed read ends the walk and becomes the returned status, while entries
 * gathered before it stay in the list. Once the library is acquired, success and failure both run
 * down to the same cleanup, so the release matches.
 */
#include "DiscReader.h"

#include "BurnLibrary.h"

#include <QFile>
#include <cstdint>
#include <libisofs/libisofs.h>

namespace host::burn {

namespace {

constexpr qint64 kBlock = 2048;
constexpr int kFirstDescriptorBlock = 16;
constexpr int kLastDescriptorBlock = 64;

// The volume identifier of the Joliet descriptor (a supplementary volume
// descriptor whose escape sequence names UCS-2), which libisofs does not
// hand out on reading: 32 bytes of UCS-2, big-endian, padded with blanks.
QString jolietVolumeIdOf(QFile& image) {
    // Descriptors sit one to a 2048-byte block from block 16, byte offset 32768; stopping before
    // block 64 bounds the scan when no terminator turns up.
    for (int block = kFirstDescriptorBlock; block < kLastDescriptorBlock; ++block) {
        if (!image.seek(block * kBlock))
            return QString();
        const QByteArray descriptor = image.read(kBlock);
        if (descriptor.size() < kBlock || descriptor.mid(1, 5) != "CD001")
            return QString();
        const auto type = quint8(descriptor[0]);
        // Type 255 closes the descriptor set, so an image without Joliet gives an empty name here.
        if (type == 255)
            return QString();
        const QByteArray escape = descriptor.mid(88, 3);
        if (type != 2 || (escape != "%/@" && escape != "%/C" && escape != "%/E"))
            continue;
        QString id;
        // Sixteen big-endian pairs: bytes 0x00 0x41 give 0x0041, the letter A.
        for (int at = 40; at < 72; at += 2)
            id.append(QChar(char16_t((quint8(descriptor[at]) << 8) | quint8(descriptor[at + 1]))));
        while (id.endsWith(u' '))
            id.chop(1);
        return id;
    }
    return QString();
}

Status readFile(IsoFile* file, QByteArray* bytes) {
    IsoStream* stream = iso_file_get_stream(file);
    if (iso_stream_open(stream) < 0)
        return Status(ERROR_GEN_FAILURE);
    char buffer[64 * 1024];
    int got = 0;
    while ((got = iso_stream_read(stream, buffer, sizeof buffer)) > 0)
        bytes->append(buffer, got);
    iso_stream_close(stream);
    return got < 0 ? Status(ERROR_GEN_FAILURE) : Status::success();
}

Status readFolder(IsoDir* folder, const QString& prefix, std::vector<DiscEntry>* entries) {
    IsoDirIter* children = nullptr;
    if (iso_dir_get_children(folder, &children) != 1)
        return Status(ERROR_GEN_FAILURE);
    IsoNode* node = nullptr;
    Status status;
    while (status.ok() && iso_dir_iter_next(children, &node) == 1) {
        DiscEntry entry;
        entry.path = prefix + QString::fromUtf8(iso_node_get_name(node));
        entry.isFolder = iso_node_get_type(node) == LIBISO_DIR;
        // A node that is neither file nor folder, such as a link, is listed with no bytes.
        if (iso_node_get_type(node) == LIBISO_FILE)
            status = readFile(reinterpret_cast<IsoFile*>(node), &entry.bytes);
        // Added before the descent, so a folder precedes its contents; a file whose read failed is
        // added too, with the bytes got so far.
        entries->push_back(entry);
        if (status.ok() && entry.isFolder)
            status = readFolder(reinterpret_cast<IsoDir*>(node), entry.path + u'/', entries);
    }
    iso_dir_iter_free(children);
    return status;
}

} // namespace

DiscContents readDiscImage(const QString& imagePath, DiscNames names) {
    DiscContents contents;
    QFile file(imagePath);
    if (!file.open(QIODevice::ReadOnly)) {
        contents.status = Status(ERROR_FILE_NOT_FOUND);
        return contents;
    }
    contents.jolietVolumeId = jolietVolumeIdOf(file);
    file.close();

    contents.status = acquireBurnLibrary();
    if (!contents.status.ok())
        return contents;
    IsoDataSource* source = nullptr;
    IsoReadOpts* options = nullptr;
    IsoImage* image = nullptr;
    IsoReadImageFeatures* features = nullptr;
    const QByteArray path = QFile::encodeName(imagePath);
    // The calls stop at the first failure and leave the later pointers null, which is why each is
    // tested before it is freed below.
    if (iso_data_source_new_from_file(path.constData(), &source) < 0 ||
        iso_read_opts_new(&options, 0) < 0 || iso_image_new("", &image) < 0) {
        contents.status = Status(ERROR_GEN_FAILURE);
    } else {
        // libisofs prefers Rock Ridge names when it finds them, so they are switched off for the
        // other two trees; plain ISO 9660 names need Joliet off as well.
        if (names != DiscNames::RockRidge)
            iso_read_opts_set_no_rockridge(options, 1);
        if (names == DiscNames::Joliet)
            iso_read_opts_set_preferjoliet(options, 1);
        if (names == DiscNames::Iso9660)
            iso_read_opts_set_no_joliet(options, 1);
        iso_read_opts_set_input_charset(options, "UTF-8");
        if (iso_image_import(image, source, options, &features) < 0) {
            contents.status = Status(ERROR_GEN_FAILURE);
        } else {
            contents.hasJoliet = iso_read_image_features_has_joliet(features);
            contents.hasRockRidge = iso_read_image_features_has_rockridge(features);
            contents.volumeId = QString::fromUtf8(iso_image_get_volume_id(image));
            contents.status = readFolder(iso_image_get_root(image), QString(), &contents.entries);
        }
    }
    if (features)
        iso_read_image_features_destroy(features);
    if (image)
        iso_image_unref(image);
    if (options)
        iso_read_opts_free(options);
    if (source)
        iso_data_source_unref(source);
    releaseBurnLibrary();
    return contents;
}

} // namespace host::burn

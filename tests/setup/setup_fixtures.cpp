/*
 * Builds synthetic disc images in memory and edits their directory records. build_image gathers
 * the files of a spec, has the ISO builder make a plain image of 2048-byte sectors, pads it, and
 * converts it to the requested sector layout last. The patch functions and root_entry_extent walk
 * the root directory in 2048-byte steps, so they need a plain image (layout 0), which they read or
 * change in place. The executables come from a fixed generator, so their digests hold from run to
 * run.
 */
#include "tests/setup/setup_fixtures.h"

#include <cstdio>
#include <cstring>

#include "tests/fixtures/iso_builder.h"

namespace setup_fixtures {

namespace {

// Stored sector size, then the offset of the 2048 data bytes inside it: with {2352, 24}, the data
// of sector 2 starts at byte 2 * 2352 + 24 = 4728.
const uint32_t kLayouts[4][2] = {{2048, 0}, {2448, 0}, {2352, 16}, {2352, 24}};

// Writes the both-endian form of ISO 9660, little-endian first: 0x01020304 becomes 04 03 02 01 01
// 02 03 04.
void both32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = (uint8_t)(v >> (8 * i)), p[7 - i] = (uint8_t)(v >> (8 * i));
}

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

}  // namespace

std::vector<uint8_t> executable(bool european) {
    // An ELF magic and a fixed pattern, larger than two sectors so that reads cross sectors.
    std::vector<uint8_t> data(european ? 5000 : 4100);
    uint32_t x = european ? 0x5E5 : 0x5B5;
    for (size_t i = 0; i < data.size(); ++i) {
        x = x * 1103515245u + 12345u;
        data[i] = (uint8_t)(x >> 16);
    }
    memcpy(data.data(), "\x7f" "ELF", 4);
    return data;
}

std::vector<uint8_t> build_image(const ImageSpec& spec) {
    std::vector<fixtures::IsoFile> files;
    if (spec.with_system_cnf) {
        // The European name wins when both executables are present, and is also used when neither
        // is, so the boot line then names a file the image lacks.
        const std::string boot = spec.with_european || !spec.with_japanese ? "SLES_908.17" : "SLPS_603.29";
        const std::string text = !spec.system_cnf.empty()
                                     ? spec.system_cnf
                                     : "BOOT2 = cdrom0:\\" + boot + ";1\r\nVER = 1.00\r\nVMODE = PAL\r\n";
        files.push_back({"SYSTEM.CNF", fixtures::bytes(text)});
    }
    for (int i = 0; i < spec.filler_files; ++i) {
        char name[32];
        snprintf(name, sizeof name, "FILE%04d.BIN", i);
        files.push_back({name, fixtures::bytes(name)});
    }
    if (spec.with_european) {
        std::vector<uint8_t> exe = spec.european_bytes.empty() ? executable(true) : spec.european_bytes;
        // Flips one bit past the ELF magic: the size and the magic stay, the digest changes.
        if (spec.modified_european) exe[100] ^= 0x40;
        files.push_back({(spec.european_in_subfolder ? "DATA/" : "") + spec.european_name, exe});
    }
    if (spec.with_japanese)
        files.push_back({"SLPS_603.29", spec.japanese_bytes.empty() ? executable(false) : spec.japanese_bytes});
    files.push_back({"DATA/MOVIE.SFD", fixtures::bytes("not a movie")});
    fixtures::IsoOptions options;
    options.version_suffix = spec.version_suffix;
    std::vector<uint8_t> plain = fixtures::build_iso(files, options);
    // Rounds up to whole sectors (1 byte becomes 2048, 2049 become 4096) before the conversion, so
    // the padding gets the sector layout too.
    plain.resize(plain.size() + (spec.padding_bytes + 2047) / 2048 * 2048, 0);
    return fixtures::to_layout(plain, kLayouts[spec.layout][0], kLayouts[spec.layout][1]);
}

// Finds a root entry by its name (with or without ";1") in a plain image.
static uint8_t* find_root_entry(std::vector<uint8_t>& plain, const std::string& name) {
    const uint8_t* root = &plain[16 * 2048 + 156];
    const uint32_t extent = le32(root + 2), length = le32(root + 10);
    size_t at = (size_t)extent * 2048, end = at + length;
    while (at < end) {
        uint8_t* record = &plain[at];
        // A record never crosses a sector, so a zero length byte means the rest of this sector is
        // unused and the walk goes on at the next one.
        if (record[0] == 0) {
            at = (at / 2048 + 1) * 2048;
            continue;
        }
        std::string id((const char*)record + 33, record[32]);
        if (id == name || id == name + ";1") return record;
        at += record[0];
    }
    return nullptr;
}

bool patch_root_entry_size(std::vector<uint8_t>& plain, const std::string& name, uint32_t size) {
    uint8_t* record = find_root_entry(plain, name);
    if (!record) return false;
    both32(record + 10, size);
    return true;
}

bool patch_root_entry_extent(std::vector<uint8_t>& plain, const std::string& name, uint32_t extent) {
    uint8_t* record = find_root_entry(plain, name);
    if (!record) return false;
    both32(record + 2, extent);
    return true;
}

uint32_t root_entry_extent(std::vector<uint8_t>& plain, const std::string& name) {
    const uint8_t* record = find_root_entry(plain, name);
    return record ? le32(record + 2) : 0;
}

void patch_root_length(std::vector<uint8_t>& plain, uint32_t length) { both32(&plain[16 * 2048 + 156 + 10], length); }

// The size must be at least 16 for the two copies; bytes 16 to 27, the rest of the table record,
// stay zero.
std::vector<uint8_t> font_body(size_t size) {
    std::vector<uint8_t> body(size, 0);
    const uint8_t header[12] = {0, 1, 0, 0, 0, 1, 0, 16, 0, 0, 0, 0};
    memcpy(body.data(), header, sizeof header);
    memcpy(body.data() + 12, "head", 4);
    for (size_t i = 28; i < size; ++i) body[i] = (uint8_t)(i * 7);
    return body;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& data) { return fixtures::write_file(path, data); }

std::vector<uint8_t> read_file(const std::string& path) {
    std::vector<uint8_t> out;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return out;
    uint8_t buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + got);
    fclose(f);
    return out;
}

}  // namespace setup_fixtures

// Synthetic disc images of the two releases for the setup tool's tests, with the synthetic boot
// executables whose digests the test build of the tool accepts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace setup_fixtures {

// The synthetic boot executables: a few sectors of fixed bytes each.
std::vector<uint8_t> executable(bool european);

struct ImageSpec {
    int layout = 0;             // index into the check's sector layouts
    bool with_european = true;  // SLES_908.17 in the root directory
    bool with_japanese = false; // SLPS_603.29 in the root directory
    bool modified_european = false;     // one byte of the European executable changed
    std::string european_name = "SLES_908.17";  // as recorded, before any ";1"
    bool version_suffix = true;
    bool european_in_subfolder = false; // under DATA/ instead of the root
    int filler_files = 0;               // more root entries before it (they sort first)
    uint64_t padding_bytes = 0;         // zero bytes after the last file, in whole sectors
    bool with_system_cnf = true;
    // SYSTEM.CNF's text; empty: a boot line naming the release's executable on the image.
    std::string system_cnf;
    // In place of the synthetic executables when not empty (an executable laid out as a release).
    std::vector<uint8_t> european_bytes, japanese_bytes;
};

// The image as its layout stores it. The default spec is the "known good dump".
std::vector<uint8_t> build_image(const ImageSpec& spec = {});

// Rewrites the size recorded for a root directory entry of a plain (2048-byte) image.
bool patch_root_entry_size(std::vector<uint8_t>& plain, const std::string& name, uint32_t size);
// Rewrites the first sector recorded for a root directory entry of a plain image.
bool patch_root_entry_extent(std::vector<uint8_t>& plain, const std::string& name, uint32_t extent);
// The first sector of a root directory entry of a plain image (0 when there is none).
uint32_t root_entry_extent(std::vector<uint8_t>& plain, const std::string& name);
// Rewrites the root directory's recorded data length in a plain image.
void patch_root_length(std::vector<uint8_t>& plain, uint32_t length);

// A body that passes for a TrueType font: an sfnt header and one table record, padded.
std::vector<uint8_t> font_body(size_t size);

bool write_file(const std::string& path, const std::vector<uint8_t>& data);
std::vector<uint8_t> read_file(const std::string& path);

}  // namespace setup_fixtures

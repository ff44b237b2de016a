// Replacement textures and dumps: file names, the alpha mapping both ways, the texture folder
// switches, refused files, and a replacement going through the registry.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "gs/texture_files.h"
#include "tests/gs/texture_env.h"
#include "tests/gs/texture_test_support.h"
#include "tests/support/fifo.h"

namespace {

// Goes through libpng's simplified API, which takes each u32 as the bytes R, G, B, A in memory, so
// on a little-endian machine red is the low byte and alpha the high one. A row stride of 0 means
// tightly packed rows, so rgba must hold w * h texels.
bool write_png(const std::string& path, u32 w, u32 h, const std::vector<u32>& rgba) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

// On failure the result is empty and w and h keep their values, so callers check the vector's size
// before they use either.
std::vector<u32> read_png(const std::string& path, u32* w, u32* h) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // Set after the header is read, since that call fills in the file's own format. With RGBA
    // asked for, the library converts to four bytes a pixel, which is what out has room for.
    image.format = PNG_FORMAT_RGBA;
    std::vector<u32> out((size_t)image.width * image.height);
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) return {};
    *w = image.width;
    *h = image.height;
    return out;
}

// A file that can't be opened gives an empty string, just as an empty file does. The tests that
// ask whether a file exists therefore open a stream themselves.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Sixteen lower-case digits with leading zeros: 0xBAD gives 0000000000000bad.png.
std::string name_of(u64 hash) {
    char name[32];
    snprintf(name, sizeof name, "%016llx.png", (unsigned long long)hash);
    return name;
}

// Gives each test a folder of its own name and points KVORAN_TEXTURES at it, with dumping off. A
// test that changes either variable calls texture_files_reset afterwards, before it looks up or
// dumps a texture.
class TextureFilesTest : public gs_test::TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        folder_ = texture_test_folder() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        mkdir(folder_.c_str(), 0755);
        setenv("KVORAN_TEXTURES", folder_.c_str(), 1);
        unsetenv("KVORAN_TEX_DUMP");
        texture_files_reset();
    }
    void TearDown() override {
        unsetenv("KVORAN_TEXTURES");
        unsetenv("KVORAN_TEX_DUMP");
        // Comes after both variables are cleared, so that the next test doesn't start with this
        // one's folder or dump switch.
        texture_files_reset();
        TextureTest::TearDown();
    }
    std::string folder_;
};

// Works the hash of a single texel out by hand in wrapping 64-bit arithmetic, then checks that
// size and content both count, and last the order the comparison function gives.
TEST_F(TextureFilesTest, HashTakesTheSizeAndTheTexels) {
    // Below two texels the second lane is its start value, (B << 7) xor (B >> 29) of it.
    const u64 b = 0xC2B2AE3D27D4EB4Full;
    EXPECT_EQ((b << 7) ^ (b >> 29), 0x59571E95FFE0D669ull);
    u32 t = 0x80123456;
    // For a 1 x 1 texture the size word is 1 << 32 | 1; it is mixed with the texel before the
    // multiplication.
    u64 a = ((((u64)1 << 32) | 1) ^ 0x9E3779B97F4A7C15ull ^ t) * 0x100000001B3ull;
    EXPECT_EQ(texture_hash(&t, 1, 1), (a ^ 0x59571E95FFE0D669ull) * 0x9E3779B97F4A7C15ull);
    // The same four texels as 2 x 2 and as 4 x 1: only the size tells them apart.
    u32 four[4] = {1, 2, 3, 4};
    EXPECT_NE(texture_hash(four, 2, 2), texture_hash(four, 4, 1));
    u32 other[4] = {1, 2, 3, 5};
    EXPECT_NE(texture_hash(four, 2, 2), texture_hash(other, 2, 2));
    // All ones is the largest value unsigned but -1 signed. A comparison that subtracted and cut
    // the result to an int would put it before 1.
    u64 sorted[3] = {3, 0xFFFFFFFFFFFFFFFFull, 1};
    qsort(sorted, 3, sizeof(u64), texture_hash_compare);
    EXPECT_EQ(sorted[0], 1u);
    EXPECT_EQ(sorted[2], 0xFFFFFFFFFFFFFFFFull);
}

TEST_F(TextureFilesTest, OnlyExactNamesCount) {
    std::vector<u32> red = {0xFF0000FF};
    ASSERT_TRUE(write_png(folder_ + "/00000000000000FF.png", 1, 1, red));  // upper-case digits count
    // Each name breaks the pattern in one way: too few digits, an upper-case extension, something
    // after the extension, a 0x prefix within the sixteen characters, a sign before the digits. A
    // lenient number parser would accept several of them.
    for (const char* ignored : {"ff.png", "00000000000000EE.PNG", "00000000000000dd.png.bak", "0x000000000000cc.png",
                                "+00000000000000bb.png"})
        ASSERT_TRUE(write_png(folder_ + "/" + ignored, 1, 1, red));
    // The files were written after SetUp's reset, and the count is logged during this first
    // lookup, so the folder is listed at the lookup and not at the reset.
    testing::internal::CaptureStderr();
    u32 w = 0, h = 0;
    u32* t = texture_replace(0xFF, &w, &h);
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(t, nullptr) << log;
    EXPECT_EQ(w, 1u);
    EXPECT_EQ(t[0], 0x800000FFu);  // alpha 255 is the GS's 128
    free(t);
    // The count is what catches ff.png: its value is the good file's, so a lookup by hash could
    // not tell the two apart. The other four are looked up by their own hashes below.
    EXPECT_NE(log.find("1 replacement textures in " + folder_), std::string::npos) << log;
    for (u64 hash : {0xEEull, 0xDDull, 0xCCull, 0xBBull}) EXPECT_EQ(texture_replace(hash, &w, &h), nullptr);
}

TEST_F(TextureFilesTest, DumpAndReplaceRoundTripTheAlpha) {
    setenv("KVORAN_TEX_DUMP", "1", 1);
    texture_files_reset();
    const u32 alphas[] = {0, 64, 127, 128, 0x90};
    // GS alpha 128 is full, so a dump scales by 255 / 128, rounds down and stops at 255: 64 gives
    // 127.5, written as 127, and 0x90 (144) gives 255.
    const u32 png_alphas[] = {0, 127, 253, 255, 255};
    // The way back must not round down: 127 * 128 / 255 is 63.75 and has to become 64 again.
    // Alphas above 128 don't survive the trip: 0x90 returns as 128.
    const u32 back[] = {0, 64, 127, 128, 128};
    std::vector<u32> texels;
    for (u32 a : alphas) texels.push_back(a << 24 | 0x00332211);
    u64 hash = texture_hash(texels.data(), 5, 1);
    texture_dump(hash, texels.data(), 5, 1);
    std::string dumped = folder_ + "/dump/" + name_of(hash);
    u32 w = 0, h = 0;
    std::vector<u32> png = read_png(dumped, &w, &h);
    ASSERT_EQ(png.size(), 5u);
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(png[i], png_alphas[i] << 24 | 0x00332211) << i;

    // Used as a replacement, the dump gives back the GS alpha.
    ASSERT_EQ(rename(dumped.c_str(), (folder_ + "/" + name_of(hash)).c_str()), 0);
    texture_files_reset();
    u32* t = texture_replace(hash, &w, &h);
    ASSERT_NE(t, nullptr);
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(t[i], back[i] << 24 | 0x00332211) << i;
    free(t);
    // Loaded once, copied from then on.
    ASSERT_EQ(remove((folder_ + "/" + name_of(hash)).c_str()), 0);
    // With the file gone the texels can only come from memory. The first result has been freed
    // already, so each call must hand out a buffer of its own, which the caller frees.
    t = texture_replace(hash, &w, &h);
    EXPECT_NE(t, nullptr);
    free(t);
}

TEST_F(TextureFilesTest, DumpsAreWrittenOnceAndNeverOverwrite) {
    setenv("KVORAN_TEX_DUMP", "1", 1);
    texture_files_reset();
    u32 texel = 0x80FFFFFF, other = 0x80000000;
    u64 a = texture_hash(&texel, 1, 1), b = texture_hash(&other, 1, 1);
    mkdir((folder_ + "/dump").c_str(), 0755);
    // Text that is no picture stands in for a file the user has edited; any write by the dump
    // would change it.
    write_text(folder_ + "/dump/" + name_of(a), "painted over");
    texture_dump(a, &texel, 1, 1);
    EXPECT_EQ(file_text(folder_ + "/dump/" + name_of(a)), "painted over");
    texture_dump(b, &other, 1, 1);
    // Also proves that the dump was written, since remove fails on a file that isn't there.
    ASSERT_EQ(remove((folder_ + "/dump/" + name_of(b)).c_str()), 0);
    texture_dump(b, &other, 1, 1);  // dumped already in this run
    EXPECT_FALSE(std::ifstream(folder_ + "/dump/" + name_of(b)).good());
    // With KVORAN_TEX_DUMP=0 nothing is dumped.
    setenv("KVORAN_TEX_DUMP", "0", 1);
    texture_files_reset();
    texture_dump(b, &other, 1, 1);
    EXPECT_FALSE(std::ifstream(folder_ + "/dump/" + name_of(b)).good());
}

TEST_F(TextureFilesTest, TexturesZeroLoadsNothingButDumpsIntoTheDataFolder) {
    // XDG_DATA_HOME must be set by now, as a std::string can't be built from a null pointer.
    std::string data_textures = std::string(getenv("XDG_DATA_HOME")) + "/kvoran/textures";
    u32 texel = 0x80445566;
    u64 hash = texture_hash(&texel, 1, 1);
    (void)!system(("mkdir -p '" + data_textures + "'").c_str());
    // The name matches the texel's hash, so the null result below comes from the switch and not
    // from a lack of files. Black differs from the texel's own colour, which shows later that the
    // file was used.
    ASSERT_TRUE(write_png(data_textures + "/" + name_of(hash), 1, 1, {0xFF000000}));
    setenv("KVORAN_TEXTURES", "0", 1);
    setenv("KVORAN_TEX_DUMP", "1", 1);
    texture_files_reset();
    u32 w, h;
    EXPECT_EQ(texture_replace(hash, &w, &h), nullptr);
    texture_dump(hash, &texel, 1, 1);
    EXPECT_TRUE(std::ifstream(data_textures + "/dump/" + name_of(hash)).good());
    // Unset, the data folder's textures are the replacements.
    unsetenv("KVORAN_TEXTURES");
    texture_files_reset();
    u32* t = texture_replace(hash, &w, &h);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t[0], 0x80000000u);
    free(t);
}

TEST_F(TextureFilesTest, OversizedAndMalformedFilesAreRefusedOnce) {
    // Only the width passes the limit of 8192; one side too long is enough.
    ASSERT_TRUE(write_png(folder_ + "/" + name_of(0x9000), 9000, 10, std::vector<u32>(9000 * 10, 0xFF808080)));
    write_text(folder_ + "/" + name_of(0xBAD), "\x89PNG\r\n\x1a\n this is no picture");
    write_text(folder_ + "/" + name_of(0xE), "");
    for (u64 hash : {0x9000ull, 0xBADull, 0xEull}) {
        u32 w = 7, h = 7;
        testing::internal::CaptureStderr();
        EXPECT_EQ(texture_replace(hash, &w, &h), nullptr);
        std::string first = testing::internal::GetCapturedStderr();
        EXPECT_NE(first.find(folder_ + "/" + name_of(hash) + ": "), std::string::npos) << first;
        if (hash == 0x9000) {
            EXPECT_NE(first.find(": larger than 8192\n"), std::string::npos) << first;
        }
        // The second lookup must be silent: a refusal is remembered, so a bad file doesn't fill
        // the log each time its texture is asked for.
        testing::internal::CaptureStderr();
        EXPECT_EQ(texture_replace(hash, &w, &h), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

// A chunk whose header claims more bytes than the file holds is refused before the picture is
// read (the library would allocate and read 2 GiB for this 110-byte file's text chunk); a
// picture whose chunks all fit, however many, is read.
TEST_F(TextureFilesTest, AChunkLongerThanTheFileIsRefusedUnread) {
    // The name is no hash, so this copy is never taken for a replacement itself.
    ASSERT_TRUE(write_png(folder_ + "/picture", 8, 8, std::vector<u32>(64, 0xFF336699)));
    const std::string png = file_text(folder_ + "/picture");
    // 33 bytes are the 8 of the signature and the 25 of IHDR: length 4, type 4, data 13 and CRC 4.
    // The crafted chunk therefore starts at byte 33.
    ASSERT_GT(png.size(), 33u);
    // The signature and IHDR, a tEXt chunk that claims 0x7FFFFFFF bytes, then the rest.
    const std::string crafted = png.substr(0, 33) + std::string("\x7F\xFF\xFF\xFFtEXt", 8) + std::string(30, 'a') + png.substr(33);
    write_text(folder_ + "/" + name_of(0x7E47), crafted);
    // The picture cut inside its last chunk, and the picture itself.
    write_text(folder_ + "/" + name_of(0xC07), png.substr(0, png.size() - 2));
    write_text(folder_ + "/" + name_of(0x600D), png);
    // The last chunk, IEND, has no data and takes 12 bytes, so it starts at size - 12. Cutting two
    // bytes leaves its claimed length of 0 true but its CRC short, so the check has to count the
    // CRC too.
    struct Case {
        u64 hash;
        std::string message;
    } cases[] = {
        {0x7E47, "a chunk of 2147483647 bytes at byte 33 runs past the end of the file (" + std::to_string(crafted.size()) + " bytes)"},
        {0xC07, "a chunk of 0 bytes at byte " + std::to_string(png.size() - 12) + " runs past the end of the file (" +
                    std::to_string(png.size() - 2) + " bytes)"},
    };
    for (const Case& c : cases) {
        u32 w = 7, h = 7;
        testing::internal::CaptureStderr();
        EXPECT_EQ(texture_replace(c.hash, &w, &h), nullptr);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(folder_ + "/" + name_of(c.hash) + ": " + c.message + "\n"), std::string::npos) << log;
    }
    // The picture itself, every chunk whole: read.
    u32 w = 0, h = 0;
    u32* texels = texture_replace(0x600D, &w, &h);
    ASSERT_NE(texels, nullptr);
    EXPECT_EQ(w, 8u);
    EXPECT_EQ(texels[63], 0x80336699u);
    free(texels);
}

// A FIFO under a replacement's name, or a dump's, is not opened (a plain open would stop the GS
// for ever): the game's texture is used, the log says why, and no dump is written over it.
TEST_F(TextureFilesTest, FifosAreNotOpened) {
    ASSERT_TRUE(write_png(folder_ + "/picture", 1, 1, {0xFF000000}));
    const std::string png = file_text(folder_ + "/picture");
    ASSERT_FALSE(png.empty());
    // The FIFO is given the bytes of a valid picture, so the refusal must come from the kind of
    // file and not from its content.
    testing_support::HeldFifo fifo(folder_ + "/" + name_of(0xF1F0), png);
    ASSERT_TRUE(fifo.ready());
    u32 w = 7, h = 7;
    testing::internal::CaptureStderr();
    EXPECT_EQ(texture_replace(0xF1F0, &w, &h), nullptr);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(folder_ + "/" + name_of(0xF1F0) + ": not a regular file, not read"), std::string::npos) << log;

    setenv("KVORAN_TEX_DUMP", "1", 1);
    texture_files_reset();
    u32 texel = 0x80123456;
    u64 hash = texture_hash(&texel, 1, 1);
    mkdir((folder_ + "/dump").c_str(), 0755);
    const std::string dump = folder_ + "/dump/" + name_of(hash);
    ASSERT_EQ(mkfifo(dump.c_str(), 0600), 0);
    texture_dump(hash, &texel, 1, 1);
    struct stat st;
    ASSERT_EQ(stat(dump.c_str(), &st), 0);
    // Still a FIFO: the dump neither wrote a file in its place nor renamed one over it.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // mkfifo fails on a name that exists, so a FIFO left here would stop the next run in the same
    // folder.
    remove(dump.c_str());
}

// The upload takes the replacement's size and counts its bytes; the record carries its texels.
TEST_F(TextureFilesTest, ReplacementThroughTheRegistry) {
    std::vector<u32> texels(256 * 256);
    for (u32 i = 0; i < texels.size(); ++i) texels[i] = 0x80000000 | i;
    // PSMCT32 texels decode to the words uploaded, so the hash of the source is the one the
    // registry computes, and the file can be named before the upload.
    gs_test::upload(0, 4, PSMCT32, 256, 256, texels.data(), texels.size() * 4);
    u64 hash = texture_hash(texels.data(), 256, 256);
    ASSERT_TRUE(write_png(folder_ + "/" + name_of(hash), 2048, 2048, std::vector<u32>(2048 * 2048, 0xFF0000FF)));
    texture_files_reset();
    u64 before;
    texture_registry_usage(&before);
    const u64 key[3] = {1, 2, 3};
    // The upload into the registry is made with the frame lock held.
    frame_lock();
    u32 id = gs_texture_upload(key, 0, 4, PSMCT32, 256, 256, 0, 0, 0);
    frame_unlock();
    ASSERT_NE(id, 0u);
    u64 after;
    texture_registry_usage(&after);
    // 2048 * 2048 * 4 bytes are 16 MiB; the game's own 256 x 256 texture would count only 256 KiB.
    EXPECT_EQ(after - before, 16u << 20);
    EXPECT_EQ(g_texture_slots[id].width, 2048u);
    FrameRecord* f = gs_frame_current();
    ASSERT_EQ(f->upload_count, 1u);
    EXPECT_EQ(f->uploads[0].width, 2048u);
    EXPECT_EQ(f->uploads[0].height, 2048u);
    // The last texel shows that the record holds the whole replacement, with the file's alpha of
    // 255 already turned into 128.
    EXPECT_EQ(((const u32*)f->uploads[0].pixels)[2048 * 2048 - 1], 0x800000FFu);
}

}  // namespace

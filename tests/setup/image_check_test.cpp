// The disc image check and the shared text choice.
#include <gtest/gtest.h>

#include <QFile>

#include "setup/image_check.h"
#include "setup/state.h"
#include "tests/setup/setup_fixtures.h"
#include "tests/setup/setup_test.h"

using namespace setup;
using namespace setup_test;
using setup_fixtures::ImageSpec;

namespace {

// Builds disc images in memory, writes them to a file and compares what check_image says of them.
// Most tests start from a good image and spoil one thing, so one rule decides the outcome, and the
// message is usually compared word for word. Two pieces of state are shared: the sector layout
// found by the last successful detection, which current_layout() returns, and the global
// portuguese, which picks the language. Tests that use both languages therefore compare the
// English texts first and switch afterwards.
const char kOtherGame[] =
    "This disc is another game or another region: the European (SLES-90817) or the Japanese (SLPS-60329) "
    "release is needed.";
const char kOtherBuild[] =
    "This disc's executable is another build (a modified or translated version, like the Brazilian fan "
    "translation): the port needs the original European or Japanese release.";
const char kEuropeOk[] = "Astreon: The Nocthar (Europe, SLES-90817): OK.";

struct CheckTest : testing::Test {
    Folders folders;
    // Calls without a name overwrite the same file, so a result must not depend on the image of an
    // earlier call. A failed write is reported with EXPECT because ASSERT can't be used in a
    // function that returns a value.
    ImageCheck check(const std::vector<uint8_t>& image, const char* name = "image.iso") {
        const QString path = folders.path(name);
        EXPECT_TRUE(setup_fixtures::write_file(str(path), image));
        return check_image(path);
    }
};

TEST_F(CheckTest, RecognisesTheEuropeanImageInEveryLayout) {
    const std::vector<uint8_t> exe = setup_fixtures::executable(true);
    // Every turn needs another layout than the one the previous check left behind, so detection
    // that merely kept the current layout would fail here.
    for (int layout = sector_layout_count - 1; layout >= 0; --layout) {
        SCOPED_TRACE(layout);
        ImageSpec spec;
        spec.layout = layout;
        const std::vector<uint8_t> image = setup_fixtures::build_image(spec);
        const ImageCheck c = check(image);
        EXPECT_TRUE(c.ok);
        EXPECT_EQ(str(c.message), kEuropeOk);
        EXPECT_TRUE(c.european);
        EXPECT_EQ(str(c.executable_name), "SLES_908.17");
        EXPECT_EQ(c.executable, to_bytes(exe));
        EXPECT_EQ(c.image_size, (qint64)image.size());
        EXPECT_EQ(current_layout().sector_size, sector_layouts[layout].sector_size);
        EXPECT_EQ(current_layout().data_offset, sector_layouts[layout].data_offset);
    }
}

TEST_F(CheckTest, RecognisesTheJapaneseImage) {
    ImageSpec spec;
    // A default spec holds the European executable, and that one is tried first, so it has to go
    // before the Japanese one is looked at.
    spec.with_european = false;
    spec.with_japanese = true;
    spec.layout = 2;
    const ImageCheck c = check(setup_fixtures::build_image(spec));
    EXPECT_TRUE(c.ok);
    EXPECT_FALSE(c.european);
    EXPECT_EQ(str(c.executable_name), "SLPS_603.29");
    EXPECT_EQ(str(c.message), "Astreon: Velmire Nocthar Corvanta (Japan, SLPS-60329): OK.");
}

TEST_F(CheckTest, RefusesWhatIsNoImage) {
    // The reason comes after the text, from the system's error.
    EXPECT_EQ(str(check_image(folders.path("missing.iso")).message),
              "The file can't be opened. There is no file of that name.");
    // With a plain file named "file", the path below uses it as a folder, which the system reports
    // differently from a missing name.
    ASSERT_TRUE(put_file(folders.path("file"), "x"));
    EXPECT_EQ(str(check_image(folders.path("file/image.iso")).message),
              "The file can't be opened. A file stands where one of its folders should be.");
    // The image is good, so the faults below are the only reason it can't be opened; each ends
    // with its own block.
    ASSERT_TRUE(setup_fixtures::write_file(str(folders.path("image.iso")), setup_fixtures::build_image()));
    {
        ScopedEnv fault("KVORAN_SETUP_TEST_FAULT", "open:image.iso:EACCES");
        EXPECT_EQ(str(check_image(folders.path("image.iso")).message), "The file can't be opened. Permission denied.");
    }
    {
        ScopedEnv fault("KVORAN_SETUP_TEST_FAULT", "open:image.iso:EIO");
        EXPECT_EQ(str(check_image(folders.path("image.iso")).message),
                  "The file can't be opened. An input/output error: the disk may be damaged.");
    }
    // Ends before sector 16 in every layout.
    const ImageCheck short_file = check(std::vector<uint8_t>(16 * 2048 + 5, 0));
    EXPECT_FALSE(short_file.ok);
    EXPECT_EQ(str(short_file.message), "This is not a disc image (ISO 9660).");
    // The size is filled in even for a refused file: 16 * 2048 + 5 = 32773 bytes.
    EXPECT_EQ(short_file.image_size, 16 * 2048 + 5);
    EXPECT_TRUE(short_file.executable.isEmpty());
}

TEST_F(CheckTest, AFailedDetectionKeepsTheLayoutOfTheLastCheck) {
    ImageSpec raw;
    raw.layout = 3;
    ASSERT_TRUE(check(setup_fixtures::build_image(raw)).ok);
    // A hundred bytes match no layout, so the one found for the raw image, 2352-byte sectors with
    // data at offset 24, must still stand afterwards.
    EXPECT_FALSE(check(std::vector<uint8_t>(100, 1), "junk.bin").ok);
    EXPECT_EQ(current_layout().sector_size, 2352u);
    EXPECT_EQ(current_layout().data_offset, 24u);
}

TEST_F(CheckTest, FindsTheExecutableByItsNameAlone) {
    // Letter case and a missing version suffix don't matter, but the name must match over its
    // whole length: one character more or one fewer makes it another file, which a comparison of
    // prefixes would miss.
    struct Case {
        const char* name;
        bool suffix;
        bool found;
    } cases[] = {
        {"SLES_908.17", true, true},
        {"SLES_908.17", false, true},
        {"sles_908.17", true, true},
        {"SLES_908.17X", true, false},
        {"SLES_908.1", false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ImageSpec spec;
        spec.european_name = k.name;
        spec.version_suffix = k.suffix;
        const ImageCheck c = check(setup_fixtures::build_image(spec));
        EXPECT_EQ(c.ok, k.found);
        if (!k.found) {
            EXPECT_EQ(str(c.message), kOtherGame);
        }
    }
}

TEST_F(CheckTest, SearchesOnlyTheRootDirectory) {
    ImageSpec spec;
    spec.european_in_subfolder = true;
    EXPECT_EQ(str(check(setup_fixtures::build_image(spec)).message), kOtherGame);
}

TEST_F(CheckTest, WalksOnIntoTheNextDirectoryBlock) {
    // Enough entries before the executable that the root directory spans three blocks, each
    // ended by zero padding.
    ImageSpec spec;
    spec.filler_files = 100;
    const std::vector<uint8_t> image = setup_fixtures::build_image(spec);
    // The root directory's record starts at byte 156 of the volume descriptor in sector 16, and
    // its length at byte 10 of that record, low byte first. Two of the four bytes do for lengths
    // below 65536: 0x00 and 0x18 give 0x1800 = 6144, the three blocks asked for below.
    const uint32_t root_length = image[16 * 2048 + 156 + 10] | image[16 * 2048 + 156 + 11] << 8;
    ASSERT_GE(root_length, 3u * 2048);
    // A walk that took the zero padding for the end of the directory would stop in the first block
    // and report another game.
    EXPECT_TRUE(check(image).ok);
}

TEST_F(CheckTest, AWrongEuropeanDigestEndsTheCheck) {
    ImageSpec spec;
    spec.modified_european = true;
    spec.with_japanese = true;  // correct, but never tried
    const ImageCheck c = check(setup_fixtures::build_image(spec));
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(str(c.message), kOtherBuild);
    // The bytes that were read stay in the result, while the name and the region are left unset
    // because the digest didn't match.
    EXPECT_EQ(c.executable.size(), 5000);
    EXPECT_TRUE(c.executable_name.isEmpty());
    EXPECT_FALSE(c.european);
}

// kvoran starts the executable the image's SYSTEM.CNF names, out of the folder the install puts
// it in: an image whose boot line names anything else is refused with what it names.
TEST_F(CheckTest, TheBootLineMustNameTheExecutableItInstalls) {
    // Leaves room for 17 more characters within the 2047 that are read: "BOOT2 = cdrom0:\" takes
    // 16 and the 17th is the first letter of the name, which is why that case reports a file
    // called "S".
    const std::string padding(2030, ' ');
    // The refusals come in a fixed order: first a name that isn't plain, then one over 31
    // characters, then one that differs from the executable found. Control characters are shown as
    // escapes such as \x1B, so a disc can't send them to a terminal, and a byte above 127 is shown
    // as one character: C3 A9 appears as two letters, not as one.
    struct Case {
        const char* what;
        std::string text;  // SYSTEM.CNF; "-" for none
        bool european;
        const char* refusal;  // nullptr: accepted
    } cases[] = {
        {"plain", "BOOT2 = cdrom0:\\SLES_908.17;1\r\nVER = 1.00\r\n", true, nullptr},
        {"no version", "BOOT2 = cdrom0:\\SLES_908.17\r\n", true, nullptr},
        {"Japanese", "BOOT2 = cdrom0:\\SLPS_603.29;1\r\n", false, nullptr},
        // kvoran then starts the European executable.
        {"no boot line", "VMODE = PAL\r\n", true, nullptr},
        {"no SYSTEM.CNF", "-", true, nullptr},
        {"traversal", "BOOT2 = cdrom0:\\..\\outside.elf;1\r\n", true,
         "This disc's SYSTEM.CNF starts \"..\\outside.elf\", which is no plain file name (it holds a folder "
         "separator, \"..\", a control character or a letter outside ASCII): kvoran would not start it."},
        {"slash", "BOOT2 = cdrom0:\\DATA/SLES_908.17;1\r\n", true,
         "This disc's SYSTEM.CNF starts \"DATA/SLES_908.17\", which is no plain file name (it holds a folder "
         "separator, \"..\", a control character or a letter outside ASCII): kvoran would not start it."},
        {"control characters", "BOOT2 = cdrom0:\\SLES\x1b[2J\x7f.17;1\r\n", true,
         "This disc's SYSTEM.CNF starts \"SLES\\x1B[2J\\x7F.17\", which is no plain file name (it holds a folder "
         "separator, \"..\", a control character or a letter outside ASCII): kvoran would not start it."},
        // kvoran takes printable ASCII only: what it refuses, the check names as kvoran's refusal.
        {"a letter outside ASCII", "BOOT2 = cdrom0:\\SLES_908.17\xC3\xA9;1\r\n", true,
         "This disc's SYSTEM.CNF starts \"SLES_908.17\u00C3\u00A9\", which is no plain file name (it holds a folder "
         "separator, \"..\", a control character or a letter outside ASCII): kvoran would not start it."},
        {"too long", "BOOT2 = cdrom0:\\SLES_908.17_AND_THEN_SOME_MORE_NAME;1\r\n", true,
         "This disc's SYSTEM.CNF starts a file of 35 characters (\"SLES_908.17_AND_THEN_SOME_MORE_NAME\"), "
         "longer than the 31 kvoran reads: kvoran would not start it."},
        {"another name", "BOOT2 = cdrom0:\\SLES_999.99;1\r\n", true,
         "This disc's SYSTEM.CNF starts \"SLES_999.99\", not its executable SLES_908.17: kvoran would not find "
         "what it starts."},
        // The install writes the name in upper case; a file system that tells cases apart has no other.
        {"lower case", "BOOT2 = cdrom0:\\sles_908.17;1\r\n", true,
         "This disc's SYSTEM.CNF starts \"sles_908.17\", not its executable SLES_908.17: kvoran would not find "
         "what it starts."},
        {"the other release", "BOOT2 = cdrom0:\\SLES_908.17;1\r\n", false,
         "This disc's SYSTEM.CNF starts \"SLES_908.17\", not its executable SLPS_603.29: kvoran would not find "
         "what it starts."},
        // kvoran reads the first 2047 bytes of SYSTEM.CNF only.
        {"past the first sector", padding + "BOOT2 = cdrom0:\\SLES_908.17;1\r\n", true,
         "This disc's SYSTEM.CNF starts \"S\", not its executable SLES_908.17: kvoran would not find what it "
         "starts."},
        {"Japanese without SYSTEM.CNF", "-", false,
         "This disc's SYSTEM.CNF names no boot executable (or the disc has none): kvoran then starts SLES_908.17, "
         "but this disc's executable is SLPS_603.29."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageSpec spec;
        spec.with_european = c.european;
        spec.with_japanese = !c.european;
        // The dash leaves the file out of the image altogether, which is another case than a file
        // without a boot line; for a European image both end the same way.
        spec.with_system_cnf = c.text != "-";
        if (spec.with_system_cnf) spec.system_cnf = c.text;
        const ImageCheck result = check(setup_fixtures::build_image(spec));
        EXPECT_EQ(result.ok, c.refusal == nullptr);
        if (c.refusal) {
            EXPECT_EQ(str(result.message), c.refusal);
            // The executable itself was the right one, yet its name and region stay unset, as with
            // a wrong digest.
            EXPECT_TRUE(result.executable_name.isEmpty());
            EXPECT_FALSE(result.european);
        }
    }
    // Set after the loop because the table above holds English texts. The backslash and the dots
    // of the name are quoted unchanged in this language too.
    portuguese = true;
    ImageSpec spec;
    spec.system_cnf = "BOOT2 = cdrom0:\\..\\x;1\r\n";
    EXPECT_EQ(str(check(setup_fixtures::build_image(spec)).message),
              "O SYSTEM.CNF deste disco inicia \"..\\x\", que não é um simples nome de arquivo (contém um "
              "separador de pastas, \"..\", um caractere de controle ou uma letra fora do ASCII): o kvoran não o "
              "iniciaria.");
}

// An executable record whose size no release's executable can have is a damaged directory, not
// another build: refused unread, with the size it gives.
TEST_F(CheckTest, AnExecutableSizeNoReleaseHasIsADamagedDirectory) {
    struct Case {
        // Unsigned and shown as such: 0xFFFFFFFF must read as 4294967295 bytes, not as -1 or as a
        // small number after a wrap. The middle case, 40 << 20 = 41943040, is 40 MiB against the
        // 32 allowed.
        uint32_t size;
        const char* message;
    } cases[] = {
        {0, "This disc's directory gives its executable SLES_908.17 a size of 0 bytes: the image is damaged. Make the "
            "image again."},
        {40u << 20, "This disc's directory gives its executable SLES_908.17 a size of 41943040 bytes, more than the 32 "
                    "MiB of the console's memory that an executable must fit into: the image is damaged. Make the image "
                    "again."},
        {0xFFFFFFFFu, "This disc's directory gives its executable SLES_908.17 a size of 4294967295 bytes, more than the "
                      "32 MiB of the console's memory that an executable must fit into: the image is damaged. Make the "
                      "image again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        ImageSpec spec;
        spec.with_japanese = true;  // correct, but never tried
        std::vector<uint8_t> image = setup_fixtures::build_image(spec);
        // Changes the size in the directory record and nothing else, so the image still has its
        // full length and can't be refused as cut short.
        ASSERT_TRUE(setup_fixtures::patch_root_entry_size(image, "SLES_908.17", c.size));
        const ImageCheck result = check(image);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(str(result.message), c.message);
        // Empty because the size is judged before any byte is read. Without that order, a damaged
        // record could ask for 4 GiB of memory.
        EXPECT_TRUE(result.executable.isEmpty());
    }
    // The largest size an executable may have is read, and judged by its bytes.
    std::vector<uint8_t> largest = setup_fixtures::build_image();
    // Shows that the limit itself is allowed: the record passes the size rule, and the image is
    // then refused for not holding that many bytes.
    ASSERT_TRUE(setup_fixtures::patch_root_entry_size(largest, "SLES_908.17", max_executable_bytes));
    EXPECT_TRUE(check(largest).message.startsWith("This image is incomplete: the file ends after"));
    portuguese = true;
    std::vector<uint8_t> empty = setup_fixtures::build_image();
    ASSERT_TRUE(setup_fixtures::patch_root_entry_size(empty, "SLES_908.17", 0));
    EXPECT_EQ(str(check(empty).message), "O diretório deste disco dá ao executável SLES_908.17 o tamanho de 0 bytes: a "
                                         "imagem está danificada. Faça a imagem de novo.");
}

// Reads the disc's size in sectors from bytes 80 to 83 of the volume descriptor, low byte first:
// 2C 01 00 00 gives 300. It works for plain images only, where sector 16 starts at 16 * 2048. The
// cast matters for the last byte, since shifting 0x80 or more by 24 would overflow a signed int.
uint32_t volume_sectors(const std::vector<uint8_t>& plain) {
    const uint8_t* p = &plain[16 * 2048 + 80];
    return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24;
}

// A SYSTEM.CNF recorded past the end of an image that is otherwise whole names no boot
// executable, as kvoran reads it: kvoran starts the European one, so a European image is taken
// and a Japanese one is refused for that reason, not called incomplete.
TEST_F(CheckTest, ASystemCnfPastTheEndNamesNoBootExecutable) {
    for (bool european : {true, false}) {
        SCOPED_TRACE(european ? "European" : "Japanese");
        ImageSpec spec;
        spec.with_european = european;
        spec.with_japanese = !european;
        std::vector<uint8_t> image = setup_fixtures::build_image(spec);
        // The image keeps the length its descriptor gives, so it counts as whole; just this one
        // record points 100 sectors beyond it.
        ASSERT_TRUE(setup_fixtures::patch_root_entry_extent(image, "SYSTEM.CNF", volume_sectors(image) + 100));
        const ImageCheck c = check(image);
        EXPECT_EQ(c.ok, european);
        if (!european) {
            EXPECT_EQ(str(c.message), "This disc's SYSTEM.CNF lies past the end of the image, so kvoran reads no boot "
                                      "executable from it and starts SLES_908.17, but this disc's executable is "
                                      "SLPS_603.29.");
        }
    }
    portuguese = true;
    ImageSpec spec;
    spec.with_european = false;
    spec.with_japanese = true;
    std::vector<uint8_t> image = setup_fixtures::build_image(spec);
    // An extent near the top of its 32 bits has to end in the same message. Its byte offset, about
    // 8.8 million million, fits only into 64 bits.
    ASSERT_TRUE(setup_fixtures::patch_root_entry_extent(image, "SYSTEM.CNF", 0xFFFFFFF0u));
    EXPECT_EQ(str(check(image).message), "O SYSTEM.CNF deste disco fica além do fim da imagem, então o kvoran não lê "
                                         "dele nenhum executável de boot e inicia SLES_908.17, mas o executável deste "
                                         "disco é SLPS_603.29.");
}

TEST_F(CheckTest, SizesInTheImageNeverReadPastItsData) {
    // A directory length that cuts a record's fixed part, and one of 0.
    for (uint32_t length : {40u, 0u}) {
        // The directory's first record, the one for itself, takes 34 bytes. A length of 40 leaves
        // 6 bytes of the next, fewer than the 33 of its fixed part, so that record must not be
        // read. A length of 0 holds no record at all.
        SCOPED_TRACE(length);
        std::vector<uint8_t> cut = setup_fixtures::build_image();
        setup_fixtures::patch_root_length(cut, length);
        EXPECT_EQ(str(check(cut).message), kOtherGame);
    }

    // One far beyond the file: what the file holds is walked, and the real records are found.
    std::vector<uint8_t> long_dir = setup_fixtures::build_image();
    setup_fixtures::patch_root_length(long_dir, 0xFFFFFFFFu);
    EXPECT_TRUE(check(long_dir).ok);

    // An executable recorded past the end of the file: the file is short of it, and nothing is
    // read.
    std::vector<uint8_t> beyond = setup_fixtures::build_image();
    // One MiB is below the 32 MiB limit, so the size rule lets it through and the length of the
    // file has to catch it.
    ASSERT_TRUE(setup_fixtures::patch_root_entry_size(beyond, "SLES_908.17", 1u << 20));
    const ImageCheck b = check(beyond);
    EXPECT_TRUE(b.message.startsWith("This image is incomplete: the file ends after")) << str(b.message);
    EXPECT_TRUE(b.executable.isEmpty());
}

TEST_F(CheckTest, AShortImageIsRefusedInEveryLayout) {
    std::vector<uint8_t> plain = setup_fixtures::build_image();
    const uint32_t sectors = volume_sectors(plain);
    // The cuts below are counted in sectors, so the image must hold exactly as many as its
    // descriptor says, with nothing after them.
    ASSERT_EQ(plain.size(), sectors * 2048u);
    // The executable's first sector is followed by its second: a cut there is inside it.
    const uint32_t executable = setup_fixtures::root_entry_extent(plain, "SLES_908.17");
    // Sectors 16 and 17 belong to the volume descriptors, so the executable has to start after
    // them for the cuts to test different places.
    ASSERT_GT(executable, 17u);
    ASSERT_LT(executable + 1, sectors);
    for (int layout = 0; layout < sector_layout_count; ++layout) {
        ImageSpec spec;
        spec.layout = layout;
        const std::vector<uint8_t> whole = setup_fixtures::build_image(spec);
        // Positions in the file go by the full sector with its extra bytes, 2352 in a raw image,
        // while the numbers in the message count sectors and are the same in every layout.
        const size_t sector = sector_layouts[layout].sector_size;
        // held counts complete sectors only. A cut 100 bytes into the sector after the
        // executable's first leaves executable + 1 of them, as sectors are numbered from 0. In the
        // layout with data at offset 24, the data ends at 2072 of 2352, so the one missing byte at
        // the end isn't even data, and the sector still doesn't count.
        struct Cut {
            size_t size;
            uint64_t held;
        } cuts[] = {
            {whole.size() - 1, sectors - 1},  // one byte short: the last sector is not whole
            {(executable + 1) * sector + 100, executable + 1},  // inside the executable
            {18 * sector, 18},  // past the volume descriptors
        };
        for (const Cut& cut : cuts) {
            SCOPED_TRACE(testing::Message() << "layout " << layout << ", " << cut.size << " bytes");
            const ImageCheck c = check(std::vector<uint8_t>(whole.begin(), whole.begin() + (long)cut.size));
            EXPECT_FALSE(c.ok);
            EXPECT_EQ(str(c.message), "This image is incomplete: the file ends after " + std::to_string(cut.held) +
                                          " of the " + std::to_string(sectors) +
                                          " sectors its disc needs (the copy or the download was cut short). Make "
                                          "the image again.");
            EXPECT_TRUE(c.executable.isEmpty());
        }
        // Cut inside the volume descriptor, which holds the disc's size: it is short, not another
        // game.
        for (size_t inside : {(size_t)10, (size_t)1000, (size_t)2040}) {
            SCOPED_TRACE(inside);
            // The positions are counted from the start of the sector's data. Even the smallest,
            // 10, lies behind the identifier in bytes 1 to 5, so the layout is still recognised,
            // but before the disc's size at byte 80; 2040 cuts just 8 bytes off.
            const size_t cut = 16 * sector + sector_layouts[layout].data_offset + inside;
            const ImageCheck c = check(std::vector<uint8_t>(whole.begin(), whole.begin() + (long)cut));
            EXPECT_FALSE(c.ok);
            EXPECT_EQ(str(c.message), "This image is incomplete: the file ends inside its volume descriptor (sector "
                                      "16), so the copy or the download was cut short. Make the image again.");
        }
        // Whole, or with more after it, the image passes.
        std::vector<uint8_t> longer = whole;
        // 5000 bytes are two plain sectors and 904 bytes more, so the extra part needn't be a
        // whole number of sectors.
        longer.resize(whole.size() + 5000, 0);
        EXPECT_TRUE(check(whole).ok);
        EXPECT_TRUE(check(longer).ok);
    }
    portuguese = true;
    // Exactly one plain sector is missing, hence the count of sectors - 1 in the text.
    const ImageCheck c = check(std::vector<uint8_t>(plain.begin(), plain.end() - 2048));
    EXPECT_EQ(str(c.message), "Esta imagem está incompleta: o arquivo termina depois de " + std::to_string(sectors - 1) +
                                  " dos " + std::to_string(sectors) +
                                  " setores de que o disco precisa (a cópia ou o download foi interrompido). Faça a "
                                  "imagem de novo.");
    EXPECT_EQ(str(check(std::vector<uint8_t>(plain.begin(), plain.begin() + 16 * 2048 + 500)).message),
              "Esta imagem está incompleta: o arquivo termina dentro do descritor de volume (setor 16), então a cópia "
              "ou o download foi interrompido. Faça a imagem de novo.");
}

TEST_F(CheckTest, OnlyARegularFileIsAnImage) {
    const char kNotAFile[] =
        "This is not a file but a folder, a device or a pipe: choose the disc image file itself.";
    // Opening a pipe for reading can wait for a writer, and /dev/zero never ends, so the kind of
    // file has to be settled before anything is read. The object has to live until the last check
    // of the pipe below.
    FifoWithWriter fifo(folders.path("pipe.iso"));
    EXPECT_EQ(str(check_image(folders.path("pipe.iso")).message), kNotAFile);
    EXPECT_EQ(str(check_image(folders.root.path()).message), kNotAFile);
    EXPECT_EQ(str(check_image("/dev/zero").message), kNotAFile);
    portuguese = true;
    EXPECT_EQ(str(check_image(folders.path("pipe.iso")).message),
              "Isto não é um arquivo, e sim uma pasta, um dispositivo ou um pipe: escolha o próprio arquivo da imagem "
              "do disco.");
}

TEST_F(CheckTest, ReadSectorsClipsToTheCountAndTheFile) {
    const std::vector<uint8_t> image = setup_fixtures::build_image();
    const QString path = folders.path("plain.iso");
    ASSERT_TRUE(setup_fixtures::write_file(str(path), image));
    // read_sectors is given no layout, so this check comes first to make the plain one current;
    // without it, the result would hang on whatever was detected before.
    ASSERT_TRUE(check_image(path).ok);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(read_sectors(file, 16, 0).isEmpty());
    // The literal is split because C and D are hexadecimal digits: written as one, the escape
    // would swallow them and no longer stand for the byte 1.
    EXPECT_EQ(read_sectors(file, 16, 6), QByteArray("\x01" "CD001", 6));
    const uint32_t last = (uint32_t)(image.size() / 2048 - 1);
    // Asks for 10000 bytes at the last sector and gets the 2048 that are left; a shorter answer is
    // how the end of the file shows. A start beyond the end gives nothing at all.
    EXPECT_EQ(read_sectors(file, last, 10000).size(), 2048);
    EXPECT_TRUE(read_sectors(file, 0xFFFFFFFFu, 2048).isEmpty());
}

TEST_F(CheckTest, SpeaksPortugueseWhenAsked) {
    portuguese = true;
    EXPECT_EQ(str(check_image(folders.path("missing.iso")).message),
              "O arquivo não pode ser aberto. Não há arquivo com esse nome.");
    ImageSpec spec;
    // Leaves an image with neither executable, as the Japanese one is off unless asked for.
    spec.with_european = false;
    EXPECT_EQ(str(check(setup_fixtures::build_image(spec)).message),
              "Este disco é de outro jogo ou outra região: é preciso a versão europeia (SLES-90817) ou a japonesa "
              "(SLPS-60329).");
    // The title of a recognised release is the same in both languages.
    EXPECT_EQ(str(check(setup_fixtures::build_image()).message), kEuropeOk);
}

TEST(PickText, ChoosesOneTextOfThePair) {
    // There is no fixture here to look after the language, so the test puts it back itself. The
    // checks are EXPECTs, which let a failing test go on to the last line.
    const bool saved = portuguese;
    portuguese = false;
    EXPECT_EQ(str(pick_text("Options", "Opções")), "Options");
    portuguese = true;
    EXPECT_EQ(str(pick_text("Options", "Opções")), "Opções");
    // An empty Portuguese text stays empty: no falling back to English.
    EXPECT_TRUE(pick_text("Options", "").isEmpty());
    EXPECT_TRUE(pick_text("Options", nullptr).isEmpty());
    portuguese = saved;
}

}  // namespace

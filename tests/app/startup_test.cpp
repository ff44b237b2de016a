// Start-up's reading of the disc: the boot executable's name in SYSTEM.CNF; --shot's list of
// vertical blanks.
#include <gtest/gtest.h>

#include "app/startup.h"

#include <string>
#include <vector>

namespace {

// The name is opened in the disc folder and printed: only a plain file name of at most 31
// printable characters is taken; a path, "..", a control character or a longer name is refused
// (-2) and shown with its unprintable bytes escaped.
TEST(SystemCnf, BootNames) {
    struct Case {
        const char* text;
        int result;
        const char* name;  // the name, or what the refusal shows
    } cases[] = {
        {"BOOT2 = cdrom0:\\SLES_908.17;1\r\nVER = 1.00\r\n", 0, "SLES_908.17"},
        {"BOOT2 = cdrom0:\\SLPS_603.29\nVMODE = NTSC\n", 0, "SLPS_603.29"},
        {"BOOT2 = cdrom0:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ01234;1", 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
        {"BOOT2 = cdrom0:\\A.B.ELF;1", 0, "A.B.ELF"},
        {"BOOT2 = host:\\SLES_908.17;1", -1, nullptr},
        {"BOOT2 = cdrom0:\\;1", -1, nullptr},
        {"", -1, nullptr},
        {"BOOT2 = cdrom0:\\..\\outside.elf;1", -2, "..\\outside.elf"},
        {"BOOT2 = cdrom0:\\../outside.elf;1", -2, "../outside.elf"},
        {"BOOT2 = cdrom0:\\..;1", -2, ".."},
        {"BOOT2 = cdrom0:\\SLES..17;1", -2, "SLES..17"},
        {"BOOT2 = cdrom0:\\DATA\\SLES_908.17;1", -2, "DATA\\SLES_908.17"},
        {"BOOT2 = cdrom0:\\/etc/passwd;1", -2, "/etc/passwd"},
        {"BOOT2 = cdrom0:\\SLES\x1B[2J_908.17;1", -2, "SLES\\x1B[2J_908.17"},
        {"BOOT2 = cdrom0:\\SLES\t908.17;1", -2, "SLES\\x09908.17"},
        {"BOOT2 = cdrom0:\\SLES\x7F\xC3\xA9;1", -2, "SLES\\x7F\\xC3\\xA9"},
        {"BOOT2 = cdrom0:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD;1", -2, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD"},
    };
    for (const Case& c : cases) {
        char name[32] = "unchanged", shown[160] = "unchanged";
        int r = boot_name_from_system_cnf(c.text, name, shown, sizeof shown);
        EXPECT_EQ(r, c.result) << c.text;
        if (r == 0) {
            EXPECT_STREQ(name, c.name);
        } else {
            EXPECT_STREQ(name, "unchanged") << c.text;
        }
        if (r == -2) {
            EXPECT_STREQ(shown, c.name);
        }
    }
}

// --shot's value is decimal numbers separated by commas and nothing else: a mistyped number is
// refused whole, never read as other blanks (1e2 as 1 and 2, 40.5 as 40 and 5, 30x as 30).
TEST(ShotList, OnlyDecimalNumbersSeparatedByCommas) {
    struct Case {
        const char* value;
        std::vector<s32> blanks;  // empty: refused
    } cases[] = {
        {"100,200,300", {100, 200, 300}},
        {"0", {0}},
        {"007,8", {7, 8}},
        {"2147483647", {2147483647}},
        {"1e2", {}},
        {"40.5", {}},
        {"30x", {}},
        {"x30", {}},
        {"", {}},
        {",", {}},
        {",5", {}},
        {"5,", {}},
        {"5,,6", {}},
        {"+5", {}},
        {"-5", {}},
        {"5,-6", {}},
        {" 5", {}},
        {"5 ", {}},
        {"5;6", {}},
        {"0x10", {}},
        {"2147483648", {}},
        {"99999999999999999999999", {}},
    };
    for (const Case& c : cases) {
        s32 list[8] = {};
        int count = 0, given = 0;
        const int r = parse_shot_list(c.value, list, 8, &count, &given);
        if (c.blanks.empty()) {
            EXPECT_EQ(r, -1) << '"' << c.value << '"';
            continue;
        }
        EXPECT_EQ(r, 0) << c.value;
        EXPECT_EQ(std::vector<s32>(list, list + count), c.blanks) << c.value;
        EXPECT_EQ(given, count) << c.value;
    }
    // A list keeps what it has room for and counts the rest; a second value appends.
    s32 list[2];
    int count = 0, given = 0;
    EXPECT_EQ(parse_shot_list("1,2,3", list, 2, &count, &given), 0);
    EXPECT_EQ(parse_shot_list("4", list, 2, &count, &given), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(given, 4);
    EXPECT_EQ(list[1], 2);
}

}  // namespace

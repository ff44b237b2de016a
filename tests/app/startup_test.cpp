// Start-up's reading of the disc: the boot executable's name in SYSTEM.CNF.
#include <gtest/gtest.h>

#include "app/startup.h"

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

}  // namespace

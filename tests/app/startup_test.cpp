// Start-up's reading of the disc: the boot executable's name in SYSTEM.CNF.
#include <gtest/gtest.h>

#include "app/startup.h"

namespace {

TEST(SystemCnf, BootNames) {
    struct Case {
        const char* text;
        const char* name;  // null: none
    } cases[] = {
        {"BOOT2 = cdrom0:\\SLES_908.17;1\r\nVER = 1.00\r\n", "SLES_908.17"},
        {"BOOT2 = cdrom0:\\SLPS_603.29\nVMODE = NTSC\n", "SLPS_603.29"},
        {"BOOT2 = cdrom0:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD;1", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
        {"BOOT2 = host:\\SLES_908.17;1", nullptr},
        {"BOOT2 = cdrom0:\\;1", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        char name[32] = "unchanged";
        int r = boot_name_from_system_cnf(c.text, name);
        if (c.name) {
            EXPECT_EQ(r, 0) << c.text;
            EXPECT_STREQ(name, c.name);
        } else {
            EXPECT_EQ(r, -1) << c.text;
        }
    }
}

}  // namespace

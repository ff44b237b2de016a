/*
 * Gives every test a fresh, private setting and takes it down again. SetUp clears the feature
 * variables, makes a temporary data folder, points the port's host calls at g_fake and resets the
 * port's state; TearDown resets it again and deletes the folder. Tests steer time and the pad by
 * changing g_fake between calls. The load and store helpers work directly on g_ram, the memory the
 * hooks under test use.
 */
#include "tests/port/port_test.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "port/port.h"
#include "runtime/functions.h"
#include "runtime/memory.h"

namespace port_test {

FakeHost g_fake;

// These read g_fake at each call, so a change in a test takes effect at once.
static u32 fake_vblank() { return g_fake.vblank; }
static u32 fake_60hz() { return g_fake.hz60; }
static s64 fake_now() { return g_fake.now_ns; }
static u16 fake_pad() { return g_fake.pad; }

void clear_port_environment() {
    static const char* const names[] = {
        "KVORAN_TRAINING",    "KVORAN_AUTOMASH",    "KVORAN_REVIVAL",     "KVORAN_NOVACOUNTER",
        "KVORAN_WIDESCREEN",  "KVORAN_WIDE_SELECT", "KVORAN_50HZ",        "KVORAN_30FPS_SCENES",
        "KVORAN_UNLOCK_ALL",  "KVORAN_POISON_FREE", "KVORAN_FONT",        "KVORAN_FONT_DEBUG",
    };
    for (const char* n : names) unsetenv(n);
}

void PortTest::SetUp() {
    port_connect();
    clear_port_environment();
    // mkdtemp replaces the X letters in place, so data_home is taken only afterwards.
    std::string pattern = ::testing::TempDir() + "port-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    data_home = pattern;
    setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    g_fake = FakeHost{};
    g_port_host = {fake_vblank, fake_60hz, fake_now, fake_pad};
    g_release_index = 0;
    g_release_addresses = g_release_address_rows[0];
    // Comes last, once the folder, clocks and address table are set.
    port_state_reset();
}

void PortTest::TearDown() {
    port_state_reset();
    // With an error code, a failed removal does not throw.
    std::error_code e;
    std::filesystem::remove_all(data_home, e);
}

std::string PortTest::data_path(const char* name) const { return data_home + "/kvoran/" + name; }

void PortTest::write_data_file(const char* name, const std::string& text) const {
    std::filesystem::create_directories(data_home + "/kvoran");
    std::ofstream(data_path(name), std::ios::binary) << text;
}

std::string PortTest::read_data_file(const char* name) const {
    std::ifstream f(data_path(name), std::ios::binary);
    if (!f) return "<missing>";
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The mask keeps 25 bits, so the alias 0x20800080 reaches the same byte as 0x00800080. memcpy
// allows unaligned addresses.
void put32(u32 a, u32 v) { memcpy(g_ram + (a & 0x1FFFFFF), &v, 4); }
void put16(u32 a, u16 v) { memcpy(g_ram + (a & 0x1FFFFFF), &v, 2); }
void put8(u32 a, u8 v) { g_ram[a & 0x1FFFFFF] = v; }
void putf(u32 a, f32 v) { memcpy(g_ram + (a & 0x1FFFFFF), &v, 4); }
u32 get32(u32 a) {
    u32 v;
    memcpy(&v, g_ram + (a & 0x1FFFFFF), 4);
    return v;
}
u16 get16(u32 a) {
    u16 v;
    memcpy(&v, g_ram + (a & 0x1FFFFFF), 2);
    return v;
}
u8 get8(u32 a) { return g_ram[a & 0x1FFFFFF]; }
f32 getf(u32 a) {
    f32 v;
    memcpy(&v, g_ram + (a & 0x1FFFFFF), 4);
    return v;
}

}  // namespace port_test

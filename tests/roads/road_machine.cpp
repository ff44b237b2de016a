#include "tests/roads/road_machine.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "app/app.h"
#include "devices/disc.h"
#include "gs/gs_thread.h"
#include "guest/guest.h"
#include "iop/sif.h"
#include "runtime/host.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "runtime/memory.h"
#include "tests/fixtures/iso_builder.h"
#include "tests/support/temp_files.h"

namespace guest {
GUEST_DECLARE(func_00100310);
GUEST_DECLARE(func_00100670);
GUEST_DECLARE(func_001004B0);
GUEST_DECLARE(func_00102280);
GUEST_DECLARE(func_00118948);
}  // namespace guest

namespace road_machine {

using namespace guest;

void ev(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    fprintf(stderr, "event: %s\n", text);
    fflush(stderr);
}

void wait_vblank(GuestContext* ctx) {
    const u32 v = vblank_count();
    while (vblank_count() == v) poll(ctx);
}

void start_program(GuestContext* ctx) {
    set_reg(ctx, A0, 0x00507770);
    set_reg(ctx, A1, 0xFFFFFFFF);
    set_reg(ctx, A2, 0x80000);
    set_reg(ctx, A3, 0x00500480);
    set_reg(ctx, T0, 0x00100220);
    const u32 sp = syscall(ctx, 60, SITE);
    set_reg(ctx, GP, 0x00507770);
    set_reg(ctx, SP, sp);
    set_reg(ctx, A0, road_start::k_bss_end);
    set_reg(ctx, A1, 0xFFFFFFFF);
    syscall(ctx, 61, SITE);
    call(ctx, func_00118948, SITE);
    ee_enable_interrupts(ctx);
    call(ctx, func_00100310, SITE);
    call(ctx, func_001004B0, SITE, call(ctx, func_00100670, SITE, 4u));
    call(ctx, func_00102280, SITE);
}

[[noreturn]] void end() {
    fprintf(stderr, "road end\n");
    fflush(stderr);
    _Exit(0);
}

std::string stop_at_zero(const char* function) {
    return std::string("\\*\\*\\* FATAL \\(thread 1\\): call to 00000000, which is not a known function \\(from ") +
           function + "\\)";
}

void RoadTest::SetUp() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
void RoadTest::TearDown() { testing_support::remove_temp_files(); }

namespace {
GuestTableSet g_tables;
std::vector<GuestFunctionRecord> g_records;
}  // namespace

u32 prepare(const std::vector<GuestFunctionRecord>& records, const std::vector<uint8_t>& executable,
            const std::vector<uint8_t>& image, const std::string& folder, u32 gpu_path) {
    const std::string elf = folder + "SLES_908.17", iso = folder + "game.iso";
    if (!fixtures::write_file(elf, executable) || !fixtures::write_file(iso, image)) abort();

    const GuestTableSet& program = g_kvoran_guest_tables;
    g_records.assign(program.table[0], program.table[0] + program.count[0]);
    g_records.insert(g_records.end(), records.begin(), records.end());
    std::sort(g_records.begin(), g_records.end(),
              [](const GuestFunctionRecord& a, const GuestFunctionRecord& b) { return a.address < b.address; });
    g_tables = program;
    g_tables.table[0] = g_records.data();
    g_tables.count[0] = (s32)g_records.size();
    g_tables.digest_known[0] = g_tables.digest_known[1] = 0;
    set_guest_tables(&g_tables);

    // As the port executable starts: the units, the image, the executable and its release.
    connect_units();
    if (cdvd_open_image(iso.c_str()) != 0 || alloc_guest_ram() != 0) abort();
    u32 entry = 0;
    if (load_elf(elf.c_str(), &entry) != 0) abort();
    if (release_identify(executable.data(), executable.size()) != 0) abort();
    calibrate_tsc();
    start_hook();
    g_gpu_path = gpu_path;
    sif_start();
    start_vblank_thread();
    return entry;
}

[[noreturn]] void run(GuestFunction driver, const std::vector<road_start::DataWord>& words, const std::string& folder,
                      u32 gpu_path) {
    prepare({{DRIVER, 4, driver, "road driver"}}, road_start::executable(words), road_start::image(), folder, gpu_path);
    start_main_thread(DRIVER);
}

}  // namespace road_machine

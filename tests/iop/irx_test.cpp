#include <cstdlib>
#include <functional>

#include "devices/disc.h"
#include "iop/iop_kernel.h"
#include "iop/iop_threads.h"
#include "iop/irx.h"
#include "tests/fixtures/iso_builder.h"
#include "tests/iop/iop_test_support.h"
#include "tests/iop/module_fixture.h"

namespace {

using namespace iop_test;
using fixtures::Label;
using fixtures::MipsAssembler;
using fixtures::Relocation;
using namespace fixtures::mips;

class IrxTest : public IopTest {
protected:
    // Links and starts an image as the module loader does, holding the baton.
    int load(const std::vector<uint8_t>& image, const char* name = "test.irx") {
        iop_host_begin();
        int r = irx_load(image.data(), (u32)image.size(), name);
        iop_host_end();
        return r;
    }
};

TEST_F(IrxTest, SystemMemoryPool) {
    EXPECT_EQ(iop_sysmem_max_free(), 0u);  // no pool yet
    EXPECT_EQ(iop_alloc(1), 0x30000u);
    EXPECT_EQ(iop_alloc(1), 0x30100u);
    iop_sysmem_free_block(0x30000);
    EXPECT_EQ(iop_alloc(256), 0x30000u);
    // A request of 0 still gets a block of its own.
    u32 empty = iop_alloc(0);
    EXPECT_EQ(empty, 0x30200u);
    EXPECT_EQ(iop_alloc(0x300), 0x30300u);
    EXPECT_EQ(iop_sysmem_max_free(), 0xD0000u - 0x600);

    // Freed neighbours merge back into one block.
    for (u32 a : {0x30000u, 0x30200u, 0x30100u, 0x30300u}) iop_sysmem_free_block(a);
    EXPECT_EQ(iop_sysmem_max_free(), 0xD0000u);
    iop_sysmem_free_block(0x12345);  // no block starts there: nothing happens
    EXPECT_EQ(iop_sysmem_max_free(), 0xD0000u);

    // The block is cleared.
    iop_write32(0x30000, 0xFFFFFFFF);
    EXPECT_EQ(iop_alloc(16), 0x30000u);
    EXPECT_EQ(iop_read32(0x30000), 0u);

    std::string log = captured([] { EXPECT_EQ(iop_alloc(0xD0000), 0u); });
    EXPECT_NE(log.find("[iop-lle     0] AllocSysMemory(851968): out of memory"), std::string::npos) << log;
    EXPECT_EQ(iop_alloc(0xFFFFFFFF), 0u);
}

TEST_F(IrxTest, Relocations) {
    MipsAssembler a(true);
    Label entry = a.here();
    a.jr(ra);                // 0
    a.move(v0, zero);        // 4
    a.emit(0x00000010);      // 8: R_32
    a.emit(0x08000004);      // 12: R_26, a jump to 0x10
    a.emit(0x3C080001);      // 16: lui $t0, 1 (HI16)
    a.emit(0x25088000);      // 20: addiu $t0, $t0, 0x8000 (LO16): the pair addresses 0x8000
    a.emit(0x3C090000);      // 24: HI16
    a.emit(0x25290010);      // 28: LO16
    a.emit(0x254A0020);      // 32: a second LO16: the remembered list is empty by now
    a.emit(0x12345678);      // 36: a type the loader does not know
    fixtures::IrxOptions o;
    o.extra_relocations = {{8, fixtures::R_32},   {12, fixtures::R_26},   {16, fixtures::R_HI16}, {20, fixtures::R_LO16},
                           {24, fixtures::R_HI16}, {28, fixtures::R_LO16}, {32, fixtures::R_LO16}, {36, 3},
                           {0, fixtures::R_NONE}};
    std::vector<uint8_t> image = fixtures::build_irx(a, entry, o);
    u32 base, start;
    std::string log = captured([&] { ASSERT_EQ(irx_link(image.data(), (u32)image.size(), "rel.irx", &base, &start), 0); });
    EXPECT_EQ(base, 0x30000u);
    EXPECT_EQ(start, 0x30000u);
    EXPECT_NE(log.find("rel.irx: relocation type 3 at 24"), std::string::npos);
    EXPECT_NE(log.find("rel.irx at 00030000 (30 bytes), starting at 00030000"), std::string::npos) << log;
    EXPECT_EQ(rd32(base + 8), 0x30010u);
    EXPECT_EQ(rd32(base + 12), 0x08000000u | (0x30010u >> 2));
    EXPECT_EQ(rd32(base + 16), 0x3C080004u);
    EXPECT_EQ(rd32(base + 20), 0x25088000u);  // 0x0004 << 16 + (s16)0x8000 = 0x38000 = base + 0x8000
    EXPECT_EQ(rd32(base + 24), 0x3C090003u);
    EXPECT_EQ(rd32(base + 28), 0x25290010u);
    EXPECT_EQ(rd32(base + 32), 0x254A0020u);
    EXPECT_EQ(rd32(base + 36), 0x12345678u);
    EXPECT_EQ(rd32(base + 0), 0x03E00008u);
}

TEST_F(IrxTest, SectionsArePlacedAndZeroed) {
    MipsAssembler a(true);
    Label entry = a.here();
    Label counter = a.bss(8);
    a.la(t0, counter);
    a.lw(v0, 0, t0);  // the NOBITS area reads 0
    a.jr(ra);
    a.nop();
    fixtures::IrxOptions o;
    o.bss_size = 64;
    std::vector<uint8_t> image = fixtures::build_irx(a, entry, o);
    iop_fill(0x30000, 0xEE, 0x100);  // what was there before is gone
    EXPECT_EQ(load(image), 0);
    // 20 bytes of code, the zeroed area from 32.
    EXPECT_EQ(rd32(0x30000 + 32 + 8), 0u);
    EXPECT_EQ(rd32(0x30000 + 32 + 60), 0u);
}

TEST_F(IrxTest, ImportsBindToHostFunctionsOrTheLoggingStub) {
    MipsAssembler a(true);
    Label entry = a.label(), results = a.label();
    fixtures::ImportTable sysmem = fixtures::import_table(a, "sysmem", {4, 99});
    fixtures::ImportTable thbase = fixtures::import_table(a, "thbase", {20});
    a.bind(entry);
    a.addiu(sp, sp, -32);
    a.sw(ra, 16, sp);
    a.li(a0, 0);
    a.li(a1, 100);
    a.jal(sysmem.stubs[0]);  // AllocSysMemory(0, 100, 0)
    a.move(a2, zero);
    a.la(s0, results);
    a.sw(v0, 0, s0);
    for (int n = 0; n < 3; ++n) {
        a.li(a0, 0x11);
        a.li(a1, 0x22);
        a.jal(sysmem.stubs[1]);  // not in the export table
        a.addiu(a2, zero, 0x33);
        a.sw(v0, 4 + 4 * n, s0);
    }
    a.jal(thbase.stubs[0]);  // GetThreadId from the start function: no thread runs
    a.nop();
    a.sw(v0, 16, s0);
    a.lw(ra, 16, sp);
    a.addiu(sp, sp, 32);
    a.jr(ra);
    a.move(v0, zero);
    a.bind(results);
    a.space(32);
    std::vector<uint8_t> image = fixtures::build_irx(a, entry);
    u32 results_at = 0x30000 + a.address_of(results, 0);
    std::string log = captured([&] { EXPECT_EQ(load(image), 0); });
    EXPECT_NE(rd32(results_at), 0u);
    EXPECT_EQ(iop_host_function(0x30000 + a.address_of(sysmem.stubs[0], 0)), iop_sysmem_alloc_sys_memory);
    EXPECT_EQ(iop_host_function(0x30000 + a.address_of(sysmem.stubs[1], 0)), iop_import_stub);
    EXPECT_EQ(rd32(results_at + 4), 0u);
    EXPECT_EQ(rd32(results_at + 16), 256u);
    EXPECT_EQ(count_of(log, "[iop-lle     0] sysmem 99 (00000011 00000022 00000033) not implemented"), 1) << log;
    EXPECT_NE(log.find("test.irx started: 0"), std::string::npos);
}

// A module that registers the library "synth" whose export 0 adds its arguments.
std::vector<uint8_t> library_module() {
    MipsAssembler a(true);
    Label entry = a.label(), add = a.label();
    fixtures::ImportTable loadcore = fixtures::import_table(a, "loadcore", {6});
    a.bind(add);
    a.jr(ra);
    a.addu(v0, a0, a1);
    Label table = fixtures::export_table(a, "synth", {add});
    a.bind(entry);
    a.addiu(sp, sp, -32);
    a.sw(ra, 16, sp);
    a.la(a0, table);
    a.jal(loadcore.stubs[0]);
    a.nop();
    a.lw(ra, 16, sp);
    a.addiu(sp, sp, 32);
    a.jr(ra);
    a.move(v0, zero);
    return fixtures::build_irx(a, entry);
}

TEST_F(IrxTest, ImportsOfARegisteredLibraryBecomeDirectJumps) {
    std::string log = captured([&] { EXPECT_EQ(load(library_module(), "lib.irx"), 0); });
    EXPECT_NE(log.find("library synth registered (functions at 0003"), std::string::npos) << log;
    u32 add = iop_library_export("synth", 0);
    EXPECT_NE(add, 0u);
    EXPECT_EQ(iop_library_export("other", 0), 0u);

    MipsAssembler a(true);
    Label entry = a.label();
    fixtures::ImportTable synth = fixtures::import_table(a, "synth", {0});
    a.bind(entry);
    a.addiu(sp, sp, -32);
    a.sw(ra, 16, sp);
    a.li(a0, 40);
    a.jal(synth.stubs[0]);
    a.addiu(a1, zero, 2);
    a.lw(ra, 16, sp);
    a.jr(ra);
    a.addiu(sp, sp, 32);
    std::vector<uint8_t> image = fixtures::build_irx(a, entry);
    u32 base, start;
    iop_host_begin();
    ASSERT_EQ(irx_link(image.data(), (u32)image.size(), "user.irx", &base, &start), 0);
    u32 stub = base + a.address_of(synth.stubs[0], 0);
    EXPECT_EQ(rd32(stub), 0x08000000u | (add >> 2));
    EXPECT_EQ(rd32(stub + 4), 0u);
    EXPECT_EQ(iop_host_function(stub), nullptr);
    EXPECT_EQ(iop_call(start), 42u);
    iop_host_end();
}

TEST_F(IrxTest, StartResultsAndSecondLoads) {
    auto returning = [](u32 value) {
        MipsAssembler a(true);
        Label entry = a.here();
        a.jr(ra);
        a.addiu(v0, zero, (s32)value);
        return fixtures::build_irx(a, entry);
    };
    std::string log = captured([&] { EXPECT_EQ(load(returning(1), "once.irx"), -1); });
    EXPECT_NE(log.find("once.irx started: 1"), std::string::npos);
    EXPECT_EQ(load(returning(2)), 0);
    EXPECT_EQ(load(returning(5)), -1);  // low bits 01: not resident

    // Each load takes a new base; the earlier copies stay where they were.
    std::vector<uint8_t> image = returning(0);
    u32 first, second, entry;
    ASSERT_EQ(irx_link(image.data(), (u32)image.size(), "a", &first, &entry), 0);
    ASSERT_EQ(irx_link(image.data(), (u32)image.size(), "a", &second, &entry), 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(rd32(first), 0x03E00008u);
    EXPECT_EQ(rd32(second), 0x03E00008u);
}

// The loader keeps a record of each of 64 modules, found at its place under its name. A 65th is
// refused before anything of it is placed or run, and what the loader keeps after the table (its
// count, and whether the clock thread that loads start runs) is as it was: in a child, as a record
// written past the table would damage whatever lies there.
TEST_F(IrxTest, ASixtyFifthModuleIsRefusedAndNothingIsWrittenPastTheTable) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Counts its starts in the word at RESULTS and stays resident.
    MipsAssembler a(true);
    Label entry = a.here();
    a.li(t0, RESULTS);
    a.lw(t1, 0, t0);
    a.addiu(t1, t1, 1);
    a.sw(t1, 0, t0);
    a.jr(ra);
    a.move(v0, zero);
    const std::vector<uint8_t> image = fixtures::build_irx(a, entry);
    // Names as long as the game's paths, so that a record past the table covers what follows it.
    auto name = [](u32 i) { return "cdrom0:\\MODULES\\COUNTING\\M" + std::to_string(i) + ".IRX;1"; };

    auto run = [&]() -> std::string {
        // Loads would start the clock thread: none of these does, so its time stands.
        iop_set_clock_start(1);
        std::vector<u32> bases;
        for (u32 i = 1; i <= 64; ++i) {
            int result = -1;
            const std::string log = captured([&] { result = load(image, name(i).c_str()); });
            const std::string placed = name(i) + " at ";
            const size_t at = log.find(placed);
            if (result != 0 || at == std::string::npos) return "module " + std::to_string(i) + " did not load:\n" + log;
            bases.push_back((u32)strtoul(log.c_str() + at + placed.size(), nullptr, 16));
        }
        if (rd32(RESULTS) != 64) return std::to_string(rd32(RESULTS)) + " starts of 64 modules\n";
        if (iop_clock_moves()) return "the IOP's clock moves before any clock thread started\n";

        const u32 free_before = iop_sysmem_max_free();
        int result = 0;
        const std::string log = captured([&] { result = load(image, name(65).c_str()); });
        std::string failed;
        if (result != -1) failed += "the 65th load answered " + std::to_string(result) + "\n";
        if (log.find(name(65) + ": 64 modules loaded already") == std::string::npos)
            failed += "the 65th load was not refused as one too many:\n" + log;
        if (rd32(RESULTS) != 64) failed += "the 65th module started\n";
        if (iop_sysmem_max_free() != free_before)
            failed += "the 65th load took " + std::to_string(free_before - iop_sysmem_max_free()) + " bytes of the pool\n";
        if (iop_clock_moves()) failed += "the loader's words after its table changed in the 65th load\n";
        // The table's count is read past this point: a damaged one would walk far past the table.
        if (!failed.empty()) return failed;
        for (u32 i = 0; i < 64; ++i) {
            const IopModule* m = iop_module_at(bases[i]);
            if (!m || m->base != bases[i] || name(i + 1) != m->name || m->state != IOP_MODULE_RESIDENT)
                failed += "module " + std::to_string(i + 1) + " is no longer found at " + hex(bases[i]) + "\n";
        }
        if (iop_module_at(bases.back() + 0x10000)) failed += "a module is found past the last one placed\n";
        return failed;
    };
    EXPECT_EXIT(end_child(run()), ::testing::ExitedWithCode(0), "");
}

TEST_F(IrxTest, BadModulesAreRefused) {
    MipsAssembler a(true);
    Label entry = a.here();
    a.jr(ra);
    a.move(v0, zero);
    const std::vector<uint8_t> good = fixtures::build_irx(a, entry);
    auto put = [](std::vector<uint8_t>& f, u32 at, u32 v) {
        for (int k = 0; k < 4; ++k) f[at + k] = (uint8_t)(v >> (8 * k));
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"too short", [](std::vector<uint8_t>& f) { f.resize(51); }, "bad.irx: not an IRX"},
        {"no magic", [](std::vector<uint8_t>& f) { f[1] = 'X'; }, "bad.irx: not an IRX"},
        {"not relocatable", [](std::vector<uint8_t>& f) { f[16] = 2; f[17] = 0; }, "bad.irx: not an IRX"},
        {"section headers outside", [&](std::vector<uint8_t>& f) { put(f, 32, 0xFFFFFF00); }, "section headers outside the file"},
        {"short header entries", [](std::vector<uint8_t>& f) { f[46] = 8; }, "section headers outside the file"},
        {"code outside", [](std::vector<uint8_t>& f) { fixtures::set_section_field(f, 1, 16, 0x7FFFFFF0); }, "section 1 lies outside the file"},
        {"code size wraps", [](std::vector<uint8_t>& f) { fixtures::set_section_field(f, 1, 20, 0xFFFFFFF0); }, "section 1 lies outside the file"},
        {"relocations outside", [](std::vector<uint8_t>& f) { fixtures::set_section_field(f, 3, 20, 0x1000); }, "section 3 lies outside the file"},
        {"entry outside", [&](std::vector<uint8_t>& f) { put(f, 24, 0x100000); }, "entry 00100000 lies outside the module"},
        {"larger than IOP RAM", [](std::vector<uint8_t>& f) { fixtures::set_section_field(f, 2, 20, 0x300000); }, "do not fit in IOP RAM"},
        {"larger than the pool", [](std::vector<uint8_t>& f) { fixtures::set_section_field(f, 2, 20, 0xD0000); }, "out of memory"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> f = good;
        c.damage(f);
        std::string log = captured([&] { EXPECT_EQ(load(f, "bad.irx"), -1) << c.name; });
        EXPECT_NE(log.find(c.message), std::string::npos) << c.name << ": " << log;
    }

    // A relocation aimed past the module's end.
    fixtures::IrxOptions o;
    o.extra_relocations = {{0x10000, fixtures::R_32}};
    std::string log = captured([&] { EXPECT_EQ(load(fixtures::build_irx(a, entry, o), "bad.irx"), -1); });
    EXPECT_NE(log.find("relocation at 10000 lies outside the module"), std::string::npos);

    // An import table without its closing pair runs into the module's end.
    MipsAssembler b(true);
    Label start = b.here();
    b.jr(ra);
    b.nop();
    b.emit(0x41E00000);
    b.emit(0);
    b.emit(0x101);
    b.emit(0x6D737973);  // "sysm"
    b.emit(0x00006D65);  // "em"
    b.emit(0x03E00008);
    b.emit(0x24000004);
    for (u32 w : {0x11111111u, 0x22222222u, 0x33333333u}) b.emit(w);
    log = captured([&] { EXPECT_EQ(load(fixtures::build_irx(b, start), "bad.irx"), -1); });
    EXPECT_NE(log.find("bad.irx: the import table of sysmem runs past the module"), std::string::npos) << log;
}

TEST_F(IrxTest, ModulesLoadFromTheDisc) {
    MipsAssembler a(true);
    Label entry = a.here();
    a.jr(ra);
    a.move(v0, zero);
    std::vector<uint8_t> image = fixtures::build_irx(a, entry);
    std::string path = temp_path("modules.iso");
    ASSERT_TRUE(fixtures::write_file(path, fixtures::build_iso({{"MODULES/SSD.IRX", image}})));
    ASSERT_EQ(cdvd_open_image(path.c_str()), 0);
    std::string log = captured([] { EXPECT_EQ(iop_load_module("cdrom0:\\MODULES\\SSD.IRX;1"), 0); });
    EXPECT_NE(log.find("cdrom0:\\MODULES\\SSD.IRX;1 started: 0"), std::string::npos) << log;
    log = captured([] { EXPECT_EQ(iop_load_module("cdrom0:\\MISSING.IRX;1"), -1); });
    EXPECT_NE(log.find("cdrom0:\\MISSING.IRX;1: not on the disc"), std::string::npos);
    cdvd_close_image();
}

}  // namespace

// Writes seed inputs for the fuzz targets: make_seeds <target> <folder>.
#include <cstring>
#include <initializer_list>
#include <string>

#include "tests/fixtures/elf_builder.h"
#include "tests/fixtures/irx_builder.h"
#include "tests/fixtures/iso_builder.h"
#include "tests/fixtures/raster_scenes.h"
#include "tests/fixtures/vu_programs.h"

void write_gs_seeds(const std::string& dir);
void write_gsrec_seeds(const std::string& dir);

int main(int argc, char** argv) {
    if (argc != 3) return 1;
    std::string target = argv[1], dir = argv[2];
    if (target == "iso") {
        std::vector<fixtures::IsoFile> files = {{"SYSTEM.CNF", fixtures::bytes("BOOT2 = cdrom0:\\SLES_908.17;1\r\n")},
                                                {"DATA/FILE.BIN", std::vector<uint8_t>(3000, 7)}};
        fixtures::IsoOptions o;
        fixtures::write_file(dir + "/plain.iso", fixtures::build_iso(files, o));
        o.sector_size = 2352;
        o.data_offset = 24;
        fixtures::write_file(dir + "/raw24.iso", fixtures::build_iso(files, o));
    } else if (target == "libc") {
        static const char f0[] = "\0%d %5.2f %s %x%n%c\0\x2a\0\0\0\0\0\0\0";
        static const char f1[] = "\x01%d %s %[a-z] %lf\0";
        static const char f2[] = "\x02 -0x1fz\0\x10";
        static const char f3[] = "\x03\0\x1f\x85\xebQ\xb8\x1e\t@\x02";
        fixtures::write_file(dir + "/format", std::vector<uint8_t>(f0, f0 + sizeof f0 - 1));
        fixtures::write_file(dir + "/scan", std::vector<uint8_t>(f1, f1 + sizeof f1 - 1));
        fixtures::write_file(dir + "/number", std::vector<uint8_t>(f2, f2 + sizeof f2 - 1));
        fixtures::write_file(dir + "/double", std::vector<uint8_t>(f3, f3 + sizeof f3 - 1));
    } else if (target == "gs") {
        write_gs_seeds(dir);
    } else if (target == "gsrec") {
        write_gsrec_seeds(dir);
    } else if (target == "gs_raster") {
        // The test suite's first scenes: a seed, the suite's draws and the bytes of every choice
        // the scene makes, so that each byte the fuzzer changes changes one choice.
        for (u32 seed = 1; seed <= 8; ++seed) {
            const u32 draws = fixtures::RASTER_SCENE_DRAWS;
            std::vector<uint8_t> input = {(uint8_t)seed, (uint8_t)(seed >> 8), (uint8_t)(seed >> 16), (uint8_t)(seed >> 24),
                                          (uint8_t)draws, (uint8_t)(draws >> 8)};
            const std::vector<u8> choices = fixtures::raster_scene_choices(seed, draws);
            input.insert(input.end(), choices.begin(), choices.end());
            fixtures::write_file(dir + "/scene" + std::to_string(seed) + ".bin", input);
        }
    } else if (target == "elf") {
        fixtures::write_file(dir + "/small.elf", fixtures::build_elf(0x100000, {{1, 0x100000, {1, 2, 3, 4}, 0x100}}));
        // Tables of many segments that each clear all of memory: one within libFuzzer's first
        // 4 KiB, and the whole 65,535 (2 MiB, which raises the corpus's length to that).
        fixtures::write_file(dir + "/segments_4k.elf", fixtures::many_segment_elf((4096 - 52) / 32, 0x2000000));
        fixtures::write_file(dir + "/segments_65535.elf", fixtures::many_segment_elf(65535, 0x2000000));
    } else if (target == "vif") {
        // The test suite's code packets as VIF1 streams (DMA tags skipped), each followed by
        // STCYCL, UNPACK of V4-32 and an MSCAL of pair 2.
        int n = 0;
        for (const fixtures::VuSuite& suite : {fixtures::vu_bench_suite(), fixtures::vu_diff_suite()}) {
            std::vector<uint8_t> seed = {3, 2, 0};
            const std::vector<uint8_t>& p = suite.packet;
            for (size_t at = 0; at + 16 <= p.size();) {
                size_t qwc = p[at] | p[at + 1] << 8;
                seed.push_back(0);  // the tag's VIF words
                seed.insert(seed.end(), p.begin() + at + 8, p.begin() + at + 16);
                for (size_t q = 0; q < qwc; q += 255) {
                    size_t k = qwc - q < 255 ? qwc - q : 255;
                    seed.push_back((uint8_t)k);
                    seed.insert(seed.end(), p.begin() + at + 16 + q * 16, p.begin() + at + 16 + (q + k) * 16);
                }
                at += (qwc + 1) * 16;
            }
            const uint32_t tail[8] = {0x01000101, 0x6C010010, 1, 2, 3, 4, 0x14000002, 0};
            seed.push_back(2);
            const uint8_t* t = (const uint8_t*)tail;
            seed.insert(seed.end(), t, t + sizeof tail);
            fixtures::write_file(dir + "/packet" + std::to_string(n++) + ".bin", seed);
        }
    } else if (target == "irx") {
        // Imports, an export table, every relocation type and a zeroed area.
        using namespace fixtures::mips;
        fixtures::MipsAssembler a(true);
        fixtures::Label start = a.label(), data = a.label(), fn = a.label();
        fixtures::ImportTable sysmem = fixtures::import_table(a, "sysmem", {4, 5, 99});
        fixtures::ImportTable loadcore = fixtures::import_table(a, "loadcore", {6});
        a.bind(fn);
        a.jr(ra);
        a.nop();
        fixtures::Label table = fixtures::export_table(a, "seed", {fn});
        a.bind(start);
        a.la(a0, table);
        a.jal(loadcore.stubs[0]);
        a.nop();
        a.jal(sysmem.stubs[0]);
        a.nop();
        a.la(t0, a.bss(4));
        a.j(fn);
        a.nop();
        a.bind(data);
        a.word(fn);
        a.word(data);
        fixtures::IrxOptions o;
        o.bss_size = 64;
        fixtures::write_file(dir + "/module.irx", fixtures::build_irx(a, start, o));
    } else if (target == "cri_log") {
        // Seven integer registers and eight float registers, then the format: widths and
        // precisions from arguments (the first the most negative width), strings, floats.
        struct Seed {
            const char* name;
            uint32_t ints[7];
            const char* format;
        } seeds[] = {
            {"widths", {0x80000000u, 1, 0xFFFFFFFCu, 2, 5, 3, 0}, "%*d|%-*d|%*.*d\n"},
            {"strings", {1, 0x00100001u, 0, 7, 0, 0, 0}, "%s %5.2s %s %c %x %o\n"},
            {"floats", {0, 0, 0, 0, 0, 0, 0}, "%f %5.2e %G %g %%\n"},
        };
        for (const Seed& seed : seeds) {
            std::vector<uint8_t> bytes((const uint8_t*)seed.ints, (const uint8_t*)seed.ints + sizeof seed.ints);
            const float floats[8] = {1.5f, -2.25f, 1e30f, 0.0f, 3.0f, -0.0f, 1e-30f, 7.0f};
            bytes.insert(bytes.end(), (const uint8_t*)floats, (const uint8_t*)floats + sizeof floats);
            bytes.insert(bytes.end(), seed.format, seed.format + strlen(seed.format));
            fixtures::write_file(dir + "/" + seed.name, bytes);
        }
    }
    return 0;
}

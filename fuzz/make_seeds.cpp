// Writes seed inputs for the fuzz targets: make_seeds <target> <folder>.
#include <cstring>
#include <string>

#include "tests/fixtures/elf_builder.h"
#include "tests/fixtures/iso_builder.h"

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
    } else if (target == "gs") {
        write_gs_seeds(dir);
    } else if (target == "gsrec") {
        write_gsrec_seeds(dir);
    } else if (target == "elf") {
        fixtures::write_file(dir + "/small.elf", fixtures::build_elf(0x100000, {{1, 0x100000, {1, 2, 3, 4}, 0x100}}));
    }
    return 0;
}

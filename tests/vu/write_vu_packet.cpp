// Writes a test or benchmark VU1 code packet, which kvoran-gen-vu translates at build time:
//   kvoran-write-vu-packet diff|bench <file>
#include <cstdio>
#include <cstring>

#include "tests/fixtures/vu_programs.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    fixtures::VuSuite suite = strcmp(argv[1], "bench") == 0 ? fixtures::vu_bench_suite() : fixtures::vu_diff_suite();
    FILE* f = fopen(argv[2], "wb");
    if (!f) return 1;
    bool ok = fwrite(suite.packet.data(), 1, suite.packet.size(), f) == suite.packet.size();
    return fclose(f) == 0 && ok ? 0 : 1;
}

// Disc images from outside: opening, sector reads and path look-ups must fail cleanly.
#include <cstdlib>

#include "devices/disc.h"
#include "fuzz/fuzz_support.h"
#include "runtime/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_verbosity = 0;
    const char* path = fuzz_input_file(data, size);
    if (!path || cdvd_open_image(path) != 0) return 0;
    u32 lsn, length;
    static const char* const paths[] = {"\\SYSTEM.CNF;1", "DATA/FILE.BIN", "A/B/C/D", "\\", "X"};
    for (const char* p : paths) {
        if (!cdvd_find_file(p, &lsn, &length)) continue;
        // Rounds up to whole sectors: 3000 bytes take 2.
        u32 sectors = (length + 2047) / 2048;
        // The length comes from the image and may be huge; 64 sectors bound the buffer at 128 KiB.
        if (sectors > 64) sectors = 64;
        // The extra byte keeps the request above zero for an empty file.
        void* buf = malloc((size_t)sectors * 2048 + 1);
        cdvd_read_sectors(lsn, sectors, buf);
        free(buf);
    }
    cdvd_close_image();
    return 0;
}

// GS recordings from outside: every malformed recording is refused or replayed to its end, inside
// the GS state, local memory and the frame records.
//
// Input: one flag byte, then either a whole file (flag bit 0 set: magic, truncation and snapshot
// handling) or a compact recording whose 4 MiB of local memory and VU1 part are zero and whose
// VIF1 is idle:
// 400 bytes of register file, 72 of GIF path states, the path number, the pending IMAGE length L
// and the expected count (u32 each), L bytes, then the records.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/app.h"
#include "app/gs_replay.h"
#include "fuzz/fuzz_support.h"
#include "gs/frame.h"
#include "gs/gif.h"
#include "gs/gs_regs.h"
#include "gs/gsrec.h"
#include "gs/local_memory.h"
#include "gs/texture.h"
#include "gs/transfer.h"
#include "runtime/log.h"
#include "runtime/memory.h"

namespace {

std::vector<u8> g_file;

void expand(const u8* data, size_t size) {
    g_file.assign(16 + GSREC_GS_STATE_BYTES + GSREC_VIF1_BYTES + GSREC_VU1_BYTES, 0);
    memcpy(g_file.data(), "kvoran gsrec 1", 14);
    size_t head = size < 400 ? size : 400;
    memcpy(&g_file[16], data, head);
    data += head, size -= head;
    // GIF paths and the three words after them.
    size_t rest = size < 84 ? size : 84;
    memcpy(&g_file[4197280], data, rest);
    data += rest, size -= rest;
    u32 pending;
    memcpy(&pending, &g_file[4197356], 4);
    // The pending bytes the input holds; a length beyond them is the reader's to refuse.
    size_t have = pending < size ? pending : size;
    g_file.insert(g_file.begin() + 4197364, data, data + have);
    data += have, size -= have;
    // VIF1 with no command pending.
    const u32 vif_head[2] = {1, 0xFFFFFFFF};
    memcpy(&g_file[4197364 + have], vif_head, sizeof vif_head);
    g_file.insert(g_file.end(), data, data + size);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("KVORAN_GSTHREAD", "0", 1);
    g_verbosity = 0;
    connect_units();
    alloc_guest_ram();
    // The summary lines go nowhere.
    if (!freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char* path;
    if (data[0] & 1) {
        path = fuzz_input_file(data + 1, size - 1);
    } else {
        expand(data + 1, size - 1);
        path = fuzz_input_file(g_file.data(), g_file.size());
    }
    if (!path) return 0;
    gs_regs_reset();
    memset(g_gif_paths, 0, sizeof g_gif_paths);
    g_gs_image.length = 0;
    texture_registry_reset();
    gs_replay(path, data[0] >> 1);
    // The replay leaves its last picture open: start the next input from nothing.
    frame_lock();
    FrameRecord* f = gs_frame_current();
    for (u32 i = 0; i < f->upload_count; ++i) free(f->uploads[i].pixels);
    f->draw_count = f->vertex_count = f->upload_count = f->released_count = 0;
    frame_unlock();
    return 0;
}

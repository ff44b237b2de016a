// GIF packet streams and DMA chains from outside: every stream and chain must end, and stay
// inside guest memory, the scratchpad, VU1 memory and GS local memory.
//
// Input: a 16-byte header {channel, CHCR low byte, QWC (u16), address (u32), SADR (u32), split,
// 3 spare bytes}, then the payload, which is placed in main memory at 0x100000 and at the start
// of the scratchpad and of a VU1 data memory, run through the three GIF paths, then started as
// a DMA transfer on the chosen channel.
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "gs/dmac.h"
#include "gs/frame.h"
#include "gs/gif.h"
#include "gs/gs_regs.h"
#include "gs/local_memory.h"
#include "gs/transfer.h"
#include "runtime/log.h"
#include "runtime/memory.h"
#include "vu/vu_state.h"

namespace {

constexpr u32 k_payload_at = 0x100000;
constexpr size_t k_payload_max = 1 << 20;
alignas(16) u8 g_vu1[16384];
size_t g_last_payload;

void reset_gs() {
    gs_regs_reset();
    memset(g_gif_paths, 0, sizeof g_gif_paths);
    g_gs_image.length = 0;
    gs_frame_close_locked();
    while (FrameRecord* f = frame_queue_pop()) frame_record_free(f);
    frame_lock();
    FrameRecord* f = gs_frame_current();
    f->draw_count = f->vertex_count = 0;
    frame_unlock();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("KVORAN_GSTHREAD", "0", 1);
    g_verbosity = 0;
    connect_units();  // the channels' ends as in the game
    alloc_guest_ram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 16) return 0;
    u32 channel = data[0] % DMA_CHANNELS, chcr = data[1];
    u32 qwc, address, sadr;
    memcpy(&qwc, data + 2, 2);
    qwc &= 0xFFFF;
    memcpy(&address, data + 4, 4);
    memcpy(&sadr, data + 8, 4);
    u32 split = data[12];
    const u8* payload = data + 16;
    size_t bytes = size - 16 < k_payload_max ? size - 16 : k_payload_max;
    u32 qwords = (u32)(bytes / 16);

    reset_gs();
    memset(g_ram + k_payload_at, 0, g_last_payload);
    memcpy(g_ram + k_payload_at, payload, bytes);
    g_last_payload = bytes;
    memset(g_scratchpad, 0, sizeof g_scratchpad);
    memcpy(g_scratchpad, payload, bytes < sizeof g_scratchpad ? bytes : sizeof g_scratchpad);
    memset(g_vu1, 0, sizeof g_vu1);
    memcpy(g_vu1, payload, bytes < sizeof g_vu1 ? bytes : sizeof g_vu1);

    // The three paths, PATH3 in two pieces so that packets continue across calls.
    const u8* q = g_ram + k_payload_at;
    u32 first = split < qwords ? split : qwords;
    gif_path3(q, first);
    gif_path3(q + first * 16, qwords - first);
    gif_path2(q, qwords);
    gif_path1(g_vu1, split * 4);
    gs_local_upload();

    // The same bytes as a DMA transfer: addresses inside the payload or anywhere (bit 30).
    u32 target = (address & 0x40000000u) ? address : k_payload_at + (address & 0xFFFF0u);
    if (address & 0x80000000u) target = 0x80000000u | (address & 0x3FF0u);
    dmac_write(0x1000E010, 0x3FF);  // clear the status bits
    u32 base = channel < 5 ? 0x10008000 + (channel < 3 ? channel * 0x1000 : 0x3000 + (channel - 3) * 0x400)
                           : channel < 8 ? 0x1000C000 + (channel - 5) * 0x400 : 0x1000D000 + (channel - 8) * 0x400;
    dmac_write(base + 0x10, target);
    dmac_write(base + 0x20, qwc);
    dmac_write(base + 0x30, target);
    dmac_write(base + 0x40, k_payload_at + 0x40);
    dmac_write(base + 0x50, k_payload_at + 0x80);
    dmac_write(base + 0x80, sadr);
    // The VU1 programs the transfer starts may never end: their work is bounded over the whole
    // input as a replay bounds a record's, so that an input ends instead of timing out.
    g_vu_pair_budget = VU_PAIR_LIMIT;
    dmac_write(base, 0x100 | chcr);
    g_vu_pair_budget = VU_UNBOUNDED;
    return 0;
}

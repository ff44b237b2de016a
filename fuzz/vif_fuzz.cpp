// VIF command streams from outside (GS recordings replay them): cutting, gathering across blocks
// and tags, UNPACK, MPG and the programs they start must stay inside their memories. After the
// stream, the translator walks and emits one program of the resulting micro memory.
//
// Input: byte 0 selects the unit (bit 0) and the translator pass (bit 1); then records of a
// length byte (quadwords; 0 for an 8-byte DMA tag) and their data.
#include <cstdlib>
#include <cstring>

#include "runtime/log.h"
#include "vu/jit.h"
#include "vu/vif.h"
#include "vu/vu_internal.h"

namespace {
void no_kick(const u8*, u32) {}
void no_direct(const u8*, u32) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        g_verbosity = 0;
        g_vu_pair_limit = 20000;  // programs that never end stop early
        vu1_kick = no_kick;
        vif1_direct = no_direct;
        return true;
    }();
    (void)once;
    if (size < 1) return 0;
    int unit = data[0] & 1;
    bool translate = data[0] & 2;
    for (VifState& vif : g_vif) {
        u32 u = vif.unit;
        memset(&vif, 0, sizeof vif);
        vif.unit = u;
        vif.pending = 0xFFFFFFFF;
    }
    alignas(16) static u8 block[256 * 16];
    size_t at = 1;
    while (at < size) {
        u32 qwords = data[at++];
        size_t bytes = qwords ? qwords * 16u : 8u;
        if (bytes > size - at) bytes = (size - at) & ~(size_t)(qwords ? 15 : 7);
        if (bytes == 0) break;
        memcpy(block, data + at, bytes);
        at += bytes;
        if (!qwords) vif_feed_tag(unit, (const u32*)block);
        else if (unit) vif1_feed(block, (u32)(bytes / 16));
        else vif0_feed(block, (u32)(bytes / 16));
    }
    if (translate) {
        u8 reach[2048];
        u32 start = size > 2 ? (data[1] | (u32)data[2] << 8) & 0x7FF : 0;
        vu1_reach(vu1_micro, start, reach);
        vu1_program_hash(vu1_micro, start, reach);
        free(vu1_emit_c(vu1_micro, start, reach));
    }
    return 0;
}

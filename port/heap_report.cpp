#include "port/heap_report.h"

#include <cstdio>
#include <cstdlib>

#include "port/port_internal.h"
#include "runtime/functions.h"
#include "runtime/log.h"

namespace {

// The heap's descriptor in each release; its first word is the sentinel block, from which the
// blocks form one circular, address-ordered list.
constexpr u32 k_descriptor[2] = {0x00500410, 0x00507290};
constexpr u16 k_in_use = 0x0001;

// A block header the walk may read: in main memory, on a 16-byte boundary, with the magic.
KV_INLINE bool header_ok(u32 block) {
    return (block & 0x1FFFFFFu) == block && (block & 15) == 0 && block <= GUEST_RAM_SIZE - heap_header_size &&
           ram_is_heap_magic(block);
}

}  // namespace

int heap_figures(HeapFigures* out) {
    *out = HeapFigures{};
    if (!g_ram || g_release_index < 0 || g_release_index > 1) return 0;
    const u32 first = ram32(k_descriptor[g_release_index]);
    if (first == 0) return 0;  // not built yet
    u32 block = first;
    // Every block takes at least its header: more steps than that means a loop that misses the
    // sentinel.
    for (u32 steps = 0; steps <= GUEST_RAM_SIZE / heap_header_size; ++steps) {
        const u32 size = header_ok(block) ? ram32(block + 4) : 0;
        const u32 next = size ? ram32(block + 16) : 0;
        if (size < heap_header_size || size > GUEST_RAM_SIZE - block || !header_ok(next) || ram32(next + 12) != block) {
            out->broken_at = block;
            return 0;
        }
        if (ram32(block + 8) & k_in_use) {
            ++out->used_blocks;
        } else {
            ++out->free_blocks;
            out->free_bytes += size - heap_header_size;
            if (size - heap_header_size > out->largest) out->largest = size - heap_header_size;
        }
        block = next;
        if (block == first) return 1;
    }
    out->broken_at = block;
    return 0;
}

void heap_report(GuestContext*) {
    HeapFigures f;
    if (heap_figures(&f)) {
        fprintf(stderr, "[heap %5u] %u bytes free in %u blocks (the largest %u), %u blocks in use\n", g_port_host.vblank(),
                f.free_bytes, f.free_blocks, f.largest, f.used_blocks);
    } else if (f.broken_at) {
        fprintf(stderr, "[heap %5u] the block list is damaged at %08X\n", g_port_host.vblank(), f.broken_at);
    } else {
        fprintf(stderr, "[heap %5u] not built yet\n", g_port_host.vblank());
    }
}

void heap_report_connect() {
    const char* v = getenv("KVORAN_HEAP_LOG");
    if (!v) return;
    char* end = nullptr;
    const unsigned long address = strtoul(v, &end, 16);
    if (end == v || *end || address == 0 || address > 0xFFFFFFFFul) {
        log_line("port", "KVORAN_HEAP_LOG=%s is no guest address in hexadecimal: the heap report is off", v);
        return;
    }
    trace_attach_entry_report((u32)address, heap_report);
}

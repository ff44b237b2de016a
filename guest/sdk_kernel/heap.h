// The game heap's records: one address-ordered, circular list of blocks in 64-byte units, each
// with a 64-byte header, and one descriptor holding the sentinel and the free-block array.
#pragma once
#include "guest/sdk_kernel/sdk_kernel.h"

namespace guest {

// The heap's data. The sizes follow from the base: the heap runs up to the end of main memory.
constexpr DataAddr heap_descriptor{0x00500410, 0x00507290};
constexpr DataAddr heap_ready{0x00500080, 0x00506F00};
constexpr DataAddr heap_top_down{0x00500084, 0x00506F04};
constexpr DataAddr heap_base{0x005BD100, 0x005C4000};
KV_INLINE u32 heap_size() { return rel(0x01A42F00, 0x01A3C000); }
KV_INLINE u32 heap_probe_size() { return rel(0x01A41EF0, 0x01A3AFF0); }  // newlib's heap probe at set-up
constexpr DataAddr heap_tag = 0x004154C0;  // tag_a of the initial blocks (a guest text)
constexpr DataAddr heap_setup_text = 0x004154D0;
constexpr DataAddr heap_check_texts[4] = {{0x004153C0}, {0x00415400}, {0x00415440}, {0x00415480}};

namespace HeapBlock {
constexpr u32 MAGIC = 0x004D454D;  // not a data address: "MEM" in the header's first three bytes
constexpr Field<u16, 0x00> magic_lo;
constexpr Field<u8, 0x02> magic_hi;
constexpr Field<u32, 0x04> size;
constexpr Field<u16, 0x08> flags;
constexpr Field<s16, 0x0A> free_slot;
constexpr Field<u32, 0x0C> prev;
constexpr Field<u32, 0x10> next;
constexpr Field<u32, 0x14> data;
constexpr Field<u32, 0x18> tag_a;
constexpr Field<u32, 0x1C> tag_b;
constexpr u16 IN_USE = 0x0001;
constexpr u16 RESIDENT = 0x8000;
constexpr u32 HEADER = 64;

KV_INLINE bool has_magic(GuestContext* ctx, u32 block) { return (ld<u32>(ctx, block) & 0xFFFFFF) == MAGIC; }
KV_INLINE void set_magic(GuestContext* ctx, u32 block) {
    magic_lo.set(ctx, block, 0x454D);
    magic_hi.set(ctx, block, 0x4D);
}
KV_INLINE bool is_free(GuestContext* ctx, u32 block) { return !(flags.get(ctx, block) & IN_USE); }
}  // namespace HeapBlock

namespace HeapDescriptor {
constexpr Field<u32, 0x00> first;
constexpr Field<u8, 0x04> resident;
constexpr Field<u32, 0x08> in_use;
constexpr u32 FREE_SLOTS = 0x0C;  // the free-block array: nine slots
constexpr u32 SLOT_COUNT = 9;
constexpr u32 HELD_MAX = 8;
}  // namespace HeapDescriptor

// The free-block array, addressed from descriptor + 12; its count lies 36 bytes further on.
namespace FreeArray {
constexpr Field<s16, 0x24> count;
KV_INLINE u32 slot(GuestContext* ctx, u32 array, u32 i) { return ld<u32>(ctx, array + 4 * i); }
KV_INLINE void set_slot(GuestContext* ctx, u32 array, u32 i, u32 block) { st<u32>(ctx, array + 4 * i, block); }
}  // namespace FreeArray

// The block check that the heap's functions repeat inline, with its printed report; ra is the
// checking function's address. Returns the check's result (0 sound).
u32 heap_check_and_report(GuestContext* ctx, u32 block, u32 ra);

GUEST_DECLARE(func_00101EE0);  // rounding up
GUEST_DECLARE(func_00101870);  // free-array insertion
GUEST_DECLARE(func_00101C90);  // free-array removal
GUEST_DECLARE(func_001016D0);  // lays down the initial blocks
GUEST_DECLARE(func_00100A20);  // core release

}  // namespace guest

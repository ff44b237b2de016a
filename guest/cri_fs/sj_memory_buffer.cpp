// The Sj memory buffer: a filled block of guest memory read once, in order, through line 1.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace SjMemoryBuffer {
// The last field starts at 32, which gives the 36-byte record. A new field changes the size and
// with it the 1152 bytes that the class start-up clears.
constexpr u32 pool = 0x00406488, size = 36, count = 32;
constexpr u32 interface_table = 0x00406450, identity_data = 0x004AE628;
constexpr Field<u32, 0> interface;
constexpr Field<u32, 4> in_use;
constexpr Field<u32, 8> identity;
// Reset, get and unget keep left + offset equal to bytes: what one gains, the other loses.
constexpr Field<s32, 12> left;
constexpr Field<s32, 16> offset;
constexpr Field<u32, 20> buffer;
constexpr Field<s32, 24> bytes;
constexpr Field<u32, 28> callback;
constexpr Field<u32, 32> callback_argument;
}  // namespace SjMemoryBuffer

namespace {
// The 4, false and 28 repeat the in_use field's offset and width and the callback field's offset,
// and must move with them.
const SjKind k_memory_kind{func_00265FC8, 0x004AE658, 0x004AE688, 4, false, 28};
}  // namespace

// Most operations come as such a pair: the outer function runs the inner one through sj_locked,
// and the inner one reads the caller's arguments itself. Code that already runs under the lock
// calls the inner one.
GUEST_FUNCTION_EU(0x00266110, 0x48, func_00266110) { sj_locked(ctx, func_00266158, self); }
GUEST_FUNCTION_EU(0x00266158, 0xC8, func_00266158) {
    u32 buffer = arg<0>(ctx);
    s32 bytes = arg<1, s32>(ctx);
    // With all 32 records in use the result is 0, and nothing has been reported through a
    // call-back.
    u32 h = sj_take_handle(ctx, SjMemoryBuffer::pool, SjMemoryBuffer::count, SjMemoryBuffer::size, 4, false);
    if (h == 0) {
        ret(ctx, 0);
        return;
    }
    SjMemoryBuffer::interface.set(ctx, h, SjMemoryBuffer::interface_table);
    SjMemoryBuffer::buffer.set(ctx, h, buffer);
    SjMemoryBuffer::bytes.set(ctx, h, bytes);
    SjMemoryBuffer::identity.set(ctx, h, SjMemoryBuffer::identity_data);
    // This is the address of func_00265FA8, the default that reports a fixed text. The argument
    // starts out as the handle itself.
    SjMemoryBuffer::callback.set(ctx, h, 0x00265FA8);
    SjMemoryBuffer::callback_argument.set(ctx, h, h);
    // Reset must come after bytes is set, since it copies bytes into left. It is the inner reset
    // because the lock is already held here.
    call(ctx, func_00266448, self, h);
    ret(ctx, h);
}

GUEST_FUNCTION_EU(0x00266220, 0x30, func_00266220) { sj_locked(ctx, func_00266250, self); }
GUEST_FUNCTION_EU(0x00266250, 0x88, func_00266250) {
    u32 h = arg<0>(ctx);
    if (!sj_check(ctx, k_memory_kind, h, 0x004AE648, 0x004AE678, self)) return;
    // Wiping the record also clears the in-use word, so the next create can take it and a second
    // destroy is reported as unused. The caller's block is not touched.
    call(ctx, memset, self, h, 0u, SjMemoryBuffer::size);
    SjMemoryBuffer::in_use.set(ctx, h, 0);
}

GUEST_FUNCTION_EU(0x002662D8, 0x38, func_002662D8) { sj_locked(ctx, func_00266310, self); }
GUEST_FUNCTION_EU(0x00266310, 0x58, func_00266310) {
    u32 h = arg<0>(ctx);
    if (!sj_check(ctx, k_memory_kind, h, 0x004AE6A8, 0x004AE6B8, self)) {
        ret(ctx, 0);
        return;
    }
    ret(ctx, SjMemoryBuffer::identity.get(ctx, h));
}

GUEST_FUNCTION_EU(0x00266368, 0x50, func_00266368) { sj_locked(ctx, func_002663B8, self); }
GUEST_FUNCTION_EU(0x002663B8, 0x60, func_002663B8) {
    u32 h = arg<0>(ctx);
    if (!sj_check(ctx, k_memory_kind, h, 0x004AE6C8, 0x004AE6D8, self)) return;
    SjMemoryBuffer::callback_argument.set(ctx, h, arg<2>(ctx));
    // Setting 0 here silences sj_error for this handle.
    SjMemoryBuffer::callback.set(ctx, h, arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x00266418, 0x30, func_00266418) { sj_locked(ctx, func_00266448, self); }
GUEST_FUNCTION_EU(0x00266448, 0x68, func_00266448) {
    u32 h = arg<0>(ctx);
    if (!sj_check(ctx, k_memory_kind, h, 0x004AE6E8, 0x004AE6F8, self)) return;
    // Rewinds to the start, so the whole block can be read again; its contents stay as they are.
    SjMemoryBuffer::offset.set(ctx, h, 0);
    SjMemoryBuffer::left.set(ctx, h, SjMemoryBuffer::bytes.get(ctx, h));
}

GUEST_FUNCTION_EU(0x002664B0, 0x48, func_002664B0) {
    u32 h = arg<0>(ctx);
    s32 line = arg<1, s32>(ctx);
    if (line == 1) {
        ret(ctx, (u32)SjMemoryBuffer::left.get(ctx, h));
    } else if (line == 0) {
        ret(ctx, 0);
    } else {
        sj_error(ctx, k_memory_kind, h, self);
        ret(ctx, 0);
    }
}

GUEST_FUNCTION_EU(0x002664F8, 0x60, func_002664F8) { sj_locked(ctx, func_00266558, self); }
GUEST_FUNCTION_EU(0x00266558, 0xE0, func_00266558) {
    u32 h = arg<0>(ctx), chunk = arg<3>(ctx);
    s32 line = arg<1, s32>(ctx), wanted = arg<2, s32>(ctx);
    if (!sj_check(ctx, k_memory_kind, h, 0x004AE708, 0x004AE718, self)) return;
    if (line == 1) {
        s32 left = SjMemoryBuffer::left.get(ctx, h), offset = SjMemoryBuffer::offset.get(ctx, h);
        // A get may return less than was wanted: with 100 bytes, offset 80 and 50 wanted, the
        // chunk is 20 bytes at buffer + 80, and left falls to 0. The next get then returns a count
        // of 0. The chunk points into the caller's block, so that block must outlive it.
        s32 n = wanted < left ? wanted : left;
        sj_chunk_set(ctx, chunk, SjMemoryBuffer::buffer.get(ctx, h) + (u32)offset, n);
        SjMemoryBuffer::offset.set(ctx, h, offset + n);
        SjMemoryBuffer::left.set(ctx, h, left - n);
    } else if (line == 0) {
        sj_chunk_set(ctx, chunk, 0, 0);
    } else {
        sj_chunk_set(ctx, chunk, 0, 0);
        sj_error(ctx, k_memory_kind, h, self);
    }
}

// Put never adds data nor gives space back; it only refuses a line that does not exist.
GUEST_FUNCTION_EU(0x00266638, 0x50, func_00266638) { sj_locked(ctx, func_00266688, self); }
GUEST_FUNCTION_EU(0x00266688, 0xA0, func_00266688) {
    u32 h = arg<0>(ctx), chunk = arg<2>(ctx);
    s32 line = arg<1, s32>(ctx);
    if (!sj_check(ctx, k_memory_kind, h, 0x004AE728, 0x004AE738, self)) return;
    // An empty chunk returns before the line is looked at, so a wrong line with an empty chunk is
    // not reported.
    if (SjChunk::count.get(ctx, chunk) <= 0 || SjChunk::address.get(ctx, chunk) == 0) return;
    if (line == 0 || line == 1) return;
    sj_chunk_set(ctx, chunk, 0, 0);
    sj_error(ctx, k_memory_kind, h, self);
}

// Unget moves the read offset back; a chunk that does not start at the restored offset is
// reported, and the new offset stays all the same.
GUEST_FUNCTION_EU(0x00266728, 0x50, func_00266728) { sj_locked(ctx, func_00266778, self); }
GUEST_FUNCTION_EU(0x00266778, 0x100, func_00266778) {
    u32 h = arg<0>(ctx), chunk = arg<2>(ctx);
    s32 line = arg<1, s32>(ctx);
    if (!sj_check(ctx, k_memory_kind, h, 0x004AE748, 0x004AE758, self)) return;
    s32 c = SjChunk::count.get(ctx, chunk);
    u32 address = SjChunk::address.get(ctx, chunk);
    if (c <= 0 || address == 0) return;
    if (line == 1) {
        s32 offset = SjMemoryBuffer::offset.get(ctx, h) - c;
        // Both values are clamped so that an oversized unget ends at the untouched state: from
        // offset 80 of 100, giving back 90 yields offset 0 and left 100.
        if (offset < 0) offset = 0;
        SjMemoryBuffer::offset.set(ctx, h, offset);
        s32 left = SjMemoryBuffer::left.get(ctx, h) + c, bytes = SjMemoryBuffer::bytes.get(ctx, h);
        SjMemoryBuffer::left.set(ctx, h, left > bytes ? bytes : left);
        // Giving back 20 bytes at offset 80 restores offset 60, so the chunk must start at buffer
        // + 60.
        if ((u32)offset != address - SjMemoryBuffer::buffer.get(ctx, h)) sj_error(ctx, k_memory_kind, h, self);
    } else if (line == 0) {
        sj_error(ctx, k_memory_kind, h, self);
    } else {
        sj_chunk_set(ctx, chunk, 0, 0);
        sj_error(ctx, k_memory_kind, h, self);
    }
}

GUEST_FUNCTION_EU(0x00266878, 0x68, func_00266878) { sj_locked(ctx, func_002668E0, self); }
// Tells what a get would return without moving the offset. With 20 bytes left and 50 wanted it
// stores 20 and returns 0; the result is 1 only when the full amount is there. A bad handle leaves
// the out word unwritten.
GUEST_FUNCTION_EU(0x002668E0, 0xD0, func_002668E0) {
    u32 h = arg<0>(ctx), out = arg<3>(ctx);
    s32 line = arg<1, s32>(ctx), wanted = arg<2, s32>(ctx);
    if (!sj_check(ctx, k_memory_kind, h, 0x004AE768, 0x004AE778, self)) {
        ret(ctx, 0);
        return;
    }
    s32 n = 0;
    if (line == 1) {
        s32 left = SjMemoryBuffer::left.get(ctx, h);
        n = wanted < left ? wanted : left;
    } else if (line != 0) {
        sj_error(ctx, k_memory_kind, h, self);
    }
    st<s32>(ctx, out, n);
    ret(ctx, n == wanted ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002669B0, 0x8, func_002669B0) { ret(ctx, SjMemoryBuffer::buffer.get(ctx, arg<0>(ctx))); }
// The size of the whole block, not what is left to read.
GUEST_FUNCTION_EU(0x002669B8, 0x8, func_002669B8) { ret(ctx, (u32)SjMemoryBuffer::bytes.get(ctx, arg<0>(ctx))); }

}  // namespace guest

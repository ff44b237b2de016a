// What the Sj buffer kinds share: the library's initialisation count, the Sj lock, error
// reports with the per-kind message builders and default call-backs, the chunk split and the
// class start-up and shut-down of each kind.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
constexpr u32 k_sj_library_count = 0x00406448;
// Cleared by the first class start and again by the last shut-down, so it is zero at both ends of
// the library's life.
constexpr u32 k_sj_library_word = 0x00406440;

// One kind's class state: its init counter and its pool.
struct SjClass {
    u32 counter, pool, bytes;
};
// Address and size must agree with the pool constants beside each kind's fields: 32 records of 36
// bytes make 1152, and 256 of 64 make 16384.
constexpr SjClass k_sj_memory_class{0x00406480, 0x00406488, 1152};
constexpr SjClass k_sj_ring_class{0x00406968, 0x00406970, 16384};
constexpr SjClass k_sj_list_class{0x0040A9A0, 0x0040A9A8, 3072};

void sj_class_start_body(GuestContext* ctx, const SjClass& c, u32 self) {
    // Only a start that finds the counter at 0 clears the pool, since on a later start handles may
    // already be in use. sj_take_handle relies on the zeroed in-use flags.
    if (ld<s32>(ctx, c.counter) == 0) call(ctx, memset, self, c.pool, 0u, c.bytes);
    st<s32>(ctx, c.counter, ld<s32>(ctx, c.counter) + 1);
}
void sj_class_finish_body(GuestContext* ctx, const SjClass& c, u32 self) {
    s32 n = ld<s32>(ctx, c.counter) - 1;
    st<s32>(ctx, c.counter, n);
    // Starts and shut-downs must pair: after two starts the first shut-down leaves the pool alone
    // and the second wipes it, in-use flags included.
    if (n == 0) call(ctx, memset, self, c.pool, 0u, c.bytes);
}
void sj_class_start(GuestContext* ctx, GuestFunction body, u32 self) {
    // The library count goes up before the lock is taken, and sj_class_finish lowers it after the
    // release, so it is never 0 while a paired class body runs.
    call(ctx, func_00265EF8, self);
    call(ctx, func_00265F60, self);
    call(ctx, body, self);
    call(ctx, func_00265F78, self);
}
void sj_class_finish(GuestContext* ctx, GuestFunction body, u32 self) {
    call(ctx, func_00265F60, self);
    call(ctx, body, self);
    call(ctx, func_00265F78, self);
    call(ctx, func_00265F30, self);
}

// Prefix and text joined in a 64-byte buffer on the stack, then reported.
void sj_build_message(GuestContext* ctx, u32 self) {
    u32 prefix = arg<0>(ctx), text = arg<1>(ctx);
    Frame f(ctx, 0x50);
    // 0x50 - 0x10 leaves 64 bytes and neither copy takes a length, so prefix and text together may
    // have at most 63 characters.
    u32 buffer = f.at(0x10);
    call(ctx, strcpy, self, buffer, prefix);
    call(ctx, strcat, self, buffer, text);
    call(ctx, func_00265F90, self, buffer);
}
}  // namespace

// The library's count, shared by every kind.
GUEST_FUNCTION_EU(0x00265EF8, 0x38, func_00265EF8) {
    s32 n = ld<s32>(ctx, k_sj_library_count) + 1;
    st<s32>(ctx, k_sj_library_count, n);
    if (n == 1) st<s32>(ctx, k_sj_library_word, 0);
}
GUEST_FUNCTION_EU(0x00265F30, 0x30, func_00265F30) {
    s32 n = ld<s32>(ctx, k_sj_library_count) - 1;
    st<s32>(ctx, k_sj_library_count, n);
    if (n == 0) st<s32>(ctx, k_sj_library_word, 0);
}

GUEST_FUNCTION_EU(0x00265F60, 0x18, func_00265F60) { call(ctx, func_00269118, self); }
GUEST_FUNCTION_EU(0x00265F78, 0x18, func_00265F78) { call(ctx, func_00269130, self); }
GUEST_FUNCTION_EU(0x00265F90, 0x18, func_00265F90) { call(ctx, func_002692F0, self, arg<0>(ctx)); }

// Default error call-backs and message builders of the memory, ring and chunk-list buffers.
GUEST_FUNCTION_EU(0x00265FA8, 0x20, func_00265FA8) { call(ctx, func_00265F90, self, 0x004AE638u); }
GUEST_FUNCTION_EU(0x002669C0, 0x20, func_002669C0) { call(ctx, func_00265F90, self, 0x004AE798u); }
GUEST_FUNCTION_EU(0x002675C8, 0x20, func_002675C8) { call(ctx, func_00265F90, self, 0x004AE8F0u); }
GUEST_FUNCTION_EU(0x00265FC8, 0x48, func_00265FC8) { sj_build_message(ctx, self); }
GUEST_FUNCTION_EU(0x002669E0, 0x48, func_002669E0) { sj_build_message(ctx, self); }
GUEST_FUNCTION_EU(0x002675E8, 0x48, func_002675E8) { sj_build_message(ctx, self); }

// Chunk split at n bytes into a first part and a rest; the source may be either of them.
GUEST_FUNCTION_EU(0x002683C8, 0x60, func_002683C8) {
    u32 source = arg<0>(ctx), first = arg<2>(ctx), rest = arg<3>(ctx);
    s32 n = arg<1, s32>(ctx);
    // Address and count are read before anything is written, which is what lets the source be one
    // of the outputs. With address 0x1000, count 100 and n 30, first gets 0x1000 and 30, rest gets
    // 0x101E and 70. With n at 100 or more, rest becomes address 0, count 0, which the put and
    // unget functions ignore.
    u32 address = SjChunk::address.get(ctx, source);
    s32 count = SjChunk::count.get(ctx, source);
    sj_chunk_set(ctx, first, address, count);
    s32 m = n < count ? n : count;
    SjChunk::count.set(ctx, first, m);
    s32 left = count - m;
    SjChunk::count.set(ctx, rest, left);
    SjChunk::address.set(ctx, rest, left == 0 ? 0 : address + (u32)m);
}

// Class start-up and shut-down.
GUEST_FUNCTION_EU(0x00266010, 0x30, func_00266010) { sj_class_start(ctx, func_00266040, self); }
GUEST_FUNCTION_EU(0x00266040, 0x50, func_00266040) { sj_class_start_body(ctx, k_sj_memory_class, self); }
GUEST_FUNCTION_EU(0x00266090, 0x30, func_00266090) { sj_class_finish(ctx, func_002660C0, self); }
GUEST_FUNCTION_EU(0x002660C0, 0x50, func_002660C0) { sj_class_finish_body(ctx, k_sj_memory_class, self); }
GUEST_FUNCTION_EU(0x00266A28, 0x30, func_00266A28) { sj_class_start(ctx, func_00266A58, self); }
GUEST_FUNCTION_EU(0x00266A58, 0x50, func_00266A58) { sj_class_start_body(ctx, k_sj_ring_class, self); }
GUEST_FUNCTION_EU(0x00266AA8, 0x30, func_00266AA8) { sj_class_finish(ctx, func_00266AD8, self); }
GUEST_FUNCTION_EU(0x00266AD8, 0x50, func_00266AD8) { sj_class_finish_body(ctx, k_sj_ring_class, self); }
GUEST_FUNCTION_EU(0x00267630, 0x30, func_00267630) { sj_class_start(ctx, func_00267660, self); }
GUEST_FUNCTION_EU(0x00267660, 0x50, func_00267660) { sj_class_start_body(ctx, k_sj_list_class, self); }
GUEST_FUNCTION_EU(0x002676B0, 0x30, func_002676B0) { sj_class_finish(ctx, func_002676E0, self); }
GUEST_FUNCTION_EU(0x002676E0, 0x50, func_002676E0) { sj_class_finish_body(ctx, k_sj_list_class, self); }

// Takes the first record whose in-use flag is 0, marks it and returns its address, or 0 when the
// pool is full. The test and the mark are separate steps, so the caller must hold the Sj lock.
// Only the flag is written; the caller fills in the rest. In the memory pool, record 2 is at
// 0x00406488 + 72 = 0x004064D0.
u32 sj_take_handle(GuestContext* ctx, u32 pool, u32 count, u32 size, u32 in_use_offset, bool in_use_byte) {
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 h = pool + size * i;
        u32 flag = h + in_use_offset;
        if ((in_use_byte ? ld<u8>(ctx, flag) : ld<u32>(ctx, flag)) != 0) continue;
        if (in_use_byte) {
            st<u8>(ctx, flag, 1);
        } else {
            st<u32>(ctx, flag, 1);
        }
        return h;
    }
    return 0;
}

// Reports a null or unused handle through the kind's builder, with a prefix chosen by the calling
// function. Null is tested first because the flag is read relative to the handle. On false the
// caller must not touch the record.
bool sj_check(GuestContext* ctx, const SjKind& kind, u32 handle, u32 null_prefix, u32 unused_prefix, u32 self) {
    if (handle == 0) {
        call(ctx, kind.builder, self, null_prefix, kind.null_text);
        return false;
    }
    u32 in_use = kind.in_use_byte ? ld<u8>(ctx, handle + kind.in_use_offset) : ld<u32>(ctx, handle + kind.in_use_offset);
    if (in_use == 0) {
        call(ctx, kind.builder, self, unused_prefix, kind.unused_text);
        return false;
    }
    return true;
}

void sj_error(GuestContext* ctx, const SjKind& kind, u32 handle, u32 self) {
    // The argument must sit in the word right after the call-back, as at 28 and 32 in the memory
    // record and 56 and 60 in the ring record. A call-back of 0 turns these reports off. The
    // handle must have passed its checks already, as it is read here without one.
    u32 function = ld<u32>(ctx, handle + kind.callback_offset);
    if (function != 0) call_ptr(ctx, function, self, ld<u32>(ctx, handle + kind.callback_offset + 4), (u32)-3);
}

}  // namespace guest

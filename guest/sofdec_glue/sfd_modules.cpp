// SFD modules: the library's module list with its initialise and finish events, the nine module
// slots of a handle with their events and single calls, and the wiring of the slots through the
// handle's stream records into the data-flow graph.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

// Builds and drives the module graph of a handle. Set-up resets the nine slots from a module
// table, then links them through stream records: a module's output names a record, and that record
// names the module it feeds. Once wired, events run over all filled slots, while a single call
// picks one slot and one entry of its descriptor, a table of function addresses. The library's own
// list uses the same descriptors but is run without a handle. The time statistics at the end are
// independent of the graph.
GUEST_DECLARE_EU(func_00296F98);
GUEST_DECLARE_EU(func_00296F78);

// ---- Module lists and slots --------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x002969F8, 0x98, func_002969F8) {
    u32 dst = arg<0>(ctx), src = arg<1>(ctx);
    // All 15 words are copied, even those behind a terminating 0.
    for (u32 i = 0; i < 15; ++i) {
        poll(ctx);
        st<u32>(ctx, dst + 4 * i, ld<u32>(ctx, src + 4 * i));
    }
    // Event 0 runs over the source list, not the copy, and its result becomes the result of the
    // whole call.
    ret(ctx, call(ctx, func_00296AA8, self, src, 0u));
}

GUEST_FUNCTION_EU(0x00296A90, 0x18, func_00296A90) { ret(ctx, call(ctx, func_00296AA8, self, arg<0>(ctx), 1u)); }

// The library event runner: every descriptor of the list until a 0 word, or the first failure.
GUEST_FUNCTION_EU(0x00296AA8, 0x80, func_00296AA8) {
    u32 list = arg<0>(ctx), event = arg<1>(ctx);
    // A full list of 15 needs no terminating 0, because the loop bound ends it.
    for (u32 i = 0; i < 15; ++i) {
        poll(ctx);
        u32 d = ld<u32>(ctx, list + 4 * i);
        if (d == 0) return ret(ctx, 0);
        // The event number indexes the descriptor's words: event 1 calls the address at +4. The
        // four arguments are 0 because no handle is involved.
        u32 r = call_ptr(ctx, ld<u32>(ctx, d + 4 * event), self, 0u, 0u, 0u, 0u);
        // Modules after the failing one do not get the event, and those before it are not rolled
        // back here.
        if (r != 0) return ret(ctx, r);
    }
    ret(ctx, 0);
}

// The per-handle event runner.
GUEST_FUNCTION_EU(0x00297090, 0x98, func_00297090) {
    u32 h = arg<0>(ctx), event = arg<1>(ctx);
    for (u32 m = 0; m < 9; ++m) {
        poll(ctx);
        u32 d = SfdModuleSlot::descriptor.get(ctx, sfd_slot(h, m));
        // An empty slot is skipped, unlike in the library list, where a 0 word ends the run.
        if (d == 0) continue;
        u32 r = call_ptr(ctx, ld<u32>(ctx, d + 4 * event), self, h, 0u, 0u, 0u);
        if (r != 0) return ret(ctx, r);
    }
    ret(ctx, 0);
}

// Entry f of module m, called with (h, x, y, 0); 0 when the slot has no module.
GUEST_FUNCTION_EU(0x00297128, 0x50, func_00297128) {
    u32 h = arg<0>(ctx), m = arg<1>(ctx), f = arg<2>(ctx), x = arg<3>(ctx), y = arg<4>(ctx);
    u32 d = SfdModuleSlot::descriptor.get(ctx, sfd_slot(h, m));
    // The caller cannot tell an empty slot from an entry that returned 0. Neither m nor f is
    // range-checked, so m must stay within 0..8 and f within the descriptor; entry 11, for
    // example, is read at +44.
    if (d == 0) return ret(ctx, 0);
    ret(ctx, call_ptr(ctx, ld<u32>(ctx, d + 4 * f), self, h, x, y, 0u));
}

// Modules 6 and 8 pass the four flag accessors as function arguments to sfd_module_flag, so the
// order (h, m) for reading and (h, m, value) for writing has to stay the same across them.
GUEST_FUNCTION_EU(0x00297178, 0x18, func_00297178) { SfdModuleSlot::flag_a.set(ctx, sfd_slot(arg<0>(ctx), arg<1>(ctx)), arg<2, s32>(ctx)); }
GUEST_FUNCTION_EU(0x00297190, 0x18, func_00297190) { ret(ctx, (u32)SfdModuleSlot::flag_a.get(ctx, sfd_slot(arg<0>(ctx), arg<1>(ctx)))); }
GUEST_FUNCTION_EU(0x002971A8, 0x18, func_002971A8) { SfdModuleSlot::flag_b.set(ctx, sfd_slot(arg<0>(ctx), arg<1>(ctx)), arg<2, s32>(ctx)); }
GUEST_FUNCTION_EU(0x002971C0, 0x18, func_002971C0) { ret(ctx, (u32)SfdModuleSlot::flag_b.get(ctx, sfd_slot(arg<0>(ctx), arg<1>(ctx)))); }
GUEST_FUNCTION_EU(0x002971D8, 0x20, func_002971D8) {
    ret(ctx, SfdModuleSlot::descriptor.get(ctx, sfd_slot(arg<0>(ctx), arg<1>(ctx))) != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x00296BE0, 0x48, func_00296BE0) {
    namespace S = SfdModuleSlot;
    // Takes the slot's address, not a handle and index. It leaves the work word alone, so the
    // caller clears that itself.
    u32 slot = arg<0>(ctx);
    S::flag_b.set(ctx, slot, 0);
    S::flag_a.set(ctx, slot, 0);
    S::descriptor.set(ctx, slot, arg<1>(ctx));
    // 8 is the index for no stream record, so the slot starts unconnected and the wiring fills in
    // just the links it needs.
    S::input.set(ctx, slot, 8);
    S::output2.set(ctx, slot, 8);
    S::output1.set(ctx, slot, 8);
    S::output0.set(ctx, slot, 8);
    S::source_size.set(ctx, slot, -1);
}

// The nine slots from the module table whose address the word at $a2 holds, then the wiring.
GUEST_FUNCTION_EU(0x00296B28, 0xB8, func_00296B28) {
    u32 h = arg<0>(ctx), slots = arg<1>(ctx), table = ld<u32>(ctx, arg<2>(ctx));
    for (u32 m = 0; m < 9; ++m) {
        poll(ctx);
        u32 slot = slots + SfdModuleSlot::size_of * m;
        SfdModuleSlot::work.set(ctx, slot, 0);
        // A 0 in the table gives an empty slot, which is still reset like the others.
        call(ctx, func_00296BE0, self, slot, ld<u32>(ctx, table + 4 * m));
    }
    // Wiring has to follow the whole loop, since resetting a slot puts its links back to 8. When
    // nothing can be wired, the error is reported and the slots stay reset.
    if (call(ctx, func_00296C28, self, h, table) != 0) return ret(ctx, call(ctx, func_002879A8, self, h, 0xFF000302u));
    ret(ctx, 0);
}

// ---- Connections -------------------------------------------------------------------------------------------
// Output o of module m feeds stream record k.
GUEST_FUNCTION_EU(0x00297018, 0x40, func_00297018) {
    u32 h = arg<0>(ctx), m = arg<1>(ctx), o = arg<2>(ctx);
    s32 k = arg<3, s32>(ctx);
    // The outputs are consecutive words, so o = 2 lands 8 bytes past output0, on output2. A larger
    // o would overwrite the field behind them.
    st<s32>(ctx, sfd_slot(h, m) + SfdModuleSlot::output0.offset + 4 * o, k);
    // The link is kept on both sides, so the record can be traced back to the module that writes
    // it.
    SfdStreamRecord::owner.set(ctx, sfd_stream(h, (u32)k), (s32)m);
}

// Stream record k feeds module m.
GUEST_FUNCTION_EU(0x00297058, 0x38, func_00297058) {
    // The record comes before the module here, the reverse of func_00297018.
    u32 h = arg<0>(ctx), m = arg<2>(ctx);
    s32 k = arg<1, s32>(ctx);
    SfdModuleSlot::input.set(ctx, sfd_slot(h, m), k);
    SfdStreamRecord::second_owner.set(ctx, sfd_stream(h, (u32)k), (s32)m);
}

// This wrapper and the three after it fix the output number at 0, 0, 1 and 2; the last of the
// group fixes record 7 as the input of module 8.
GUEST_FUNCTION_EU(0x00296F98, 0x20, func_00296F98) { call(ctx, func_00297018, self, arg<0>(ctx), arg<1>(ctx), 0u, arg<2>(ctx)); }
GUEST_FUNCTION_EU(0x00296FB8, 0x20, func_00296FB8) { call(ctx, func_00297018, self, arg<0>(ctx), arg<1>(ctx), 0u, arg<2>(ctx)); }
GUEST_FUNCTION_EU(0x00296FD8, 0x20, func_00296FD8) { call(ctx, func_00297018, self, arg<0>(ctx), arg<1>(ctx), 1u, arg<2>(ctx)); }
GUEST_FUNCTION_EU(0x00296FF8, 0x20, func_00296FF8) { call(ctx, func_00297018, self, arg<0>(ctx), arg<1>(ctx), 2u, arg<2>(ctx)); }
GUEST_FUNCTION_EU(0x00296F78, 0x20, func_00296F78) { call(ctx, func_00297058, self, arg<0>(ctx), 7u, 8u); }

KV_INLINE bool sfd_modules_has(GuestContext* ctx, u32 table, u32 m) { return ld<u32>(ctx, table + 4 * m) != 0; }
KV_INLINE void sfd_modules_out(GuestContext* ctx, u32 self, u32 h, u32 m, u32 o, u32 k) { call(ctx, func_00297018, self, h, m, o, k); }
KV_INLINE void sfd_modules_in(GuestContext* ctx, u32 self, u32 h, u32 k, u32 m) { call(ctx, func_00297058, self, h, k, m); }
// Switches off a branch that has no modules. Parameter 5 belongs to the module 2 branch, and
// module 6's server step tests it; any other value clears the word of the module 3 branch.
KV_INLINE void sfd_modules_drop(GuestContext* ctx, u32 self, u32 h, u32 param) {
    call(ctx, func_00294868, self, h, param, 0u);
    if (param == 5) SfdHandle::branch2_word.set(ctx, h, 0);
    else SfdHandle::branch3_word.set(ctx, h, 0);
}

// Module 2 branch: 1 -> 2, 2.0 -> 3, then through module 4 (when present) to module 6.
GUEST_FUNCTION_EU(0x00296E38, 0xA0, func_00296E38) {
    u32 h = arg<0>(ctx), table = arg<1>(ctx);
    // The caller has to connect a writer to record 1; this function starts at the reading side.
    sfd_modules_in(ctx, self, h, 1, 2);
    sfd_modules_out(ctx, self, h, 2, 0, 3);
    if (sfd_modules_has(ctx, table, 4)) {
        sfd_modules_in(ctx, self, h, 3, 4);
        sfd_modules_out(ctx, self, h, 4, 0, 5);
        sfd_modules_in(ctx, self, h, 5, 6);
    } else {
        // Record 5 stays unconnected on this path. Module 6 is linked without checking that its
        // slot is filled.
        sfd_modules_in(ctx, self, h, 3, 6);
    }
}

// Module 3 branch: 2 -> 3, 3.0 -> 4, then through module 5 (when present) to module 7.
GUEST_FUNCTION_EU(0x00296ED8, 0xA0, func_00296ED8) {
    u32 h = arg<0>(ctx), table = arg<1>(ctx);
    sfd_modules_in(ctx, self, h, 2, 3);
    sfd_modules_out(ctx, self, h, 3, 0, 4);
    if (sfd_modules_has(ctx, table, 5)) {
        sfd_modules_in(ctx, self, h, 4, 5);
        sfd_modules_out(ctx, self, h, 5, 0, 6);
        sfd_modules_in(ctx, self, h, 6, 7);
    } else {
        // Record 4 goes straight to module 7 and record 6 stays unconnected.
        sfd_modules_in(ctx, self, h, 4, 7);
    }
}

// The graph behind module 1.
GUEST_FUNCTION_EU(0x00296D48, 0xF0, func_00296D48) {
    u32 h = arg<0>(ctx), table = arg<1>(ctx);
    // Module 1 splits the stream: its outputs 0, 1 and 2 go to records 1, 2 and 7, one for each
    // branch that is present.
    sfd_modules_in(ctx, self, h, 0, 1);
    if (sfd_modules_has(ctx, table, 2)) {
        sfd_modules_out(ctx, self, h, 1, 0, 1);
        call(ctx, func_00296E38, self, h, table);
    } else {
        sfd_modules_drop(ctx, self, h, 5);
    }
    if (sfd_modules_has(ctx, table, 3)) {
        sfd_modules_out(ctx, self, h, 1, 1, 2);
        call(ctx, func_00296ED8, self, h, table);
    } else {
        sfd_modules_drop(ctx, self, h, 6);
    }
    if (sfd_modules_has(ctx, table, 8)) {
        sfd_modules_out(ctx, self, h, 1, 2, 7);
        sfd_modules_in(ctx, self, h, 7, 8);
    }
}

// The whole graph from module 0; -1 when none of modules 1, 2, 3 and 8 is present.
GUEST_FUNCTION_EU(0x00296C28, 0x120, func_00296C28) {
    // 0x00296C28 + 0x44 is 0x00296C6C, the second entry registered below.
    if (entry == self + 0x44)
        fatal(ctx, "func_00296C28 entered at 0x%08X: that entry continues a wiring under way", entry);
    u32 h = arg<0>(ctx), table = arg<1>(ctx);
    // The first match wins, because without module 1 nothing splits the stream and module 0 can
    // feed just one branch. With modules 2 and 3 but no 1, the module 2 branch is wired and the
    // other is dropped.
    if (sfd_modules_has(ctx, table, 1)) {
        sfd_modules_out(ctx, self, h, 0, 0, 0);
        call(ctx, func_00296D48, self, h, table);
    } else if (sfd_modules_has(ctx, table, 2)) {
        sfd_modules_out(ctx, self, h, 0, 0, 1);
        call(ctx, func_00296E38, self, h, table);
        sfd_modules_drop(ctx, self, h, 6);
    } else if (sfd_modules_has(ctx, table, 3)) {
        sfd_modules_out(ctx, self, h, 0, 0, 2);
        call(ctx, func_00296ED8, self, h, table);
        sfd_modules_drop(ctx, self, h, 5);
    } else if (sfd_modules_has(ctx, table, 8)) {
        sfd_modules_out(ctx, self, h, 0, 0, 7);
        sfd_modules_in(ctx, self, h, 7, 8);
        // Module 8 alone uses neither branch, so both parameters and both words are cleared.
        call(ctx, func_00294868, self, h, 6u, 0u);
        call(ctx, func_00294868, self, h, 5u, 0u);
        SfdHandle::branch3_word.set(ctx, h, 0);
        SfdHandle::branch2_word.set(ctx, h, 0);
    } else {
        return ret(ctx, (u32)-1);
    }
    ret(ctx, 0);
}
GUEST_ENTRY_EU(0x00296C6C, func_00296C28);

// ---- Time statistics ----------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00296998, 0x20, func_00296998) {
    namespace S = SfdTimeStats;
    u32 r = arg<0>(ctx);
    S::count.set(ctx, r, 0);
    // The largest 64-bit value lets the first smaller sample become the minimum, and an empty
    // record cannot lower the minimum when func_00294BB0 folds records together.
    S::minimum.set(ctx, r, 0x7FFFFFFFFFFFFFFFll);
    S::total.set(ctx, r, 0);
    S::maximum.set(ctx, r, 0);
}

GUEST_FUNCTION_EU(0x002969B8, 0x40, func_002969B8) {
    namespace S = SfdTimeStats;
    u32 r = arg<0>(ctx);
    s64 sample = (s64)arg64<1>(ctx);
    if (sample > S::maximum.get(ctx, r)) S::maximum.set(ctx, r, sample);
    // Added as unsigned so that an overflow wraps instead of being undefined. After a reset,
    // samples 5 and 3 give total 8, minimum 3, maximum 5 and count 2.
    S::total.set(ctx, r, (s64)((u64)S::total.get(ctx, r) + (u64)sample));
    if (sample < S::minimum.get(ctx, r)) S::minimum.set(ctx, r, sample);
    S::count.set(ctx, r, S::count.get(ctx, r) + 1);
}

}  // namespace guest

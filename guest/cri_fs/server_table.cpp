// The server table: eight classes of six servers that the passes run in slot order, and the
// call entries by id.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
// Runs registered call-backs in groups. A server is an 8-byte pair of function and argument, and a
// function word of 0 marks its slot as free. Adding, removing and replacing go through cri_locked
// with the kind 1 lock, and their bodies rely on it. The passes take no lock themselves; they
// raise a running word around each server they call and count themselves per class. The call
// entries are a separate array of the same kind of pair, set and called by id.
constexpr u32 k_st_table = 0x00527A20;
constexpr u32 k_st_pass_counters = 0x0040C308;
constexpr u32 k_st_running = 0x0040C328;
constexpr u32 k_st_call_entries = 0x00527BA0;
constexpr u32 k_st_classes = 8, k_st_slots = 6;

// Class 2, slot 3 lies 96 + 24 = 120 bytes in, at 0x00527A98. The eight classes take 384 bytes and
// end exactly where the call entries begin.
KV_INLINE u32 server_slot(u32 server_class, u32 slot) { return k_st_table + 48 * server_class + 8 * slot; }
}  // namespace

GUEST_FUNCTION_EU(0x00269558, 0x58, func_00269558) { cri_locked(ctx, func_00269118, func_002695B0, func_00269130, self); }

// Takes the lowest free slot and returns its number, which the caller needs later to remove or
// replace the server. A bad class or a full one is reported and gives -1.
GUEST_FUNCTION_EU(0x002695B0, 0xB0, func_002695B0) {
    u32 server_class = arg<0>(ctx), function = arg<1>(ctx), argument = arg<2>(ctx);
    if (server_class >= k_st_classes) {
        call(ctx, func_002692F0, self, 0x004AEC00u);
        ret(ctx, (u32)-1);
        return;
    }
    for (u32 s = 0; s < k_st_slots; ++s) {
        poll(ctx);
        u32 slot = server_slot(server_class, s);
        if (ld<u32>(ctx, slot) == 0) {
            callback_install(ctx, slot, function, argument);
            ret(ctx, s);
            return;
        }
    }
    call(ctx, func_002692F0, self, 0x004AEC28u);
    ret(ctx, (u32)-1);
}

GUEST_FUNCTION_EU(0x00269660, 0x40, func_00269660) { cri_locked(ctx, func_00269118, func_002696A0, func_00269130, self); }

GUEST_FUNCTION_EU(0x002696A0, 0x80, func_002696A0) {
    u32 server_class = arg<0>(ctx), s = arg<1>(ctx);
    if (s >= k_st_slots) {
        call(ctx, func_002692F0, self, 0x004AEC58u);
        return;
    }
    if (server_class >= k_st_classes) {
        call(ctx, func_002692F0, self, 0x004AEC78u);
        return;
    }
    // A zero function word is what frees the slot. The other slots do not move, so slot numbers
    // already handed out stay valid.
    st<u32>(ctx, server_slot(server_class, s), 0);
    st<u32>(ctx, server_slot(server_class, s) + 4, 0);
}

GUEST_FUNCTION_EU(0x00269720, 0x60, func_00269720) { cri_locked(ctx, func_00269118, func_00269780, func_00269130, self); }

GUEST_FUNCTION_EU(0x00269780, 0xC8, func_00269780) {
    u32 server_class = arg<0>(ctx), s = arg<1>(ctx), function = arg<2>(ctx), argument = arg<3>(ctx);
    if (s >= k_st_slots) {
        call(ctx, func_002692F0, self, 0x004AECA0u);
        return;
    }
    if (server_class >= k_st_classes) {
        call(ctx, func_002692F0, self, 0x004AECC8u);
        return;
    }
    u32 slot = server_slot(server_class, s);
    // The report does not stop the install: the new server replaces the one in the slot.
    if (ld<u32>(ctx, slot) != 0) call(ctx, func_002692F0, self, 0x004AECF0u);
    callback_install(ctx, slot, function, argument);
}

GUEST_FUNCTION_EU(0x00269848, 0x58, func_00269848) {
    u32 id = arg<0>(ctx), function = arg<1>(ctx), argument = arg<2>(ctx);
    call(ctx, func_00269118, self);
    // The id indexes the 8-byte entries directly, so the caller must keep it in range.
    st<u32>(ctx, k_st_call_entries + 8 * id, function);
    st<u32>(ctx, k_st_call_entries + 8 * id + 4, argument);
    call(ctx, func_00269130, self);
}

// A result of 0 can mean an empty entry as well as a function that returned 0.
GUEST_FUNCTION_EU(0x002698A0, 0x40, func_002698A0) {
    u32 entry_record = k_st_call_entries + 8 * arg<0>(ctx);
    u32 function = ld<u32>(ctx, entry_record);
    if (function == 0) {
        ret(ctx, 0);
        return;
    }
    ret(ctx, call_ptr(ctx, function, self, ld<u32>(ctx, entry_record + 4)));
}

// A pass over one class: each slot is read just before it is served, so servers that change
// their own class affect the slots not reached yet.
GUEST_FUNCTION_EU(0x00269950, 0xC8, func_00269950) {
    u32 server_class = arg<0>(ctx);
    u32 result = 0;
    for (u32 s = 0; s < k_st_slots; ++s) {
        poll(ctx);
        u32 slot = server_slot(server_class, s);
        u32 function = ld<u32>(ctx, slot), argument = ld<u32>(ctx, slot + 4);
        // Removals leave holes, so an empty slot is skipped rather than ending the pass.
        if (function == 0) continue;
        // Raised per call, not per pass: the word is back at 0 between two servers.
        st<s32>(ctx, k_st_running + 4 * server_class, 1);
        u32 r = call_ptr(ctx, function, self, argument);
        st<s32>(ctx, k_st_running + 4 * server_class, 0);
        // Results are combined bit by bit: 1, 0 and 2 from three servers give 3.
        result |= r;
    }
    // The pass is counted even when the class holds no server.
    st<s32>(ctx, k_st_pass_counters + 4 * server_class, ld<s32>(ctx, k_st_pass_counters + 4 * server_class) + 1);
    ret(ctx, result);
}

// Runs a single server outside a pass, so neither the running word nor the pass counter changes
// here.
GUEST_FUNCTION_EU(0x00269A18, 0x90, func_00269A18) {
    u32 server_class = arg<0>(ctx), s = arg<1>(ctx);
    if (s >= k_st_slots) {
        call(ctx, func_002692F0, self, 0x004AED28u);
        ret(ctx, 0);
        return;
    }
    if (server_class >= k_st_classes) {
        call(ctx, func_002692F0, self, 0x004AED50u);
        ret(ctx, 0);
        return;
    }
    u32 slot = server_slot(server_class, s);
    u32 function = ld<u32>(ctx, slot);
    ret(ctx, function == 0 ? 0 : call_ptr(ctx, function, self, ld<u32>(ctx, slot + 4)));
}

// The pass entries of the eight classes.
GUEST_FUNCTION_EU(0x00269AA8, 0x18, func_00269AA8) {
    // The class replaces whatever the caller had in the first argument register; func_00269950
    // does no range check and relies on these fixed values.
    set_reg(ctx, A0, 0);
    jump(ctx, func_00269950);
}
GUEST_FUNCTION_EU(0x00269AC0, 0x18, func_00269AC0) {
    set_reg(ctx, A0, 1);
    jump(ctx, func_00269950);
}
GUEST_FUNCTION_EU(0x00269AD8, 0x18, func_00269AD8) {
    set_reg(ctx, A0, 2);
    jump(ctx, func_00269950);
}
GUEST_FUNCTION_EU(0x00269AF0, 0x18, func_00269AF0) {
    set_reg(ctx, A0, 3);
    jump(ctx, func_00269950);
}
GUEST_FUNCTION_EU(0x00269B08, 0x18, func_00269B08) {
    set_reg(ctx, A0, 4);
    jump(ctx, func_00269950);
}
GUEST_FUNCTION_EU(0x00269B20, 0x18, func_00269B20) {
    set_reg(ctx, A0, 5);
    jump(ctx, func_00269950);
}
GUEST_FUNCTION_EU(0x00269B38, 0x18, func_00269B38) {
    set_reg(ctx, A0, 6);
    jump(ctx, func_00269950);
}
GUEST_FUNCTION_EU(0x00269B50, 0x18, func_00269B50) {
    set_reg(ctx, A0, 7);
    jump(ctx, func_00269950);
}

// Seven classes answered, not eight.
GUEST_FUNCTION_EU(0x00269B68, 0x28, func_00269B68) {
    u32 server_class = arg<0>(ctx);
    // Passes of class 7 are counted too, but asking for them gives 0. The count of class 6
    // survives func_00269B90, which clears classes 0 to 5.
    ret(ctx, server_class < 7 ? ld<u32>(ctx, k_st_pass_counters + 4 * server_class) : 0);
}

}  // namespace guest

// The parameter tables: the library's defaults, and per handle the working table (what the SFD
// code reads and may change) and the retained table (what the application set, which survives a
// rebuild). Ids outside 0..99 are refused silently: the tables hold 100 words.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

GUEST_DECLARE_EU(func_002947F8);

KV_INLINE bool sfd_params_id_ok(u32 id) { return id < k_sfd_param_count; }

// Application set: a null handle sets the default and every live handle's working word.
GUEST_FUNCTION_EU(0x00294740, 0xB8, func_00294740) {
    u32 h = arg<0>(ctx), id = arg<1>(ctx);
    s32 value = arg<2, s32>(ctx);
    if (h == 0) {
        call(ctx, func_002947F8, self, id, value);
        if (sfd_params_id_ok(id)) st<s32>(ctx, sfd_work + 4 * id, value);
        return ret(ctx, 0);
    }
    if (sfd_bad_handle(ctx, self, h, 0xFF000112)) return;
    call(ctx, func_00294868, self, h, id, value);
    call(ctx, func_002948B8, self, h, id, value);
    ret(ctx, 0);
}

// Broadcast to the working table of every handle of the table.
GUEST_FUNCTION_EU(0x002947F8, 0x70, func_002947F8) {
    u32 id = arg<0>(ctx);
    s32 value = arg<1, s32>(ctx);
    for (u32 i = 0; i < SfdLibraryWork::slot_count; ++i) {
        poll(ctx);
        u32 h = ld<u32>(ctx, sfd_handle_slots + 4 * i);
        if (h != 0) call(ctx, func_00294868, self, h, id, value);
    }
}

GUEST_FUNCTION_EU(0x00294868, 0x50, func_00294868) {
    u32 h = arg<0>(ctx), id = arg<1>(ctx);
    s32 value = arg<2, s32>(ctx);
    if (!sfd_params_id_ok(id)) return;
    if (call(ctx, func_00294908, self, h, id, value) != 0) st<s32>(ctx, h + SfdHandle::word_table + 4 * id, value);
}

GUEST_FUNCTION_EU(0x002948B8, 0x50, func_002948B8) {
    u32 h = arg<0>(ctx), id = arg<1>(ctx);
    s32 value = arg<2, s32>(ctx);
    if (!sfd_params_id_ok(id)) return;
    if (call(ctx, func_00294908, self, h, id, value) != 0) st<s32>(ctx, h + SfdHandle::retained + 4 * id, value);
}

// A channel switch may be turned on only with its module: 6 needs slot 3, 5 needs slot 2.
GUEST_FUNCTION_EU(0x00294908, 0x88, func_00294908) {
    u32 h = arg<0>(ctx), id = arg<1>(ctx);
    s32 value = arg<2, s32>(ctx);
    if (id == 6 && value == 1 && call(ctx, func_002971D8, self, h, 3u) == 0) return ret(ctx, 0);
    if (id == 5 && value == 1 && call(ctx, func_002971D8, self, h, 2u) == 0) return ret(ctx, 0);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x00294A30, 0x10, func_00294A30) {
    u32 h = arg<0>(ctx), id = arg<1>(ctx);
    ret(ctx, sfd_params_id_ok(id) ? (u32)sfd_param(ctx, h, id) : 0u);
}

// Get with defaults: a null handle reads the library's default.
GUEST_FUNCTION_EU(0x00294990, 0xA0, func_00294990) {
    u32 h = arg<0>(ctx), id = arg<1>(ctx), out = arg<2>(ctx);
    if (h == 0) {
        if (sfd_params_id_ok(id)) st<s32>(ctx, out, ld<s32>(ctx, sfd_work + 4 * id));
        return ret(ctx, 0);
    }
    if (sfd_bad_handle(ctx, self, h, 0xFF000113)) return;
    if (sfd_params_id_ok(id)) st<u32>(ctx, out, call(ctx, func_00294A30, self, h, id));
    ret(ctx, 0);
}

// Prepare: parameter 47 set, then the prepared state asked for.
GUEST_FUNCTION_EU(0x00293B68, 0x60, func_00293B68) {
    u32 h = arg<0>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000153)) return;
    call(ctx, func_00294868, self, h, 47u, 1u);
    ret(ctx, call(ctx, func_00291328, self, h));
}

}  // namespace guest

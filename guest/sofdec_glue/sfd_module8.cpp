// SFD module 8, the entry-table module: three 16-byte entries kept in the handle and mirrored into
// the stream record the module reads, filled by the player layer; its server step moves the stream
// record's two flags into the module slot. Entry indexes outside 0..2 are refused: the table and
// the stream record's copy area hold three.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

GUEST_DECLARE_EU(func_00284AB8);  // copy an entry into a stream record
GUEST_DECLARE_EU(func_00297F50);
GUEST_DECLARE_EU(func_00297FD0);
GUEST_DECLARE_EU(func_00297FD8);
GUEST_DECLARE_EU(func_00298058);
GUEST_DECLARE_EU(func_00298060);
GUEST_DECLARE_EU(func_00298098);
GUEST_DECLARE_EU(func_00298110);
GUEST_DECLARE_EU(func_00298138);

inline constexpr u32 k_sfd_entry_table = 13808;  // SfdEntryTable in the handle: a word, three entries

// Writes entry n of the table and its copy in the stream record the module reads.
KV_INLINE void sfd_module8_write(GuestContext* ctx, u32 self, u32 code, u32 w0, u32 w1, u32 w2, u32 w3) {
    u32 h = arg<0>(ctx), n = arg<1>(ctx);
    if (sfd_bad_handle(ctx, self, h, code)) return;
    u32 slot = sfd_slot(h, 8);
    s32 stream = SfdModuleSlot::input.get(ctx, slot);
    u32 table = SfdModuleSlot::work.get(ctx, slot);
    if (stream == 8) return ret(ctx, call(ctx, func_002879A8, self, h, 0xFF000602u));
    if (n > 2) {
        static u32 told;
        if (!told++) log_line("sofdec", "SFD entry table: entry %u refused (three entries)", n);
        return ret(ctx, 0);
    }
    u32 e = table + 4 + 16 * n;
    call(ctx, func_00298138, self, e, w0, w1, w2, w3);
    call(ctx, func_00284AB8, self, h, (u32)stream, n, e);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00297CC0, 0x128, func_00297CC0) {
    sfd_module8_write(ctx, self, 0xFF000192, arg<2>(ctx), 0, arg<3>(ctx), arg<4>(ctx));
}
GUEST_FUNCTION_EU(0x00297DE8, 0x110, func_00297DE8) { sfd_module8_write(ctx, self, 0xFF000191, arg<2>(ctx), arg<3>(ctx), 0, 0); }

// Set-up: the table in the handle, cleared with its copies.
GUEST_FUNCTION_EU(0x00298068, 0x30, func_00298068) {
    u32 h = arg<0>(ctx), slot = sfd_slot(h, 8);
    SfdModuleSlot::work.set(ctx, slot, h + k_sfd_entry_table);
    call(ctx, func_00298098, self, h, h + k_sfd_entry_table, (u32)SfdModuleSlot::input.get(ctx, slot));
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00298098, 0x78, func_00298098) {
    u32 h = arg<0>(ctx), table = arg<1>(ctx), stream = arg<2>(ctx);
    st<u32>(ctx, table, 0);
    for (u32 n = 0; n < 3; ++n) {
        poll(ctx);
        u32 e = table + 4 + 16 * n;
        call(ctx, func_00298110, self, e);
        call(ctx, func_00284AB8, self, h, stream, n, e);
    }
}

GUEST_FUNCTION_EU(0x00298110, 0x28, func_00298110) {
    u32 e = arg<0>(ctx);
    for (u32 o = 0; o < 16; o += 4) st<u32>(ctx, e + o, 0);  // no poll: four fixed words
}

GUEST_FUNCTION_EU(0x00298138, 0x18, func_00298138) {
    u32 e = arg<0>(ctx);
    st<u32>(ctx, e + 0, arg<1>(ctx));
    st<u32>(ctx, e + 4, arg<2>(ctx));
    st<u32>(ctx, e + 8, arg<3>(ctx));
    st<u32>(ctx, e + 12, arg<4>(ctx));
}

GUEST_FUNCTION_EU(0x00297F08, 0x48, func_00297F08) {
    u32 h = arg<0>(ctx);
    call(ctx, func_00297F50, self, h);
    u32 r = call(ctx, func_00298060, self, h);
    call(ctx, func_00297FD8, self, h);
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x00297F50, 0x80, func_00297F50) {
    sfd_module_flag(ctx, self, arg<0>(ctx), 8, func_002971C0, func_002971A8, func_00285878, func_00297FD0);
}
GUEST_FUNCTION_EU(0x00297FD8, 0x80, func_00297FD8) {
    sfd_module_flag(ctx, self, arg<0>(ctx), 8, func_00297190, func_00297178, func_00285838, func_00298058);
}
GUEST_FUNCTION_EU(0x00297FD0, 0x8, func_00297FD0) { ret(ctx, 1); }
GUEST_FUNCTION_EU(0x00298058, 0x8, func_00298058) { ret(ctx, 1); }
GUEST_FUNCTION_EU(0x00298060, 0x8, func_00298060) { ret(ctx, 0); }

GUEST_FUNCTION_EU(0x00297EF8, 0x8, func_00297EF8) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00297F00, 0x8, func_00297F00) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00298150, 0x8, func_00298150) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00298158, 0x8, func_00298158) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00298160, 0x8, func_00298160) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00298168, 0x8, func_00298168) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00298170, 0x8, func_00298170) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002981F8, 0x8, func_002981F8) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00298200, 0x8, func_00298200) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00298208, 0x8, func_00298208) { ret(ctx, 0); }
// Operations this module does not support.
GUEST_FUNCTION_EU(0x00298178, 0x20, func_00298178) { ret(ctx, call(ctx, func_002879A8, self, arg<0>(ctx), 0xFF000601u)); }
GUEST_FUNCTION_EU(0x00298198, 0x20, func_00298198) { ret(ctx, call(ctx, func_002879A8, self, arg<0>(ctx), 0xFF000601u)); }
GUEST_FUNCTION_EU(0x002981B8, 0x20, func_002981B8) { ret(ctx, call(ctx, func_002879A8, self, arg<0>(ctx), 0xFF000601u)); }
GUEST_FUNCTION_EU(0x002981D8, 0x20, func_002981D8) { ret(ctx, call(ctx, func_002879A8, self, arg<0>(ctx), 0xFF000601u)); }

}  // namespace guest

// The player error report, which formats a message and hands it to the CRI server manager's
// error entry, and the player layer's glue to the server manager: set-up and finish, its
// servers, hooks, numbered locks, test-and-set and call slots.
#include "guest/libc/libc_internal.h"
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
constexpr u32 mw_report_limit = 255;  // characters the 256-byte buffer holds before its zero

// A formatting sink that fills the message buffer (its cursor is the sink's destination) and
// drops what does not fit.
int mw_report_sink(GuestContext* ctx, FormatSink* sink, const u8* bytes, u32 n) {
    for (u32 i = 0; i < n && sink->dest < mw_message_buffer + mw_report_limit; ++i)  // no poll: host bytes
        st<u8>(ctx, sink->dest++, bytes[i]);
    return 0;
}
}  // namespace

// Error report (format, then integer and float arguments as a variadic guest function takes
// them). The text is cut at 255 characters.
GUEST_FUNCTION_EU(0x00281110, 0x98, func_00281110) {
    u32 format = arg<0>(ctx);
    Frame f(ctx, 128);
    for (u32 i = 1; i < 8; ++i) {  // no poll: seven register stores
        st<u64>(ctx, f.at(8 * (i - 1)), reg64(ctx, k_arg_regs[i]));
    }
    for (u32 i = 0; i < 8; ++i) {  // no poll: eight register stores
        st<f32>(ctx, f.at(64 + 4 * i), ctx->fpr[12 + i]);
    }
    call(ctx, memset, self, mw_message_buffer, 0u, 256u);
    FormatSink sink{};
    sink.flush = mw_report_sink;
    sink.dest = mw_message_buffer;
    libc_vformat(ctx, &sink, format, f.at(0));
    call(ctx, func_002811D8, self, mw_message_buffer);
}

GUEST_FUNCTION_EU(0x002811D8, 0x18, func_002811D8) { jump(ctx, func_002692F0); }

// ---- Server manager glue ----------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00280DB8, 0x40, func_00280DB8) {
    call(ctx, func_00269C38, self);
    st<u32>(ctx, mw_server_id_type0, 0);
    st<u32>(ctx, mw_server_id_type2, 0);
    st<u32>(ctx, mw_server_id_type6, 0);
    st<u32>(ctx, mw_server_id_type5, 0);
}
GUEST_FUNCTION_EU(0x00280DF8, 0x18, func_00280DF8) { jump(ctx, func_00269C78); }

namespace {
void mw_glue_add(GuestContext* ctx, u32 type, u32 id_word, u32 ra) {
    st<u32>(ctx, id_word, call(ctx, func_00269558, ra, type, arg<0>(ctx), arg<1>(ctx)));
}
void mw_glue_remove(GuestContext* ctx, u32 type, u32 id_word, u32 ra) { call(ctx, func_00269660, ra, type, ld<u32>(ctx, id_word)); }
}  // namespace

GUEST_FUNCTION_EU(0x00280E10, 0x30, func_00280E10) { mw_glue_add(ctx, 0, mw_server_id_type0, self); }
GUEST_FUNCTION_EU(0x00280E40, 0x20, func_00280E40) { mw_glue_remove(ctx, 0, mw_server_id_type0, self); }
GUEST_FUNCTION_EU(0x00280E60, 0x30, func_00280E60) { mw_glue_add(ctx, 2, mw_server_id_type2, self); }
GUEST_FUNCTION_EU(0x00280E90, 0x40, func_00280E90) {
    u32 id = arg<0>(ctx);
    call(ctx, func_00269720, self, 2u, id, arg<1>(ctx), arg<2>(ctx));
    st<u32>(ctx, mw_server_id_type2, id);
}
GUEST_FUNCTION_EU(0x00280ED0, 0x20, func_00280ED0) { mw_glue_remove(ctx, 2, mw_server_id_type2, self); }
GUEST_FUNCTION_EU(0x00280EF0, 0x30, func_00280EF0) { mw_glue_add(ctx, 6, mw_server_id_type6, self); }
GUEST_FUNCTION_EU(0x00280F20, 0x20, func_00280F20) { mw_glue_remove(ctx, 6, mw_server_id_type6, self); }
GUEST_FUNCTION_EU(0x00280F40, 0x30, func_00280F40) { mw_glue_add(ctx, 5, mw_server_id_type5, self); }
GUEST_FUNCTION_EU(0x00280F70, 0x20, func_00280F70) { mw_glue_remove(ctx, 5, mw_server_id_type5, self); }

GUEST_FUNCTION_EU(0x00280F90, 0x30, func_00280F90) {
    call(ctx, func_00269D78, self, 0x00280FE8u, 0u);
    call(ctx, func_00269D90, self, 0x00281000u, 0u);
}
GUEST_FUNCTION_EU(0x00280FC0, 0x28, func_00280FC0) {
    call(ctx, func_00269D78, self, 0u, 0u);
    call(ctx, func_00269D90, self, 0u, 0u);
}
GUEST_FUNCTION_EU(0x00280FE8, 0x18, func_00280FE8) { call(ctx, func_0027D0D0, self); }
GUEST_FUNCTION_EU(0x00281000, 0x18, func_00281000) { call(ctx, func_0027D0E8, self); }

// Locks 2 to 5 of the server manager: taken (answering 1) and released.
namespace {
KV_INLINE u32 mw_glue_lock(GuestContext* ctx, GuestFunction take, u32 ra) {
    call(ctx, take, ra);
    return 1;
}
}  // namespace
GUEST_FUNCTION_EU(0x00281018, 0x20, func_00281018) { ret(ctx, mw_glue_lock(ctx, func_00269148, self)); }
GUEST_FUNCTION_EU(0x00281050, 0x20, func_00281050) { ret(ctx, mw_glue_lock(ctx, func_00269160, self)); }
GUEST_FUNCTION_EU(0x00281088, 0x20, func_00281088) { ret(ctx, mw_glue_lock(ctx, func_00269178, self)); }
GUEST_FUNCTION_EU(0x002810C0, 0x20, func_002810C0) { ret(ctx, mw_glue_lock(ctx, func_00269190, self)); }
GUEST_FUNCTION_EU(0x00281038, 0x18, func_00281038) { call(ctx, func_002691C0, self); }
GUEST_FUNCTION_EU(0x00281070, 0x18, func_00281070) { call(ctx, func_002691D8, self); }
GUEST_FUNCTION_EU(0x002810A8, 0x18, func_002810A8) { call(ctx, func_002691F0, self); }
GUEST_FUNCTION_EU(0x002810E0, 0x18, func_002810E0) { call(ctx, func_00269208, self); }

GUEST_FUNCTION_EU(0x002810F8, 0x18, func_002810F8) { jump(ctx, func_00269CD0); }
GUEST_FUNCTION_EU(0x002811A8, 0x18, func_002811A8) { call(ctx, func_002698A0, self, 6u); }
GUEST_FUNCTION_EU(0x002811C0, 0x18, func_002811C0) { jump(ctx, func_0024D7C8); }
GUEST_FUNCTION_EU(0x002811F0, 0x28, func_002811F0) { ret(ctx, call(ctx, func_002946E8, self) != 1 ? 1 : 0); }

}  // namespace guest

// Time codes to time pairs: the converter for the stream's frame-rate code and drop-frame flag
// counts thousandths of a nominal picture (1000 a picture, 500 a field).
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

GUEST_FUNCTION_EU(0x00295E60, 0xA0, func_00295E60) {
    u32 record = arg<0>(ctx), pc = arg<1>(ctx), pu = arg<2>(ctx);
    u32 code = TimeCode::frame_rate_code.get(ctx, record), flag = TimeCode::drop_frame_flag.get(ctx, record);
    u32 unit = (u32)sfd_picture_rate(ctx, code);
    u32 conv = ld<u32>(ctx, sfd_time_code_table + 4 * (2 * code + flag));
    if (conv == 0) {
        u32 r = call(ctx, func_002879A8, self, 0u, 0xFF000221u);
        st<s32>(ctx, pc, 0);
        st<s32>(ctx, pu, 1);
        return ret(ctx, r);
    }
    call_ptr(ctx, conv, self, unit, record, pc, pu);
}

// Non-drop: R x (3600 H + 60 M + S) + 1000 x (F + E) + 500 x field offset, unit R (32-bit wrap).
GUEST_FUNCTION_EU(0x00295F00, 0x90, func_00295F00) {
    namespace C = TimeCode;
    u32 rate = arg<0>(ctx), r = arg<1>(ctx);
    u32 secs = 3600u * C::hours.get(ctx, r) + 60u * C::minutes.get(ctx, r) + C::seconds.get(ctx, r);
    u32 count = rate * secs + 1000u * (C::pictures.get(ctx, r) + C::temporal_reference.get(ctx, r)) +
                500u * (u32)(s32)C::field_position.get(ctx, r);
    st<u32>(ctx, arg<2>(ctx), count);
    st<u32>(ctx, arg<3>(ctx), rate);
}

KV_INLINE void sfd_time_code_nominal(GuestContext* ctx, u32 self, u32 rate) {
    u32 unit = arg<0>(ctx), r = arg<1>(ctx), pc = arg<2>(ctx), pu = arg<3>(ctx);
    call(ctx, func_00295F00, self, rate, r, pc, pu);
    st<u32>(ctx, pu, unit);
}
GUEST_FUNCTION_EU(0x00295F90, 0x38, func_00295F90) { sfd_time_code_nominal(ctx, self, 24000); }
GUEST_FUNCTION_EU(0x00295FC8, 0x38, func_00295FC8) { sfd_time_code_nominal(ctx, self, 30000); }
GUEST_FUNCTION_EU(0x00296000, 0x38, func_00296000) { sfd_time_code_nominal(ctx, self, 60000); }

// Drop-frame: pictures counted with two dropped at every minute but the tenth.
KV_INLINE void sfd_time_code_drop(GuestContext* ctx, u32 per_hour, u32 per_minute, u32 per_second) {
    namespace C = TimeCode;
    u32 unit = arg<0>(ctx), r = arg<1>(ctx);
    s32 m = (s32)C::minutes.get(ctx, r);
    u32 n = per_hour * C::hours.get(ctx, r) + per_minute * (u32)m + 2u * (u32)(m / 10) +
            per_second * C::seconds.get(ctx, r) + C::pictures.get(ctx, r) + C::temporal_reference.get(ctx, r);
    st<u32>(ctx, arg<2>(ctx), 1000u * n + 500u * (u32)(s32)C::field_position.get(ctx, r));
    st<u32>(ctx, arg<3>(ctx), unit);
}
GUEST_FUNCTION_EU(0x00296038, 0xA0, func_00296038) { sfd_time_code_drop(ctx, 86292, 1438, 24); }
GUEST_FUNCTION_EU(0x002960D8, 0x98, func_002960D8) { sfd_time_code_drop(ctx, 107892, 1798, 30); }
GUEST_FUNCTION_EU(0x00296170, 0xA8, func_00296170) { sfd_time_code_drop(ctx, 215892, 3598, 60); }

}  // namespace guest

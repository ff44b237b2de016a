// The Sofdec player library: its counted initialisation, which the first time brings up the ADX
// library, the Sj classes, the SFD library, the player's servers and the seamless call-back, and
// the library record with its eight player slots and accessors.
#include "guest/sofdec_player/sofdec_player.h"

namespace guest {

GUEST_DECLARE_EU(func_0027BA00);
GUEST_DECLARE_EU(func_0027BA48);
GUEST_DECLARE_EU(func_0027BB80);
GUEST_DECLARE_EU(func_0027CC48);

inline constexpr u32 mw_version_word = 0x0052B588;
inline constexpr u32 mw_version_data = 0x004AF8D0;
inline constexpr u32 mw_init_counter = 0x0040F88C;
inline constexpr u32 mw_sfd_init_template = 0x004AF960;
inline constexpr u32 mw_sfd_version = 0x004AF9E0;
inline constexpr u32 k_mw_sfd_handle_size = 14072;
inline constexpr u32 mw_msg_null_block = 0x004AF970, mw_msg_sfd_failed = 0x004AF998, mw_msg_sfd_init = 0x004AF9C0;
inline constexpr u32 mw_msg_version = 0x004AF9E8;

GUEST_UNLISTED_EU(mwPlyInitSfdFx) {
    u32 block = arg<0>(ctx);
    if (block == 0) return mw_report(ctx, self, mw_msg_null_block);
    st<u32>(ctx, mw_version_word, mw_version_data);
    Frame f(ctx, 0x30);
    u32 copy = f.at(0x10);
    for (u32 i = 0; i < 8; ++i) {
        poll(ctx);
        st<u32>(ctx, copy + 4 * i, ld<u32>(ctx, block + 4 * i));
    }
    call(ctx, func_00280DB8, self);
    call(ctx, func_0027CC48, self);
    s32 b = ld<s32>(ctx, copy + 8) - 2;
    st<s32>(ctx, copy + 8, b < 0 ? 0 : b);
    if (ld<s32>(ctx, mw_init_count) == 0) {
        call(ctx, func_0024BEC0, self);
        call(ctx, func_00266A28, self);
        call(ctx, func_00266010, self);
        call(ctx, func_00267630, self);
        if (call(ctx, func_00281E60, self) != 0) {
            call(ctx, func_0027BCE8, self, (u32)-101);
            mw_report(ctx, self, mw_msg_sfd_failed);
        }
        call(ctx, func_0027BA48, self, copy);
        st<u32>(ctx, mw_init_counter, 0);
        f32 hz = ld_f(ctx, copy);
        s32 millihertz = cvt_w_s(fadd(fmul(hz, 1000.0f), 0.5f));
        if (call(ctx, mwPlySfdInit, self, millihertz) != 0) mw_report(ctx, self, mw_msg_sfd_init);
        st<u32>(ctx, mw_sfd_ready, 1);
        call(ctx, func_0027BB80, self, copy);
        call(ctx, func_00262428, self);
        call(ctx, func_00262360, self, 0x0027B830u, 0u);
        call(ctx, func_0027E570, self);
        call(ctx, func_0027BA00, self);
    }
    st<s32>(ctx, mw_init_count, ld<s32>(ctx, mw_init_count) + 1);
}

// A complete first initialisation again, when the library is initialised.
GUEST_FUNCTION_EU(0x0027BBB8, 0x30, func_0027BBB8) {
    if (ld<s32>(ctx, mw_init_count) == 0) return;
    st<s32>(ctx, mw_init_count, 0);
    call(ctx, mwPlyInitSfdFx, self, arg<0>(ctx));
}

// The SFD library from the vertical frequency in thousandths of a hertz.
GUEST_FUNCTION_EU(0x0027BD38, 0xA8, mwPlySfdInit) {
    s32 millihertz = arg<0, s32>(ctx);
    Frame f(ctx, 0x20);
    u32 record = f.at(0x10);
    st<u32>(ctx, record, ld<u32>(ctx, mw_sfd_init_template));
    st<s32>(ctx, record + 4, millihertz);
    if (call(ctx, func_00287788, self, mw_sfd_version, k_mw_sfd_handle_size) != 1) {
        mw_report(ctx, self, mw_msg_version);
        return ret(ctx, (u32)-1);
    }
    if (call(ctx, func_00287798, self, record) != 0) return ret(ctx, call(ctx, func_0027BCE8, self, (u32)-301));
    if (call(ctx, func_00287A58, self, 0u, 0x0027BE00u, 0u) != 0) return ret(ctx, call(ctx, func_0027BCE8, self, (u32)-303));
    ret(ctx, 0);
}

// The library record, cleared and filled from the copy of the initialisation block.
GUEST_FUNCTION_EU(0x0027BA48, 0xA8, func_0027BA48) {
    namespace L = MwLibState;
    u32 copy = arg<0>(ctx);
    u32 s = call(ctx, func_0027B820, self);
    call(ctx, memset, self, s, 0u, L::size_of);
    call(ctx, func_00281CC8, self, 0u);
    L::vsync_busy.set(ctx, s, 0);
    if (copy != 0) {
        st<u32>(ctx, s + 4, ld<u32>(ctx, copy));
        L::factor_a.set(ctx, s, ld<s32>(ctx, copy + 4));
        L::factor_b.set(ctx, s, ld<s32>(ctx, copy + 8));
        L::server_type.set(ctx, s, ld<s32>(ctx, copy + 12));
    } else {
        st<u32>(ctx, s + 4, 0x426FC28Fu);  // 59.94
        L::factor_a.set(ctx, s, 1);
        L::factor_b.set(ctx, s, 1);
        L::server_type.set(ctx, s, 0);
    }
    L::second_switch.set(ctx, s, 1);
    L::user_data_switch.set(ctx, s, 1);
}

// The player's three server functions.
GUEST_FUNCTION_EU(0x0027BA00, 0x48, func_0027BA00) {
    call(ctx, func_00280E90, self, 2u, 0x00281738u, 0u);
    call(ctx, func_00280F40, self, 0x00281780u, 0u);
    call(ctx, func_00280EF0, self, 0x00281800u, 0u);
    call(ctx, func_00280F90, self);
}

// Default parameters 27 (the refresh rate, truncated) and 7.
GUEST_FUNCTION_EU(0x0027BB80, 0x38, func_0027BB80) {
    s32 hz = cvt_w_s(ld_f(ctx, arg<0>(ctx)));
    call(ctx, func_0027D5A8, self, 0u, 27u, hz);
    call(ctx, func_0027D5A8, self, 0u, 7u, 1u);
}

// The seamless controller's call-back: its message to the player-layer report.
GUEST_FUNCTION_EU(0x0027B830, 0x1D0, func_0027B830) { call(ctx, func_00281110, self, arg<1>(ctx)); }

GUEST_FUNCTION_EU(0x0027B810, 0x10, func_0027B810) { ret(ctx, mw_version_data); }
GUEST_FUNCTION_EU(0x0027B820, 0x10, func_0027B820) { ret(ctx, mw_lib_state); }

GUEST_FUNCTION_EU(0x0027BCE8, 0x30, func_0027BCE8) {
    u32 code = arg<0>(ctx);
    MwLibState::last_error.set(ctx, call(ctx, func_0027B820, self), (s32)code);
    ret(ctx, code);
}
GUEST_FUNCTION_EU(0x0027BD18, 0x20, func_0027BD18) {
    ret(ctx, (u32)MwLibState::last_error.get(ctx, call(ctx, func_0027B820, self)));
}
GUEST_FUNCTION_EU(0x0027BAF0, 0x28, func_0027BAF0) {
    u32 v = arg<0>(ctx);
    MwLibState::user_data_switch.set(ctx, call(ctx, func_0027B820, self), (s32)v);
}
GUEST_FUNCTION_EU(0x0027BB18, 0x20, func_0027BB18) {
    ret(ctx, (u32)MwLibState::user_data_switch.get(ctx, call(ctx, func_0027B820, self)));
}
GUEST_FUNCTION_EU(0x0027BB38, 0x28, func_0027BB38) {
    u32 v = arg<0>(ctx);
    MwLibState::second_switch.set(ctx, call(ctx, func_0027B820, self), (s32)v);
}
GUEST_FUNCTION_EU(0x0027BB60, 0x20, func_0027BB60) {
    ret(ctx, (u32)MwLibState::second_switch.get(ctx, call(ctx, func_0027B820, self)));
}
GUEST_FUNCTION_EU(0x0027BDE0, 0x20, func_0027BDE0) {
    call(ctx, func_002878D0, self);
    ret(ctx, 0);
}

// ---- The error callback of the SFD handles and of the SFD library ----------------------------------------
inline constexpr u32 mw_error_player = 0x0040F864;
inline constexpr u32 mw_error_sfd = 0x0040F868;
inline constexpr u32 mw_error_history = 0x0052B590;  // 16 words
inline constexpr u32 mw_error_count = 0x0052B5D0;
inline constexpr u32 mw_error_message = 0x0052B5D8;  // 296 bytes

GUEST_FUNCTION_EU(0x0027BE00, 0x268, func_0027BE00) {
    u32 player = arg<0>(ctx), code = arg<1>(ctx);
    u32 sfd = 0;
    if (player != 0) sfd = call(ctx, mwPlyGetSfdHn, self, player);
    st<u32>(ctx, mw_error_player, player);
    st<u32>(ctx, mw_error_sfd, sfd);
    if (code != 0) {
        s32 n = ld<s32>(ctx, mw_error_count);
        if (n < 0 || n > 15) n = 15;  // the count the callback keeps never leaves 0..15
        st<u32>(ctx, mw_error_history + 4 * (u32)n, code);
        if (n <= 14) st<s32>(ctx, mw_error_count, n + 1);
    }
    u32 format;
    switch (code) {
    case 0xFF000F40: format = 0x004AFA70; break;
    case 0xFF000F1C:
    case 0xFF00040C:
    case 0xFF000408: format = 0x004AFAE8; break;
    case 0xFF000F17:
    case 0xFF000F18: format = 0x004AFA88; break;
    case 0xFF000F15: format = 0x004AFB40; break;
    case 0xFF000C04: format = 0x004AFBB0; break;
    case 0xFFFFFFFE:
    case 0xFFFFFFFD: format = 0x004AFA58; break;
    default: format = 0x004AFC38; break;
    }
    call(ctx, sprintf, self, mw_error_message, format, code);
    if (code == 0xFF000F40 && sfd != 0) {
        u32 text = call(ctx, func_002907A8, self, sfd);
        if (text != 0) call(ctx, strncat, self, mw_error_message, text, 233u);
    }
    // The message is text, not a format: it goes to the report through a "%s" of the frame, so a
    // percent sign in the decoder text arrives as it is.
    Frame f(ctx, 16);
    st<u32>(ctx, f.at(0), 0x7325);  // "%s"
    call(ctx, func_00281110, self, f.at(0), mw_error_message);
}

GUEST_FUNCTION_EU(0x0027C068, 0x10, func_0027C068) { ret(ctx, ld<u32>(ctx, mw_error_player)); }

}  // namespace guest

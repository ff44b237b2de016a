// Display mode requests: a copy of the requested DisplayModeRecord travels to the engine thread
// as a DisplayRequest; the EngineDisplay's state word follows the requests in flight.
#include "guest/engine/engine.h"

namespace guest {

namespace {
constexpr u32 vt_display_record = 0x004DAB80;
constexpr u32 vt_display_request = 0x004DAB70;
constexpr u32 display_state_table = 0x00410280;

// state = table[state], under the engine lock. A state outside the table is logged and kept.
void display_requests_step(GuestContext* ctx, u32 disp, u32 self) {
    u32 table[3] = {ld<u32>(ctx, display_state_table), ld<u32>(ctx, display_state_table + 4),
                    ld<u32>(ctx, display_state_table + 8)};
    engine_lock(ctx, self);
    u32 state = ld<u32>(ctx, disp + 80);
    if (state < 3) {
        st<u32>(ctx, disp + 80, table[state]);
    } else {
        static bool logged = false;
        if (!logged) log_line("engine", "display request state %u is outside its table: kept", state);
        logged = true;
    }
    engine_unlock(ctx, self);
}
}  // namespace

// A request: refused while two are in flight. Without a pool slot nothing is posted and the
// state stays.
GUEST_FUNCTION_EU(0x002A8210, 0x190, func_002A8210) {
    u32 disp = arg<0>(ctx);
    u32 rec = arg<1>(ctx);
    if (ld<u32>(ctx, disp + 80) == 2) {
        ret(ctx, 0);
        return;
    }
    u32 copy = call(ctx, func_00100670, self, 64u);
    if (copy != 0) {
        for (u32 i = 0; i < 12; ++i) st<u32>(ctx, copy + 4 * i, ld<u32>(ctx, rec + 4 * i));  // no poll: twelve words
        st<u32>(ctx, copy + 48, vt_display_record);
    }
    u32 m = call(ctx, func_002A9A30, self, EngineMessage::size);
    u32 o = ld<u32>(ctx, engine_object_ptr);
    if (m == 0) {
        log_line("engine", "display request: no pool slot for its message");
        ret(ctx, 0);
        return;
    }
    engine_message_init(ctx, m, vt_display_request, o != 0 ? o + EngineObject::display : 0u, 16, copy, self);
    call(ctx, func_002AA9E0, self, o + EngineObject::thread, m);
    display_requests_step(ctx, disp, self);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x002A8410, 0xC0, func_002A8410) {
    u32 m = arg<0>(ctx);
    u32 t = EngineMessage::target.get(ctx, m);
    u32 rec = EngineMessage::argument.get(ctx, m);
    u32 r = vcall(ctx, t, 0, 12, self, rec);
    display_requests_step(ctx, t, self);
    if (rec != 0) vcall(ctx, rec, 48, 8, self, 1u);
    ret(ctx, r & 0xFF);
}

GUEST_FUNCTION_EU(0x002A83A0, 0x70, func_002A83A0) {
    u32 d = arg<0>(ctx);
    static constexpr u32 k_defaults[12] = {0, 0, 320, 224, 0, 1, 2, 1, 0, 49, 0, 0};
    st<u32>(ctx, d, 0x004DAB40);
    for (u32 i = 0; i < 12; ++i) st<u32>(ctx, d + 16 + 4 * i, k_defaults[i]);  // no poll: twelve words
    st<u32>(ctx, d + 64, vt_display_record);
    st<u32>(ctx, d + 80, 0);
    ret(ctx, d);
}

// Fills a record; interlaced field modes centre a short picture vertically.
GUEST_FUNCTION_EU(0x002A8520, 0xE0, func_002A8520) {
    u32 r = arg<0>(ctx);
    u32 rect = arg<1>(ctx);
    s32 reset = arg<2, s32>(ctx), interlace = arg<3, s32>(ctx), video = arg<4, s32>(ctx), field = arg<5, s32>(ctx);
    st<s32>(ctx, r + 16, reset);
    st<s32>(ctx, r + 20, interlace);
    st<s32>(ctx, r + 24, video);
    st<s32>(ctx, r + 28, field);
    st<u32>(ctx, r + 32, arg<6>(ctx));
    st<u32>(ctx, r + 36, arg<7>(ctx));
    st<u32>(ctx, r + 40, 0);
    st<u32>(ctx, r + 44, 0);
    st<u32>(ctx, r + 48, vt_display_record);
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, r + 4 * i, ld<u32>(ctx, rect + 4 * i));  // no poll: four words
    s32 height = ld<s32>(ctx, rect + 12);
    if (video == 3 && field == 0 && interlace == 1 && height < 512) {
        st<s32>(ctx, r + 44, (512 - height) / 2 + 2);
    } else if (video == 2 && field == 0 && interlace == 1 && height < 448) {
        st<s32>(ctx, r + 44, (448 - height) / 2 + 2);
    }
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x002A84D0, 0x50, func_002A84D0) {
    u32 r = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (r != 0) {
        st<u32>(ctx, r + 48, vt_display_record);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, r);
    }
    ret(ctx, r);
}

}  // namespace guest

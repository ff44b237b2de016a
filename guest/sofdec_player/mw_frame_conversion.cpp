// The player's entry points on its frame-conversion object: depth tables, the bottom-up switch,
// the composition type, and forwarders that pass the object with the caller's arguments on.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
// Reaches the conversion object stored in a player handle and runs the player's conversion
// requests on it. Entries that take an MwFrameInfo first have func_0027E628 turn it into a
// 160-byte description on the guest stack, then pass that on with the object. Some entries check
// the handle and report a bad one, while others read the object straight away and rely on the
// caller for a live handle. Results that come back through pointers are collected in zeroed stack
// words before they are copied out.
KV_INLINE u32 mw_fx(GuestContext* ctx, u32 h) { return MwPlayer::fx.get(ctx, h); }
// A depth table from the frame of a depth picture (handle, MwFrameInfo).
void mw_fx_depth_table(GuestContext* ctx, GuestFunction builder, u32 bad_handle, u32 no_picture, u32 ra) {
    u32 h = arg<0>(ctx), frm = arg<1>(ctx);
    // The handle has to pass before mw_fx reads the object out of it; a bad one ends the call with
    // a message and no table is built.
    if (!mw_check(ctx, h, ra)) return mw_report(ctx, ra, bad_handle);
    // mwPlyGetCurFrm marks "no frame" with a picture address of 0, so its record can be passed
    // here unchecked and is refused with a message.
    if (MwFrameInfo::buffer.get(ctx, frm) == 0) return mw_report(ctx, ra, no_picture);
    Frame f(ctx, 160);
    // The description lives in this call's stack frame, so it has to be filled before the builder
    // runs and is gone once this function returns.
    call(ctx, func_0027E628, ra, h, frm, f.at(0));
    call(ctx, builder, ra, mw_fx(ctx, h), f.at(0));
}
}  // namespace

// The 16 and 32 variants differ only in builder and messages. self is handed down so that the
// calls in the shared body carry the entry point's value.
GUEST_FUNCTION_EU(0x0027F780, 0xA0, MWSFD_MakeTblZ16) { mw_fx_depth_table(ctx, func_0029A480, mw_msg::z16_bad_handle, mw_msg::z16_no_picture, self); }
GUEST_FUNCTION_EU(0x0027F820, 0xA0, MWSFD_MakeTblZ32) { mw_fx_depth_table(ctx, func_0029A4F8, mw_msg::z32_bad_handle, mw_msg::z32_no_picture, self); }

GUEST_FUNCTION_EU(0x0027FBD0, 0x68, mwPlySetCnvBottomUp) {
    u32 h = arg<0>(ctx);
    // Read before the check and the call below, since guest calls pass their own arguments in the
    // same registers.
    const u32 in1 = arg<1>(ctx);
    if (!mw_check(ctx, h, self)) return mw_report(ctx, self, mw_msg::bottom_up_set_bad_handle);
    call(ctx, func_0029AC78, self, mw_fx(ctx, h), in1);
}
GUEST_FUNCTION_EU(0x0027FC38, 0x60, mwPlyGetCnvBottomUp) {
    u32 h = arg<0>(ctx);
    if (!mw_check(ctx, h, self)) {
        mw_report(ctx, self, mw_msg::bottom_up_get_bad_handle);
        // 0 is also a value the object itself may give, so only the report tells a bad handle
        // apart.
        return ret(ctx, 0);
    }
    ret(ctx, call(ctx, func_0029AC80, self, mw_fx(ctx, h)));
}
GUEST_FUNCTION_EU(0x0027FA70, 0x68, func_0027FA70) {
    u32 h = arg<0>(ctx);
    const u32 in1 = arg<1>(ctx);
    if (!mw_check(ctx, h, self)) return mw_report(ctx, self, mw_msg::fx_set_bad_handle);
    call(ctx, func_0029ADE8, self, mw_fx(ctx, h), in1);
}
GUEST_FUNCTION_EU(0x0027FAD8, 0x60, func_0027FAD8) {
    u32 h = arg<0>(ctx);
    if (!mw_check(ctx, h, self)) {
        mw_report(ctx, self, mw_msg::fx_get_bad_handle);
        return ret(ctx, 0);
    }
    ret(ctx, call(ctx, func_0029AE40, self, mw_fx(ctx, h)));
}
// The handle is not checked here, so it must be a live one: mw_fx reads guest memory at an offset
// from it.
GUEST_FUNCTION_EU(0x0027FB38, 0x30, func_0027FB38) { call(ctx, func_0029A9A8, self, mw_fx(ctx, arg<0>(ctx)), arg<1>(ctx)); }

// Composition type: taken from the stream when creation gave mode 0 (-1 gives 17).
GUEST_FUNCTION_EU(0x0027FB68, 0x68, func_0027FB68) {
    u32 h = arg<0>(ctx);
    // While the given mode is 0 the stream is asked again on every call and the stored type is
    // replaced; otherwise the type already stored in the player is used.
    if (MwPlayer::composition_given.get(ctx, h) == 0) {
        s32 type = (s32)call(ctx, func_0027B2A0, self, h);
        MwPlayer::composition.set(ctx, h, type == -1 ? 17 : type);
    }
    // Runs in both cases, so the object follows the player's stored type even when that has not
    // changed.
    call(ctx, func_0029A9C8, self, mw_fx(ctx, h), (u32)MwPlayer::composition.get(ctx, h));
}

GUEST_FUNCTION_EU(0x0027F510, 0x18, func_0027F510) { mw_fx_forward(ctx, func_0029AB70); }
GUEST_FUNCTION_EU(0x0027F528, 0x18, func_0027F528) { mw_fx_forward(ctx, func_0029AB88); }
// func_0027AC28 calls this for each frame it handles, with address 0 and length 0 when no user
// data was found, so that the object does not keep the previous picture's data.
GUEST_FUNCTION_EU(0x0027F8C0, 0x18, func_0027F8C0) { mw_fx_forward(ctx, func_0029AEA0); }
// func_0027A798 asks this once user data is present and turns its switch on only for an answer of
// 1.
GUEST_FUNCTION_EU(0x0027F8D8, 0x18, func_0027F8D8) { mw_fx_forward(ctx, func_0029AF00); }
GUEST_FUNCTION_EU(0x0027F8F0, 0x18, func_0027F8F0) { mw_fx_forward(ctx, func_0029AEC0); }
// An answer of 1 can make mwsffrm_DecideFrmType choose type 2 whatever the picture structure says.
GUEST_FUNCTION_EU(0x0027F908, 0x18, func_0027F908) { mw_fx_forward(ctx, func_0029AEE0); }
GUEST_FUNCTION_EU(0x0027F938, 0x18, func_0027F938) { mw_fx_forward(ctx, func_0029AF20); }
GUEST_FUNCTION_EU(0x0027F950, 0x18, func_0027F950) { mw_fx_forward(ctx, func_0029AF40); }
GUEST_FUNCTION_EU(0x0027F968, 0x18, func_0027F968) { mw_fx_forward(ctx, func_0029AF60); }
GUEST_FUNCTION_EU(0x0027F980, 0x18, func_0027F980) { mw_fx_forward(ctx, func_0029AF80); }
GUEST_FUNCTION_EU(0x0027F998, 0x18, func_0027F998) { mw_fx_forward(ctx, func_0029AFA0); }
GUEST_FUNCTION_EU(0x0027F9B0, 0x18, func_0027F9B0) { mw_fx_forward(ctx, func_0029AFC0); }
GUEST_FUNCTION_EU(0x0027F9C8, 0x18, func_0027F9C8) { mw_fx_forward(ctx, func_0029AFE0); }
GUEST_FUNCTION_EU(0x0027F9E0, 0x18, func_0027F9E0) { mw_fx_forward(ctx, func_0029AC58); }
GUEST_FUNCTION_EU(0x0027F9F8, 0x18, func_0027F9F8) { mw_fx_forward(ctx, func_0029AC60); }
GUEST_FUNCTION_EU(0x0027FA10, 0x18, func_0027FA10) { mw_fx_forward(ctx, func_0029AC68); }
GUEST_FUNCTION_EU(0x0027FA28, 0x18, func_0027FA28) { mw_fx_forward(ctx, func_0029AC70); }

GUEST_FUNCTION_EU(0x0027F558, 0x50, func_0027F558) {
    u32 h = arg<0>(ctx), out_a = arg<1>(ctx), out_b = arg<2>(ctx);
    Frame f(ctx, 16);
    // Zeroed first so that the caller gets 0 for anything the object's function leaves unwritten.
    st<u32>(ctx, f.at(0), 0);
    st<u32>(ctx, f.at(4), 0);
    call(ctx, func_0029AB20, self, mw_fx(ctx, h), f.at(0), f.at(4));
    st<u32>(ctx, out_a, ld<u32>(ctx, f.at(0)));
    st<u32>(ctx, out_b, ld<u32>(ctx, f.at(4)));
}
GUEST_FUNCTION_EU(0x0027F5A8, 0x78, func_0027F5A8) {
    u32 h = arg<0>(ctx), frm = arg<1>(ctx), a = arg<2>(ctx), b = arg<3>(ctx);
    Frame f(ctx, 160);
    call(ctx, func_0027E628, self, h, frm, f.at(0));
    ret(ctx, call(ctx, func_0029ABA0, self, mw_fx(ctx, h), f.at(0), a, b));
}
GUEST_FUNCTION_EU(0x0027F620, 0x50, func_0027F620) {
    u32 h = arg<0>(ctx);
    // The last argument is reduced to a strict flag: 1 stays 1, while 0, 2 or any other value
    // becomes 0.
    ret(ctx, call(ctx, func_0029ABC0, self, mw_fx(ctx, h), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx) == 1 ? 1u : 0u));
}
GUEST_FUNCTION_EU(0x0027F670, 0x70, func_0027F670) {
    u32 h = arg<0>(ctx), out_a = arg<1>(ctx), out_b = arg<2>(ctx), out_c = arg<3>(ctx);
    Frame f(ctx, 16);
    for (u32 w = 0; w < 12; w += 4) {
        poll(ctx);
        st<u32>(ctx, f.at(w), 0);
    }
    call(ctx, func_0029ABD8, self, mw_fx(ctx, h), f.at(0), f.at(4), f.at(8));
    st<u32>(ctx, out_a, ld<u32>(ctx, f.at(0)));
    st<u32>(ctx, out_b, ld<u32>(ctx, f.at(4)));
    // The third result is reduced in the same way as the flag in func_0027F620, so the caller sees
    // only 0 or 1; the first two are copied unchanged.
    st<u32>(ctx, out_c, ld<u32>(ctx, f.at(8)) == 1 ? 1 : 0);
}
GUEST_FUNCTION_EU(0x0027F6E0, 0x50, func_0027F6E0) {
    // Unlike in func_0027F620, the last argument goes on unchanged.
    ret(ctx, call(ctx, func_0029ABF0, self, mw_fx(ctx, arg<0>(ctx)), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx)));
}
GUEST_FUNCTION_EU(0x0027F730, 0x50, func_0027F730) {
    ret(ctx, call(ctx, func_0029AC30, self, mw_fx(ctx, arg<0>(ctx)), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx)));
}

// A second entry to func_0027F8D8, with the caller's registers left as they are.
GUEST_FUNCTION_EU(0x0027F920, 0x18, func_0027F920) { jump(ctx, func_0027F8D8); }
// This jump and the two after it do not fetch the conversion object; the target gets the registers
// just as the caller set them.
GUEST_FUNCTION_EU(0x0027FA40, 0x18, func_0027FA40) { jump(ctx, func_0029A968); }
GUEST_FUNCTION_EU(0x0027FA58, 0x18, func_0027FA58) { jump(ctx, func_0029A978); }
GUEST_FUNCTION_EU(0x0027FC98, 0x18, func_0027FC98) { jump(ctx, func_0029AE58); }

}  // namespace guest

// The screen commands that drive a screen's objects, lights, view points and models, its bit
// array, its selection widget and a layer flag: each reads its values and calls one screen method.
#include "guest/asset_screens/asset_screens.h"

namespace guest {

// Each command handler takes the screen from argument 0 and a reader over its script values from
// argument 1, pulls the values in list order, then makes one call on the screen. A list that runs
// short sets short_list on the reader; the handlers test it after their reads and before any
// effect, so such a command does nothing and still reports done, and the script moves on. Vectors
// are built in a guest stack frame that must outlive the call using them. Most handlers report
// done at once, while those that go through oc_wait_on hold the script while the screen call
// returns 0.
GUEST_DECLARE_EU(func_0019E700);   // layer object-list flag
GUEST_DECLARE_EU(func_001A13F0);   // selection widget release
GUEST_DECLARE_EU(func_001A1450);   // selection widget set-up
GUEST_DECLARE_EU(func_0019EAC0);   // object stop
GUEST_DECLARE_EU(func_0019EBD0);   // object switch
GUEST_DECLARE_EU(func_0019EC20);   // object vector
GUEST_DECLARE_EU(func_0019EE90);   // object create
GUEST_DECLARE_EU(func_0019F130);   // light
GUEST_DECLARE2(func_0019F3C0, 0x0019F3C0, 0x001A0740);  // view turn
GUEST_DECLARE2(func_0019F5D0, 0x0019F5D0, 0x001A0940);  // view points timed
GUEST_DECLARE_EU(func_0019F6A0);   // view points at once
GUEST_DECLARE_EU(func_0019F960);   // model stop
GUEST_DECLARE_EU(func_0019FBB0);   // model switch
GUEST_DECLARE_EU(func_0019FA70);   // model attach
GUEST_DECLARE_EU(func_0019FAE0);   // model track start
GUEST_DECLARE_EU(func_0019FB80);   // model value
GUEST_DECLARE_EU(func_0019FC60);   // model load poll
GUEST_DECLARE_EU(func_0019FD50);   // model vector and angle
GUEST_DECLARE_EU(func_0019FDD0);   // model vector and angle once ready
GUEST_DECLARE_EU(func_001A0350);   // model create
GUEST_DECLARE_EU(func_00157370);   // file index of a name

namespace {
// Byte offset and size of the bit array: 160 bits fill five 32-bit words, +1048 to +1067, so bit
// 160 would already land in the object that follows.
constexpr u32 oc_bits = 1048, oc_bit_count = 160;  // the words before the object at +1068

// A vector {x, y, z, 1.0} in the command's frame.
u32 oc_vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z) {
    // Writes 16 bytes at the given frame address and returns that address, so a call can build the
    // vector and pass it in one expression.
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, 1.0f);
    return at;
}

// Folds any non-zero script value to 1, so 256 or -1 reaches the screen call as 1.
u32 oc_flag(u32 v) { return v != 0 ? 1u : 0u; }
// Turns a screen call's result into the command's: 0 means not finished, so the script waits. No
// handler here keeps state between calls; one that is run again after a wait reads its whole list
// anew.
u32 oc_wait_on(u32 r) { return r == 0 ? k_cmd_wait : k_cmd_done; }

// The three light commands: flags, then an all-or-nothing block of floats.
void oc_light(GuestContext* ctx, u32 kind, u32 count, u32 ra) {
    // Shared body of the handlers for kinds 1, 2 and 3. The count is how many floats the kind
    // needs and must not exceed the seven slots of v; ra is the calling handler's own self, passed
    // on to the reader and the light call.
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), ra, "light");
    u32 flags = sa_int(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    // These zeros are what the light call receives when the list ends after the flags; kinds 1 and
    // 3 also leave the slots beyond their count at zero.
    f32 v[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    if (sa_present(a)) {
        // Bit 1 tells the light call that the floats came from the script, which zeros alone could
        // not show. With flags 1 and a block present, 3 is passed; without the block, 1.
        flags |= 2;
        for (u32 i = 0; i < count; ++i) {
            poll(ctx);
            v[i] = sa_float(a);
        }
        // A block that starts but breaks off drops the whole command, so a light is never set from
        // half a block.
        if (a.short_list) return ret(ctx, k_cmd_done);
    }
    // Room for two 16-byte vectors, at 0x10 and 0x20, ending exactly at 0x30.
    Frame f(ctx, 0x30);
    u32 first = oc_vec(ctx, f.at(0x10), v[0], v[1], v[2]);
    // Kind 3 reads only three floats, so both vector arguments point at the same one. Kinds 1 and
    // 2 build the second from v[3] to v[5], and only kind 2 has a seventh float to pass last.
    u32 second = kind == 3 ? first : oc_vec(ctx, f.at(0x20), v[3], v[4], v[5]);
    call(ctx, func_0019F130, ra, s, kind, flags, first, second, kind == 2 ? v[6] : 0.0f);
    ret(ctx, k_cmd_done);
}
}  // namespace

GUEST_FUNCTION_EU(0x001AA550, 0x40, func_001AA550) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "layer flag");
    u32 v = sa_int(a);
    if (!a.short_list) call(ctx, func_0019E700, self, s, oc_flag(v));
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AA680, 0xC0, func_001AA680) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "bit");
    // Declarators run left to right, so the values are taken in list order. The same reads placed
    // inside a call's argument list would have no fixed order.
    u32 i = sa_int(a), j = sa_int(a), k = sa_int(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    // Flattens three indices into one bit number: 1, 2, 3 gives 48 + 12 + 3 = 63, which is bit 31
    // of word 1. The highest valid number is 159, bit 31 of word 4.
    s32 n = (s32)(i * 48 + j * 6 + k);
    // The test is on the signed sum, so negative results are refused too and the word index below
    // stays within 0 to 4.
    if (n < 0 || n >= (s32)oc_bit_count) {
        // Static, so the message appears once per run of the program however often a script
        // repeats the mistake.
        static bool logged;
        if (!logged) log_line("guest", "screen command bit: bit %d is outside the screen's %u", n, oc_bit_count);
        logged = true;
        return ret(ctx, k_cmd_done);
    }
    u32 word = s + oc_bits + 4 * (u32)(n >> 5);
    // Read, OR and write back keeps the other 31 bits of the word. This command can only set bits.
    st<u32>(ctx, word, ld<u32>(ctx, word) | (1u << (n & 31)));
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AA740, 0x20, func_001AA740) {
    // Takes no script values, so the argument list is not opened.
    call(ctx, func_001A13F0, self, arg<0>(ctx));
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AA760, 0xC0, func_001AA760) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "selection widget");
    f32 f0 = sa_float(a), f1 = sa_float(a), f2 = sa_float(a), f3 = sa_float(a);
    if (!a.short_list) call(ctx, func_001A1450, self, s, f0, f1, f2, f3);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AA820, 0x40, func_001AA820) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "object stop");
    u32 i = sa_int(a);
    if (!a.short_list) call(ctx, func_0019EAC0, self, s, i);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AA860, 0x70, func_001AA860) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "object switch");
    u32 i = sa_int(a), v = sa_int(a);
    if (!a.short_list) call(ctx, func_0019EBD0, self, s, i, oc_flag(v));
    ret(ctx, k_cmd_done);
}

// Reads nothing and changes nothing; reporting done lets the script pass over it.
GUEST_FUNCTION_EU(0x001AA8D0, 0x10, func_001AA8D0) { ret(ctx, k_cmd_done); }

GUEST_FUNCTION_EU(0x001AA8E0, 0x110, func_001AA8E0) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "object vector");
    u32 i = sa_int(a);
    f32 x = sa_float(a), y = sa_float(a), z = sa_float(a), fl = sa_float(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    Frame f(ctx, 0x20);
    // The script stays on this command while the call returns 0; the fifth value, fl, goes along
    // unchanged as a plain float.
    ret(ctx, oc_wait_on(call(ctx, func_0019EC20, self, s, i, oc_vec(ctx, f.at(0x10), x, y, z), fl)));
}

GUEST_FUNCTION_EU(0x001AA9F0, 0x70, func_001AA9F0) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "object create");
    u32 i = sa_int(a), j = sa_int(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    ret(ctx, oc_wait_on(call(ctx, func_0019EE90, self, s, i, j)));
}

// The kind and float count must agree with oc_light: kind 3 takes one vector, kind 2 two vectors
// and a float, kind 1 two vectors.
GUEST_FUNCTION_EU(0x001AAA60, 0xC0, func_001AAA60) { oc_light(ctx, 3, 3, self); }

GUEST_FUNCTION_EU(0x001AAB20, 0x1C0, func_001AAB20) { oc_light(ctx, 2, 7, self); }

GUEST_FUNCTION_EU(0x001AACE0, 0x1A0, func_001AACE0) { oc_light(ctx, 1, 6, self); }

GUEST_FUNCTION_EU(0x001AAE80, 0x100, func_001AAE80) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "view turn");
    f32 x = sa_float(a), y = sa_float(a), z = sa_float(a);
    u32 i = sa_int(a), j = sa_int(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    Frame f(ctx, 0x20);
    call(ctx, func_0019F3C0, self, s, oc_vec(ctx, f.at(0x10), x, y, z), i, j);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AAF80, 0x170, func_001AAF80) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "view points timed");
    // Two points of three floats each, read as one run: v[0] to v[2] make the first vector, v[3]
    // to v[5] the second.
    f32 v[6];
    for (u32 k = 0; k < 6; ++k) {
        poll(ctx);
        v[k] = sa_float(a);
    }
    u32 i = sa_int(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    Frame f(ctx, 0x30);
    // The two vectors may be built in either order, since each writes its own 16 bytes of the
    // frame.
    call(ctx, func_0019F5D0, self, s, oc_vec(ctx, f.at(0x10), v[0], v[1], v[2]),
         oc_vec(ctx, f.at(0x20), v[3], v[4], v[5]), i);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AB0F0, 0x150, func_001AB0F0) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "view points");
    f32 v[6];
    for (u32 k = 0; k < 6; ++k) {
        poll(ctx);
        v[k] = sa_float(a);
    }
    if (a.short_list) return ret(ctx, k_cmd_done);
    Frame f(ctx, 0x30);
    // Same two vectors as the timed command, but with no trailing integer in the list or the call.
    call(ctx, func_0019F6A0, self, s, oc_vec(ctx, f.at(0x10), v[0], v[1], v[2]),
         oc_vec(ctx, f.at(0x20), v[3], v[4], v[5]));
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AB240, 0x40, func_001AB240) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "model stop");
    u32 i = sa_int(a);
    if (!a.short_list) call(ctx, func_0019F960, self, s, i);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AB280, 0x70, func_001AB280) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "model switch");
    u32 i = sa_int(a), v = sa_int(a);
    if (!a.short_list) call(ctx, func_0019FBB0, self, s, i, oc_flag(v));
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AB2F0, 0x70, func_001AB2F0) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "model attach");
    u32 i = sa_int(a), j = sa_int(a);
    if (!a.short_list) call(ctx, func_0019FA70, self, s, i, j);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AB360, 0x90, func_001AB360) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "model track");
    u32 i = sa_int(a), j = sa_int(a), k = sa_int(a);
    // The third value is read as an integer and converted as signed, so -1 becomes -1.0 rather
    // than a huge positive number.
    if (!a.short_list) call(ctx, func_0019FAE0, self, s, i, j, cvt_s_w((s32)k));
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AB3F0, 0x90, func_001AB3F0) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "model value");
    u32 i = sa_int(a), j = sa_int(a), k = sa_int(a);
    if (!a.short_list) call(ctx, func_0019FB80, self, s, i, j, k);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AB480, 0x70, func_001AB480) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "model load poll");
    u32 i = sa_int(a), j = sa_int(a);
    // The call's result is not looked at, so this command does not hold the script even if the
    // call returns 0.
    if (!a.short_list) call(ctx, func_0019FC60, self, s, i, j);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AB4F0, 0x100, func_001AB4F0) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "model vector");
    u32 i = sa_int(a);
    f32 x = sa_float(a), y = sa_float(a), z = sa_float(a), angle = sa_float(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    Frame f(ctx, 0x20);
    call(ctx, func_0019FD50, self, s, i, oc_vec(ctx, f.at(0x10), x, y, z), angle);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AB5F0, 0x110, func_001AB5F0) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "model vector once ready");
    u32 i = sa_int(a);
    f32 x = sa_float(a), y = sa_float(a), z = sa_float(a), angle = sa_float(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    Frame f(ctx, 0x20);
    // Takes the same list as the model vector command, but waits while the call returns 0 and
    // passes a fixed 0 between the vector and the angle.
    ret(ctx, oc_wait_on(call(ctx, func_0019FDD0, self, s, i, oc_vec(ctx, f.at(0x10), x, y, z), 0u, angle)));
}

GUEST_FUNCTION_EU(0x001AB700, 0xC0, func_001AB700) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "model create");
    u32 i = sa_int(a), j = sa_int(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    // The name is optional and is tested only after the two required integers are known to be
    // there. Without it no lookup is made and file index 0 is passed.
    u32 file = sa_present(a) ? call(ctx, func_00157370, self, sa_name_or(a, 0), 0u) : 0u;
    ret(ctx, oc_wait_on(call(ctx, func_001A0350, self, s, i, j, file)));
}

}  // namespace guest

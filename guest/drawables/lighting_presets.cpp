// The lighting presets: the fighters' two guarded preset lights, their destructor, and the
// grey ambient light of each id, each built once on first use and destroyed with the statics.
#include "guest/drawables/drawables.h"

namespace guest {

namespace {


// The guard protocol's last steps: the destructor registered, the guard byte set.
void lighting_register(GuestContext* ctx, u32 object, u32 destructor, u32 record, u32 guard, u32 self) {
    call(ctx, func_00102A50, self, object, destructor, record);
    st<u8>(ctx, guard, 1);
}

// A part's kind word from its temporary, and 0 in the three words after it.
void lighting_kind_words(GuestContext* ctx, u32 part, u32 temporary) {
    st<u32>(ctx, part + 16, ld<u32>(ctx, temporary + 16));
    st<u32>(ctx, part + 20, 0);
    st<u32>(ctx, part + 24, 0);
    st<u32>(ctx, part + 28, 0);
}

// The build from the ambient part's vtable word on, with the temporaries in the 176-byte frame at
// `frame` (ambient +0x00, directional +0x30).
void lighting_preset_finish(GuestContext* ctx, u32 preset, u32 frame, u32 self) {
    u32 ambient = frame + 0x00, directional = frame + 0x30;
    st<u32>(ctx, preset + 32, KindParam::vt_kind0);
    call(ctx, func_001023D0, self, preset + 48, (u32)KindParam::kind1_ctor, (u32)KindParam::kind1_dtor, 64u, 1u);
    drawables_copy_vec(ctx, preset + 48, directional);
    lighting_kind_words(ctx, preset + 48, directional);
    drawables_copy_vec(ctx, preset + 96, directional + 48);
    st<u32>(ctx, directional + 32, KindParam::vt_kind1);
    call(ctx, func_002B2FE0, self, directional, 0u);
    st<u32>(ctx, ambient + 32, KindParam::vt_kind0);
    call(ctx, func_002B30A0, self, ambient, 0u);
}

// A preset's first-use build from stack temporaries. The words +20 to +28 of both parts, which
// no constructor sets, are given 0 rather than what the temporaries held.
void lighting_preset_build(GuestContext* ctx, u32 preset, u32 self) {
    Frame f(ctx, 0xB0);
    u32 ambient = f.at(0x00), directional = f.at(0x30), colour = f.at(0x70), dcolour = f.at(0x80), dir = f.at(0x90);
    drawables_set_vec(ctx, colour, u2f(0x3ECCCCCDu), u2f(0x3ECCCCCDu), u2f(0x3F19999Au), 1.0f);
    drawables_set_vec(ctx, dcolour, u2f(0x3F19999Au), u2f(0x3F0F5C29u), u2f(0x3F03126Fu), 0.0f);
    drawables_set_vec(ctx, dir, u2f(0xBEF61B4Cu), u2f(0x3E29B457u), u2f(0xBF5C70B9u), 1.0f);
    call(ctx, func_002B3100, self, ambient, colour);
    st<u32>(ctx, ambient + 32, KindParam::vt_kind0);
    call(ctx, func_002B3040, self, directional, dcolour, dir);
    st<u32>(ctx, directional + 32, KindParam::vt_kind1);
    drawables_copy_vec(ctx, preset, ambient);
    lighting_kind_words(ctx, preset, ambient);
    lighting_preset_finish(ctx, preset, f.at(0), self);
}

void lighting_guarded_preset(GuestContext* ctx, u32 guard, u32 preset, u32 record, u32 self) {
    if (ld<u8>(ctx, guard) == 0) {
        lighting_preset_build(ctx, preset, self);
        lighting_register(ctx, preset, 0x00307220u, record, guard, self);
    }
    ret(ctx, preset);
}

// The cases of the id switch, by their offset in the function, and each case's grey level.
constexpr u32 ambient_id_table = 0x004B7C60;  // 58 case words
constexpr u32 ambient_id_cases[55] = {
    0x30, 0xa8, 0x120, 0x198, 0x210, 0x288, 0x300, 0x378, 0x3f0, 0x468, 0x4e0,
    0x558, 0x5d0, 0x648, 0x6c0, 0x738, 0x7b0, 0x828, 0x8a0, 0x918, 0x990, 0xa08,
    0xa78, 0xaf0, 0xb68, 0xbe0, 0xc58, 0xcd0, 0xd48, 0xdb8, 0xe30, 0xea8, 0xf20,
    0xf98, 0x1008, 0x1080, 0x10f8, 0x1170, 0x11e0, 0x1250, 0x12c8, 0x1340, 0x13b8, 0x1430,
    0x14a8, 0x1520, 0x1598, 0x1608, 0x1680, 0x16f8, 0x1770, 0x17e8, 0x1860, 0x18d8, 0x1950,
};
constexpr u32 ambient_id_greys[55] = {
    0x3F4CCCCD, 0x3F19999A, 0x3F666666, 0x3F666666, 0x3F4CCCCD, 0x3F4CCCCD, 0x3F19999A, 0x3F666666,
    0x3F666666, 0x3F4CCCCD, 0x3F4CCCCD, 0x3F19999A, 0x3F666666, 0x3F666666, 0x3F4CCCCD, 0x3F4CCCCD,
    0x3F19999A, 0x3F666666, 0x3F666666, 0x3F4CCCCD, 0x3F666666, 0x3F800000, 0x3F4CCCCD, 0x3F4CCCCD,
    0x3F4CCCCD, 0x3F4CCCCD, 0x3F666666, 0x3F666666, 0x3F800000, 0x3F4CCCCD, 0x3F666666, 0x3F666666,
    0x3F666666, 0x3F800000, 0x3F4CCCCD, 0x3F666666, 0x3F4CCCCD, 0x3F800000, 0x3F800000, 0x3F4CCCCD,
    0x3F666666, 0x3F4CCCCD, 0x3F19999A, 0x3F666666, 0x3F666666, 0x3F4CCCCD, 0x3F800000, 0x3F4CCCCD,
    0x3F4CCCCD, 0x3F4CCCCD, 0x3F4CCCCD, 0x3F4CCCCD, 0x3F4CCCCD, 0x3F4CCCCD, 0x3F19999A,
};

}  // namespace

GUEST_FUNCTION_EU(0x00307220, 0x90, func_00307220) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        call(ctx, func_00102360, self, o + 48, (u32)KindParam::kind1_dtor, 64u, 1u);
        st<u32>(ctx, o + 32, KindParam::vt_kind0);
        call(ctx, func_002B30A0, self, o, 0u);
        if (drawables_frees(flags)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

// The entry at +0x150 lies in the copy of the ambient part: on the build's frame it stores the
// part's last words and goes on with the rest of the build, the registration and the guard.
GUEST_FUNCTION_EU(0x003072B0, 0x230, func_003072B0) {
    if (entry == self + 0x150) {
        u32 frame = reg(ctx, SP);
        st<u32>(ctx, 0x004B7B40 + 24, 0);
        st<u32>(ctx, 0x004B7B40 + 28, 0);
        lighting_preset_finish(ctx, 0x004B7B40, frame, self);
        set_reg(ctx, SP, frame + 0xB0);
        lighting_register(ctx, 0x004B7B40, 0x00307220u, 0x0053BAF0, 0x00500324, self);
        return ret(ctx, 0x004B7B40);
    }
    lighting_guarded_preset(ctx, 0x00500324, 0x004B7B40, 0x0053BAF0, self);
}
GUEST_ENTRY_EU(0x00307400, func_003072B0);

GUEST_FUNCTION_EU(0x003074E0, 0x230, func_003074E0) { lighting_guarded_preset(ctx, 0x00500320, 0x004B7AD0, 0x0053BAE0, self); }

// The grey ambient light of an id: the jump table names the case; ids of 58 or more take the
// last case.
GUEST_FUNCTION_EU(0x00308550, 0x19D0, func_00308550) {
    s32 k = -1;
    if (entry > self) {
        for (u32 i = 0; i < 55 && k < 0; ++i)  // no poll: host table
            if (ambient_id_cases[i] == entry - self) k = (s32)i;
    }
    if (k < 0) {
        u32 id = arg<0>(ctx) & 0xFFFF;
        if (id >= 58) {
            k = 54;
        } else {
            u32 target = ld<u32>(ctx, ambient_id_table + 4 * id);
            for (u32 i = 0; i < 55 && k < 0; ++i)  // no poll: host table
                if (ambient_id_cases[i] == target - self) k = (s32)i;
            if (k < 0) return jump_ptr(ctx, target);
        }
    }
    u32 guard = 0x00500244 + 4 * (u32)k, object = 0x0053AD30 + 64 * (u32)k;
    if (ld<u8>(ctx, guard) == 0) {
        Frame f(ctx, 0x10);
        f32 g = u2f(ambient_id_greys[k]);
        drawables_set_vec(ctx, f.at(0), g, g, g, 1.0f);
        call(ctx, func_002B3100, self, object, f.at(0));
        st<u32>(ctx, object + 32, KindParam::vt_kind0);
        lighting_register(ctx, object, 0x0017EAB0u, object - 16, guard, self);
    }
    ret(ctx, object);
}
GUEST_ENTRY_EU(0x00308580, func_00308550);
GUEST_ENTRY_EU(0x003085F8, func_00308550);
GUEST_ENTRY_EU(0x00308670, func_00308550);
GUEST_ENTRY_EU(0x003086E8, func_00308550);
GUEST_ENTRY_EU(0x00308760, func_00308550);
GUEST_ENTRY_EU(0x003087D8, func_00308550);
GUEST_ENTRY_EU(0x00308850, func_00308550);
GUEST_ENTRY_EU(0x003088C8, func_00308550);
GUEST_ENTRY_EU(0x00308940, func_00308550);
GUEST_ENTRY_EU(0x003089B8, func_00308550);
GUEST_ENTRY_EU(0x00308A30, func_00308550);
GUEST_ENTRY_EU(0x00308AA8, func_00308550);
GUEST_ENTRY_EU(0x00308B20, func_00308550);
GUEST_ENTRY_EU(0x00308B98, func_00308550);
GUEST_ENTRY_EU(0x00308C10, func_00308550);
GUEST_ENTRY_EU(0x00308C88, func_00308550);
GUEST_ENTRY_EU(0x00308D00, func_00308550);
GUEST_ENTRY_EU(0x00308D78, func_00308550);
GUEST_ENTRY_EU(0x00308DF0, func_00308550);
GUEST_ENTRY_EU(0x00308E68, func_00308550);
GUEST_ENTRY_EU(0x00308EE0, func_00308550);
GUEST_ENTRY_EU(0x00308F58, func_00308550);
GUEST_ENTRY_EU(0x00308FC8, func_00308550);
GUEST_ENTRY_EU(0x00309040, func_00308550);
GUEST_ENTRY_EU(0x003090B8, func_00308550);
GUEST_ENTRY_EU(0x00309130, func_00308550);
GUEST_ENTRY_EU(0x003091A8, func_00308550);
GUEST_ENTRY_EU(0x00309220, func_00308550);
GUEST_ENTRY_EU(0x00309298, func_00308550);
GUEST_ENTRY_EU(0x00309308, func_00308550);
GUEST_ENTRY_EU(0x00309380, func_00308550);
GUEST_ENTRY_EU(0x003093F8, func_00308550);
GUEST_ENTRY_EU(0x00309470, func_00308550);
GUEST_ENTRY_EU(0x003094E8, func_00308550);
GUEST_ENTRY_EU(0x00309558, func_00308550);
GUEST_ENTRY_EU(0x003095D0, func_00308550);
GUEST_ENTRY_EU(0x00309648, func_00308550);
GUEST_ENTRY_EU(0x003096C0, func_00308550);
GUEST_ENTRY_EU(0x00309730, func_00308550);
GUEST_ENTRY_EU(0x003097A0, func_00308550);
GUEST_ENTRY_EU(0x00309818, func_00308550);
GUEST_ENTRY_EU(0x00309890, func_00308550);
GUEST_ENTRY_EU(0x00309908, func_00308550);
GUEST_ENTRY_EU(0x00309980, func_00308550);
GUEST_ENTRY_EU(0x003099F8, func_00308550);
GUEST_ENTRY_EU(0x00309A70, func_00308550);
GUEST_ENTRY_EU(0x00309AE8, func_00308550);
GUEST_ENTRY_EU(0x00309B58, func_00308550);
GUEST_ENTRY_EU(0x00309BD0, func_00308550);
GUEST_ENTRY_EU(0x00309C48, func_00308550);
GUEST_ENTRY_EU(0x00309CC0, func_00308550);
GUEST_ENTRY_EU(0x00309D38, func_00308550);
GUEST_ENTRY_EU(0x00309DB0, func_00308550);
GUEST_ENTRY_EU(0x00309E28, func_00308550);
GUEST_ENTRY_EU(0x00309EA0, func_00308550);

}  // namespace guest

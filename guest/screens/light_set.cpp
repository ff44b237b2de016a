// The light set of a 3D layout layer: its constructor, the slot setters, the entry updates from
// parameter objects, and the builders of a directional and an ambient parameter.
#include "guest/screens/screens.h"

namespace guest {

// Builds a layer's light set and keeps the light entries apart from the slots that put them in
// use. A caller fills a temporary parameter with one of the two builders, hands it to the matching
// entry update and then turns the slot on, as members_lights does before it destroys the
// temporaries. A slot in use holds the address of an entry inside the same record, so the record
// must stay where it is.
GUEST_DECLARE(func_001023D0);     // construct elements in place
GUEST_DECLARE2(func_001A1F30, 0x001A1F30, 0x001A32A0);  // directional entry constructor
GUEST_DECLARE2(func_00177FB0, 0x00177FB0, 0x00178E60);  // directional entry destructor
GUEST_DECLARE2(func_002B3040, 0x002B3040, 0x002B5F90);  // kind-1 parameter: colour and vector
GUEST_DECLARE2(func_002B3100, 0x002B3100, 0x002B6050);  // kind-0 parameter: colour
GUEST_DECLARE_EU(func_002B3230);  // kind-2 parameter: colour, vector, distance

namespace {
void lights_vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, at + 0, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, w);
}
// Address and kind are written as a pair, and a pair of zeros is an empty slot.
void lights_slot(GuestContext* ctx, u32 l, u32 i, u32 entry, u32 kind) {
    st<u32>(ctx, l + LayerLightSet::slots + 4 * i, entry);
    st<u32>(ctx, l + LayerLightSet::kinds + 4 * i, kind);
}
}  // namespace

GUEST_FUNCTION_EU(0x001A8000, 0xF0, func_001A8000) {
    u32 l = arg<0>(ctx);
    call(ctx, func_001023D0, self, l + LayerLightSet::directional, (u32)KindParam::kind1_ctor, (u32)KindParam::kind1_dtor, LayerLightSet::directional_size, 3u);
    Frame f(ctx, 0x20);
    u32 colour = f.at(0), vector = f.at(16);
    lights_vec(ctx, colour, 0.0f, 0.0f, 0.0f, 1.0f);
    lights_vec(ctx, vector, 0.0f, 0.0f, 0.0f, 1.0f);
    call(ctx, func_002B3230, self, l + LayerLightSet::point, colour, vector, 10.0f);
    st<u32>(ctx, l + LayerLightSet::point + 32, KindParam::vt_kind2);
    call(ctx, func_002B3100, self, l + LayerLightSet::ambient, colour);
    // Written after the constructor call so that this table stays; func_001A7E50 later makes its
    // virtual call through it.
    st<u32>(ctx, l + LayerLightSet::ambient + 32, KindParam::vt_kind0);
    for (u32 i = 0; i < 3; ++i) lights_slot(ctx, l, i, 0, 0);  // no poll: three slots
    ret(ctx, l);
}

// Empties the slots but leaves the entries alone, so an entry turned on again still has its last
// values.
GUEST_FUNCTION_EU(0x001A7FD0, 0x20, func_001A7FD0) {
    for (u32 i = 0; i < 3; ++i) lights_slot(ctx, arg<0>(ctx), i, 0, 0);  // no poll: three slots
}

GUEST_FUNCTION_EU(0x001A7EE0, 0x40, func_001A7EE0) {
    u32 l = arg<0>(ctx), i = arg<2>(ctx);
    // Index 3 would give 32 + 3 * 64 = 224, which is the point entry, and its slot word would be
    // the first kind at 12.
    if (i > 2) {  // three slots and three directional entries
        static bool logged;
        if (!logged) log_line("guest", "light set: slot %u of 3; ignored", i);
        logged = true;
        return;
    }
    if (arg<1>(ctx) != 0) lights_slot(ctx, l, i, l + LayerLightSet::directional + LayerLightSet::directional_size * i, LayerLightSet::kind_directional);
    else lights_slot(ctx, l, i, 0, 0);
}

// The ambient entry goes in slot 2, which func_001A7EE0 can also give to directional entry 2, so
// the later call wins. Turning ambient off empties the slot whichever entry held it.
GUEST_FUNCTION_EU(0x001A7E20, 0x30, func_001A7E20) {
    u32 l = arg<0>(ctx);
    if (arg<1>(ctx) != 0) lights_slot(ctx, l, 2, l + LayerLightSet::ambient, LayerLightSet::kind_ambient);
    else lights_slot(ctx, l, 2, 0, 0);
}

GUEST_FUNCTION_EU(0x001A7F20, 0x50, func_001A7F20) {
    u32 l = arg<0>(ctx), p = arg<1>(ctx), i = arg<2>(ctx);
    if (i > 2) {
        static bool logged;
        if (!logged) log_line("guest", "light set: directional entry %u of 3; ignored", i);
        logged = true;
        return;
    }
    u32 e = l + LayerLightSet::directional + LayerLightSet::directional_size * i;
    vcall(ctx, e, 32, 16, self, p);
    // The vector at +48 fills the last 16 bytes of the 64-byte entry and is copied as a step of
    // its own after the virtual call.
    st128(ctx, e + 48, ld128(ctx, p + 48));
}

GUEST_FUNCTION_EU(0x001A7E50, 0x30, func_001A7E50) {
    vcall(ctx, arg<0>(ctx) + LayerLightSet::ambient, 32, 16, self, arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x001A7F70, 0x60, func_001A7F70) {
    u32 p = arg<0>(ctx), c = arg<1>(ctx), v = arg<2>(ctx);
    Frame f(ctx, 0x10);
    u32 colour = f.at(0);
    // Three floats are read from the given colour; the fourth is replaced by 0 here and by 1 in
    // the ambient builder.
    lights_vec(ctx, colour, ld_f(ctx, c), ld_f(ctx, c + 4), ld_f(ctx, c + 8), 0.0f);
    call(ctx, func_002B3040, self, p, colour, v);
    st<u32>(ctx, p + 32, KindParam::vt_kind1);
    ret(ctx, p);
}

GUEST_FUNCTION_EU(0x001A7E80, 0x60, func_001A7E80) {
    u32 p = arg<0>(ctx), c = arg<1>(ctx);
    Frame f(ctx, 0x10);
    u32 colour = f.at(0);
    lights_vec(ctx, colour, ld_f(ctx, c), ld_f(ctx, c + 4), ld_f(ctx, c + 8), 1.0f);
    call(ctx, func_002B3100, self, p, colour);
    st<u32>(ctx, p + 32, KindParam::vt_kind0);
    ret(ctx, p);
}

// The set-up calls this with names and a number, to no effect; the lights come from the calls
// after it.
GUEST_FUNCTION_EU(0x001A7FF0, 0x10, func_001A7FF0) {}

}  // namespace guest

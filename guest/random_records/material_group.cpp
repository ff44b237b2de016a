// MaterialGroup: one of a layered model's three render groups, a vertex-stream node holding a list
// of the model's material records that it draws with one shared pair of test and blend states.
#include "guest/random_records/random_records.h"

namespace guest {

namespace {
// Manages a bounded list of material pointers and the blend and test packets a group draws them
// with. func_0019E4D0 must run first: it allocates the list and sets the default states.
// func_0019E2B0 then appends materials, func_0019E0F0 picks a blend mode, func_0019DCF0 fades the
// group, func_0019E2E0 draws it and func_0019E440 empties it. Count and capacity bound every walk,
// so they must agree with the array.
KV_INLINE u32 group_material(GuestContext* ctx, u32 g, u32 i) { return ld<u32>(ctx, MaterialGroup::materials.get(ctx, g) + 4 * i); }

// Calls `each` with every material of the group (the count and array re-read after each one).
void group_each(GuestContext* ctx, u32 g, GuestFunction each, u32 a1, u32 self) {
    if (MaterialGroup::materials.get(ctx, g) == 0) return;
    for (u32 i = 0; i < MaterialGroup::count.get(ctx, g); ++i) {
        poll(ctx);
        call(ctx, each, self, group_material(ctx, g, i), a1);
    }
}

// The depth and destination-alpha tests every group state ends with: depth on with GEQUAL,
// destination alpha off.
void group_depth(GuestContext* ctx, u32 test, u32 self) {
    call(ctx, func_002B1310, self, test, 0u, 0u);
    call(ctx, func_002B12E0, self, test, 1u, 2u);
}

// The faded state of an opaque material or of the group: (Cs - Cd) x alpha / 128 + Cd, with the
// alpha test off.
void group_faded(GuestContext* ctx, u32 blend, u32 test, u32 alpha, u32 self) {
    // At alpha 128 the result is Cs, at 0 it is Cd, and at 64 it is halfway between.
    call(ctx, func_002B0FA0, self, blend, 0u, 1u, 2u, 1u, alpha);
    call(ctx, func_002B1350, self, test, 0u, 5u, 0u, 1u);
    group_depth(ctx, test, self);
}
}  // namespace

// Capacity is kept as 16 bits, and the array size, 4 bytes per entry, comes from the stored value.
GUEST_FUNCTION_EU(0x0019E4D0, 0x80, func_0019E4D0) {
    u32 g = arg<0>(ctx), capacity = arg<1>(ctx);
    MaterialGroup::capacity.set(ctx, g, (u16)capacity);
    u32 array = call(ctx, func_00100530, self, (u32)MaterialGroup::capacity.get(ctx, g) * 4);
    // A null array is tolerated for capacity 0: func_0019E2B0 then refuses every material and the
    // walks find a count of 0.
    if (array == 0 && capacity != 0)
        fatal(ctx, "func_0019E4D0: the game heap has no %u bytes for a material group's list", (u32)MaterialGroup::capacity.get(ctx, g) * 4);
    MaterialGroup::materials.set(ctx, g, array);
    for (u32 i = 0; i < MaterialGroup::capacity.get(ctx, g); ++i) {
        poll(ctx);
        st<u32>(ctx, MaterialGroup::materials.get(ctx, g) + 4 * i, 0);
    }
    MaterialGroup::count.set(ctx, g, 0);
    MaterialGroup::flags.set(ctx, g, 0);
    MaterialGroup::hidden.set(ctx, g, 0);
    // Mode 0 has no case of its own and takes the default branch.
    call(ctx, func_0019E0F0, self, g, 0u);
}

GUEST_FUNCTION_EU(0x0019E2B0, 0x30, func_0019E2B0) {
    u32 g = arg<0>(ctx);
    u32 n = MaterialGroup::count.get(ctx, g);
    if (n >= MaterialGroup::capacity.get(ctx, g)) {
        // The list holds its capacity and no more.
        static bool told = false;
        // The flag is static, so it is shared by all groups: after the first report, later
        // overflows drop their material silently.
        if (!told) log_line("scene", "material group %08X is full (%u): a material is not added (told once)", g, n);
        told = true;
        return;
    }
    st<u32>(ctx, MaterialGroup::materials.get(ctx, g) + 4 * n, arg<1>(ctx));
    MaterialGroup::count.set(ctx, g, (u16)(n + 1));
}

// Capacity drops to 0 with the array, so func_0019E2B0 refuses materials until func_0019E4D0 runs
// again. The blend packet is left as it was.
GUEST_FUNCTION_EU(0x0019E440, 0x90, func_0019E440) {
    u32 g = arg<0>(ctx), test = g + MaterialGroup::test;
    call(ctx, func_00100430, self, MaterialGroup::materials.get(ctx, g));
    MaterialGroup::materials.set(ctx, g, 0);
    MaterialGroup::capacity.set(ctx, g, 0);
    MaterialGroup::count.set(ctx, g, 0);
    call(ctx, func_002B1350, self, test, 1u, 0u, 128u, 3u);
    group_depth(ctx, test, self);
    vcall(ctx, test, 8, 12, self);
    MaterialGroup::flags.set(ctx, g, 0);
    MaterialGroup::hidden.set(ctx, g, 0);
}

// Each packet's slot 12 is called after its last change. The mode is not stored in the group.
GUEST_FUNCTION_EU(0x0019E0F0, 0x1B0, func_0019E0F0) {
    u32 g = arg<0>(ctx), mode = arg<1>(ctx);
    u32 test = g + MaterialGroup::test, blend = g + MaterialGroup::blend;
    switch (mode) {
        case 4:
            // Ordinary alpha blending, (Cs - Cd) x As / 128 + Cd; the alpha test is GEQUAL 120.
            call(ctx, func_002B1350, self, test, 1u, 5u, 120u, 3u);
            call(ctx, func_002B0FA0, self, blend, 0u, 1u, 0u, 1u, 0u);
            break;
        case 1:
            // Additive, Cs x As / 128 + Cd. The alpha test never passes, and its fail action
            // writes RGB only, so depth stays untouched.
            call(ctx, func_002B1350, self, test, 1u, 0u, 128u, 3u);
            call(ctx, func_002B0FA0, self, blend, 0u, 2u, 0u, 1u, 0u);
            break;
        case 2:
            // Subtractive, Cd - Cs x As / 128, with the same test as mode 1.
            call(ctx, func_002B1350, self, test, 1u, 0u, 128u, 3u);
            call(ctx, func_002B0FA0, self, blend, 2u, 0u, 0u, 1u, 0u);
            break;
        // Drops pixels of alpha 0. No equation is set, so the blend packet keeps its earlier one.
        default: call(ctx, func_002B1350, self, test, 1u, 7u, 0u, 0u); break;
    }
    group_depth(ctx, test, self);
    vcall(ctx, test, 8, 12, self);
    vcall(ctx, blend, 8, 12, self);
}

GUEST_FUNCTION_EU(0x0019DCF0, 0x280, func_0019DCF0) {
    u32 g = arg<0>(ctx);
    if (MaterialGroup::materials.get(ctx, g) == 0) return;
    f32 o = ld_f(ctx, arg<1>(ctx));
    // Opacity 0.5 gives 64 and 1.0 gives 128, the value that counts as one in the blend.
    u32 alpha = (u32)cvt_w_s(fmul(o, 128.0f)) & 0xFF;
    for (u32 i = 0; i < MaterialGroup::count.get(ctx, g); ++i) {
        poll(ctx);
        u32 m = group_material(ctx, g, i);
        // Full opacity goes to func_00153D70 for each material, before the flag check below can
        // skip any.
        if (!(o < 1.0f)) {
            call(ctx, func_00153D70, self, m);
            continue;
        }
        // Materials with any of the low three flag bits keep their own states during a fade.
        if (MaterialRecord::flags.get(ctx, m) & 7) continue;
        call(ctx, func_00153B70, self, m, 128u);
        call(ctx, func_00153C00, self, m, 64u);
        group_faded(ctx, m + MaterialRecord::blend, m + MaterialRecord::test, alpha, self);
        vcall(ctx, m + MaterialRecord::blend, 8, 12, self);
        vcall(ctx, m + MaterialRecord::test, 8, 12, self);
    }
    // Runs at full opacity too, replacing the equation func_0019E0F0 chose; at 1.0 it yields plain
    // Cs.
    group_faded(ctx, g + MaterialGroup::blend, g + MaterialGroup::test, alpha, self);
    vcall(ctx, g + MaterialGroup::blend, 8, 12, self);
    vcall(ctx, g + MaterialGroup::test, 8, 12, self);
}

GUEST_FUNCTION_EU(0x0019E2E0, 0x160, func_0019E2E0) {
    u32 g = arg<0>(ctx), dc = arg<1>(ctx);
    if (MaterialGroup::hidden.get(ctx, g) != 0 || MaterialGroup::count.get(ctx, g) == 0) return;
    vcall(ctx, g, MaterialGroup::vtable.offset, 24, self, dc);
    u16 flags = MaterialGroup::flags.get(ctx, g);
    // Bit 2 clear: the shared states are sent once, ahead of all materials. Bit 2 set: the loop
    // makes two calls per material instead.
    if (!(flags & 2)) {
        vcall(ctx, g + MaterialGroup::blend, 8, 16, self, dc);
        vcall(ctx, g + MaterialGroup::test, 8, 16, self, dc);
    }
    for (u32 i = 0; i < MaterialGroup::count.get(ctx, g); ++i) {
        poll(ctx);
        u32 m = group_material(ctx, g, i);
        // Group bit 1 leaves out materials carrying 0x10; without it they are drawn.
        if ((MaterialGroup::flags.get(ctx, g) & 1) && (MaterialRecord::flags.get(ctx, m) & 0x10)) continue;
        if (MaterialGroup::flags.get(ctx, g) & 2) {
            call(ctx, func_00152CF0, self, m, dc);
            call(ctx, func_00152CC0, self, m, dc);
        }
        call(ctx, func_00152C90, self, m, dc);
        vcall(ctx, m, MaterialRecord::vtable.offset, 24, self, dc);
    }
}

GUEST_FUNCTION_EU(0x0019DF70, 0x80, func_0019DF70) { group_each(ctx, arg<0>(ctx), func_002A2670, arg<1>(ctx), self); }
GUEST_FUNCTION_EU(0x0019DFF0, 0x80, func_0019DFF0) { group_each(ctx, arg<0>(ctx), func_00153B70, arg<1>(ctx), self); }
GUEST_FUNCTION_EU(0x0019E070, 0x80, func_0019E070) { group_each(ctx, arg<0>(ctx), func_00153C00, arg<1>(ctx), self); }
GUEST_FUNCTION_EU(0x0019E2A0, 0x10, func_0019E2A0) {}

}  // namespace guest

// The character model's attached members: the AttachedModel (a second model element) and the
// RenderMember (a RootObject-based drawable with its own blend and test states), their inline
// constructions as the set-up and the clone perform them, and the destructors this module gives
// them and their two state parts; with the release constants of the module's variants.
#include "guest/text_archive/text_archive.h"

namespace guest {

const ModelRelease k_model_eu = {
    928,
    {0x004D90C0, 0x004D9164, 0x004D9108, 0x004D9128},
    {0x004DB770, 0x004DB794, 0x004DB7B4, 0x004DB7C8},
    {0x004D9D20, 0x004D9D44, 0x004D9D64, 0x004D9D78},
    BlendStatePart::vt_part.eu, TestStatePart::vt_part.eu,
    120,
    0x003E8740, 0x003E8744, 0x003E8750, 0x003E7400,
    0x0048FE50,
    ResourcePackage::vt_package.eu,
    0x004FF7FC, 0x004FF800,
    1,
};
// The Japanese release's: its AttachedModel has a halfword more, so its RootObject part lies at
// +932; its render member's set-up is slot +128; its second packet record is PSMT8.
const ModelRelease k_model_jp = {
    932,
    {0x004DF9F0, 0x004DFA94, 0x004DFA38, 0x004DFA58},
    {0x004E2140, 0x004E2164, 0x004E2184, 0x004E2198},
    {0x004E06E0, 0x004E0704, 0x004E0724, 0x004E0738},
    BlendStatePart::vt_part.jp, TestStatePart::vt_part.jp,
    128,
    0x003EEF60, 0x003EEF64, 0x003EEF70, 0x003EDB30,
    0x004965F0,
    ResourcePackage::vt_package.jp,
    japanese_data_address(0x004FF7FC), japanese_data_address(0x004FF800),
    0,
};

namespace {
constexpr u32 members_blend = 352, members_test = 448, members_colour = 512;

// The release's tables are in the order main, RootObject, stream, player.
void members_attached_vtables(GuestContext* ctx, u32 o, const u32 vt[4], u32 root_offset) {
    model_element_level_install(ctx, o, {vt[0], vt[2], vt[3], vt[1]}, root_offset);
}
// The state parts' deleting destructors: their own table back, the packet's destructor, then
// the block freed by the flags.
void members_state_part_delete(GuestContext* ctx, u32 table, GuestFunction destroy, u32 self) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        StatePacket::table.set(ctx, o, table);
        call(ctx, destroy, self, o, 0u);
        ta_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}
void members_render_vtables(GuestContext* ctx, u32 o, const u32 vt[4]) {
    RootObject::vtable.set(ctx, o, vt[0]);
    st<u32>(ctx, o + 176, vt[1]);
    st<u32>(ctx, o + 360, vt[2]);
    st<u32>(ctx, o + 456, vt[3]);
}

// The AttachedModel's destructor: its own level, the model element base in place, and with
// flags its RootObject part.
void members_attached_destroy(GuestContext* ctx, const ModelRelease& r, u32 root_table, u32 self) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    members_attached_vtables(ctx, o, r.vt_attached, r.attached_root);
    vcall(ctx, o, 276, 12, self);
    model_element_level(ctx, o);
    vcall(ctx, o, 276, 12, self);
    call(ctx, func_00152660, self, o + ModelElement::player, 0u);
    call(ctx, func_002A2540, self, o + ModelElement::stream, 0u);
    call(ctx, func_00150190, self, o, 0u);
    if (flags != 0) {
        RootObject::vtable.set(ctx, o + r.attached_root, root_table);
        vcall(ctx, o + r.attached_root, 16, 12, self);
    }
    ta_free_by_flags(ctx, o, flags, self);
    ret(ctx, o);
}

// The RenderMemberBase's destructor steps 1 to 6, in place.
void members_base_destroy(GuestContext* ctx, u32 o, const ModelRelease& r, u32 self) {
    members_render_vtables(ctx, o, r.vt_member_base);
    vcall(ctx, o, 16, 12, self);
    call(ctx, func_002B27C0, self, o + members_colour, (u32)-1);
    st<u32>(ctx, o + 456, r.vt_test_part);
    call(ctx, func_002B13D0, self, o + members_test, 0u);
    st<u32>(ctx, o + 360, r.vt_blend_part);
    call(ctx, func_002B1020, self, o + members_blend, 0u);
    call(ctx, func_002B7AC0, self, o + 32, 0u);
    RootObject::vtable.set(ctx, o, RootObject::vt_root);
    vcall(ctx, o, 16, 12, self);
}
}  // namespace

void model_build_attached(GuestContext* ctx, u32 block, const ModelRelease& r, u32 self) {
    ElementList::root.set(ctx, block, block + r.attached_root);
    call(ctx, func_00141AA0, self, block + r.attached_root);
    call(ctx, func_00152580, self, block, 0u);
    members_attached_vtables(ctx, block, r.vt_attached, r.attached_root);
    for (u32 off = 912; off <= 924; off += 4) st<u32>(ctx, block + off, 0);  // no poll: four words
    if (r.attached_root != 928) st<u16>(ctx, block + 928, 0);
}

void model_build_render_member(GuestContext* ctx, u32 block, const ModelRelease& r, u32 self) {
    call(ctx, func_00141AA0, self, block);
    call(ctx, func_002B7B40, self, block + 32, 1u);
    call(ctx, func_002B1080, self, block + members_blend);
    st<u32>(ctx, block + 360, r.vt_blend_part);
    call(ctx, func_002B1430, self, block + members_test);
    st<u32>(ctx, block + 456, r.vt_test_part);
    members_render_vtables(ctx, block, r.vt_member_base);
    RenderNodeDrawable::source.set(ctx, block, 0);
    call(ctx, func_002B2810, self, block + members_colour);
    RenderNodeDrawable::items.set(ctx, block, 0);
    RenderNodeDrawable::parent.set(ctx, block, 0);
    members_render_vtables(ctx, block, r.vt_member);
    ModelSparkle::copied.set(ctx, block, 0);
    ModelSparkle::owner.set(ctx, block, 0);
    ModelSparkle::mesh.set(ctx, block, 0);
    ModelSparkle::points.set(ctx, block, 0);
    ModelSparkle::max_points.set(ctx, block, 0);
    ModelSparkle::point_count.set(ctx, block, 0);
}

// The Japanese program's constructor of the render member (an angle-array drawable), which it
// builds as the base of the record elements' companions; the European program has it inline only.
GUEST_FUNCTION_JP(0x00199AF0, 0x130, func_00199AF0) {
    u32 o = arg<0>(ctx);
    model_build_render_member(ctx, o, k_model_jp, self);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x0015A2B0, 0x150, func_0015A2B0) {
    members_attached_destroy(ctx, k_model_eu, RootObject::vt_root, self);
}
// The Japanese release's AttachedModel destructor: its RootObject part at +932, its tables.
GUEST_FUNCTION_JP(0x0015AEA0, 0x150, func_0015A2B0) {
    members_attached_destroy(ctx, k_model_jp, RootObject::vt_root.jp, self);
}

GUEST_FUNCTION2(0x0015A160, 0x150, 0x0015AD50, 0x150, func_0015A160) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    const ModelRelease& r = is_jp() ? k_model_jp : k_model_eu;
    if (o != 0) {
        members_render_vtables(ctx, o, r.vt_member);
        vcall(ctx, o, 16, 12, self);
        members_base_destroy(ctx, o, r, self);
        ta_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x00159F90, 0x110, func_00159F90) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        members_base_destroy(ctx, o, k_model_eu, self);
        ta_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x0015A100, 0x60, func_0015A100) { members_state_part_delete(ctx, k_model_eu.vt_blend_part, func_002B1020, self); }
GUEST_FUNCTION_EU(0x0015A0A0, 0x60, func_0015A0A0) { members_state_part_delete(ctx, k_model_eu.vt_test_part, func_002B13D0, self); }

}  // namespace guest

// The transition mode's resources: the package read from the disc archive and its set-up, or the
// hand-over from the previous scene's mode; both end with three groups of eighteen composite
// models carrying two static render parameters each.
#include "guest/battle_fighters/battle_fighters.h"
#include "guest/modes_e/modes_e.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

GUEST_DECLARE2(func_00151580, 0x00151580, 0x001520D0);  // a named entry's index, 0xFFFF when not listed
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // ResourcePackage attach
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // ResourcePackage reset
GUEST_DECLARE2(func_0013FED0, 0x0013FED0, 0x001400B0);  // data block relocation
GUEST_DECLARE2(func_0013FE60, 0x0013FE60, 0x00140040);  // data block entry flags
GUEST_DECLARE2(func_002B3100, 0x002B3100, 0x002B6050);  // kind-0 KindParam constructor
GUEST_DECLARE2(func_002B3040, 0x002B3040, 0x002B5F90);  // kind-1 KindParam constructor
GUEST_DECLARE2(func_001CA9B0, 0x001CA9B0, 0x001CC2E0);  // pointer array append
GUEST_DECLARE2(func_0030B650, 0x0030B650, 0x00310510);  // EntryTable create
GUEST_DECLARE2(func_0030B600, 0x0030B600, 0x003104C0);  // EntryTable first-float store
GUEST_DECLARE2(func_0030B5E0, 0x0030B5E0, 0x003104A0);  // EntryTable entry address


namespace {
constexpr DataAddr k_transition_keys{0x00413DC0, 0x0041A760};    // three rows of three name-string addresses
constexpr u32 k_transition_stage_row = 176;
constexpr u32 k_transition_file_vt = 16;  // the ArchiveFile's class table, from its own start

// One static render-parameter object: built once under its guard byte, registered on the exit
// chain, then copied into the object the elements carry.
using TransitionStatic = ModeRenderStatic;
constexpr TransitionStatic k_transition_set_a[4] = {
    {0x00500340, 0x004B8D30, 0x0053BEB0, false, 0},
    {0x00500344, 0x004B8D60, 0x0053BEC0, true, 0},
    {0x00500348, 0x0053BEE0, 0x0053BED0, false, 0x004B8D30},
    {0x0050034C, 0x0053BF20, 0x0053BF10, true, 0x004B8D60},
};
constexpr TransitionStatic k_transition_set_b[4] = {
    {0x00500350, 0x004B8E30, 0x0053BF60, false, 0},
    {0x00500354, 0x004B8E60, 0x0053BF70, true, 0},
    {0x00500358, 0x0053BF90, 0x0053BF80, false, 0x004B8E30},
    {0x0050035C, 0x0053BFD0, 0x0053BFC0, true, 0x004B8E60},
};
// The Japanese program's sets: guard bytes at gp-29608 to gp-29580.
constexpr TransitionStatic k_transition_set_a_jp[4] = {
    {0x005071C8, 0x004BF5E0, 0x00542DB0, false, 0},
    {0x005071CC, 0x004BF610, 0x00542DC0, true, 0},
    {0x005071D0, 0x00542DE0, 0x00542DD0, false, 0x004BF5E0},
    {0x005071D4, 0x00542E20, 0x00542E10, true, 0x004BF610},
};
constexpr TransitionStatic k_transition_set_b_jp[4] = {
    {0x005071D8, 0x004BF6E0, 0x00542E60, false, 0},
    {0x005071DC, 0x004BF710, 0x00542E70, true, 0},
    {0x005071E0, 0x00542E90, 0x00542E80, false, 0x004BF6E0},
    {0x005071E4, 0x00542ED0, 0x00542EC0, true, 0x004BF710},
};
KV_INLINE const TransitionStatic* transition_set_a() { return is_jp() ? k_transition_set_a_jp : k_transition_set_a; }
KV_INLINE const TransitionStatic* transition_set_b() { return is_jp() ? k_transition_set_b_jp : k_transition_set_b; }

void transition_vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, w);
}


// The stage row of the battle in progress overrides both copies; without a battle or a stage
// they keep what the previous set-up left.
void transition_stage_override(GuestContext* ctx, u32 kind0, u32 kind1) {
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle == 0) return;
    u32 stage = ModesEBattle::stage.get(ctx, battle);
    if (stage == 0) return;
    u32 row = stage_presets + k_transition_stage_row * ld<u16>(ctx, stage + 464);
    st128(ctx, kind0, ld128(ctx, row));
    st128(ctx, kind1, ld128(ctx, row + 48));
    for (u32 k = 16; k < 32; k += 4) {
        poll(ctx);
        st<u32>(ctx, kind0 + k, ld<u32>(ctx, row + k));
        st<u32>(ctx, kind1 + k, ld<u32>(ctx, row + 48 + k));
    }
    st128(ctx, kind1 + 48, ld128(ctx, row + 96));
}

void transition_group_build(GuestContext* ctx, u32 r, u32 kind0, u32 kind1, u32 ra) {
    for (u32 i = 0; i < TransitionResources::group_count; ++i) {
        poll(ctx);
        u32 g = r + TransitionResources::groups + TransitionGroup::size * i;
        for (u32 j = 0; j < TransitionGroup::element_count; ++j) {
            poll(ctx);
            u32 e = call(ctx, func_0033B260, ra, g, j);
            u32 model = j + 1 < TransitionGroup::element_count ? TransitionResources::template0 : TransitionResources::template1;
            vcall(ctx, e, 12, k_element_copy, ra, r + model);
            call(ctx, func_001CA9B0, ra, StaticModelElement::list.get(ctx, e), kind0);
            call(ctx, func_001CA9B0, ra, StaticModelElement::list.get(ctx, e), kind1);
            vcall(ctx, StaticModelElement::list.get(ctx, e), 276, 52, ra, 0x8000u);
        }
        u32 table = g + TransitionGroup::entries;
        call(ctx, func_0030B650, ra, table, TransitionGroup::element_count);
        call(ctx, func_0030B600, ra, table, 0.65f);
        for (u32 k = 1; k < TransitionGroup::element_count; ++k) {
            poll(ctx);
            call(ctx, func_0033B250, ra, call(ctx, func_0030B5E0, ra, table, k), 1u);
        }
        TransitionGroup::enabled.set(ctx, g, 1);
        call(ctx, func_0033B1D0, ra, g, 1u);
    }
}

void transition_key_lookup(GuestContext* ctx, u32 r, u32 ra) {
    u32 manager = TransitionResources::manager.get(ctx, r);
    for (u32 i = 0; i < TransitionResources::group_count; ++i) {
        poll(ctx);
        u32 g = r + TransitionResources::groups + TransitionGroup::size * i, row = k_transition_keys + 12 * i;
        TransitionGroup::key0.set(ctx, g, (u16)call(ctx, func_00151580, ra, manager, ld<u32>(ctx, row)));
        TransitionGroup::key1.set(ctx, g, (u16)call(ctx, func_00151580, ra, manager, ld<u32>(ctx, row + 4)));
        TransitionGroup::key2.set(ctx, g, (u16)call(ctx, func_00151580, ra, manager, ld<u32>(ctx, row + 8)));
    }
}

// The parent the templates are placed under: the word +128 of the object that the manager's
// +272 points at, when there is one.
u32 transition_parent(GuestContext* ctx, u32 manager) {
    u32 p = ld<u32>(ctx, manager + 272);
    u32 object = ld<u32>(ctx, p);
    return object != 0 ? ld<u32>(ctx, object + 128) : 0;
}
}  // namespace

// The load start and poll, the set-up from the package and the one from another mode's resources:
// the Japanese twins (0x3403F0, 0x33FCE0, 0x33FD50, 0x340530, at the European sizes, the
// distances to their neighbours) take the same steps over the resources 256 bytes further on and
// that program's tables, static objects and callees.
GUEST_FUNCTION2(0x0033B280, 0x140, 0x003403F0, 0x140, func_0033B280) {
    u32 mode = arg<0>(ctx);
    u32 r = TransitionMode::resources.get(ctx, GameMode::members(mode));
    if (r == 0) return;
    u16 id = ModeManager::id.get(ctx, GameMode::owner.get(ctx, mode));
    u32 index = id == 14 ? 308 : 266;
    if (id == 48) index = 442;
    u32 file = r + TransitionResources::file;
    vcall(ctx, file, k_transition_file_vt, 12, self, index);
    u32 size = vcall(ctx, file, k_transition_file_vt, 32, self);
    u32 buffer = call(ctx, func_00100320, self, size);
    TransitionResources::buffer.set(ctx, r, buffer);
    if (buffer != 0) {
        vcall(ctx, file, k_transition_file_vt, 20, self, buffer, 0u, 0u);
    } else {
        // Reading into address 0 would overwrite low memory: no read, and the poll sets nothing up.
        log_line("guest", "transition mode %08X: no room for file %u (%u bytes); not loaded", mode, index, size);
    }
    transition_key_lookup(ctx, r, self);
}

GUEST_FUNCTION2(0x0033AB70, 0x70, 0x0033FCE0, 0x70, func_0033AB70) {
    u32 r = TransitionMode::resources.get(ctx, GameMode::members(arg<0>(ctx)));
    if (r == 0) {
        ret(ctx, 0);
        return;
    }
    u32 busy = vcall(ctx, r + TransitionResources::file, k_transition_file_vt, 24, self) & 0xFF;
    if (busy == 0 && TransitionResources::buffer.get(ctx, r) != 0) {
        call(ctx, func_0033ABE0, self, r);
        call(ctx, func_00100430, self, TransitionResources::buffer.get(ctx, r));
        TransitionResources::buffer.set(ctx, r, 0);
    }
    ret(ctx, busy);
}

GUEST_FUNCTION2(0x0033ABE0, 0x5A0, 0x0033FD50, 0x5A0, func_0033ABE0) {
    u32 r = arg<0>(ctx);
    u32 manager = TransitionResources::manager.get(ctx, r);
    Frame f(ctx, 0x40);
    u32 package = f.at(0);
    call(ctx, func_00157630, self, package);
    st<u32>(ctx, package + 16, ResourcePackage::vt_package);
    call(ctx, func_001569F0, self, package, TransitionResources::buffer.get(ctx, r));
    u32 base = ld<u32>(ctx, package + 24), offsets = ld<u32>(ctx, package + 20);
    u32 block0 = base + ld<u32>(ctx, offsets), block1 = base + ld<u32>(ctx, offsets + 4);
    if (ld<u32>(ctx, block0 + 12) == 0) call(ctx, func_0013FED0, self, block0);
    if (ld<u32>(ctx, block1 + 12) == 0) call(ctx, func_0013FED0, self, block1);
    u16 bits = ModeManager::draw_mode.get(ctx, manager);
    if (bits != 0) {
        call(ctx, func_0013FE60, self, block0, (u32)bits);
        call(ctx, func_0013FE60, self, block1, (u32)bits);
    }
    vcall(ctx, r + TransitionResources::template0, 12, k_element_build, self, block0, 1u, 1u);
    vcall(ctx, StaticModelElement::list.get(ctx, r + TransitionResources::template0), 276, 32, self,
          transition_parent(ctx, manager), 0u);
    vcall(ctx, r + TransitionResources::template1, 12, k_element_build, self, block1, 1u, 1u);
    vcall(ctx, StaticModelElement::list.get(ctx, r + TransitionResources::template1), 276, 32, self,
          transition_parent(ctx, manager), 0u);
    const TransitionStatic* set = transition_set_a();
    modes_e_build_statics(ctx, set, 4, 0.85f, self);
    transition_stage_override(ctx, set[2].object, set[3].object);
    transition_group_build(ctx, r, set[2].object, set[3].object, self);
    st<u32>(ctx, package + 16, ResourcePackage::vt_package);
    call(ctx, func_00156AD0, self, package);
    call(ctx, func_001575C0, self, package, 0u);
}

// The hand-over: the Japanese program's twin (0x33D230) reads both modes' resources where its
// longer GameMode part puts them.
GUEST_FUNCTION2(0x003380C0, 0x20, 0x0033D230, 0x20, func_003380C0) {
    u32 mode = arg<0>(ctx), old = arg<1>(ctx);
    u32 r = TransitionMode::resources.get(ctx, GameMode::members(mode));
    u32 old_r = old != 0 ? TransitionMode::resources.get(ctx, GameMode::members(old)) : 0;
    call(ctx, func_0033B3C0, self, r, old_r);
}

GUEST_FUNCTION2(0x0033B3C0, 0x540, 0x00340530, 0x540, func_0033B3C0) {
    u32 r = arg<0>(ctx), old_r = arg<1>(ctx);
    if (r == 0 || old_r == 0) {
        // A mode whose resources could not be allocated has nothing to set up or take over.
        log_line("guest", "transition hand-over: resources %08X from %08X; nothing set up", r, old_r);
        return;
    }
    transition_key_lookup(ctx, r, self);
    vcall(ctx, r + TransitionResources::template0, 12, k_element_copy, self, old_r + TransitionResources::template0);
    vcall(ctx, r + TransitionResources::template1, 12, k_element_copy, self, old_r + TransitionResources::template1);
    const TransitionStatic* set = transition_set_b();
    modes_e_build_statics(ctx, set, 4, 0.85f, self);
    transition_stage_override(ctx, set[2].object, set[3].object);
    transition_group_build(ctx, r, set[2].object, set[3].object, self);
}

void modes_e_build_statics(GuestContext* ctx, const ModeRenderStatic* set, u32 n, f32 grey, u32 ra) {
    const u32 kind0_dtor = rel(0x0017EAB0u, 0x0017F9F0u), kind1_dtor = KindParam::kind1_dtor;
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        const ModeRenderStatic& s = set[i];
        if (ld<s8>(ctx, s.guard) != 0) continue;
        if (s.copy_of == 0) {
            Frame f(ctx, 0x20);
            u32 value = f.at(0), vector = f.at(0x10);
            if (!s.kind1) {
                transition_vec(ctx, value, grey, grey, grey, 1.0f);
                call(ctx, func_002B3100, ra, s.object, value);
            } else {
                transition_vec(ctx, value, 1.0f, 1.0f, 1.0f, 0.0f);
                transition_vec(ctx, vector, 1.0f, 1.0f, 1.0f, 1.0f);
                call(ctx, func_002B3040, ra, s.object, value, vector);
            }
        } else {
            st128(ctx, s.object, ld128(ctx, s.copy_of));
            st128(ctx, s.object + 16, ld128(ctx, s.copy_of + 16));
            if (s.kind1) st128(ctx, s.object + 48, ld128(ctx, s.copy_of + 48));
        }
        st<u32>(ctx, s.object + 32, s.kind1 ? KindParam::vt_kind1 : KindParam::vt_kind0);
        call(ctx, func_00102A50, ra, s.object, s.kind1 ? kind1_dtor : kind0_dtor, s.record);
        st<u8>(ctx, s.guard, 1);
    }
}

}  // namespace guest

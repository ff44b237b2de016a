// The chain modes' resources: the load of their file from the disc archive and the build of the
// chain model, the links and the end pieces with the shared colour parameters; the passes that
// hand a value to all 202 chain elements, the base frame step and the settle from rest length.
#include "guest/battle_commands/battle_state.h"
#include "guest/battle_fighters/battle_fighters.h"
#include "guest/modes_e/modes_e.h"
#include "guest/modes_f/chain_mode.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

GUEST_DECLARE2(func_00151580, 0x00151580, 0x001520D0);  // owner node by name
GUEST_DECLARE(sprintf);
GUEST_DECLARE(func_00100320);     // game heap allocation
GUEST_DECLARE(func_00100430);     // game heap release
GUEST_DECLARE(func_00102A50);     // exit-time destructor registration
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // ResourcePackage attach
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // ResourcePackage reset
GUEST_DECLARE2(func_0013FED0, 0x0013FED0, 0x001400B0);  // data block relocation
GUEST_DECLARE2(func_0013FE60, 0x0013FE60, 0x00140040);  // data block entry flags
GUEST_DECLARE2(func_002B3100, 0x002B3100, 0x002B6050);  // kind-0 parameter object
GUEST_DECLARE2(func_002B3040, 0x002B3040, 0x002B5F90);  // kind-1 parameter object
GUEST_DECLARE2(func_001CA9B0, 0x001CA9B0, 0x001CC2E0);  // pointer array append
GUEST_DECLARE2(func_0030B650, 0x0030B650, 0x00310510);  // point-table entries
GUEST_DECLARE2(func_0030B600, 0x0030B600, 0x003104C0);  // point-table spacing
GUEST_DECLARE2(func_00152760, 0x00152760, 0x001532B0);  // element list opacity
GUEST_DECLARE2(func_001E85F0, 0x001E85F0, 0x001EA190);  // GameMode step of the overlays
GUEST_DECLARE2(func_001E8630, 0x001E8630, 0x001EA270);  // GameMode hidden flag of the overlays
GUEST_DECLARE2(func_001E8670, 0x001E8670, 0x001EA2B0);  // GameMode pass to the overlays
GUEST_DECLARE2(func_001E86B0, 0x001E86B0, 0x001EA2F0);  // GameMode pass to the overlays

namespace {

namespace B = ChainModeBase;
constexpr u32 chain_load_anchor_names[2] = {0x004BB270, 0x004BB280};
constexpr u32 chain_load_path_format = 0x004BB290;
constexpr u32 chain_load_stage_row = 176;

// The shared render parameters, with a darker grey than the transition mode's.
constexpr ModeRenderStatic chain_statics[4] = {
    {0x00500360, 0x004BB200, 0x0053C010, false, 0},
    {0x00500364, 0x004BB230, 0x0053C020, true, 0},
    {0x00500368, 0x0053C040, 0x0053C030, false, 0x004BB200},
    {0x0050036C, 0x0053C080, 0x0053C070, true, 0x004BB230},
};
// The two colour parameters have no known Japanese address.
KV_INLINE u32 chain_colour_a(GuestContext* ctx) { return eu_data(ctx, 0x0053C040, "the chain's colour parameter A"); }
KV_INLINE u32 chain_colour_b(GuestContext* ctx) { return eu_data(ctx, 0x0053C080, "the chain's colour parameter B"); }




// The stage row of the battle in progress overrides both colour parameters.
void chain_load_stage_colours(GuestContext* ctx) {
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle == 0) return;
    u32 stage = BattleState::stage.get(ctx, battle);
    if (stage == 0) return;
    u32 row = stage_presets + chain_load_stage_row * ld<u16>(ctx, stage + 464);
    modes_f_words(ctx, chain_colour_a(ctx), row, 32);
    modes_f_words(ctx, chain_colour_b(ctx), row + 48, 32);
    modes_f_words(ctx, chain_colour_b(ctx) + 48, row + 96, 16);
}

u32 chain_load_parent(GuestContext* ctx, u32 owner) {
    u32 object = ld<u32>(ctx, ld<u32>(ctx, owner + 272));
    return object != 0 ? ld<u32>(ctx, object + 128) : 0;
}

u32 chain_load_list(GuestContext* ctx, u32 element) { return StaticModelElement::list.get(ctx, element); }

// Element i of the passes: end piece 0, chain 0's links, end piece 1, chain 1's links.
u32 chain_load_element(u32 mode, u32 i) {
    u32 ch = i / (B::link_count + 1), k = i % (B::link_count + 1);
    return k == 0 ? chain_end(mode, ch) : chain_link(mode, ch, k - 1);
}
constexpr u32 chain_load_elements = 2 * (B::link_count + 1);

bool chain_load_owner_idle(GuestContext* ctx, u32 mode) { return ld<u32>(ctx, GameMode::owner.get(ctx, mode) + 260) == 0; }

// The colour parameters appended to an element's list and its list flagged.
void chain_load_dress(GuestContext* ctx, u32 element, u32 ra) {
    u32 list = chain_load_list(ctx, element);
    call(ctx, func_001CA9B0, ra, list, chain_colour_a(ctx));
    call(ctx, func_001CA9B0, ra, list, chain_colour_b(ctx));
    vcall(ctx, list, 276, 52, ra, 0x8000u);
}

}  // namespace

// The Japanese twins reach the members 256 bytes further on (the shared helpers take the
// release's member base); they lie as the European functions do, so each takes its European
// twin's size.
GUEST_FUNCTION2(0x0034BD30, 0x170, 0x00350DB0, 0x170, func_0034BD30) {
    u32 mode = arg<0>(ctx), owner = GameMode::owner.get(ctx, mode);
    for (u32 ch = 0; ch < 2; ++ch)  // no poll: two chains
        st<u16>(ctx, chain_anchor(mode, ch),
                (u16)call(ctx, func_00151580, self, owner, eu_data(ctx, chain_load_anchor_names[ch], "chain mode load: an anchor's name")));
    Frame f(ctx, 0x40);
    u32 name = f.at(0);
    for (u32 ch = 0; ch < 2; ++ch) {  // no poll: two chains
        for (u32 k = 0; k < B::path_count; ++k) {
            poll(ctx);
            call(ctx, sprintf, self, name, eu_data(ctx, chain_load_path_format, "chain mode load: the path names' format"), ch == 0 ? 108u : 114u, k);
            st<u16>(ctx, chain_path(mode, ch, k), (u16)call(ctx, func_00151580, self, owner, name));
        }
    }
    u32 id = ld<u16>(ctx, owner + 918) == 13 ? 303u : 261u;
    u32 file = GameMode::members(mode) + B::file;
    vcall(ctx, file, 16, 12, self, id);
    u32 size = vcall(ctx, file, 16, 32, self);
    u32 buffer = call(ctx, func_00100320, self, size);
    B::buffer.set(ctx, GameMode::members(mode), buffer);
    if (buffer != 0) vcall(ctx, file, 16, 20, self, buffer, 0u, 0u);
    else log_line("guest", "chain mode: no memory for its %u-byte resource file; the chains stay unbuilt", size);
}

GUEST_FUNCTION2(0x0034BCC0, 0x70, 0x00350D40, 0x70, func_0034BCC0) {
    u32 mode = arg<0>(ctx), m = GameMode::members(mode);
    u32 busy = vcall(ctx, m + B::file, 16, 24, self) & 0xFF;
    u32 buffer = B::buffer.get(ctx, m);
    if (busy == 0 && buffer != 0) {
        call(ctx, func_0034B6D0, self, mode);
        call(ctx, func_00100430, self, buffer);
        B::buffer.set(ctx, m, 0);
    }
    ret(ctx, busy);
}

GUEST_FUNCTION2(0x0034B6D0, 0x5F0, 0x00350750, 0x5F0, func_0034B6D0) {
    u32 mode = arg<0>(ctx), owner = GameMode::owner.get(ctx, mode), m = GameMode::members(mode);
    Frame f(ctx, 0x40);
    u32 package = f.at(0);
    call(ctx, func_00157630, self, package);
    st<u32>(ctx, package + 16, ResourcePackage::vt_package);
    call(ctx, func_001569F0, self, package, B::buffer.get(ctx, m));
    u32 base = ld<u32>(ctx, package + 24), offsets = ld<u32>(ctx, package + 20);
    u32 block[3];
    for (u32 n = 0; n < 3; ++n) {  // no poll: three blocks
        block[n] = base + ld<u32>(ctx, offsets + 4 * n);
        if (ld<u32>(ctx, block[n] + 12) == 0) call(ctx, func_0013FED0, self, block[n]);
    }
    u16 bits = ModeManager::draw_mode.get(ctx, owner);
    if (bits != 0) call(ctx, func_0013FE60, self, block[0], (u32)bits);
    u32 model = m + B::model;
    vcall(ctx, model, 12, 12, self, block[0], 1u, 1u);
    vcall(ctx, chain_load_list(ctx, model), 276, 32, self, chain_load_parent(ctx, owner), 0u);
    eu_data(ctx, chain_statics[0].object, "chain mode build: its shared render parameters");
    modes_e_build_statics(ctx, chain_statics, 4, 0.25f, self);
    chain_load_stage_colours(ctx);
    for (u32 ch = 0; ch < 2; ++ch) {  // no poll: two chains
        u32 end = chain_end(mode, ch);
        vcall(ctx, end, 12, 12, self, block[1 + ch], 1u, 1u);
        vcall(ctx, chain_load_list(ctx, end), 276, 32, self, chain_load_parent(ctx, owner), 0u);
        chain_load_dress(ctx, end, self);
        for (u32 k = 0; k < B::link_count; ++k) {
            poll(ctx);
            u32 link = chain_link(mode, ch, k);
            vcall(ctx, link, 12, 16, self, model);
            chain_load_dress(ctx, link, self);
        }
    }
    for (u32 ch = 0; ch < 2; ++ch) {  // no poll: two chains
        call(ctx, func_0030B650, self, chain_table(mode, ch), B::link_count);
        call(ctx, func_0030B600, self, chain_table(mode, ch), 0.6f);
        st_f(ctx, chain_length(mode, ch), 0.0f);
    }
    st<u32>(ctx, package + 16, ResourcePackage::vt_package);
    call(ctx, func_00156AD0, self, package);
    call(ctx, func_001575C0, self, package, 0u);
}

// $a1 the address of the opacity.
GUEST_FUNCTION2(0x0034B260, 0xF0, 0x003502E0, 0xF0, func_0034B260) {
    u32 mode = arg<0>(ctx), opacity = arg<1>(ctx);
    if (!chain_load_owner_idle(ctx, mode)) return;
    for (u32 i = 0; i < chain_load_elements; ++i) {
        poll(ctx);
        call(ctx, func_00152760, self, chain_load_list(ctx, chain_load_element(mode, i)), opacity);
    }
}

GUEST_FUNCTION2(0x0034B350, 0x130, 0x003503D0, 0x130, func_0034B350) {
    u32 mode = arg<0>(ctx), flag = arg<1>(ctx);
    u32 current = vcall(ctx, mode, GameMode::vtable.offset, 116, self, flag) & 0xFF;
    if (current != (flag & 0xFF) && chain_load_owner_idle(ctx, mode)) {
        for (u32 i = 0; i < chain_load_elements; ++i) {
            poll(ctx);
            u32 list = chain_load_list(ctx, chain_load_element(mode, i));
            vcall(ctx, ElementList::root.get(ctx, list), 16, 28, self, flag);
        }
    }
    B::hidden.set(ctx, GameMode::members(mode), (u8)flag);
    call(ctx, func_001E8630, self, mode, flag);
}

GUEST_FUNCTION2(0x0034B480, 0x10, 0x00350500, 0x10, func_0034B480) { ret(ctx, B::hidden.get(ctx, GameMode::members(arg<0>(ctx)))); }

GUEST_FUNCTION2(0x0034B490, 0x110, 0x00350510, 0x110, func_0034B490) {
    u32 mode = arg<0>(ctx), a = arg<1>(ctx);
    for (u32 i = 0; chain_load_owner_idle(ctx, mode) && i < chain_load_elements; ++i) {
        poll(ctx);
        vcall(ctx, chain_load_element(mode, i), 12, 28, self, a);
    }
    call(ctx, func_001E8670, self, mode, a);
}

GUEST_FUNCTION2(0x0034B5A0, 0x130, 0x00350620, 0x130, func_0034B5A0) {
    u32 mode = arg<0>(ctx), a = arg<1>(ctx);
    for (u32 i = 0; chain_load_owner_idle(ctx, mode) && i < chain_load_elements; ++i) {
        poll(ctx);
        vcall(ctx, chain_load_element(mode, i), 12, 24, self, a, 0u);
    }
    vcall(ctx, mode, GameMode::vtable.offset, 40, self, 0u);
    vcall(ctx, mode, GameMode::vtable.offset, 44, self);
    call(ctx, func_001E86B0, self, mode, a);
}

GUEST_FUNCTION_EU(0x0034BEA0, 0x50, func_0034BEA0) {
    u32 mode = arg<0>(ctx);
    f32 step = arg_f<0>(ctx);
    call(ctx, func_001E85F0, self, mode, step);
    if (chain_load_owner_idle(ctx, mode)) call(ctx, func_0034AEA0, self, mode, step);
}

// Ten free steps of both chains from rest length, so that they start hanging.
GUEST_FUNCTION2(0x0034BEF0, 0xB0, 0x00350F70, 0xB0, func_0034BEF0) {
    u32 mode = arg<0>(ctx);
    if (vcall(ctx, mode, GameMode::vtable.offset, 116, self) != 0 || !chain_load_owner_idle(ctx, mode)) return;
    st_f(ctx, chain_length(mode, 0), 7.0f);
    st_f(ctx, chain_length(mode, 1), 7.0f);
    for (u32 i = 0; i < 10; ++i) {
        poll(ctx);
        call(ctx, func_00349E80, self, mode, 0u, 10.0f);
        call(ctx, func_00349E80, self, mode, 1u, 10.0f);
    }
}

}  // namespace guest

// The battle's objects, created when a match is set up: its time nodes, the screen fade, the text
// overlay, the sound bank, the shared textured item, the sides, the view controller, the fight
// call and the clash event; and, once per battle object, its 3D display (layout screen, draw
// groups, object list, projected view and the stage's depth cue).
#include "guest/engine/engine.h"
#include "guest/battle_fighters/battle_sound_bank.h"
#include "guest/battle_main/battle_main.h"
#include "guest/object_lists/screen_fade.h"

namespace guest {

namespace {
constexpr DataAddr objects_depth{0x004B72B0, 0x004BDB10};
constexpr u32 objects_pan_width = 0x004B77D0;
constexpr u32 objects_bank_file = 5658;
constexpr u32 objects_bank_use = 5;
constexpr u32 objects_registry_slot = 12;  // a node's or owner's slot that takes a child record
}  // namespace

GUEST_DECLARE_EU(func_0013DCD0);  // pad records: flag byte
GUEST_DECLARE(func_00138B20);  // 30 fps request
GUEST_DECLARE_EU(func_0019AF50);  // ScreenFade constructor
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_001538E0, 0x001538E0, 0x00154430);  // ElementList constructor
GUEST_DECLARE2(func_002A25B0, 0x002A25B0, 0x002A5500);  // VertexStream constructor
GUEST_DECLARE2(func_002B1430, 0x002B1430, 0x002B4380);  // TestStatePacket constructor
GUEST_DECLARE_EU(func_00172D00);  // ScreenFadeHolder initialisation
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE_EU(func_0015E0B0);  // the overlay's text element
GUEST_DECLARE_EU(func_001EEED0);  // sound holder constructor
GUEST_DECLARE2(func_001B62D0, 0x001B62D0, 0x001B7700);  // sound bank: load
GUEST_DECLARE_EU(func_0035C800);  // two words cleared
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // textured item constructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // textured item packets
GUEST_DECLARE_EU(func_0022ABE0);  // textured item element binding
GUEST_DECLARE_EU(func_002EC7D0);  // side set-up
GUEST_DECLARE_EU(func_00301780);  // camera object preparation
GUEST_DECLARE_EU(func_002DFB70);  // view controller constructor
GUEST_DECLARE_EU(func_002DFA20);  // view controller: stage
GUEST_DECLARE_EU(func_0035C3A0);  // fight-call object constructor
GUEST_DECLARE(func_0013A470);  // Task: add a child
GUEST_DECLARE_EU(func_002F55F0);  // clash event creation
GUEST_DECLARE2(func_00161C20, 0x00161C20, 0x00162820);  // LayoutScreen constructor
GUEST_DECLARE2(func_00161EA0, 0x00161EA0, 0x00162AA0);  // depth cue
GUEST_DECLARE_EU(func_003B7C20);  // ObjectListHandle constructor
GUEST_DECLARE_EU(func_003B7B50);  // ObjectList creation
GUEST_DECLARE2(func_001626E0, 0x001626E0, 0x001632E0);  // projected LayoutView constructor
GUEST_DECLARE2(func_002BF970, 0x002BF970, 0x002C29D0);  // screen height
GUEST_DECLARE2(func_002BF9A0, 0x002BF9A0, 0x002C2A00);  // screen width
GUEST_DECLARE2(func_00162290, 0x00162290, 0x00162E90);  // view rectangle
GUEST_DECLARE2(func_001624B0, 0x001624B0, 0x001630B0);  // view parts registration
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // PointerArray insert
GUEST_DECLARE_EU(func_002F8A30);  // display preset
GUEST_DECLARE2(func_002FA110, 0x002FA110, 0x002FEED0);

constexpr u32 projected_view_packet_size = 6144;

// Everything these objects need must come from the heap: later steps use them unchecked.
static u32 objects_alloc(GuestContext* ctx, u32 size, const char* what, u32 self) {
    u32 block = call(ctx, func_00100670, self, size);
    if (block == 0) fatal(ctx, "battle set-up: no memory for the %u-byte %s", size, what);
    return block;
}

static void objects_register(GuestContext* ctx, u32 owner, u32 record, u32 self) {
    vcall(ctx, owner, ClockNode::vtable.offset, objects_registry_slot, self, record);
}

// The element list, its RootObject (not built by the list) and vertex stream of an overlay-like
// object, with their final class tables.
static void objects_list_parts(GuestContext* ctx, u32 base, u32 root, u32 list, u32 stream, const u32 (&tables)[3],
                               u32 self) {
    // The list is built without a RootObject of its own and writes its table through the pointer
    // at its +256: it points at the object's own RootObject first, not at what the block held.
    st<u32>(ctx, base + list + 256, base + root);
    call(ctx, func_00141AA0, self, base + root);
    call(ctx, func_001538E0, self, base + list, 0u);
    call(ctx, func_002A25B0, self, base + stream, 1u);
    st<u32>(ctx, base + root + 16, tables[0]);
    st<u32>(ctx, base + root + 20, 0);
    st<u32>(ctx, base + list + 276, tables[1]);
    st<u32>(ctx, base + list + 280, 0);
    st<u32>(ctx, base + stream + 144, tables[2]);
    st<u32>(ctx, base + stream + 416, 0);
}

static void objects_fade_layer(GuestContext* ctx, u32 layer, u32 self) {
    using namespace ScreenFadeHolder;
    call(ctx, func_0019AF50, self, layer + fade_part);
    objects_list_parts(ctx, layer, root_part, list_part, stream_part, {vt_root, vt_list, vt_stream}, self);
    fade.set(ctx, layer, layer + fade_part);
    list.set(ctx, layer, layer + list_part);
    stream.set(ctx, layer, layer + stream_part);
    vtable.set(ctx, layer, vt_holder);
    fade_vtable.set(ctx, layer, vt_fade);
    fade_offset.set(ctx, layer, 0);
}

static void objects_text_overlay(GuestContext* ctx, u32 overlay, u32 self) {
    call(ctx, func_002B1430, self, overlay + ScreenEffect::test_state);
    objects_list_parts(ctx, overlay, ScreenEffect::own_root, ScreenEffect::own_list, ScreenEffect::own_node,
                       {ScreenEffect::vt_root, ScreenEffect::vt_list, ScreenEffect::vt_node}, self);
    ScreenEffect::list_part.set(ctx, overlay, overlay + ScreenEffect::own_list);
    ScreenEffect::node_part.set(ctx, overlay, overlay + ScreenEffect::own_node);
    ScreenEffect::element.set(ctx, overlay, 0);
    ScreenEffect::draw_count.set(ctx, overlay, 0);
    ScreenEffect::fade_turns.set(ctx, overlay, 0);
    ScreenEffect::follow.set(ctx, overlay, 0);
    ScreenEffect::fade_up.set(ctx, overlay, 0);
    ScreenEffect::vtable.set(ctx, overlay, ScreenEffect::vt_effect);
}

static void objects_set_colour(GuestContext* ctx, u32 v, f32 r, f32 g, f32 bl, f32 a) {
    st_f(ctx, v, r);
    st_f(ctx, v + 4, g);
    st_f(ctx, v + 8, bl);
    st_f(ctx, v + 12, a);
}


// The Japanese copies behave the same; each keeps its European size, which reaches the next
// Japanese function placed (the display step's variant, and after the match set-up's).
GUEST_FUNCTION2(0x002F56A0, 0x600, 0x002FA3A0, 0x600, func_002F56A0) {
    u32 b = arg<0>(ctx);
    call(ctx, func_0013DCD0, self, call(ctx, func_00138DE0, self), 1u, -1);
    call(ctx, func_00138B20, self, 1u);
    if (BattleState::camera.get(ctx, b) == 0) call(ctx, func_002FA110, self, b, (u32)BattleState::stage_number.get(ctx, b));
    call(ctx, func_001B6E10, self, SystemObject::sound_layer_task.get(ctx, call(ctx, func_00139590, self)), 0.0f);
    u32 node = b + BattleState::time_node, second = b + BattleState::second_node;
    clock_tree_reset(ctx, node);
    clock_tree_reset(ctx, second);
    objects_register(ctx, default_draw_owner, node, self);
    objects_register(ctx, node, second, self);

    u32 layer = objects_alloc(ctx, ScreenFadeHolder::size, "screen fade", self);
    objects_fade_layer(ctx, layer, self);
    BattleState::fade_holder.set(ctx, b, layer);
    call(ctx, func_00172D00, self, layer);
    u32 fade = ScreenFadeHolder::fade.get(ctx, layer);
    call(ctx, func_0014E7A0, self, fade + 64, ld_f(ctx, objects_depth));
    vcall(ctx, fade + 64, 8, 36, self);
    objects_set_colour(ctx, fade + ScreenFade::current_colour, 1.0f, 1.0f, 1.0f, 0.0f);
    st128(ctx, fade + ScreenFade::start_colour, ld128(ctx, fade + ScreenFade::current_colour));
    ScreenFade::progress.set(ctx, fade, 0.0f);
    objects_set_colour(ctx, fade + ScreenFade::target_colour, 1.0f, 1.0f, 1.0f, 0.0f);

    u32 overlay = objects_alloc(ctx, ScreenEffect::size_of, "text overlay", self);
    objects_text_overlay(ctx, overlay, self);
    BattleState::camera_holder.set(ctx, b, overlay);
    call(ctx, func_0015E0B0, self, overlay);
    u32 text = ScreenEffect::element.get(ctx, overlay);
    call(ctx, func_0014E7A0, self, text, fsub(ld_f(ctx, objects_depth), 1.0f));
    vcall(ctx, text, Element2D::vtable.offset, 36, self);
    vcall(ctx, effect_list_root(ctx, overlay), 16, 28, self, 1u);

    u32 bank = objects_alloc(ctx, BattleSoundBankBase::size, "sound bank", self);
    battle_sound_bank_construct(ctx, bank, self);
    BattleState::sound_bank.set(ctx, b, bank);
    vcall(ctx, bank, BattleSoundBankBase::vtable, 12, self, objects_bank_use);
    call(ctx, func_001B62D0, self, bank, objects_bank_file, -1);
    TrackedSoundBank::pan_half_width.set(ctx, bank, eu_ld<f32>(ctx, objects_pan_width, "battle set-up: the sound bank's pan width"));

    call(ctx, func_0035C800, self, b + BattleState::shake);
    if (BattleState::shared_object.get(ctx, b) == 0) {
        u32 item = objects_alloc(ctx, 32, "textured item", self);
        call(ctx, func_0014FE60, self, item);
        BattleState::shared_object.set(ctx, b, item);
        call(ctx, func_0014FCE0, self, item, 512u, 512u, 0u, 1u);
    }
    call(ctx, func_0022ABE0, self, SystemObject::text_holder.get(ctx, call(ctx, func_00139590, self)),
         BattleState::shared_object.get(ctx, b));
    for (u32 side = 0; side < 2; ++side) {
        poll(ctx);
        call(ctx, func_002EC7D0, self, battle_side(b, side), side);
        objects_register(ctx, node, battle_side(b, side), self);
    }
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        st<u32>(ctx, BattleState::fighter.addr(b) + 4 * i, 0);  // the two fighters, then the two controllers
    }
    call(ctx, func_00301780, self, b + BattleState::camera_controller);
    objects_register(ctx, default_draw_owner, b + BattleState::camera_controller, self);

    u32 view = objects_alloc(ctx, 24, "view controller", self);
    call(ctx, func_002DFB70, self, view);
    BattleState::handle.set(ctx, b, view);
    call(ctx, func_002DFA20, self, view, (u32)BattleState::stage_number.get(ctx, b));

    BattleState::pause_port.set(ctx, b, -1);
    battle_shade_reset(ctx, b, self);
    BattleState::effect_state.set(ctx, b, 0);

    u32 fight_call = objects_alloc(ctx, 108, "fight call", self);
    call(ctx, func_0035C3A0, self, fight_call);
    BattleState::message.set(ctx, b, fight_call);
    call(ctx, func_0013A470, self, b, fight_call);
    BattleState::sound_fighter.set(ctx, b, 0);
    BattleState::sound_fighter_number.set(ctx, b, 0);
    BattleState::sound_number.set(ctx, b, 0);
    call(ctx, func_002F55F0, self, b);
}

// The stage's depth cue on a LayoutScreen or LayoutView.
static void objects_depth_cue(GuestContext* ctx, u32 target, u32 row, u32 self) {
    Frame frame(ctx, 0x10);
    u32 colour = frame.at(0);
    st<u32>(ctx, colour, ld<u32>(ctx, row + 8));
    call(ctx, func_00161EA0, self, target, colour, ld_f(ctx, row), ld_f(ctx, row + 4), cvt_s_w(ld<u8>(ctx, row + 12)),
         cvt_s_w(ld<u8>(ctx, row + 13)));
}

static u32 objects_draw_group(GuestContext* ctx, u32 self) {
    u32 g = objects_alloc(ctx, SystemRootNode::size, "draw group", self);
    system_root_node_build(ctx, g, 60u, 60u, 60u, self);
    return g;
}

GUEST_FUNCTION2(0x002FA110, 0x360, 0x002FEED0, 0x360, func_002FA110) {
    u32 b = arg<0>(ctx);
    u32 row = preset_colour_table + 16u * (arg<1>(ctx) & 0xFFFF);
    u32 screen = objects_alloc(ctx, 1424, "layout screen", self);
    call(ctx, func_00161C20, self, screen, 6144u, 100u, 100u, 100u);
    BattleState::second_camera.set(ctx, b, screen);
    objects_depth_cue(ctx, screen, row, self);
    BattleState::opaque_owner.set(ctx, b, objects_draw_group(ctx, self));
    BattleState::faded_owner.set(ctx, b, objects_draw_group(ctx, self));
    u32 handle = objects_alloc(ctx, 8, "object list handle", self);
    call(ctx, func_003B7C20, self, handle);
    BattleState::object_list.set(ctx, b, handle);
    call(ctx, func_003B7B50, self, handle);
    call(ctx, func_002F8A30, self, b, 0u);
    u32 view = objects_alloc(ctx, 928, "layout view", self);
    // The view draws the whole scene (both draw groups) into its frame packet: a packet of 192
    // quadwords is overflowed by two fighters' draws; it takes the size the battle's LayoutScreen
    // and the system's layout view take.
    call(ctx, func_001626E0, self, view, ld<u32>(ctx, engine_object_ptr), projected_view_packet_size);
    BattleState::camera.set(ctx, b, view);
    {
        Frame frame(ctx, 0x10);
        u32 rect = frame.at(0);
        call(ctx, func_002BF970, self);
        u32 height = (u32)cvt_w_s(ret_f_of(ctx));
        call(ctx, func_002BF9A0, self);
        u32 width = (u32)cvt_w_s(ret_f_of(ctx));
        st<u32>(ctx, rect, 0);
        st<u32>(ctx, rect + 4, 0);
        st<u32>(ctx, rect + 8, width);
        st<u32>(ctx, rect + 12, height);
        call(ctx, func_00162290, self, view, rect);
    }
    st<u8>(ctx, ld<u32>(ctx, view + 236) + 324, 0);
    call(ctx, func_001624B0, self, view, 0u);
    st<u8>(ctx, view + 228, 0);
    u32 groups = ld<u32>(ctx, view + 560);
    call(ctx, func_002AB090, self, groups, BattleState::opaque_owner.get(ctx, b), ld<u32>(ctx, groups + 16));
    call(ctx, func_002AB090, self, groups, BattleState::faded_owner.get(ctx, b), ld<u32>(ctx, groups + 16));
    objects_depth_cue(ctx, view, row, self);
    st<u32>(ctx, current_view_ptr, view);
}

}  // namespace guest

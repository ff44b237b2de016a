// The placed model's scene steps: entering the scene, drawing, the ready query over the preset
// object and its copies, the composite elements and the part slots; and a "map" record's colour
// applied to the owner's view.
#include "guest/objects_m/placed_model.h"

namespace guest {

// Carries the scene's calls to whatever a placed model consists of: the preset and its copies, the
// elements of the model slots and the part slots. The ready query stops at the first piece that is
// not ready and, for a preset, also drives the poll that creates the copies. The enter step
// updates the model before it passes the call on, so the pieces start from a current pose. A
// separate function applies a record's colour to a view and touches no model.
GUEST_DECLARE_EU(func_001E1690);  // update
GUEST_DECLARE_EU(func_001E1CE0);  // poll
GUEST_DECLARE_EU(func_001E3A30);  // part slot enter step
GUEST_DECLARE2(func_001B8750, 0x001B8750, 0x001B9A50);  // apply a track cursor to an element list
GUEST_DECLARE_EU(func_001701F0);  // forward a request stub to the registry
GUEST_DECLARE_EU(func_00170410);  // a request stub's readiness
GUEST_DECLARE2(func_00161EA0, 0x00161EA0, 0x00162AA0);  // view colour setting

namespace {

// This is a guest address; the update loads its time step from it.
constexpr u32 scene_enter_step = 0x004FFAFC;
constexpr u32 scene_preset_size = 416, scene_element_size = 768;

u32 scene_model_slot(GuestContext* ctx, u32 o, u32 i) { return PlacedModel::model_slots.get(ctx, o) + PlacedModel::model_slot_size * i; }
u32 scene_part_slot(GuestContext* ctx, u32 o, u32 j) { return PlacedModel::part_slots.get(ctx, o) + PlacedModel::part_slot_size * j; }
u32 scene_copy(GuestContext* ctx, u32 o, u32 j) { return PlacedModel::copies.get(ctx, o) + scene_preset_size * j; }

void scene_white(GuestContext* ctx, u32 c) {
    for (u32 i = 0; i < 4; ++i) st_f(ctx, c + 4 * i, 1.0f);  // no poll: four floats
}

}  // namespace

// Acts only on a record that starts with the letters "map" and has bit 0 of the word at +8 set;
// another record leaves the view unchanged.
GUEST_FUNCTION_EU(0x001E2670, 0xB0, func_001E2670) {
    u32 rec = arg<0>(ctx), view = arg<1>(ctx);
    if (ld<u8>(ctx, rec) != 'm' || ld<u8>(ctx, rec + 1) != 'a' || ld<u8>(ctx, rec + 2) != 'p') return;
    if ((ld<u32>(ctx, rec + 8) & 1) == 0) return;
    Frame f(ctx, 0x10);
    u32 c = f.at(0);
    // The record stores a colour component per 32-bit word, while the view call takes packed
    // bytes, so the low byte of each is kept: 0x00000080 becomes 0x80.
    for (u32 i = 0; i < 4; ++i) st<u8>(ctx, c + i, (u8)ld<u32>(ctx, rec + 48 + 4 * i));  // no poll: four bytes
    u32 alpha = ld<u32>(ctx, rec + 60);
    call(ctx, func_00161EA0, self, view, c, ld<u32>(ctx, rec + 56), alpha, rec, ld_f(ctx, rec + 16), ld_f(ctx, rec + 20),
         cvt_s_w((s32)alpha), 255.0f);
}

// Returns 1 when no piece reports otherwise, so a model with no preset, slots or parts counts as
// ready.
GUEST_FUNCTION_EU(0x001E2BC0, 0x1C0, func_001E2BC0) {
    u32 o = arg<0>(ctx), leader = PlacedModel::preset.get(ctx, o);
    if (leader != 0) {
        if (vcall(ctx, leader, 56, 164, self) == 0) return ret(ctx, 0);
        // The poll has to come before the copies are asked, as it is what creates them and sets
        // their count. A result other than 0 means loading goes on.
        if (call(ctx, func_001E1CE0, self, o) != 0) return ret(ctx, 0);
        for (u32 j = 0; j < PlacedModel::copy_count.get(ctx, o); ++j) {
            poll(ctx);
            if (vcall(ctx, scene_copy(ctx, o, j), 56, 164, self) == 0) return ret(ctx, 0);
        }
    }
    for (u32 i = 0; i < PlacedModel::model_count.get(ctx, o); ++i) {
        poll(ctx);
        u32 slot = scene_model_slot(ctx, o, i);
        for (u32 k = 0; k < ld<u16>(ctx, slot + 12); ++k) {
            poll(ctx);
            // The query goes to the list in the element's first word, not to the element itself.
            u32 list = ld<u32>(ctx, ld<u32>(ctx, slot) + scene_element_size * k);
            if (vcall(ctx, list, 276, 28, self) == 0) return ret(ctx, 0);
        }
    }
    for (u32 j = 0; j < PlacedModel::part_count.get(ctx, o); ++j) {
        poll(ctx);
        u32 stub = ld<u32>(ctx, scene_part_slot(ctx, o, j) + 4);
        // A part slot without a request stub has nothing to wait for and is passed over.
        if (stub != 0 && call(ctx, func_00170410, self, stub) == 0) return ret(ctx, 0);
    }
    ret(ctx, 1);
}

// Passes the two arguments on in reverse order to the preset objects, copies first and the leader
// last, and gives the elements the first one alone.
GUEST_FUNCTION_EU(0x001E2D80, 0x230, func_001E2D80) {
    u32 o = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx), leader = PlacedModel::preset.get(ctx, o);
    Frame f(ctx, 0x10);
    u32 white = f.at(0);
    scene_white(ctx, white);
    bool cursor = PlacedModel::cursor.get(ctx, o) != 0;
    if (leader != 0) {
        for (u32 j = 0; PlacedModel::copies.get(ctx, o) != 0 && j < PlacedModel::copy_count.get(ctx, o); ++j) {
            poll(ctx);
            u32 copy = scene_copy(ctx, o, j);
            vcall(ctx, copy, 56, 176, self, a2, a1);
            // With a cursor, func_001E3360 has left the track's alpha in the object's colour;
            // white replaces it here. Without a cursor that colour was not changed.
            if (cursor) vcall(ctx, copy, 56, 188, self, white);
        }
        vcall(ctx, leader, 56, 176, self, a2, a1);
        if (cursor) vcall(ctx, leader, 56, 188, self, white);
    }
    for (u32 i = 0; i < PlacedModel::model_count.get(ctx, o); ++i) {
        poll(ctx);
        u32 slot = scene_model_slot(ctx, o, i);
        for (u32 k = 0; k < ld<u16>(ctx, slot + 12); ++k) {
            poll(ctx);
            u32 element = ld<u32>(ctx, slot) + scene_element_size * k;
            vcall(ctx, element, 12, 28, self, a1);
            vcall(ctx, element, 12, 36, self, white);
        }
    }
    for (u32 j = 0; j < PlacedModel::part_count.get(ctx, o); ++j) {
        poll(ctx);
        u32 stub = ld<u32>(ctx, scene_part_slot(ctx, o, j) + 4);
        if (stub != 0) call(ctx, func_001701F0, self, stub, 0u);
    }
}

// Poses the model and then enters its pieces. The copies and the leader are entered through
// different virtual calls, 168 and 172.
GUEST_FUNCTION_EU(0x001E2FB0, 0x210, func_001E2FB0) {
    u32 o = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    // The first argument doubles as the value that the update hands to the part slots.
    call(ctx, func_001E1690, self, o, scene_enter_step, a1);
    u32 leader = PlacedModel::preset.get(ctx, o);
    if (leader != 0) {
        for (u32 j = 0; PlacedModel::copies.get(ctx, o) != 0 && j < PlacedModel::copy_count.get(ctx, o); ++j) {
            poll(ctx);
            vcall(ctx, scene_copy(ctx, o, j), 56, 168, self, a2, a1);
        }
        vcall(ctx, leader, 56, 172, self, a2, a1);
    }
    for (u32 i = 0; i < PlacedModel::model_count.get(ctx, o); ++i) {
        poll(ctx);
        u32 slot = scene_model_slot(ctx, o, i);
        for (u32 k = 0; k < ld<u16>(ctx, slot + 12); ++k) {
            poll(ctx);
            u32 element = ld<u32>(ctx, slot) + scene_element_size * k;
            u32 c = PlacedModel::cursor.get(ctx, o);
            // The update applies the cursor to element lists only when there are bindings.
            // Applying it here also covers a model in its static pose, before the element is
            // entered.
            if (c != 0) call(ctx, func_001B8750, self, c, ld<u32>(ctx, element));
            vcall(ctx, element, 12, 24, self, a1, 0u);
        }
    }
    for (u32 j = 0; j < PlacedModel::part_count.get(ctx, o); ++j) {
        poll(ctx);
        // The part slot gets the address 8 bytes into the record, not the record's start.
        call(ctx, func_001E3A30, self, scene_part_slot(ctx, o, j), a1, PlacedModel::record.get(ctx, o) + 8);
    }
}

}  // namespace guest

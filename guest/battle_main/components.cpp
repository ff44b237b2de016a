// The battle's components: whether all of them (and the sound streams) are ready, handing them
// to their draw owners once they are, and the small accessors of the battle object.
#include "guest/battle_main/battle_main.h"

namespace guest {

// A component's ready answer counts by its low byte.
static bool components_ready(GuestContext* ctx, u32 object, u32 vtable, u32 slot, u32 self) {
    return (vcall(ctx, object, vtable, slot, self) & 0xFF) != 0;
}

// The first word of a camera holder or an effect model: an object with its vtable at +276.
static bool components_part_ready(GuestContext* ctx, u32 holder, u32 self) {
    return components_ready(ctx, ld<u32>(ctx, holder), 276, 28, self);
}

GUEST_FUNCTION_EU(0x002F98B0, 0x1D0, func_002F98B0) {
    u32 b = arg<0>(ctx);
    bool ok = true;
    if (!components_ready(ctx, BattleState::fade_holder.get(ctx, b), 12, 32, self)) ok = false;
    if (!components_part_ready(ctx, BattleState::camera_holder.get(ctx, b), self)) ok = false;
    u32 stage = BattleState::stage.get(ctx, b);
    if (stage != 0 && !components_ready(ctx, stage, StageObject::vtable, 164, self)) ok = false;
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        if (!components_ready(ctx, battle_side(b, i), 12, 32, self)) ok = false;
    }
    if ((call(ctx, func_0031C300, self, BattleState::display.get(ctx, b)) & 0xFF) == 0) ok = false;
    u32 attachment = BattleState::attachment.get(ctx, b);
    if (attachment != 0 && !components_ready(ctx, attachment, 12, 32, self)) ok = false;
    u32 event = BattleState::clash_event.get(ctx, b);
    if (event != 0 && !components_ready(ctx, event, NovaburstEvent::vtable, 68, self)) ok = false;
    if ((call(ctx, func_003B78A0, self, BattleState::object_list.get(ctx, b)) & 0xFF) == 0) ok = false;
    for (u32 k = 0; k < 3; ++k) {
        poll(ctx);
        if (!components_part_ready(ctx, ld<u32>(ctx, BattleState::effect_model.addr(b) + 4 * k), self)) return ret(ctx, 0);
    }
    ret(ctx, ok ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002F9860, 0x50, func_002F9860) {
    if (call(ctx, func_002F98B0, self, arg<0>(ctx)) == 0) return ret(ctx, 0);
    u32 streams = SystemObject::stream_manager.get(ctx, call(ctx, func_00139590, self));
    ret(ctx, (call(ctx, func_001B72D0, self, streams) & 0xFF) != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002F9A80, 0x150, func_002F9A80) {
    u32 b = arg<0>(ctx);
    u32 second = BattleState::second_camera.get(ctx, b);
    call(ctx, func_0031C3D0, self, BattleState::display.get(ctx, b), second == 0 ? 0u : second + 672);
    // The second camera may be absent (the camera update tests it too): nothing to clear then.
    if (second != 0) st<u8>(ctx, second + 228, 0);
    st<u8>(ctx, BattleState::camera.get(ctx, b) + 228, 0);
    // The fade holder leaves the view its attach took (the display attachment's mode 0): the
    // layout view's +672. A 0 would take the system object's root node instead, which holds no
    // entry of the fade, and the fade would stay in the view's lists.
    vcall(ctx, BattleState::fade_holder.get(ctx, b), ScreenFadeHolder::vtable.offset, 24, self, battle_fade_owner(ctx, self));
    vcall(ctx, BattleState::camera_holder.get(ctx, b), ScreenEffect::vtable.offset, 20, self, 0u);
    for (u32 k = 0; k < 3; ++k) {
        poll(ctx);
        u32 model = ld<u32>(ctx, BattleState::effect_model.addr(b) + 4 * k);
        if (call(ctx, func_001419B0, self, ld<u32>(ctx, ld<u32>(ctx, model) + EffectPart::draw)) == 1)
            vcall(ctx, model, 12, 28, self, BattleState::opaque_owner.get(ctx, b));
    }
    call(ctx, func_003B7900, self, BattleState::object_list.get(ctx, b));
    u32 stage = BattleState::stage.get(ctx, b);
    if (stage != 0)
        vcall(ctx, stage, StageObject::vtable, 176, self, BattleState::opaque_owner.get(ctx, b), BattleState::faded_owner.get(ctx, b));
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        vcall(ctx, battle_side(b, i), 12, 28, self, BattleState::faded_owner.get(ctx, b));
    }
    call(ctx, func_0023C4B0, self, BattleState::attachment.get(ctx, b));
}

GUEST_FUNCTION_EU(0x002F95E0, 0x10, func_002F95E0) { ret(ctx, BattleState::display.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION_EU(0x002F8280, 0x70, func_002F8280) {
    u32 b = arg<0>(ctx);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        if (Fighter::line_flag.get(ctx, call(ctx, func_002EC510, self, battle_side(b, i), 0u)) != 0) return ret(ctx, 0);
    }
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x002F9BD0, 0x10, func_002F9BD0) {}
GUEST_FUNCTION_EU(0x002F9E00, 0x10, func_002F9E00) {}

}  // namespace guest

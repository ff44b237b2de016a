// The scene's exit phase: the sprite leaves, the picture and every stream fade out, the banks
// stop; once the fade and the members are done the task ends, the 30 fps request is withdrawn
// and the live flag clears for the creator.
#include "guest/screens/screens.h"
#include "guest/root_object/clock_tree.h"

namespace guest {

GUEST_DECLARE(func_001004B0);     // game heap: free
GUEST_DECLARE(func_00138B20);  // the 30 fps scene request
GUEST_DECLARE(func_00139AB0);  // end a task
GUEST_DECLARE(func_0013C340);  // set a system flag bit
GUEST_DECLARE2(func_00172D40, 0x00172D40, 0x00173A70);  // fade done
GUEST_DECLARE_EU(func_001B5E20);  // a bank's effects stopped
GUEST_DECLARE2(func_001B8300, 0x001B8300, 0x001B9600);  // channel step with a fade request
GUEST_DECLARE_EU(func_001CB0A0);  // the view refresh
GUEST_DECLARE_EU(func_002E1CB0);  // the menu object still busy
GUEST_DECLARE2(func_0030CCB0, 0x0030CCB0, 0x00311B90);  // sprite-control timed mode
GUEST_DECLARE2(func_0030D170, 0x0030D170, 0x00312070);  // sprite-control end
GUEST_DECLARE2(func_0030D1B0, 0x0030D1B0, 0x003120B0);  // sprite-control step
GUEST_DECLARE_EU(func_001A40A0);
GUEST_DECLARE_EU(func_001A47B0);  // the members stopped
GUEST_DECLARE_EU(func_001A4A90);  // the members' stop
GUEST_DECLARE_EU(func_001A9A10);  // a scene sprite's clean-up

namespace {
constexpr u32 exit_channel_count = 0x004FF994;
}  // namespace

GUEST_FUNCTION_EU(0x001A2F40, 0x220, func_001A2F40) {
    u32 s = arg<0>(ctx);
    call(ctx, func_001CB0A0, self, s);
    u32 fade = ld<u32>(ctx, s + 868), sprite = ld<u32>(ctx, s + 284);
    switch (Task::step.get(ctx, s)) {
        case 0: {
            if (sprite != 0) {
                st<u8>(ctx, sprite + 392, 0);
                vcall(ctx, ld<u32>(ctx, sprite + 28), 8, 44, self);
                st<u8>(ctx, sprite + 384, 1);
                st<s32>(ctx, sprite + 388, 2);
            }
            call(ctx, func_0030CCB0, self, fade, 257u, 0.0f, 1.0f);
            call(ctx, func_0030D1B0, self, fade, ld_f(ctx, default_draw_step));
            Frame f(ctx, 0x10);
            u32 half = f.at(0);
            st_f(ctx, half, 0.5f);
            u32 channels = ld<u32>(ctx, ScriptedScene::streams.get(ctx, s) + 4);
            s32 count = ld<s32>(ctx, exit_channel_count);
            for (s32 i = 0; i < count; ++i) {
                poll(ctx);
                call(ctx, func_001B8300, self, ld<u32>(ctx, channels + 4 * (u32)i), half);
            }
            for (u32 b = 0; b < 3; ++b) {
                poll(ctx);
                if (u32 bank = ld<u32>(ctx, s + ScriptedScene::banks + 4 * b); bank != 0) call(ctx, func_001B5E20, self, bank, 250u);
            }
            Task::step.set(ctx, s, 1);
            break;
        }
        case 1:
            call(ctx, func_0030D1B0, self, fade, ld_f(ctx, default_draw_step));
            if (call(ctx, func_00172D40, self, fade + 16) != 0) {
                call(ctx, func_001A4A90, self, s);
                call(ctx, func_001A40A0, self, s, 0u);
                Task::step.set(ctx, s, 2);
            }
            break;
        case 2:
            if (call(ctx, func_001A47B0, self, s, 0u) != 0) {
                call(ctx, func_0030D170, self, fade);
                Task::step.set(ctx, s, 3);
            }
            break;
        case 3:
            if (call(ctx, func_001A47B0, self, s, 1u) == 0 || call(ctx, func_002E1CB0, self) != 0) break;
            call(ctx, func_00139AB0, self, s);
            if (sprite != 0) {
                call(ctx, func_001A9A10, self, sprite);
                call(ctx, func_001004B0, self, sprite);
            }
            st<u32>(ctx, s + 284, 0);
            call(ctx, func_00138B20, self, 0u);
            call(ctx, func_0013C340, self, 0u);
            ScriptedScene::live.set(ctx, s, 0);
            break;
        default: break;
    }
}

}  // namespace guest

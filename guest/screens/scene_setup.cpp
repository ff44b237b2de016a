// The scene's set-up phase and its event runs: waits for the scene script, hands it to the reader,
// runs the first events at once, waits for the second file and the sound banks, sets up the
// scene object, and moves the scene to its main phase; and the second file's load and hand-over.
#include "guest/scene_setup/scene_setup.h"
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE(func_00100430);     // game heap: free an array block
GUEST_DECLARE(func_00100530);     // game heap: allocate an array block
GUEST_DECLARE_EU(func_00157370);  // a file's index by name
GUEST_DECLARE2(func_001B60C0, 0x001B60C0, 0x001B74F0);  // a sound bank's load step
GUEST_DECLARE_EU(func_002E1CC0);  // the menu object's transition request
GUEST_DECLARE_EU(func_002E1CB0);  // the menu object still busy
GUEST_DECLARE2(func_001A4E40, 0x001A4E40, 0x001A6240);
GUEST_DECLARE_EU(func_001A6500);
GUEST_DECLARE_EU(func_001A62C0);
GUEST_DECLARE_EU(func_001A63B0);

namespace {
constexpr u32 setup_step_table = 0x004958E0;
constexpr u32 setup_gate_open = 0x001AD1E0, setup_gate_close = 0x001AD1D0;
constexpr u32 setup_marker = 0x001AFE60, setup_single = 0x001B0A70, setup_never = 0x001AD540;
constexpr u32 setup_file_hint = 12592;
// The bodies of steps 0 to 7, as their offsets in func_001A3160.
constexpr u32 setup_bodies[8] = {0x40, 0x84, 0x8c, 0xb4, 0x1d4, 0x1ec, 0x24c, 0x270};

u32 setup_file_call(GuestContext* ctx, u32 s, u32 slot, u32 self) { return vcall(ctx, s + ScriptedScene::file, 16, slot, self); }
u32 setup_handler(GuestContext* ctx, u32 e) { return StreamNode::value.get(ctx, SceneEvent::node.get(ctx, e)); }
u32 setup_gate(GuestContext* ctx, u32 s) { return ScriptedScene::gate.get(ctx, s) != 0 ? setup_gate_open : setup_gate_close; }

// The text window's rectangle and the second file to the scene object, once both are there.
void setup_scene_object(GuestContext* ctx, u32 s, u32 self) {
    if (ld<u8>(ctx, s + 272) == 0 || ld<u8>(ctx, s + 280) == 0) return;
    Frame f(ctx, 0x10);
    u32 rect = f.at(0);
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, rect + 4 * i, ld<u32>(ctx, s + ScriptedScene::text_rect + 4 * i));  // no poll: four floats
    u32 o = ScriptedScene::scene_object.get(ctx, s);
    vcall(ctx, o, 768, 348, self, rect, ld<u32>(ctx, s + 276));
    st_f(ctx, o + 832, fsub(ld_f(ctx, fade_depth_base), 1.0f));
    vcall(ctx, o + 812, 0, 104, self);
    vcall(ctx, o, 768, 388, self);
}

// The step's body as the guest's step table names it.
u32 setup_body(GuestContext* ctx, u16 step, u32 self) {
    u32 target = ld<u32>(ctx, setup_step_table + 4 * step);
    for (u32 b = 0; b < 8; ++b)  // no poll: eight bodies
        if (target == self + setup_bodies[b]) return b;
    fatal(ctx, "scene set-up (func_001A3160): step table word %08X is none of its bodies", target);
}
}  // namespace

// The bodies stand inside the step code; only the step table reaches them.
GUEST_FUNCTION_EU(0x001A3160, 0x2A0, func_001A3160) {
    if (entry != 0) fatal(ctx, "scene set-up entered at its step body %08X", entry);
    u32 s = arg<0>(ctx);
    u16 step = Task::step.get(ctx, s);
    if (step >= 8) return;
    switch (setup_body(ctx, step, self)) {
        case 0:
            // After a script without its header the buffer is gone: nothing is left to read. The
            // scene stays live until the interlude has let go of the scene's record, then waits for
            // its creator to delete it.
            if (ScriptedScene::buffer.get(ctx, s) == 0) {
                if (ScriptedScene::live.get(ctx, s) != 0 && (call(ctx, func_002E1CB0, self) & 0xFF) == 0)
                    ScriptedScene::live.set(ctx, s, 0);
                return;
            }
            if (setup_file_call(ctx, s, 24, self) != 0) return;
            setup_file_call(ctx, s, 28, self);
            call(ctx, func_001A6500, self, s, ScriptedScene::buffer.get(ctx, s));
            // The creator deletes the scene, and the record the load lent the interlude, as soon as
            // the live flag is 0: a scene the reader ended keeps it until the interlude has ended.
            if (ScriptedScene::live.get(ctx, s) == 0) {
                log_line("guest", "scene %08X: its script has no \"SC\" header; the scene ends", s);
                if (ScriptedScene::mode.get(ctx, s) == 0) {
                    ScriptedScene::live.set(ctx, s, 1);
                    call(ctx, func_002E1CC0, self);
                }
            }
            call(ctx, func_00100430, self, ScriptedScene::buffer.get(ctx, s));
            ScriptedScene::buffer.set(ctx, s, 0);
            return;
        case 1:
            Task::step.set(ctx, s, step + 1);
            [[fallthrough]];
        case 2:
            call(ctx, func_001A62C0, self, s, 1u);
            call(ctx, func_001A62C0, self, s, 0u);
            Task::step.set(ctx, s, Task::step.get(ctx, s) + 1);
            return;
        case 3:
            if (setup_file_call(ctx, s, 24, self) != 0) return;
            for (u32 b = 0; b < 3; ++b) {
                poll(ctx);
                u32 bank = ld<u32>(ctx, s + ScriptedScene::banks + 4 * b);
                if (bank != 0 && call(ctx, func_001B60C0, self, bank) != 0) return;
            }
            setup_file_call(ctx, s, 28, self);
            st<u8>(ctx, s + 280, 1);
            setup_scene_object(ctx, s, self);
            call(ctx, func_001A4E40, self, s, 1u);
            Task::step.set(ctx, s, step + 1);
            return;
        case 4:
            call(ctx, func_001A4E40, self, s, 0u);
            Task::step.set(ctx, s, step + 1);
            return;
        case 5:
            if (vcall(ctx, ld<u32>(ctx, s + 160), 40, 96, self) != 0) return;
            if (ScriptedScene::mode.get(ctx, s) != 0) {
                Task::step.set(ctx, s, 7);
            } else if (ld<u8>(ctx, s + 848) != 0) {
                ScriptedScene::phase.set(ctx, s, 1);
                Task::step.set(ctx, s, 0);
            } else {
                call(ctx, func_002E1CC0, self);
                Task::step.set(ctx, s, step + 1);
            }
            return;
        case 6:
            if ((call(ctx, func_002E1CB0, self) & 0xFF) == 0) Task::step.set(ctx, s, step + 1);
            return;
        default:
            if (ScriptedScene::mode.get(ctx, s) == 0) {
                ScriptedScene::phase.set(ctx, s, 1);
                Task::step.set(ctx, s, 0);
            }
            return;
    }
}
GUEST_ENTRY_EU(0x001A31A0, func_001A3160);
GUEST_ENTRY_EU(0x001A31E4, func_001A3160);
GUEST_ENTRY_EU(0x001A31EC, func_001A3160);
GUEST_ENTRY_EU(0x001A3214, func_001A3160);
GUEST_ENTRY_EU(0x001A3334, func_001A3160);
GUEST_ENTRY_EU(0x001A334C, func_001A3160);
GUEST_ENTRY_EU(0x001A33AC, func_001A3160);
GUEST_ENTRY_EU(0x001A33D0, func_001A3160);

GUEST_FUNCTION_EU(0x001A63B0, 0x150, func_001A63B0) {
    u32 s = arg<0>(ctx);
    bool ran = false;
    for (u32 e = arg<1>(ctx); e != 0; e = SceneEvent::next.get(ctx, e)) {
        poll(ctx);
        u32 h = setup_handler(ctx, e);
        if (h == setup_gate(ctx, s)) return;
        if (ran && h == setup_single) return;
        u32 n = SceneEvent::node.get(ctx, e);
        u32 k = StreamNode::code.get(ctx, n);
        if (k != 0 && k != 4 && k != 8 && k != 12) continue;
        if (h == setup_single) ran = true;
        if (h == setup_never) continue;
        call_ptr(ctx, h, self, s, StreamNode::first.get(ctx, n), 1u);
    }
}

GUEST_FUNCTION_EU(0x001A62C0, 0xF0, func_001A62C0) {
    u32 s = arg<0>(ctx);
    u32 a = ScriptedScene::cursor_a.get(ctx, s), b = ScriptedScene::cursor_b.get(ctx, s);
    if (arg<1>(ctx) != 0) {
        call(ctx, func_001A63B0, self, s, a);
        call(ctx, func_001A63B0, self, s, b);
        return;
    }
    // After the stopping points: list A's marker, list B's current gate.
    u32 start = 0;
    for (u32 e = a; e != 0; e = SceneEvent::next.get(ctx, e)) {
        poll(ctx);
        if (setup_handler(ctx, e) == setup_marker) {
            start = SceneEvent::next.get(ctx, e);
            break;
        }
    }
    call(ctx, func_001A63B0, self, s, start);
    start = 0;
    for (u32 e = b; e != 0; e = SceneEvent::next.get(ctx, e)) {
        poll(ctx);
        if (setup_handler(ctx, e) == setup_gate(ctx, s)) {
            start = SceneEvent::next.get(ctx, e);
            break;
        }
    }
    call(ctx, func_001A63B0, self, s, start);
}

GUEST_FUNCTION_EU(0x001A7230, 0x80, func_001A7230) {
    u32 s = arg<0>(ctx);
    u32 index = call(ctx, func_00157370, self, arg<1>(ctx), setup_file_hint);
    vcall(ctx, s + ScriptedScene::file, 16, 12, self, index);
    u32 size = setup_file_call(ctx, s, 32, self);
    u32 buffer = call(ctx, func_00100530, self, size);
    if (buffer == 0) fatal(ctx, "scene second file (func_001A7230): no memory for the %u-byte file %u", size, index);
    st<u32>(ctx, s + 276, buffer);
    vcall(ctx, s + ScriptedScene::file, 16, 20, self, buffer, 0u, 0u);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x001A72B0, 0xB0, func_001A72B0) { setup_scene_object(ctx, arg<0>(ctx), self); }

}  // namespace guest

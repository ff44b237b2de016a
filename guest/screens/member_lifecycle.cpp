// The scripted scene's members as a group: the readiness test the exit steps poll, the stop pass
// they run after the closing fade, the release of every member the destructor runs first, and
// the detachment of the scene's embedded draw-part node from its tree.
#include "guest/character_select/fade_panel.h"
#include "guest/engine/engine.h"
#include "guest/engine/interrupt_dispatcher.h"
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE(func_00100430);     // game heap: free an array block
GUEST_DECLARE(func_001004B0);     // game heap: free
GUEST_DECLARE2(func_0014CEA0, 0x0014CEA0, 0x0014D0B0);  // 2D element destructor
GUEST_DECLARE_EU(func_0016E050);  // layout object: stop
GUEST_DECLARE2(func_001B72D0, 0x001B72D0, 0x001B85D0);  // a free stream channel
GUEST_DECLARE_EU(func_002B2FE0);  // kind-1 KindParam destructor
GUEST_DECLARE_EU(func_002B30A0);  // kind-0 KindParam destructor
GUEST_DECLARE2(func_0030D140, 0x0030D140, 0x00312020);  // fade control: element done
GUEST_DECLARE2(func_0030D170, 0x0030D170, 0x00312070);  // sprite-control end
GUEST_DECLARE_EU(func_00312660);  // sprite-control list release
GUEST_DECLARE_EU(func_00312760);  // sprite-control list ready
GUEST_DECLARE_EU(func_003141A0);  // stage: stop
GUEST_DECLARE_EU(func_00314390);  // stage: ready
GUEST_DECLARE_EU(func_003143E0);  // stage: release
GUEST_DECLARE_EU(func_00314580);  // sub-scene: ready
GUEST_DECLARE_EU(func_001A9A10);  // a scene sprite's clean-up
GUEST_DECLARE_EU(func_001A4690);
GUEST_DECLARE2(func_001624B0, 0x001624B0, 0x001630B0);  // view mode: a1 = 0 takes the item off its list
GUEST_DECLARE_EU(func_002A44B0);  // the pad device
GUEST_DECLARE_EU(func_002AADE0);  // pointer array membership
GUEST_DECLARE_EU(func_002A8FB0);  // remove a vertical-blank callback
GUEST_DECLARE_EU(func_002A9030);  // insert a vertical-blank callback

namespace {
constexpr u32 life_sub_scenes = 904, life_loaders = 872, life_layouts = 928;

u32 life_word(GuestContext* ctx, u32 s, u32 at) { return ld<u32>(ctx, s + at); }

// The sprite list's nodes, first to last: the sentinel at +12, the first node at +20.
template <class F>
bool life_each_sprite(GuestContext* ctx, u32 s, F&& f) {
    u32 list = ScriptedScene::pictures.get(ctx, s);
    if (list == 0) return true;
    for (u32 n = ld<u32>(ctx, list + 20); n != 0 && n != list + PictureList::sentinel;) {
        poll(ctx);
        u32 next = ld<u32>(ctx, n + 8);
        if (!f(n)) return false;
        n = next;
    }
    return true;
}

bool life_root_ready(GuestContext* ctx, u32 element, u32 self) {
    return vcall(ctx, ld<u32>(ctx, element + 12), 16, 24, self) != 0;
}

// A member that answers its ready query through its Task table, or 1 when absent; the low byte counts.
bool life_optional_ready(GuestContext* ctx, u32 m, u32 self) {
    return m == 0 || (vcall(ctx, m, 56, 120, self) & 0xFF) != 0;
}

void life_delete(GuestContext* ctx, u32 s, u32 at, u32 vt, u32 slot, u32 self) {
    if (u32 m = life_word(ctx, s, at); m != 0) vcall(ctx, m, vt, slot, self, 1u);
    st<u32>(ctx, s + at, 0);
}

}  // namespace

GUEST_FUNCTION_EU(0x001A47B0, 0x2E0, func_001A47B0) {
    u32 s = arg<0>(ctx);
    auto no = [&] { ret(ctx, 0); };
    const u32 in1 = arg<1>(ctx);
    if (call(ctx, func_001B72D0, self, ScriptedScene::streams.get(ctx, s)) == 0) return no();
    if (!life_each_sprite(ctx, s, [&](u32 n) {
            u32 sprite = ld<u32>(ctx, n + 16);
            return sprite == 0 || life_root_ready(ctx, ld<u32>(ctx, sprite + 28), self);
        }))
        return no();
    if (vcall(ctx, life_word(ctx, s, 160), 40, 112, self) == 0) return no();
    if (vcall(ctx, ScriptedScene::scene_object.get(ctx, s), 768, 404, self) == 0) return no();
    for (u32 i = 0; i < 6; ++i) {
        poll(ctx);
        u32 sub = life_word(ctx, s, life_sub_scenes + 4 * i);
        if (sub != 0 && call(ctx, func_00314580, self, sub) == 0) return no();
    }
    if (call(ctx, func_00314390, self, life_word(ctx, s, 944)) == 0) return no();
    if (!life_root_ready(ctx, life_word(ctx, s, 1044), self)) return no();
    if (!life_optional_ready(ctx, life_word(ctx, s, 1028), self)) return no();
    for (u32 i = 0; i < 8; ++i) {
        poll(ctx);
        u32 l = life_word(ctx, s, life_loaders + 4 * i);
        if (l != 0 && vcall(ctx, l, 16, 24, self) != 0) return no();
    }
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 k = life_word(ctx, s, life_layouts + 4 * i);
        if (k != 0 && vcall(ctx, k, 56, 164, self) == 0) return no();
    }
    if (u32 list = life_word(ctx, s, 1068); list != 0 && (call(ctx, func_00312760, self, list) & 0xFF) == 0) return no();
    if (!life_optional_ready(ctx, life_word(ctx, s, 1032), self)) return no();
    if (in1 == 0) {
        ret(ctx, 1);
        return;
    }
    ret(ctx, call(ctx, func_0030D140, self, life_word(ctx, s, 868)) != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x001A4A90, 0x1F0, func_001A4A90) {
    u32 s = arg<0>(ctx);
    call(ctx, func_0016E050, self, life_word(ctx, s, 160));
    vcall(ctx, ScriptedScene::scene_object.get(ctx, s), 768, 176, self);
    life_each_sprite(ctx, s, [&](u32 n) {
        u32 sprite = ld<u32>(ctx, n + 16);
        if (sprite == 0) return true;  // as the list passes: a node without a sprite is skipped
        st<u8>(ctx, sprite + 392, 0);
        vcall(ctx, ld<u32>(ctx, sprite + 28), 8, 44, self);
        return true;
    });
    call(ctx, func_003141A0, self, life_word(ctx, s, 944), 0u);
    vcall(ctx, life_word(ctx, s, 1044), 8, 44, self);
    if (u32 w = life_word(ctx, s, 1028); w != 0) vcall(ctx, w, 56, 116, self);
    for (u32 i = 0; i < 6; ++i) {
        poll(ctx);
        u32 sub = life_word(ctx, s, life_sub_scenes + 4 * i);
        if (sub == 0) continue;
        if (ld<s32>(ctx, sub + 4032) == 1) {
            st<u8>(ctx, sub + 4036, 1);
        } else {
            vcall(ctx, sub, 276, 260, self);
            st<s32>(ctx, sub + 4032, 4);
        }
    }
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 k = life_word(ctx, s, life_layouts + 4 * i);
        if (k == 0) continue;
        if (ld<s32>(ctx, k + 416) == 1) {
            st<u8>(ctx, k + 420, 1);
        } else {
            vcall(ctx, k, 56, 208, self);
            st<s32>(ctx, k + 416, 4);
        }
    }
    if (u32 list = life_word(ctx, s, 1068); list != 0) st<u8>(ctx, list + 16, 1);
    call(ctx, func_0030D170, self, life_word(ctx, s, 868));
    if (u32 c = life_word(ctx, s, 1032); c != 0) vcall(ctx, c, 56, 160, self);
    static constexpr u32 layers[] = {856, 860, 852};
    for (u32 at : layers) st<u8>(ctx, life_word(ctx, s, at) + 228, 0);  // no poll: three layers
}

namespace {
void life_release(GuestContext* ctx, u32 s, u32 self) {
    life_delete(ctx, s, 252, 768, 156, self);
    life_delete(ctx, s, 160, 40, 8, self);
    if (u32 list = ScriptedScene::pictures.get(ctx, s); list != 0) {
        life_each_sprite(ctx, s, [&](u32 n) {
            scene_sprite_unlist(ctx, list, n, self);
            return true;
        });
    }
    call(ctx, func_001A4690, self, s + 60, s + 60);
    call(ctx, func_00100430, self, life_word(ctx, s, 276));
    st<u32>(ctx, s + 276, 0);
    call(ctx, func_00100430, self, ScriptedScene::buffer.get(ctx, s));
    ScriptedScene::buffer.set(ctx, s, 0);
    if (u32 stage = life_word(ctx, s, 944); stage != 0) {
        call(ctx, func_003143E0, self, stage);
        st<u32>(ctx, stage + 176, KindParam::vt_kind0);
        call(ctx, func_002B30A0, self, stage + 144, 0u);
        st<u32>(ctx, stage + 112, KindParam::vt_kind1);
        call(ctx, func_002B2FE0, self, stage + 80, 0u);
        call(ctx, func_001004B0, self, stage);
    }
    st<u32>(ctx, s + 944, 0);
    life_delete(ctx, s, 1044, 8, 8, self);
    // The Japanese release also takes the system object's item off its draw list here.
    if (is_jp()) call(ctx, func_001624B0, self, SystemObject::layout_view.get(ctx, call(ctx, func_00139590, self)), 0u);
    life_delete(ctx, s, 1028, 56, Task::slot_delete, self);
    for (u32 i = 0; i < 6; ++i) {
        poll(ctx);
        life_delete(ctx, s, life_sub_scenes + 4 * i, 276, 8, self);
    }
    if (u32 o = life_word(ctx, s, 868); o != 0) fade_panel_destroy_in_place(ctx, o, self);
    st<u32>(ctx, s + 868, 0);
    for (u32 i = 0; i < 8; ++i) {
        poll(ctx);
        life_delete(ctx, s, life_loaders + 4 * i, 16, 8, self);
    }
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        life_delete(ctx, s, life_layouts + 4 * i, 56, Task::slot_delete, self);
    }
    if (u32 list = life_word(ctx, s, 1068); list != 0) {
        call(ctx, func_00312660, self, list);
        call(ctx, func_001004B0, self, list);
    }
    st<u32>(ctx, s + 1068, 0);
    life_delete(ctx, s, 1032, 56, Task::slot_delete, self);
    static constexpr u32 layers[] = {860, 856, 852};
    for (u32 at : layers) life_delete(ctx, s, at, 176, 8, self);  // no poll: three layers
}
}  // namespace

GUEST_FUNCTION_EU(0x001A4270, 0x420, func_001A4270) { life_release(ctx, arg<0>(ctx), self); }

// The Japanese release keeps the pad device's vertical-blank callback out of the interrupt list
// while it releases (the European size: its Japanese neighbours are not in the same order).
GUEST_FUNCTION_JP(0x001A55E0, 0x420, func_001A4270) {
    u32 screen = arg<0>(ctx);  // taken before the interrupt list's calls
    u32 device = call(ctx, func_002A44B0, self);
    u32 callback = device != 0 ? device + 148 : 0;
    u32 owner = ld<u32>(ctx, interrupt_dispatcher_ptr);
    bool absent = call(ctx, func_002AADE0, self, InterruptDispatcher::vblank_callbacks.get(ctx, owner), callback) == 0;
    if (!absent) call(ctx, func_002A8FB0, self, owner, callback);
    life_release(ctx, screen, self);
    if (!absent) call(ctx, func_002A9030, self, owner, callback, 0u);
}

GUEST_FUNCTION_EU(0x001A4690, 0x120, func_001A4690) {
    u32 n = arg<0>(ctx), self_ref = arg<1>(ctx);
    u32 p = ld<u32>(ctx, n);
    u32 sibling = ld<u32>(ctx, n + 4);
    if (p != 0) {
        if (ld<u32>(ctx, p + 8) == self_ref) {
            st<u32>(ctx, p + 8, sibling);
        } else {
            // The node must be among the parent's children; a tree where it is not ends the walk.
            u32 c = ld<u32>(ctx, p + 8);
            while (c != 0 && ld<u32>(ctx, c + 4) != self_ref) {
                poll(ctx);
                c = ld<u32>(ctx, c + 4);
            }
            if (c != 0) {
                st<u32>(ctx, c + 4, sibling);
            } else {
                static bool logged;
                if (!logged) log_line("guest", "scene draw part %08X: not among its parent's children", n);
                logged = true;
            }
        }
    }
    st<u32>(ctx, n + 4, 0);
    st<u32>(ctx, n, 0);
    u32 first = ld<u32>(ctx, n + 8);
    if (first != 0) {
        for (u32 c = first; c != 0;) {
            poll(ctx);
            u32 next = ld<u32>(ctx, c + 4);
            st<u32>(ctx, c, p);
            if (p == 0) st<u32>(ctx, c + 4, 0);
            c = next;
        }
        if (p != 0) {
            u32 last = ld<u32>(ctx, p + 8);
            if (last == 0) {
                st<u32>(ctx, p + 8, first);
            } else {
                while (ld<u32>(ctx, last + 4) != 0) {
                    poll(ctx);
                    last = ld<u32>(ctx, last + 4);
                }
                st<u32>(ctx, last + 4, first);
            }
        }
    }
    static constexpr u32 cleared[] = {4, 8, 0, 4, 8};
    for (u32 at : cleared) st<u32>(ctx, n + at, 0);  // no poll: five stores
}

}  // namespace guest

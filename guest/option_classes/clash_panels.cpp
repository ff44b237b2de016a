// The clash panel task (two textures from the clash's package and three panels: the meter and
// the two sides'), the panels' common base with its destruction, and the first-side panel's
// drawing-state methods.
#include "guest/battle_fighters/fighter.h"
#include "guest/factory_methods_a/stepped_task.h"
#include "guest/frame_core/frame_core.h"
#include "guest/option_classes/clash_panels.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

// Builds, links and tears down the clash's panels in guest memory, calling class behaviour through
// their vtables. The task is constructed empty, takes its sides, values and package from the
// set-up call, and only then builds textures and panels. Each panel goes through base
// construction, its class's tables, its own fields and last its texture slot, and destruction runs
// the stages backwards. The drawing-state methods share the sprite array and the draw state: one
// opens the panel, one retires it, and another tells when it may be let go.
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw-entry state after its frame check
GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE(func_001004B0);     // free
GUEST_DECLARE(func_00100430);     // array free
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00100670);     // allocation
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_001022C0);     // array destruction
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);  // TextureImage constructor
GUEST_DECLARE2(func_0014F8D0, 0x0014F8D0, 0x00150410);  // TextureImage destructor
GUEST_DECLARE2(func_0014F2D0, 0x0014F2D0, 0x0014FC00);  // texture from a package entry
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile part of a ResourcePackage
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // package attach
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // package close
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor
GUEST_DECLARE_EU(func_002EC550);  // a side's Fighter
GUEST_DECLARE_EU(func_003522E0);
GUEST_DECLARE_EU(func_003522C0);
GUEST_DECLARE2(func_002DDE80, 0x002DDE80, 0x002E24C0);  // AnimatedSprite destructor

namespace {

using namespace ClashPanel;  // the panels' fields; the task's are T::
constexpr u32 task_priority = 1536;
constexpr u32 texture_size = 64, sprite_pointer = 12;

// Switches the four vtable pointers together, because the object is reached through four embedded
// parts. A table left behind would dispatch to another class's methods.
void set_tables(GuestContext* ctx, u32 p, const Tables& t) {
    vt_main.set(ctx, p, t.main);
    vt_items.set(ctx, p, t.items);
    vt_links.set(ctx, p, t.links);
    vt_root.set(ctx, p, t.root);
}

// The base part: a Task, then the RootObject, then the base's own words.
void build_base(GuestContext* ctx, u32 p, u32 ra) {
    // The Task part comes first, and the base's tables go in only after both constructors have
    // run. The zeroed pointers and count let the sprite loops and the release stage work on a
    // panel that has no sprites yet.
    call(ctx, func_0013A040, ra, p, task_priority);
    stepped_task_tables(ctx, p);
    word60.set(ctx, p, 0);
    call(ctx, func_00141AA0, ra, p + root);
    set_tables(ctx, p, base);
    sprites.set(ctx, p, 0);
    sound_bank.set(ctx, p, 0);
    sprite_count.set(ctx, p, 0);
    active.set(ctx, p, 1);
    controller.set(ctx, p, 0);
}

// The base's destruction stages after a class's own: its tables and release slot, the RootObject
// part, the Task part, the free.
void destroy_base(GuestContext* ctx, u32 p, u32 flags, u32 ra) {
    // With the base's tables back in place, the release call reaches the base's method even if a
    // derived class has already run its own.
    set_tables(ctx, p, base);
    vcall(ctx, p, vt_main.offset, slot_release, ra);
    vt_root.set(ctx, p, RootObject::vt_root);
    // The RootObject part is called with its own address, so the table offset is taken relative to
    // it: 80 - 64 = 16.
    vcall(ctx, p + root, vt_root.offset - root, 12, ra);
    stepped_task_tables(ctx, p);
    call(ctx, func_00139F30, ra, p, 0u);
    // Only the low half of the flags counts, read as signed: 1 frees the storage, while 0 and
    // 0xFFFF (-1) leave it to the caller.
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, ra, p);
}

// Shared body of the three panel destructors. The class's release runs while its tables are still
// set, then its buffers go, then the base stages. The result is the old address even when the
// storage has been freed, so it must not be dereferenced then.
void destroy_panel(GuestContext* ctx, const Tables& t, bool buffers, u32 ra) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p == 0) return ret(ctx, 0);
    set_tables(ctx, p, t);
    vcall(ctx, p, vt_main.offset, slot_release, ra);
    if (buffers) {
        for (u32 i = 0; i < 2; ++i) {  // no poll: two buffers, the second first
            // For i = 0 the offset is 136 + 12 = 148, for i = 1 it is 136: reverse order of
            // construction.
            u32 b = ClashSidePanel::buffers + PanelBuffer::size * (1 - i);
            call(ctx, func_00100430, ra, PanelBuffer::values.get(ctx, p + b));
            PanelBuffer::values.set(ctx, p + b, 0);
        }
    }
    destroy_base(ctx, p, flags, ra);
    ret(ctx, p);
}

// Sprite 2, for example, lies 928 bytes into the array. There is no bounds check here; callers
// keep i below sprite_count, which also keeps them off an array that was never made.
u32 sprite(GuestContext* ctx, u32 p, u32 i) { return sprites.get(ctx, p) + sprite_size * i; }

// A panel allocated, built, given the texture array and the clash's sound bank, or 0.
u32 new_panel(GuestContext* ctx, u32 task, u32 bytes, const Tables& t, bool inline_base, u32 ra) {
    // This step only allocates, builds the base and sets the class's tables. The textures and the
    // sound bank follow in panel_ready, after the caller has filled the class's fields.
    u32 p = call(ctx, func_00100670, ra, bytes);
    if (p == 0) {
        log_line("guest", "clash panel task: no memory for a %u-byte panel; the clash shows without it", bytes);
        return 0;
    }
    // Both branches end in build_base, so the panel's state is the same; they differ in the extra
    // guest call and the return address passed down.
    if (inline_base) build_base(ctx, p, ra);
    else call(ctx, func_003522E0, ra, p);
    set_tables(ctx, p, t);
    return p;
}

// Must come after the class's tables and fields are set, since the texture slot is a virtual call
// that may read them. The array address is 0 when the textures could not be allocated, and the
// sound bank is still 0 during that call.
void panel_ready(GuestContext* ctx, u32 task, u32 p, u32 ra) {
    vcall(ctx, p, vt_main.offset, slot_textures, ra, ClashPanelTask::textures.get(ctx, task));
    sound_bank.set(ctx, p, ClashPanelTask::sound_bank.get(ctx, task));
}

// Side 1, for example, uses the entry at b + 864 + 52 = b + 916. A side without a Fighter gives
// controller 0.
u32 side_controller(GuestContext* ctx, u32 b, u16 side, u32 ra) {
    u32 f = call(ctx, func_002EC550, ra, b + 864 + 52 * (u32)side, 0u);
    return f != 0 ? Fighter::controller.get(ctx, f) : 0;
}

}  // namespace

GUEST_FUNCTION_EU(0x00352390, 0x30, func_00352390) {
    namespace T = ClashPanelTask;
    u32 t = arg<0>(ctx);
    call(ctx, func_0013A040, self, t, task_priority);
    ClashPanel::vt_main.set(ctx, t, T::vt_main);
    ClashPanel::vt_items.set(ctx, t, T::vt_items);
    ClashPanel::vt_links.set(ctx, t, T::vt_links);
    T::sound_bank.set(ctx, t, 0);
    T::finish_request.set(ctx, t, 0);
    T::outcome.set(ctx, t, 0);  // the clash may read it before the panels decide it
    // Offsets 84 to 108 cover the package, the textures and the three panel pointers, so teardown
    // can tell which panels were built.
    for (u32 off = T::package.offset; off <= T::second_panel.offset; off += 4) st<u32>(ctx, t + off, 0);  // no poll: seven words
}

// $a1 the set-up record {u16 first side, u16 second side, first value, second value, sound bank},
// $a2 the texture value, $a3 the package data, $t0 the step value.
GUEST_FUNCTION_EU(0x00351840, 0x40, func_00351840) {
    namespace T = ClashPanelTask;
    // The record's fields are copied, so the record need not outlive this call. The package is
    // kept as an address and read later by func_00351D50, so its data must stay in place until
    // then.
    u32 t = arg<0>(ctx), r = arg<1>(ctx);
    T::first_side.set(ctx, t, ld<u16>(ctx, r));
    T::second_side.set(ctx, t, ld<u16>(ctx, r + 2));
    T::first_value.set(ctx, t, ld<u32>(ctx, r + 4));
    T::second_value.set(ctx, t, ld<u32>(ctx, r + 8));
    T::sound_bank.set(ctx, t, ld<u32>(ctx, r + 12));
    T::texture_value.set(ctx, t, arg<2>(ctx));
    T::package.set(ctx, t, arg<3>(ctx));
    T::step_value.set(ctx, t, arg<4>(ctx));
}

// Runs after the set-up call, whose sides, values and package it uses. A failed allocation skips
// just that texture array or panel, and its pointer in the task stays 0.
GUEST_FUNCTION_EU(0x00351D50, 0xE0, func_00351D50) {
    namespace T = ClashPanelTask;
    u32 t = arg<0>(ctx);
    Frame f(ctx, 0x60);
    // 144 bytes are two 64-byte textures plus 16 for the array header; the construction call
    // returns the address of the first element.
    u32 block = call(ctx, func_00100530, self, 144u);
    u32 tex = block != 0 ? call(ctx, func_00102580, self, block, 0x0014F940u, 0x0014F8D0u, texture_size, 2u) : 0;
    T::textures.set(ctx, t, tex);
    u32 local = f.at(0x10);
    // Builds a ResourcePackage in the stack frame: the ArchiveFile part first, then the package's
    // own words and table, which must follow so that the base constructor does not overwrite them.
    call(ctx, func_00157630, self, local);
    for (u32 off = 20; off <= 28; off += 4) st<u32>(ctx, local + off, 0);  // no poll: three words
    st<u32>(ctx, local + 16, ResourcePackage::vt_package);
    st<u16>(ctx, local + 32, 0);
    st<u16>(ctx, local + 34, 0);
    call(ctx, func_001569F0, self, local, T::package.get(ctx, t));
    if (tex != 0) {
        for (u32 i = 0; i < 2; ++i) {  // no poll: two textures
            // The attached package supplies a base address and a table of offsets. With base
            // 0x1000 and a second offset of 0x240, texture 1 is read from 0x1240.
            u32 base_address = ld<u32>(ctx, local + 20), offsets = ld<u32>(ctx, local + 24);
            call(ctx, func_0014F2D0, self, tex + texture_size * i, base_address + ld<u32>(ctx, offsets + 4 * i),
                 T::texture_value.get(ctx, t), i, 0u);
        }
    } else {
        log_line("guest", "clash panel task: no memory for its two T::textures; the panels go without them");
    }
    u32 m = new_panel(ctx, t, ClashMeterPanel::size, ClashPanel::meter, true, self);
    if (m != 0) {
        ClashMeterPanel::running.set(ctx, m, 0);
        // The 16-bit side is sign-extended to a word, so 0xFFFF becomes 0xFFFFFFFF rather than
        // 65535.
        ClashMeterPanel::side.set(ctx, m, (u32)(s32)(s16)T::first_side.get(ctx, t));
        T::meter.set(ctx, t, m);
        panel_ready(ctx, t, m, self);
    }
    u32 a = new_panel(ctx, t, ClashSidePanel::first_size, ClashPanel::first_side, true, self);
    if (a != 0) {
        ClashSidePanel::value.set(ctx, a, T::first_value.get(ctx, t));
        ClashSidePanel::side.set(ctx, a, (u32)(s32)(s16)T::first_side.get(ctx, t));
        T::first_panel.set(ctx, t, a);
        panel_ready(ctx, t, a, self);
    }
    u32 b = new_panel(ctx, t, ClashSidePanel::second_size, ClashPanel::second_side, false, self);
    if (b != 0) {
        // Both buffers need their null storage pointers before the panel can be destroyed, because
        // the second side's destructor frees whatever those pointers hold.
        call(ctx, func_003522C0, self, b + ClashSidePanel::buffers);
        call(ctx, func_003522C0, self, b + ClashSidePanel::buffers + PanelBuffer::size);
        ClashSidePanel::prompts.set(ctx, b, 0);
        ClashSidePanel::miss_sprite.set(ctx, b, 0);
        ClashSidePanel::value.set(ctx, b, T::second_value.get(ctx, t));
        ClashSidePanel::side.set(ctx, b, (u32)(s32)(s16)T::second_side.get(ctx, t));
        T::second_panel.set(ctx, t, b);
        panel_ready(ctx, t, b, self);
    }
    // Without a battle the controllers keep the 0 from build_base. They are set after panel_ready,
    // so the texture slot cannot rely on them.
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle != 0) {
        if (a != 0) ClashPanel::controller.set(ctx, a, side_controller(ctx, battle, T::first_side.get(ctx, t), self));
        if (b != 0) ClashPanel::controller.set(ctx, b, side_controller(ctx, battle, T::second_side.get(ctx, t), self));
    }
    // Destruction of the stack package in order: its own table, the close, then the ArchiveFile
    // part, with flag 0 because the storage belongs to the frame.
    st<u32>(ctx, local + 16, ResourcePackage::vt_package);
    call(ctx, func_00156AD0, self, local);
    call(ctx, func_001575C0, self, local, 0u);
}

// Undoes func_00351D50. Panels go before the textures they were handed, and each pointer is
// cleared after deletion, so a repeated call skips them. The package address is merely forgotten,
// not freed here.
GUEST_FUNCTION_EU(0x00351880, 0xA0, func_00351880) {
    namespace T = ClashPanelTask;
    u32 t = arg<0>(ctx);
    for (u32 i = 0; i < 3; ++i) {  // no poll: three panels
        u32 off = T::meter.offset + 4 * i;
        u32 p = ld<u32>(ctx, t + off);
        if (p == 0) continue;
        // Flag 1 is positive, which in destroy_base's convention also frees the panel's storage.
        vcall(ctx, p, ClashPanel::vt_main.offset, slot_delete, self, 1u);
        st<u32>(ctx, t + off, 0);
    }
    call(ctx, func_001022C0, self, T::textures.get(ctx, t), 0x0014F8D0u);
    T::textures.set(ctx, t, 0);
    T::texture_value.set(ctx, t, 0);
    T::package.set(ctx, t, 0);
    T::step_value.set(ctx, t, 0);
}

GUEST_FUNCTION_EU(0x003517C0, 0x10, func_003517C0) { ret(ctx, ClashPanelTask::sound.get(ctx, arg<0>(ctx))); }

// The meter's ratio (level - start) / (full - 1.0 - start), with the console's division.
GUEST_FUNCTION_EU(0x003517D0, 0x40, func_003517D0) {
    // With start 10, full 111 and level 60 the result is 50 / 100 = 0.5. The meter pointer is used
    // directly, so call this only while the meter exists.
    u32 m = ClashPanelTask::meter.get(ctx, arg<0>(ctx));
    f32 start = ClashMeterPanel::start.get(ctx, m);
    f32 num = fsub(ClashMeterPanel::level.get(ctx, m), start);
    f32 den = fsub(fsub(ClashMeterPanel::full.get(ctx, m), 1.0f), start);
    ret_f(ctx, fdiv(num, den));
}

GUEST_FUNCTION_EU(0x00351810, 0x10, func_00351810) { ret(ctx, ClashPanelTask::outcome.get(ctx, arg<0>(ctx))); }
// Steps 0 and 1 give 0; from step 2 on the answer is 1.
GUEST_FUNCTION_EU(0x00351820, 0x10, func_00351820) { ret(ctx, ClashPanelTask::step.get(ctx, arg<0>(ctx)) > 1 ? 1 : 0); }
// Only records the request; nothing is stopped or deleted by this call.
GUEST_FUNCTION_EU(0x00351830, 0x10, func_00351830) { ClashPanelTask::finish_request.set(ctx, arg<0>(ctx), 1); }

GUEST_FUNCTION_EU(0x003522E0, 0x90, func_003522E0) {
    u32 o = arg<0>(ctx);
    build_base(ctx, o, self);
    ret(ctx, o);
}

// Destructor for an object of the base class itself: with no class stage before it, the release
// slot runs once.
GUEST_FUNCTION_EU(0x003521D0, 0x20, func_003521D0) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p == 0) return ret(ctx, 0);
    destroy_base(ctx, p, flags, self);
    ret(ctx, p);
}
// Only the second side's panel has the two ring buffers, hence the flag.
GUEST_FUNCTION_EU(0x00351920, 0x170, func_00351920) { destroy_panel(ctx, ClashPanel::second_side, true, self); }
GUEST_FUNCTION_EU(0x00351AD0, 0x140, func_00351AD0) { destroy_panel(ctx, ClashPanel::first_side, false, self); }
GUEST_FUNCTION_EU(0x00351C10, 0x140, func_00351C10) { destroy_panel(ctx, ClashPanel::meter, false, self); }

// The array and its count are cleared together, since the sprite loops trust the count alone. The
// sound bank and controller are only dropped, with no call to free them.
GUEST_FUNCTION_EU(0x00351A90, 0x40, func_00351A90) {
    u32 p = arg<0>(ctx);
    call(ctx, func_001022C0, self, sprites.get(ctx, p), 0x002DDE80u);
    sprites.set(ctx, p, 0);
    sprite_count.set(ctx, p, 0);
    sound_bank.set(ctx, p, 0);
    controller.set(ctx, p, 0);
}

// Passes the flag to the object behind each sprite's pointer word, then records it for the panel.
// Only the low byte counts: 0x101 acts as 1 and 0x100 as 0.
GUEST_FUNCTION_EU(0x003516B0, 0x80, func_003516B0) {
    u32 p = arg<0>(ctx), flag = arg<1>(ctx) & 0xFF;
    for (u32 i = 0; i < sprite_count.get(ctx, p); ++i) {
        poll(ctx);
        u32 r = ld<u32>(ctx, sprite(ctx, p, i) + sprite_pointer);
        vcall(ctx, r, 16, 28, self, flag);
    }
    shown.set(ctx, p, (u8)flag);
}

// 1 once the panel may be let go: every sprite agrees and its own draw entry is free.
GUEST_FUNCTION_EU(0x00351560, 0xB0, func_00351560) {
    u32 p = arg<0>(ctx);
    // The first sprite that answers 0 ends the check. A panel without sprites is decided by its
    // own draw entry, where any state but 0 or 3 means wait.
    for (u32 i = 0; i < sprite_count.get(ctx, p); ++i) {
        poll(ctx);
        if (vcall(ctx, sprite(ctx, p, i), 8, 204, self) == 0) return ret(ctx, 0);
    }
    u32 s = call(ctx, func_001419B0, self, p + root);
    ret(ctx, s == 3 || s == 0 ? 1 : 0);
}

// Starts the retirement that func_00351560 then reports on. The panel's own entry moves only from
// state 1 to 2, stamped with the current frame, so calling again in state 2 does not renew the
// stamp.
GUEST_FUNCTION_EU(0x00351610, 0xA0, func_00351610) {
    u32 p = arg<0>(ctx);
    for (u32 i = 0; i < sprite_count.get(ctx, p); ++i) {
        poll(ctx);
        vcall(ctx, sprite(ctx, p, i), 8, 44, self);
    }
    if (call(ctx, func_001419B0, self, p + root) == 1) {
        draw_state.set(ctx, p, 2);
        stamp.set(ctx, p, (u32)SystemObject::frame_counter.get(ctx, call(ctx, func_00139590, self)));
    }
}

// Puts the draw entry in state 1, the one state from which func_00351610 can retire it. The shown
// byte starts at 0 until func_003516B0 sets it.
GUEST_FUNCTION_EU(0x00351730, 0x90, func_00351730) {
    u32 p = arg<0>(ctx), v = arg<1>(ctx);
    for (u32 i = 0; i < sprite_count.get(ctx, p); ++i) {
        poll(ctx);
        vcall(ctx, sprite(ctx, p, i), 8, 200, self, v);
    }
    shown.set(ctx, p, 0);
    draw_state.set(ctx, p, 1);
}

// Sets an empty ring with no storage; count and capacity are not touched here.
GUEST_FUNCTION_EU(0x003522C0, 0x20, func_003522C0) {
    u32 b = arg<0>(ctx);
    PanelBuffer::read.set(ctx, b, 0);
    PanelBuffer::write.set(ctx, b, 0);
    PanelBuffer::values.set(ctx, b, 0);
    ret(ctx, b);
}

// Frees the values, then the buffer record itself only for a positive low half of the flags. A
// record embedded in a panel therefore needs flag 0.
GUEST_FUNCTION_EU(0x00352170, 0x60, func_00352170) {
    u32 b = arg<0>(ctx), flags = arg<1>(ctx);
    if (b != 0) {
        call(ctx, func_00100430, self, PanelBuffer::values.get(ctx, b));
        PanelBuffer::values.set(ctx, b, 0);
        if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, b);
    }
    ret(ctx, b);
}

}  // namespace guest

// The clash event around a clash: the busy test over its tables, the stop that resets it to no
// scene, the release of its members, the wind-down that waits until every member has finished,
// the side-entry test that also loads the two pictures, the ready query and the entry test.
#include "guest/clash_event/clash_event.h"

namespace guest {

GUEST_DECLARE_EU(func_001BCED0);  // stream slots: any busy
GUEST_DECLARE_EU(func_001BCF40);  // stream slots: release all
GUEST_DECLARE_EU(func_001C1990);  // stop step
GUEST_DECLARE_EU(func_001C3AA0);  // side-entry test
GUEST_DECLARE_EU(func_001C72E0);  // side bank: all entries settled
GUEST_DECLARE_EU(func_001C6590);  // entry-table holder: all entries settled
GUEST_DECLARE_EU(func_001C62B0);  // entry-table holder: release the objects
GUEST_DECLARE_EU(func_001C6EE0);  // side bank: step
GUEST_DECLARE_EU(func_002EA0A0);  // fighter: clash pose off
GUEST_DECLARE_EU(func_0019A1F0);  // record object set reset
GUEST_DECLARE_EU(func_0035A030);  // option task: end request
GUEST_DECLARE_EU(func_0022BE50);  // script holder: every track done

namespace lifecycle {
namespace {
constexpr u32 display_element_dtor = 0x0014E280, side_bank_dtor = 0x001C1910;

// Deletes the member at e + off through slot +8 of the vtable at its +vt, and clears the word.
void delete_member(GuestContext* ctx, u32 at, u32 vt, u32 self) {
    u32 o = ld<u32>(ctx, at);
    if (o != 0) vcall(ctx, o, vt, 8, self, 1u);
    st<u32>(ctx, at, 0);
}
u32 bank(GuestContext* ctx, u32 e, u32 s) { return clash_side_bank(ctx, e, s); }
u32 own(u32 e) { return e + NovaburstEventBase::own_table; }

// True when one of the banks or the event's own table has an entry that is not settled.
bool tables_pending(GuestContext* ctx, u32 e, u32 self) {
    if (NovaburstEventBase::side_tables.get(ctx, e) != 0) {
        for (u32 s = 0; s < 2; ++s)  // no poll: two sides
            if (call(ctx, func_001C72E0, self, bank(ctx, e, s)) == 0) return true;
    }
    return call(ctx, func_001C6590, self, own(e)) == 0;
}

void stop_timeline(GuestContext* ctx, u32 t, u32 self) {
    u32 block = ld<u32>(ctx, t + 8);
    if (block != 0) {
        for (u32 off = 0; off < 12; off += 4) st<u32>(ctx, block + off, 0);  // no poll: three words
        call(ctx, func_001004B0, self, block);
    }
    st<u32>(ctx, t + 8, 0);
    delete_member(ctx, t + 4, 40, self);
    delete_member(ctx, t + 0, 16, self);
    delete_member(ctx, t + 12, 60, self);
}

void stop(GuestContext* ctx, u32 e, u32 self) {
    u32 companion = NovaburstEventBase::clip_object.get(ctx, e);
    if (companion != 0 && ld<u8>(ctx, e + 1616) != 0) {
        vcall(ctx, companion, 56, 200, self, 0u);
        st<u8>(ctx, e + 1616, 0);
    }
    u32 task = ld<u32>(ctx, e + 1600);
    if (task != 0) vcall(ctx, task, 56, 44, self, 1u);
    st<u32>(ctx, e + 1600, 0);
    delete_member(ctx, e + 272, 80, self);
    delete_member(ctx, e + NovaburstEventBase::fade.offset, ScreenFadeHolder::vtable.offset, self);
    u32 prompt = NovaburstEventBase::meter.get(ctx, e);
    if (prompt != 0) {
        call(ctx, func_001C5860, self, prompt);
        delete_member(ctx, prompt, 20, self);
    }
    for (u32 s = 0; s < 2; ++s) {
        poll(ctx);
        u32 c = e + NovaburstEventBase::cursors + 24 * s;
        st<u32>(ctx, c + 8, 0);
        st<u16>(ctx, c + 16, 5);
        st<u16>(ctx, c + 12, ld<u16>(ctx, c + 14));
        st<u32>(ctx, c, 0);
        call(ctx, func_002BD950, self, c);
    }
    for (u32 s = 0; s < 2; ++s) {  // no poll: two sides
        st<u32>(ctx, e + 1832 + 4 * s, 0);
        st<s32>(ctx, e + 1840 + 4 * s, 362);
        st_f(ctx, e + 1848 + 4 * s, -1.0f);
    }
    call(ctx, func_001BCF40, self, e);
    for (u32 off = 404; off <= 412; off += 4) st<u32>(ctx, e + off, 3);  // no poll: three words
    NovaburstEventBase::state.set(ctx, e, 362);
    u32 display = NovaburstEventBase::screen_element.get(ctx, e);
    if (display != 0) vcall(ctx, display, 8, 44, self);
    vcall(ctx, e, NovaburstEventBase::vtable, 36, self);
    for (u32 s = 0; s < 2; ++s) {
        poll(ctx);
        u32 f = NovaburstEventBase::fighter.get(ctx, e + 4 * s);
        if (f != 0) {
            st<u16>(ctx, f + 2212, 0xFFFF);
            call(ctx, func_002EA0A0, self, f, 0u, 0u, 0.0f);
            call(ctx, func_001E5100, self, f + Fighter::display_part, 0u);
            call(ctx, func_001E50B0, self, f + Fighter::display_part);
        }
        if (NovaburstEventBase::side_tables.get(ctx, e) != 0) call(ctx, func_001C6EE0, self, bank(ctx, e, s));
    }
    call(ctx, func_001022C0, self, ld<u32>(ctx, e + 212), display_element_dtor);
    st<u32>(ctx, e + 212, 0);
    u32 t = NovaburstEventBase::resources.get(ctx, e);
    if (t != 0) stop_timeline(ctx, t, self);
    call(ctx, func_001C62B0, self, own(e));
}

// The alpha of every coloured entry of the picture's colour table halved; the table is kept
// inside the picture's own size.
void halve_alpha(GuestContext* ctx, u32 p) {
    u32 count = ld<u16>(ctx, p + 30);
    if (count == 0) return;
    u32 offset = ld<u16>(ctx, p + 28) + ld<u32>(ctx, p + 24);
    u32 total = ld<u32>(ctx, p + 16);
    if (offset > total || count > (total - offset) / 4) {
        static bool logged = false;
        if (!logged) log_line("guest", "clash event: a picture's colour table runs past the picture; its alpha is left");
        logged = true;
        return;
    }
    u32 colours = p + 16 + offset;
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 c = ld<u32>(ctx, colours + 4 * i);
        u32 a = c >> 24;
        if (a != 0) st<u32>(ctx, colours + 4 * i, (c & 0x00FFFFFF) | ((a >> 1) << 24));
    }
}
void load_picture(GuestContext* ctx, u32 e, u32 at, u32 entry, u32 self) {
    if (ld<u32>(ctx, at) != 0) return;
    u32 p = call(ctx, func_001C63E0, self, own(e), entry);
    if (p == 0) return;
    u32 tex = call(ctx, func_00100670, self, 64u);
    if (tex == 0) return;  // tried again on the next call
    call(ctx, func_0014F940, self, tex);
    st<u32>(ctx, at, tex);
    halve_alpha(ctx, p);
    call(ctx, func_0014F0A0, self, tex, p, ld<u32>(ctx, e + 84), (u32)-1, 0u);
}

// Waits on an option task until its state reads 4 (ended), then deletes it.
bool task_done(GuestContext* ctx, u32 at, GuestFunction end, u32 self) {
    u32 task = ld<u32>(ctx, at);
    if (task == 0) return true;
    if (ld<s32>(ctx, task + 48) != 4) {
        call(ctx, end, self, task);
        return false;
    }
    vcall(ctx, task, 56, 44, self, 1u);
    st<u32>(ctx, at, 0);
    return true;
}

bool wind_down(GuestContext* ctx, u32 e, u32 self) {
    if (!task_done(ctx, e + 1600, func_0035A030, self)) return false;
    if (!task_done(ctx, e + 1484, func_00351830, self)) return false;
    if (call(ctx, func_001C39F0, self, e) == 1) return false;
    u32 t = NovaburstEventBase::resources.get(ctx, e);
    u32 h = t != 0 ? ld<u32>(ctx, t + 4) : 0;
    if (h != 0) {
        if (call(ctx, func_0022BE50, self, h) == 0) return false;
        u32 task = ld<u32>(ctx, h);
        st<u16>(ctx, task, 4);
        if (ld<s32>(ctx, task + 48) != 4) return false;
        delete_member(ctx, t + 4, 40, self);
    }
    u32 fade = ld<u32>(ctx, e + 272);
    if (fade != 0) {
        u32 o = ld<u32>(ctx, fade);
        if (vcall(ctx, o, 276, 28, self) == 0) return false;
    }
    u32 display = NovaburstEventBase::fade.get(ctx, e);
    if (display != 0 && vcall(ctx, display, ScreenFadeHolder::vtable.offset, 32, self) == 0) return false;
    u32 prompt = NovaburstEventBase::meter.get(ctx, e);
    if (prompt != 0 && vcall(ctx, prompt, 120, 20, self) == 0) return false;
    u32 holder = NovaburstEventBase::end_fade.get(ctx, e);
    if (holder != 0 && (vcall(ctx, holder, ScreenFadeHolder::vtable.offset, 32, self) & 0xFF) == 0) return false;
    u32 panel = e + NovaburstEventBase::panel;
    vcall(ctx, panel, 768, 380, self, 0u);
    if (vcall(ctx, panel, 768, 364, self) == 0) return false;
    if (call(ctx, func_00194B20, self, e) == 0) return false;
    u32 extra = NovaburstEventBase::record_set.get(ctx, e);
    return extra == 0 || vcall(ctx, extra, 200, 68, self) != 0;
}
}  // namespace
}  // namespace lifecycle

GUEST_FUNCTION_EU(0x001C39F0, 164, func_001C39F0) {
    u32 e = arg<0>(ctx);
    bool busy = call(ctx, func_001BCED0, self, e) != 0;
    if (NovaburstEventBase::side_tables.get(ctx, e) != 0) {
        for (u32 s = 0; s < 2; ++s)  // no poll: two sides
            if (call(ctx, func_001C72E0, self, lifecycle::bank(ctx, e, s)) == 0) busy = true;
    }
    if (call(ctx, func_001C6590, self, lifecycle::own(e)) == 0) busy = true;
    ret(ctx, busy ? 1 : 0);
}

GUEST_FUNCTION_EU(0x001C1990, 788, func_001C1990) { lifecycle::stop(ctx, arg<0>(ctx), self); }

GUEST_FUNCTION_EU(0x001C1620, 392, func_001C1620) {
    using lifecycle::delete_member;
    u32 e = arg<0>(ctx);
    NovaburstEventBase::clip_object.set(ctx, e, 0);
    NovaburstEventBase::sound_bank.set(ctx, e, 0);
    u32 prompt = NovaburstEventBase::meter.get(ctx, e);
    if (prompt != 0) st<u32>(ctx, prompt + 40, 0);
    call(ctx, func_001C1990, self, e);
    call(ctx, func_0019A1F0, self, e);
    delete_member(ctx, e + 1776, 8, self);
    delete_member(ctx, e + 1596, 60, self);
    delete_member(ctx, e + 1476, 60, self);
    delete_member(ctx, e + NovaburstEventBase::end_fade.offset, ScreenFadeHolder::vtable.offset, self);
    call(ctx, func_001022C0, self, NovaburstEventBase::side_tables.get(ctx, e), lifecycle::side_bank_dtor);
    NovaburstEventBase::side_tables.set(ctx, e, 0);
    delete_member(ctx, e + 348, 120, self);
    delete_member(ctx, e + 272, 80, self);
    delete_member(ctx, e + 268, 16, self);
    vcall(ctx, lifecycle::own(e), 44, 12, self);
    vcall(ctx, e + NovaburstEventBase::panel, 768, 376, self);
    st<u32>(ctx, e + 1440, 3);
    st<u8>(ctx, e + 436, 0);
}

GUEST_FUNCTION_EU(0x001C1DF0, 644, func_001C1DF0) { ret(ctx, lifecycle::wind_down(ctx, arg<0>(ctx), self) ? 1 : 0); }

GUEST_FUNCTION_EU(0x001C3AA0, 556, func_001C3AA0) {
    u32 e = arg<0>(ctx);
    if (lifecycle::tables_pending(ctx, e, self)) return ret(ctx, 1);
    lifecycle::load_picture(ctx, e, e + 1596, 3, self);
    lifecycle::load_picture(ctx, e, e + 1476, 0, self);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x001C1D60, 132, func_001C1D60) {
    u32 e = arg<0>(ctx);
    if (vcall(ctx, e, NovaburstEventBase::vtable, 72, self) == 0) return ret(ctx, 0);
    if (call(ctx, func_001C3AA0, self, e) == 1) return ret(ctx, 0);
    u32 display = NovaburstEventBase::screen_element.get(ctx, e);
    if (display == 0) return ret(ctx, 1);
    u32 o = ld<u32>(ctx, display + 12);
    ret(ctx, vcall(ctx, o, 16, 24, self) != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x001BFDF0, 48, func_001BFDF0) {
    u32 e = arg<0>(ctx), s = arg<1>(ctx), n = arg<2>(ctx);
    ret(ctx, call(ctx, func_001C7130, self, clash_side_bank(ctx, e, s), n));
}

}  // namespace guest

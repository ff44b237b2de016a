// The Japanese program's result screen: a panel of 16 sprite owners in front of its view, brought
// in by an intro script, held until circle is pressed, slid out, then released. Display mode 4
// shows a time, mode 2 a count.
#include "guest/sprite_control/sprite_control.h"
#include "guest/statistics/statistics.h"

namespace guest {

GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00100670);     // allocation
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_00138DE0);     // pad state
GUEST_DECLARE(func_00139AB0);     // end a task
GUEST_DECLARE(func_0013A470);     // add a child task
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // pressed buttons of a port
GUEST_DECLARE2(func_0017BFE0, 0x0017BFE0, 0x0017CEE0);  // folded character id
GUEST_DECLARE2(func_001B5FF0, 0x001B5FF0, 0x001B7420);                        // sound effect request
GUEST_DECLARE2(func_001B60C0, 0x001B60C0, 0x001B74F0);  // SoundBank: load step
GUEST_DECLARE2(func_001B62D0, 0x001B62D0, 0x001B7700);  // SoundBank: load a file
GUEST_DECLARE2(func_001B6630, 0x001B6630, 0x001B7A60);  // SoundBank constructor
GUEST_DECLARE2(func_0030E580, 0x0030E580, 0x00313470);  // draw a number into digit records
GUEST_DECLARE2(func_0030E810, 0x0030E810, 0x00313700);  // sprite owner: step time
GUEST_DECLARE2(func_0030E910, 0x0030E910, 0x00313800);  // sprite owner: position
GUEST_DECLARE2(func_0030F310, 0x0030F310, 0x00314200);  // a record's size from its frame
GUEST_DECLARE2(func_0030F550, 0x0030F550, 0x00314440);  // sprite rectangle set-up
GUEST_DECLARE2(func_0030FCB0, 0x0030FCB0, 0x00314BA0);  // sprite owner set-up
GUEST_DECLARE2(func_00321210, 0x00321210, 0x00325FE0);  // BaseObject constructor
GUEST_DECLARE_JP(func_00365DF0);
GUEST_DECLARE2(func_00360CC0, 0x00360CC0, 0x00366D90);  // the character list screen's member release

namespace {

namespace ResultScreen {
constexpr Field<u32, 60> child;
constexpr Field<u32, 64> source1;  // first frame source, table at its +8
constexpr Field<u32, 68> source2;  // second frame source
constexpr Field<f32, 72> clock;
constexpr Field<s32, 76> next;
constexpr Field<u32, 80> owners;  // 16 sprite owners of 160 bytes
constexpr Field<u32, 84> flags;   // a byte per owner; bit 0: started by the intro
constexpr Field<u32, 88> view;
constexpr Field<s32, 96> mode;  // 4 a time, 2 a count
constexpr Field<s32, 100> character;
constexpr Field<s32, 104> child_parameter;
constexpr Field<u32, 108> entries;  // 8 bytes each, u16 +4 the picture
constexpr Field<s32, 112> count;
constexpr Field<u32, 120> bank;  // SoundBank
}  // namespace ResultScreen

constexpr u32 res_owner_count = 16, res_owner_size = 160;
constexpr u32 res_places = 0x0041B1F0, res_places_time = 0x0041B300, res_script = 0x0041B410;
constexpr u32 res_slides = 0x004C2680;
constexpr u32 res_bank_file = 5637, res_confirm = 0x2000;
// Sprite owner slots, and a sprite record's (table at its +8).
constexpr u32 ro_arg = 28, ro_move = 40, ro_x = 96, ro_set_x = 116, ro_set_y = 120, ro_busy = 136, ro_attach = 156,
              ro_leave = 160, ro_gone = 164, ro_show = 168, ro_step = 176;
constexpr u32 rr_width = 64, rr_height = 68, rr_measure_w = 100, rr_measure_h = 104, rr_x = 124, rr_y = 128;
// Where the slide dispatch sends an owner, from the update's own address.
constexpr u32 slide_right = 0xB00, slide_left = 0xB48, slide_stay = 0xB88;

u32 res_owner(GuestContext* ctx, u32 screen, u32 n) { return ResultScreen::owners.get(ctx, screen) + res_owner_size * n; }
u32 res_record(GuestContext* ctx, u32 owner, u32 r) { return ld<u32>(ctx, owner + 144) + 320 * r; }

// A frame source: a BaseObject subclass of the given size with its table at +8; 0 when the heap
// has no room (the panel then goes without its frames).
u32 frame_source(GuestContext* ctx, u32 size, u32 table, u32 ra) {
    u32 o = call(ctx, func_00100670, ra, size);
    if (!o) return 0;
    call(ctx, func_00321210, ra, o);
    st<u32>(ctx, o + 8, table);
    return o;
}

bool source_ready(GuestContext* ctx, u32 o, u32 ra) { return !o || vcall(ctx, o, 8, 16, ra) == 0; }

// The frame table a source has loaded: the word at the address at its +24.
u32 source_frames(GuestContext* ctx, u32 o) { return o ? ld<u32>(ctx, ld<u32>(ctx, o + 24)) : 0; }

void sound(GuestContext* ctx, u32 screen, u32 id, u32 ra) {
    if (u32 b = ResultScreen::bank.get(ctx, screen)) call(ctx, func_001B5FF0, ra, b, id, 127u, 64u);
}

bool res_confirmed(GuestContext* ctx, u32 ra) {
    return (call(ctx, func_0013E020, ra, call(ctx, func_00138DE0, ra), 0xFFFFFFFFu) & res_confirm) != 0;
}

void place_all(GuestContext* ctx, u32 screen, u32 table, u32 vec, u32 ra) {
    for (u32 n = 0; n < res_owner_count; ++n) {
        poll(ctx);
        u32 row = table + 16 * n;
        st_f(ctx, vec, ld_f(ctx, row + 4));
        st_f(ctx, vec + 4, ld_f(ctx, row + 8));
        st_f(ctx, vec + 8, ld_f(ctx, row + 12));
        st_f(ctx, vec + 12, 1.0f);
        call(ctx, func_0030E910, ra, res_owner(ctx, screen, n), vec);
    }
}

// The centre of a record's current frame at the record's own origin.
void centre_record(GuestContext* ctx, u32 rec, u32 ra) {
    vcall(ctx, rec, 8, rr_measure_w, ra);
    vcall(ctx, rec, 8, rr_x, ra, fmul(-0.5f, ret_f_of(ctx)));
    vcall(ctx, rec, 8, rr_measure_h, ra);
    vcall(ctx, rec, 8, rr_y, ra, fmul(-0.5f, ret_f_of(ctx)));
}

// State 2's panel: the owners set up at the display mode's places, the twelve entry pictures,
// owner 14's character label, the time or the count, and owner 15's picture.
void build_panel(GuestContext* ctx, u32 screen, u32 vec, u32 ra) {
    using namespace ResultScreen;
    u32 a = call(ctx, func_00100530, ra, 16 + res_owner_count * res_owner_size);
    if (a) a = call(ctx, func_00102580, ra, a, (u32)SpriteOwner::ctor, (u32)SpriteOwner::dtor, res_owner_size, res_owner_count);
    owners.set(ctx, screen, a);
    u32 f = call(ctx, func_00100530, ra, res_owner_count);
    flags.set(ctx, screen, f);
    if (!a || !f) return;  // no panel to fill
    s32 m = mode.get(ctx, screen);
    u32 table = m == 4 ? res_places_time : res_places;
    u32 frames = source_frames(ctx, source1.get(ctx, screen));
    for (u32 n = 0; n < res_owner_count; ++n) {
        poll(ctx);
        u32 o = res_owner(ctx, screen, n), row = table + 16 * n;
        call(ctx, func_0030FCB0, ra, o, frames, 0u, ld<u32>(ctx, row), 0xFFFFFFFFu, ld_f(ctx, row + 12));
        st_f(ctx, vec, ld_f(ctx, row + 4));
        st_f(ctx, vec + 4, ld_f(ctx, row + 8));
        st_f(ctx, vec + 8, ld_f(ctx, row + 12));
        st_f(ctx, vec + 12, 1.0f);
        call(ctx, func_0030E910, ra, o, vec);
        st<u8>(ctx, f + n, 0);
    }
    s32 total = count.get(ctx, screen);
    for (u32 n = 0; n < 12; ++n) {
        poll(ctx);
        u32 o = res_owner(ctx, screen, n);
        if ((s32)n <= total) {
            u32 picture = n < 11 ? ld<u16>(ctx, entries.get(ctx, screen) + 8 * n + 4) : (u32)character.get(ctx, screen);
            call(ctx, func_0030F550, ra, o, picture, 1u, 0u);
            if ((s32)n < total) vcall(ctx, o, 0, ro_show, ra, 0u, 0u);
        }
        u32 rec = res_record(ctx, o, 1);
        vcall(ctx, rec, 8, rr_width, ra, 52.8f);
        vcall(ctx, rec, 8, rr_height, ra, 35.2f);
        centre_record(ctx, rec, ra);
    }
    u32 o14 = res_owner(ctx, screen, 14);
    call(ctx, func_0030F550, ra, o14, (u32)character.get(ctx, screen) + 45, 2u, 0u);
    call(ctx, func_0030F310, ra, o14, 2u);
    u32 rec2 = res_record(ctx, o14, 2);
    s32 right = ld<s32>(ctx, ld<u32>(ctx, o14 + 140) + 36);
    s32 width = ld<u16>(ctx, ld<u32>(ctx, rec2 + 188) + 52);
    vcall(ctx, rec2, 8, rr_x, ra, cvt_s_w(right - width));
    if (m == 4) call(ctx, func_00365DF0, ra, screen);
    else if (m == 2) call(ctx, func_0030E580, ra, res_owner(ctx, screen, 13), 2u, 2u, (u32)total);
    u32 o15 = res_owner(ctx, screen, 15);
    if (u32 s2 = source2.get(ctx, screen)) st<u32>(ctx, o15 + 132, source_frames(ctx, s2));
    call(ctx, func_0030F550, ra, o15, 1u, 0u, 0u);
    call(ctx, func_0030F310, ra, o15, 0u);
    u32 rec0 = res_record(ctx, o15, 0);
    u32 frame = ld<u32>(ctx, rec0 + 188);
    vcall(ctx, rec0, 8, rr_x, ra, fmul(-0.5f, cvt_s_w(ld<u16>(ctx, frame + 52))));
    vcall(ctx, rec0, 8, rr_y, ra, fneg(cvt_s_w(ld<u16>(ctx, frame + 54))));
}

// The slide out: each owner by its dispatch entry moves right, left or stays, and its step time
// runs down; an entry naming none of the three moves nothing (logged once).
bool slide(GuestContext* ctx, u32 screen, f32 dt, u32 self) {
    f32 d = fmul(512.0f, dt), k = fdiv(dt, 30.0f);
    for (u32 n = 0; n < res_owner_count; ++n) {
        poll(ctx);
        u32 o = res_owner(ctx, screen, n);
        u32 target = ld<u32>(ctx, res_slides + 4 * n) - self;
        if (target == slide_right || target == slide_left) {
            vcall(ctx, o, 0, ro_x, self);
            f32 x = ret_f_of(ctx), step = fdiv(d, 60.0f);
            vcall(ctx, o, 0, ro_set_x, self, target == slide_right ? fadd(x, step) : fsub(x, step));
        } else if (target != slide_stay) {
            static bool logged;
            if (!logged) log_line("guest", "result screen: owner %u's slide entry is none of the three; it stays", n);
            logged = true;
        }
        f32 left = fsub(ld_f(ctx, o + 124), k);
        call(ctx, func_0030E810, self, o, left > 0.0f ? left : 0.0f);
    }
    return ld_f(ctx, res_owner(ctx, screen, 0) + 124) <= 0.0f;
}

}  // namespace

// The per-frame update. The case entries of the slide are reached only by the update's own
// dispatch; entered there, they resume the slide.
GUEST_FUNCTION_JP(0x00366000, 0xD90, func_00366000) {
    using namespace ResultScreen;
    u32 screen = arg<0>(ctx);
    f32 dt = ld_f(ctx, default_draw_step);
    Frame fr(ctx, 0x30);
    u32 vec = fr.at(0x10);
    u32 s = MenuScreenTask::step.get(ctx, screen);
    auto set_step = [&](u32 v) {
        MenuScreenTask::step.set(ctx, screen, (u16)v);
        s = v;
    };
    if (entry == self + slide_right || entry == self + slide_left || entry == self + slide_stay) s = 0x301;
    bool panel = owners.get(ctx, screen) != 0 && flags.get(ctx, screen) != 0;

    if (s == 0) {
        if (view.get(ctx, screen) == 0) records_make_view(ctx, screen + view.offset, screen + 92, self);
        u32 v = view.get(ctx, screen);
        u32 t = records_companion_build(ctx, self);
        child.set(ctx, screen, t);
        if (t) {
            st<u32>(ctx, t + 452, v);
            st<s32>(ctx, t + 456, child_parameter.get(ctx, screen));
            call(ctx, func_0013A470, self, screen, t);
        }
        u32 b = call(ctx, func_00100670, self, 76u);
        if (b) call(ctx, func_001B6630, self, b);
        bank.set(ctx, screen, b);
        if (b) {
            vcall(ctx, b, 72, 12, self, 8u);
            call(ctx, func_001B62D0, self, b, res_bank_file, 0xFFFFFFFFu);
        }
        u32 s1 = frame_source(ctx, 28, 0x004E6C00, self);
        source1.set(ctx, screen, s1);
        if (s1) vcall(ctx, s1, 8, 24, self, v ? ld<u32>(ctx, v + 932) : 0u);
        set_step(1);
    } else if (s == 1) {
        u32 t = child.get(ctx, screen);
        if (!t || ld<u16>(ctx, t) == 256) {
            u32 s2 = frame_source(ctx, 32, 0x004E6BE0, self);
            if (s2) st<s32>(ctx, s2 + 28, 0);
            source2.set(ctx, screen, s2);
            if (s2) {
                st<u32>(ctx, s2 + 28, call(ctx, func_0017BFE0, self, (u32)character.get(ctx, screen)));
                u32 v = view.get(ctx, screen);
                vcall(ctx, s2, 8, 24, self, v ? ld<u32>(ctx, v + 932) : 0u);
            }
            set_step(2);
        }
    } else if (s == 2) {
        u32 b = bank.get(ctx, screen);
        if (source_ready(ctx, source1.get(ctx, screen), self) && (!b || call(ctx, func_001B60C0, self, b) == 0) &&
            source_ready(ctx, source2.get(ctx, screen), self)) {
            build_panel(ctx, screen, vec, self);
            set_step(0x100);
        }
    } else if (s == 0x100) {
        if (panel) {
            for (u32 n = 0; ld<s32>(ctx, res_script + 24 * n) >= 0; ++n) {
                poll(ctx);
                u32 r = res_script + 24 * n;
                u32 index = ld<u32>(ctx, r + 4);
                if (index >= res_owner_count) continue;
                u32 o = res_owner(ctx, screen, index);
                vcall(ctx, o, 0, ro_set_x, self, ld_f(ctx, r + 8));
                vcall(ctx, o, 0, ro_set_y, self, ld_f(ctx, r + 12));
                vcall(ctx, o, 0, ro_arg, self, ld<u32>(ctx, r + 16));
            }
            u32 v = view.get(ctx, screen);
            for (u32 n = 0; n < res_owner_count; ++n) {
                poll(ctx);
                vcall(ctx, res_owner(ctx, screen, n), 0, ro_attach, self, v ? v + 672 : 0u);
            }
        }
        clock.set(ctx, screen, 0.0f);
        next.set(ctx, screen, 0);
        sound(ctx, screen, 5, self);
        set_step(0x101);
    }
    if (s == 0x101) {
        f32 c = fadd(clock.get(ctx, screen), dt);
        clock.set(ctx, screen, c);
        s32 n = next.get(ctx, screen);
        u32 r = res_script + 24 * (u32)n;
        if (ld<s32>(ctx, r) < 0) {
            bool busy = false;
            for (u32 i = 0; panel && i < res_owner_count && !busy; ++i) {
                poll(ctx);
                busy = vcall(ctx, res_owner(ctx, screen, i), 0, ro_busy, self) != 0;
            }
            if (!busy) MenuScreenTask::step.set(ctx, screen, 0x200);
        } else if (c >= cvt_s_w(ld<s32>(ctx, r))) {
            u32 index = ld<u32>(ctx, r + 4);
            if (panel && index < res_owner_count) {
                u32 table = mode.get(ctx, screen) == 4 ? res_places_time : res_places;
                vcall(ctx, res_owner(ctx, screen, index), 0, ro_move, self, ld_f(ctx, table + 16 * index + 4),
                      ld_f(ctx, table + 16 * index + 8), ld_f(ctx, r + 20));
                u32 f = flags.get(ctx, screen) + index;
                st<u8>(ctx, f, (u8)(ld<u8>(ctx, f) | 1));
                if (index == 15) sound(ctx, screen, 8, self);
            }
            next.set(ctx, screen, n + 1);
        }
        if (MenuScreenTask::step.get(ctx, screen) == 0x101 && res_confirmed(ctx, self))
            MenuScreenTask::step.set(ctx, screen, 0x200);
    } else if (s == 0x200) {
        if (panel) {
            place_all(ctx, screen, res_places, vec, self);
            if ((ld<u8>(ctx, flags.get(ctx, screen) + 15) & 1) == 0) sound(ctx, screen, 8, self);
        }
        clock.set(ctx, screen, 5.0f);
        set_step(0x201);
    } else if (s == 0x201) {
        if (res_confirmed(ctx, self)) set_step(0x300);
    } else if (s == 0x300 || s == 0x301) {
        set_step(0x301);
        if (!panel || slide(ctx, screen, dt, self)) set_step(0xFF00);
        s = 0x301;
    }
    if (s == 0xFF00) {
        if (u32 t = child.get(ctx, screen)) st<u8>(ctx, t + 448, 1);
        for (u32 n = 0; panel && n < res_owner_count; ++n) {
            poll(ctx);
            vcall(ctx, res_owner(ctx, screen, n), 0, ro_leave, self);
        }
        set_step(0xFF01);
    }
    if (s == 0xFF01) {
        u32 t = child.get(ctx, screen);
        bool gone = !t || ld<s32>(ctx, t + MenuScreenTask::state.offset) == 4;
        for (u32 n = 0; gone && panel && n < res_owner_count; ++n) {
            poll(ctx);
            gone = vcall(ctx, res_owner(ctx, screen, n), 0, ro_gone, self) != 0;
        }
        if (gone) {
            call(ctx, func_00360CC0, self, screen);
            call(ctx, func_00139AB0, self, screen);
        }
    }
    if (u32 a = owners.get(ctx, screen)) {
        for (u32 n = 0; n < res_owner_count; ++n) {
            poll(ctx);
            vcall(ctx, a + res_owner_size * n, 0, ro_step, self, dt);
        }
    }
}
GUEST_ENTRY_JP(0x00366B00, func_00366000);
GUEST_ENTRY_JP(0x00366B48, func_00366000);
GUEST_ENTRY_JP(0x00366B88, func_00366000);

}  // namespace guest

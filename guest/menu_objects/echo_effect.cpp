// The echo effect: faint copies of the picture, each a textured element of its own, that shrink
// onto the picture one after another (pattern 0) or hold a shimmering halo (pattern 1); copy i
// vanishes 2 i frames before the effect's time is over.
#include "guest/menu_objects/menu_objects.h"
#include "guest/root_object/clock_tree.h"

namespace guest {

namespace {

// Surrounds a picture with enlarged faint copies that are placed anew at an update. func_002DD290
// only records the settings; func_002DE6E0 allocates the copies and has func_002DEAF0 dress them
// like the picture, so it needs the element to be set. func_002DE190 keeps the time and lets
// func_002DE240 place the copies until the duration is reached, then asks for the stop. After that
// it waits for the finished slot to answer before marking the effect done. The loops over count
// rely on the copies array being present.
constexpr DataAddr echo_vt_base{0x004DCC30, 0x004E3650}, echo_vt_echo{0x004DCC60, 0x004E3680};
constexpr u32 echo_copy_vptr = 8, echo_copy_prepare = 20, echo_copy_changed = 36, echo_copy_stop = 44,
              echo_copy_join = 112;
constexpr u32 echo_root_vptr = 16, echo_root_ready = 24, echo_root_hide = 28;

// The compiler's conversion of an unsigned word to a float, rounded.
f32 echo_unsigned_float(u32 v) { return (f32)v; }

// Only valid between func_002DE6E0 and func_002DE6A0: outside them copies is 0 while count keeps
// its value.
u32 echo_copy(GuestContext* ctx, u32 e, u32 i) { return EchoEffect::copies.get(ctx, e) + EchoEffect::copy_size * i; }
u32 echo_copy_call(GuestContext* ctx, u32 q, u32 slot, u32 self) { return vcall(ctx, q, echo_copy_vptr, slot, self); }

void echo_blend(GuestContext* ctx, u32 q, u32 kind, u32 self) {
    switch (kind) {
    case 0: call(ctx, func_0014E900, self, q); break;
    case 1: call(ctx, func_0014E930, self, q); break;
    case 2: call(ctx, func_0014E8D0, self, q); break;
    case 3: call(ctx, func_0014E8A0, self, q); break;
    default: break;  // the copy keeps normal alpha blending
    }
}

}  // namespace

GUEST_FUNCTION2(0x002DD290, 0x1A0, 0x002E18C0, 0x1A0, func_002DD290) {
    u32 p = arg<0>(ctx), blend = arg<1>(ctx), count = arg<2>(ctx), pattern = arg<3>(ctx);
    f32 growth = arg_f<0>(ctx), duration = arg_f<1>(ctx);
    u32 e = call(ctx, func_00100670, self, EchoEffect::size);
    if (e == 0) menu_objects_out_of_memory(ctx, "echo effect", EchoEffect::size);
    ElementEffect::vptr.set(ctx, e, echo_vt_base);
    ElementEffect::element.set(ctx, e, 0);
    ElementEffect::done.set(ctx, e, 0);
    EchoEffect::stopping.set(ctx, e, 0);
    ElementEffect::vptr.set(ctx, e, echo_vt_echo);
    EchoEffect::copies.set(ctx, e, 0);
    EchoEffect::blend.set(ctx, e, blend);
    EchoEffect::count.set(ctx, e, count);
    EchoEffect::pattern.set(ctx, e, pattern);
    EchoEffect::duration_arg.set(ctx, e, duration);
    EchoEffect::elapsed.set(ctx, e, 0.0f);
    // The running duration stays 0 until func_002DE6E0 takes it from duration_arg.
    EchoEffect::duration.set(ctx, e, 0.0f);
    EchoEffect::growth.set(ctx, e, growth);
    EchoEffect::one.set(ctx, e, 1.0f);
    if (!animated_element_add_effect(ctx, p, e, self))
        vcall(ctx, e, ElementEffect::vptr.offset, ElementEffect::slot_delete, self, 1u);
}

GUEST_FUNCTION2(0x002DE6E0, 0x260, 0x002E2D20, 0x260, func_002DE6E0) {
    u32 e = arg<0>(ctx), n = EchoEffect::count.get(ctx, e);
    // The 16 bytes beyond the copies belong to the array's own bookkeeping; the pointer to keep is
    // the one func_00102580 returns, not the raw block.
    u32 bytes = n * EchoEffect::copy_size + 16;
    u32 block = call(ctx, func_00100530, self, bytes);
    if (block == 0) menu_objects_out_of_memory(ctx, "echo effect copies", bytes);
    u32 ctor = rel(0x0014E400u, 0x0014E610u), dtor = rel(0x0014E280u, 0x0014E490u);
    EchoEffect::copies.set(ctx, e, call(ctx, func_00102580, self, block, ctor, dtor, EchoEffect::copy_size, n));
    bool random = EchoEffect::blend.get(ctx, e) == 4;
    for (u32 i = 0; i < EchoEffect::count.get(ctx, e); ++i) {
        poll(ctx);
        u32 q = echo_copy(ctx, e, i);
        call(ctx, func_002DEAF0, self, e, q);
        // func_002DEAF0 has just given the copy the picture's alpha. Setting it to 0 keeps the
        // copy unseen until func_002DE240 has placed it and given it its faint alpha.
        call(ctx, func_00162CD0, self, q + 192, 0.0f);
        echo_copy_call(ctx, q, echo_copy_changed, self);
        u32 kind = EchoEffect::blend.get(ctx, e);
        if (random) {
            // The factor is 1 / 2^32, so a 32-bit number maps to 0 to 1 and then to 0 to 3.1. The
            // kind therefore stays within 0 to 3, the cases echo_blend handles, and is drawn
            // separately for each copy.
            f32 u = fmul(echo_unsigned_float(call(ctx, func_00194460, self)), 2.3283064e-10f);
            kind = (u32)cvt_w_s(fmul(u, 3.1f));
        }
        echo_blend(ctx, q, kind, self);
    }
    EchoEffect::one.set(ctx, e, 1.0f);
    EchoEffect::elapsed.set(ctx, e, 0.0f);
    EchoEffect::stagger.set(ctx, e, 2.0f);
    EchoEffect::duration.set(ctx, e, EchoEffect::duration_arg.get(ctx, e));
}

GUEST_FUNCTION2(0x002DEAF0, 0x100, 0x002E3130, 0x100, func_002DEAF0) {
    u32 e = arg<0>(ctx), q = arg<1>(ctx), p = ElementEffect::element.get(ctx, e);
    echo_copy_call(ctx, q, echo_copy_prepare, self);
    st<u32>(ctx, q + 160, ld<u32>(ctx, p + 160));
    Frame f(ctx, 0x20);
    u32 v = f.at(0x10);
    for (u32 i = 0; i < 16; i += 4) st<u32>(ctx, v + i, ld<u32>(ctx, p + 32 + i));  // no poll: four words
    call(ctx, func_0014E770, self, q, v);
    call(ctx, func_00162CD0, self, q + 192, ld_f(ctx, p + 204));
    for (u32 off = 164; off <= 184; off += 4) st<u32>(ctx, q + off, ld<u32>(ctx, p + off));  // no poll: six words
    // Sets normal alpha blending first; echo_blend may replace it afterwards, and its default case
    // relies on this.
    call(ctx, func_0014E900, self, q);
    u32 owner = AnimatedElement::draw_owner.get(ctx, p);
    // The copy joins the same owner as the picture, or receives 0 when the picture has none.
    vcall(ctx, q, echo_copy_vptr, echo_copy_join, self, owner != 0 ? owner + 672 : 0u);
}

GUEST_FUNCTION2(0x002DE190, 0xB0, 0x002E27D0, 0xB0, func_002DE190) {
    u32 e = arg<0>(ctx);
    if (EchoEffect::stopping.get(ctx, e) == 0) {
        f32 duration = EchoEffect::duration.get(ctx, e);
        if (duration > EchoEffect::elapsed.get(ctx, e)) {
            f32 t = fadd(EchoEffect::elapsed.get(ctx, e), ld_f(ctx, default_draw_step));
            // Time is capped at the duration, so the final placement happens exactly there and the
            // stop follows one update later. With duration 10 and step 1, the tenth update places
            // the copies at 10 and the eleventh calls the stop slot.
            EchoEffect::elapsed.set(ctx, e, t > duration ? duration : t);
            call(ctx, func_002DE240, self, e);
        } else {
            vcall(ctx, e, ElementEffect::vptr.offset, ElementEffect::slot_stop, self);
        }
    }
    // Not an else branch: a stop requested just above can be followed by the finished check in the
    // same update. Until that check succeeds, later updates come straight here and place nothing.
    if (EchoEffect::stopping.get(ctx, e) != 0 &&
        vcall(ctx, e, ElementEffect::vptr.offset, ElementEffect::slot_finished, self) != 0)
        ElementEffect::done.set(ctx, e, 1);
}

GUEST_FUNCTION2(0x002DE240, 0x460, 0x002E2880, 0x460, func_002DE240) {
    u32 e = arg<0>(ctx), p = ElementEffect::element.get(ctx, e);
    u32 n = EchoEffect::count.get(ctx, e);
    f32 px = ld_f(ctx, p + 32), py = ld_f(ctx, p + 36), pz = ld_f(ctx, p + 40);
    f32 W = ld_f(ctx, p + 164), H = ld_f(ctx, p + 168);
    // More copies are each slightly fainter: one copy gets 0.2, four get 0.2 * (0.8 + 0.05) =
    // 0.17. The picture's own alpha plays no part.
    f32 a = fmul(0.2f, fadd(0.8f, fdiv(0.2f, echo_unsigned_float(n))));
    u32 pattern = EchoEffect::pattern.get(ctx, e);
    // An unknown pattern or an empty set leaves before the loop, so the quotient by n above is
    // never used for n = 0.
    if ((pattern != 0 && pattern != 1) || n == 0) return;
    for (u32 i = 0; i < EchoEffect::count.get(ctx, e); ++i) {
        poll(ctx);
        u32 q = echo_copy(ctx, e, i);
        f32 fi = cvt_s_w((s32)i);
        f32 elapsed = EchoEffect::elapsed.get(ctx, e), duration = EchoEffect::duration.get(ctx, e);
        // The stagger makes later copies run ahead of the clock. With duration 30 and stagger 2,
        // copy 3 has nothing left at elapsed 24, which is 6 before the end. A copy whose head
        // start already equals the duration is never placed.
        f32 t = fadd(elapsed, fmul(EchoEffect::stagger.get(ctx, e), fi));
        f32 r = fsub(duration, t);
        if (r <= 0.0f) {
            vcall(ctx, ld<u32>(ctx, q + 12), echo_root_vptr, echo_root_hide, self, 1u);
            continue;
        }
        f32 growth = EchoEffect::growth.get(ctx, e);
        // Pattern 0 shrinks with the time left: growth 0.5 over 30 gives copy 0 a scale of 1.5 at
        // the start and 1.25 at 15. Pattern 1 ignores time: growth 0.4 with four copies gives
        // fixed scales of 1.1, 1.2, 1.3 and 1.4.
        f32 k = pattern == 0 ? fadd(1.0f, fmul(growth, fdiv(r, duration)))
                             : fadd(1.0f, fdiv(fmul(growth, cvt_s_w((s32)(i + 1))), echo_unsigned_float(n)));
        f32 w = fmul(k, W), h = fmul(k, H);
        if (pattern == 0) {
            // Moving back by half the extra size keeps the copy centred on the picture: a width of
            // 100 scaled to 150 starts 25 further left. Position and size are read from the
            // picture at every call, so the copies follow it.
            st_f(ctx, q + 32, fsub(px, fdiv(fsub(w, W), 2.0f)));
            st_f(ctx, q + 36, fsub(py, fdiv(fsub(h, H), 2.0f)));
        } else {
            // Adds a circle of radius 0.8 whose speed grows with the index. Copy 0 has angle 0
            // throughout, so it rests 0.8 along y from the centred place.
            f32 theta = fmul(0.05f, fmul(fi, elapsed));
            call(ctx, sinf, self, theta);
            f32 s = ret_f_of(ctx);
            call(ctx, cosf, self, theta);
            f32 c = ret_f_of(ctx);
            st_f(ctx, q + 32, fadd(fsub(px, fmul(fsub(w, W), 0.5f)), fmul(0.8f, s)));
            st_f(ctx, q + 36, fadd(fsub(py, fmul(fsub(h, H), 0.5f)), fmul(0.8f, c)));
        }
        // Depths step down by 0.1 so that neighbouring copies do not share one: copy 0 sits at pz
        // + 2.0, copy 3 at pz + 1.7.
        call(ctx, func_0014E7A0, self, q, fsub(fadd(pz, 2.0f), fmul(0.1f, fi)));
        st_f(ctx, q + 164, w);
        st_f(ctx, q + 168, h);
        call(ctx, func_00162CD0, self, q + 192, a);
        echo_copy_call(ctx, q, echo_copy_changed, self);
    }
}

GUEST_FUNCTION2(0x002DE110, 0x80, 0x002E2750, 0x80, func_002DE110) {
    u32 e = arg<0>(ctx);
    for (u32 i = 0; i < EchoEffect::count.get(ctx, e); ++i) {
        poll(ctx);
        echo_copy_call(ctx, echo_copy(ctx, e, i), echo_copy_stop, self);
    }
    // From here func_002DE190 no longer moves the clock or the copies.
    EchoEffect::stopping.set(ctx, e, 1);
}

GUEST_FUNCTION2(0x002DE080, 0x90, 0x002E26C0, 0x90, func_002DE080) {
    u32 e = arg<0>(ctx);
    for (u32 i = 0; i < EchoEffect::count.get(ctx, e); ++i) {
        poll(ctx);
        u32 root = ld<u32>(ctx, echo_copy(ctx, e, i) + 12);
        // One copy that is not ready settles the answer as 0; with no copies the answer is 1.
        if (vcall(ctx, root, echo_root_vptr, echo_root_ready, self) == 0) {
            ret(ctx, 0);
            return;
        }
    }
    ret(ctx, 1);
}

GUEST_FUNCTION2(0x002DE070, 0x10, 0x002E26B0, 0x10, func_002DE070) {
    u32 e = arg<0>(ctx);
    // The next update finds no time left and takes the stop branch without placing the copies
    // again.
    EchoEffect::elapsed.set(ctx, e, EchoEffect::duration.get(ctx, e));
}

GUEST_FUNCTION2(0x002DE6A0, 0x40, 0x002E2CE0, 0x40, func_002DE6A0) {
    u32 e = arg<0>(ctx);
    call(ctx, func_001022C0, self, EchoEffect::copies.get(ctx, e), rel(0x0014E280u, 0x0014E490u));
    // Clearing the pointer marks the array as gone, but count is left alone, so the loops over the
    // copies must not run after this.
    EchoEffect::copies.set(ctx, e, 0);
}

GUEST_FUNCTION2(0x002DEBF0, 0x90, 0x002E3230, 0x90, func_002DEBF0) {
    u32 e = arg<0>(ctx), flags = arg<1>(ctx);
    if (e == 0) {
        ret(ctx, 0);
        return;
    }
    ElementEffect::vptr.set(ctx, e, echo_vt_echo);
    // Slot 16 is called twice, first with the echo table so the copies are released, then with the
    // base table for the base's own part. Swapping the tables' order would skip the echo's
    // release.
    vcall(ctx, e, ElementEffect::vptr.offset, 16, self);
    ElementEffect::vptr.set(ctx, e, echo_vt_base);
    vcall(ctx, e, ElementEffect::vptr.offset, 16, self);
    ElementEffect::element.set(ctx, e, 0);
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, e);
    ret(ctx, e);
}

}  // namespace guest

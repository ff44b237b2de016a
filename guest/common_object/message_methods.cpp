// The message, step, vector, forwarder and random-spin methods from 0x17F190 to 0x180840, and the
// timed spawner class, whose objects ask a handler to create a child every 2.0 units of time at a
// random spot around them until they are 60.0 units old.
#include "guest/common_object/common_object.h"

namespace guest {

namespace {

constexpr f32 message_two_pi = 6.2831855f;  // 0x40C90FDB

// Leaves the handler word alone, so a caller that wants it gone clears it separately.
void message_timed_forget(GuestContext* ctx, u32 o) {
    TimedSpawner::age.set(ctx, o, 0.0f);
    TimedSpawner::accumulator.set(ctx, o, 0.0f);
    TimedSpawner::parent.set(ctx, o, 0);
    TimedSpawner::matrix.set(ctx, o, 0);
    TimedSpawner::owner.set(ctx, o, 0);
}

}  // namespace

// Codes other than 10, 9 and 1 fall through and change nothing.
GUEST_FUNCTION_EU(0x0017F790, 0x50, func_0017F790) {
    u32 o = arg<0>(ctx), code = arg<1>(ctx), data = arg<2>(ctx);
    if (code == 10) {
        call(ctx, func_001CC810, self, o + 352, data);
    } else if (code == 9) {
        quad_move(ctx, o + 992, data);
    } else if (code == 1) {
        st<u8>(ctx, o + 988, 0);
    }
}

GUEST_FUNCTION_EU(0x0017F960, 0x60, func_0017F960) {
    u32 o = arg<0>(ctx), code = arg<1>(ctx), data = arg<2>(ctx);
    if (code != 3) return;
    // The slot receives the address of a copy in this frame, so the sender's vector is not exposed
    // to whatever the part does with it.
    Frame f(ctx, 0x10);
    st128(ctx, f.at(0), ld128(ctx, data));
    part_slot(ctx, o + 384, 344, self, f.at(0));
}

GUEST_FUNCTION_EU(0x001802C0, 0x20, func_001802C0) {
    if (arg<1>(ctx) == 1) st<u8>(ctx, arg<0>(ctx) + 988, 0);
}

// Until code 1000 delivers a handler, the step method only ages the object and asks for no
// children.
GUEST_FUNCTION_EU(0x00180580, 0x20, func_00180580) {
    if (arg<1>(ctx) == 1000) TimedSpawner::handler.set(ctx, arg<0>(ctx), arg<2>(ctx));
}

GUEST_FUNCTION_EU(0x0017F190, 0x10, func_0017F190) {}

GUEST_FUNCTION_EU(0x0017F9C0, 0x20, func_0017F9C0) {
    u32 o = arg<0>(ctx);
    st128(ctx, o + CommonObjectBase::colour, ld128(ctx, arg<1>(ctx)));
    set_reg(ctx, A0, o);
    jump(ctx, func_001ECA70);
}

GUEST_FUNCTION_EU(0x0017FE30, 0x30, func_0017FE30) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B55D0, self, o, arg<1>(ctx));
    call(ctx, func_00152A10, self, o + 576, 0x8000u);
}

// Scales the first float argument in its register, then tail-jumps so the target sees the other
// arguments unchanged: 0.5 goes on as 0.6.
GUEST_FUNCTION_EU(0x00180130, 0x30, func_00180130) {
    ctx->fpr[12] = fmul(arg_f<0>(ctx), 1.2f);
    jump(ctx, func_001B5170);
}

GUEST_FUNCTION_EU(0x0017FAE0, 0x120, func_0017FAE0) {
    // The arguments are read before the first call, because calls reuse the argument registers.
    u32 o = arg<0>(ctx), parent = arg<1>(ctx), owner = arg<2>(ctx), matrix = arg<3>(ctx);
    f32 angle = fmul(random_unit(ctx, self), message_two_pi);
    {
        Frame f(ctx, 0x90);
        u32 m = f.at(0), copy = f.at(0x40), a = f.at(0x80);
        st_f(ctx, a, angle);
        call(ctx, func_0013AEA0, self, m);
        call(ctx, func_0013AD00, self, m, a);
        call(ctx, func_0013ADA0, self, copy, m);
        // Both matrices get the same copy, so the two share one random angle; a draw of 0.25 turns
        // them by about 1.57 radians.
        matrix_copy(ctx, o + 1792, copy);
        matrix_copy(ctx, o + 3392, copy);
    }
    call(ctx, func_001B53B0, self, o, parent, owner, matrix);
}

GUEST_FUNCTION_EU(0x00180840, 0x40, func_00180840) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    message_timed_forget(ctx, o);
    TimedSpawner::handler.set(ctx, o, 0);
}

GUEST_FUNCTION_EU(0x001807E0, 0x30, func_001807E0) {
    u32 o = arg<0>(ctx);
    TimedSpawner::age.set(ctx, o, 0.0f);
    TimedSpawner::accumulator.set(ctx, o, 0.0f);
    TimedSpawner::parent.set(ctx, o, arg<1>(ctx));
    TimedSpawner::matrix.set(ctx, o, arg<3>(ctx));
    TimedSpawner::owner.set(ctx, o, arg<2>(ctx));
    // The argument registers still hold the caller's values here, so the target receives the same
    // object, parent, owner and matrix.
    jump(ctx, func_001B53B0);
}

// The handler word is kept.
GUEST_FUNCTION_EU(0x001807B0, 0x30, func_001807B0) {
    message_timed_forget(ctx, arg<0>(ctx));
    jump(ctx, func_001B52A0);
}

GUEST_FUNCTION_EU(0x00180810, 0x30, func_00180810) {
    u32 o = arg<0>(ctx);
    message_timed_forget(ctx, o);
    TimedSpawner::handler.set(ctx, o, 0);
    call(ctx, func_001B56D0, self, o);
}

// Returns 1 once the age reaches 60.0 and 0 before that. The age is tested first, so an object
// without a handler still expires and the expiring step spawns nothing.
GUEST_FUNCTION_EU(0x001805A0, 0x210, func_001805A0) {
    using namespace TimedSpawner;
    u32 o = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    f32 a = fadd(age.get(ctx, o), dt);
    age.set(ctx, o, a);
    if (!(a < 60.0f)) return ret(ctx, 1);
    u32 h = handler.get(ctx, o);
    // Leaves before the accumulator grows, so time spent without a handler builds up no backlog of
    // children.
    if (h == 0) return ret(ctx, 0);
    f32 acc = fadd(accumulator.get(ctx, o), dt);
    accumulator.set(ctx, o, acc);
    if (acc < 2.0f) return ret(ctx, 0);
    // One pass for each 2.0 units due: an accumulator of 1.5 and a step of 3.0 give 4.5, so two
    // requests are made and 0.5 is carried over.
    for (;;) {
        poll(ctx);
        u32 child = vcall(ctx, h, 56, 148, self, 28u, parent.get(ctx, o), matrix.get(ctx, o), owner.get(ctx, o));
        // A refused request still costs its 2.0 units below, which keeps the loop finite.
        if (child != 0) {
            Frame f(ctx, 0x40);
            u32 m = f.at(0);
            call(ctx, func_002AC130, self, m);
            matrix_copy(ctx, m, o + Node::local);
            // The first draw moves z and the second x; swapping them would change the positions a
            // given random sequence yields.
            f32 u1 = random_unit(ctx, self);
            f32 u2 = random_unit(ctx, self);
            // Maps a draw to an offset from -8: 0.25 gives 16 * 0.25 - 8 = -4. The y at +52 keeps
            // the object's own value.
            st_f(ctx, m + 48, fsub(fadd(ld_f(ctx, m + 48), fmul(16.0f, u2)), 8.0f));
            st_f(ctx, m + 56, fsub(fadd(ld_f(ctx, m + 56), fmul(16.0f, u1)), 8.0f));
            st_f(ctx, m + 60, 1.0f);
            vcall(ctx, child, FactoryObject::vtable.offset, FactoryObject::slot_set_matrix, self, m);
        }
        // Read again from the object, since the calls above may have changed it.
        acc = fsub(accumulator.get(ctx, o), 2.0f);
        accumulator.set(ctx, o, acc);
        if (acc < 2.0f) return ret(ctx, 0);
    }
}

}  // namespace guest

// The deleting destructors of the battle's support objects: a pad controller, a display
// object, the clash event and two Task classes.
#include "guest/battle_main/battle_main.h"

namespace guest {

// The game's deleting-destructor tail: frees when the flag's low 16 bits, signed, are positive.
static void support_destructor_finish(GuestContext* ctx, u32 o, u32 flag, u32 self) {
    // A flag of 1 frees the block; 0 keeps it, and so does 0xFFFF, which reads as -1. The address
    // is returned in either case, so after a free it is only a value.
    if ((s16)flag > 0) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002EF120, 0x70, func_002EF120) {
    u32 o = arg<0>(ctx), flag = arg<1>(ctx);
    // A null object returns 0 before anything is written through it.
    if (o == 0) return ret(ctx, 0);
    // The table is stored before the virtual call, so the cleanup slot is looked up in vt_pad,
    // whatever table the object carried on entry.
    st<u32>(ctx, o + FighterController::vtable, FighterController::vt_pad);
    vcall(ctx, o, FighterController::vtable, FighterController::slot_cleanup, self);
    support_destructor_finish(ctx, o, flag, self);
}

GUEST_FUNCTION_EU(0x002EF190, 0x60, func_002EF190) {
    u32 o = arg<0>(ctx), flag = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    st<u32>(ctx, o + 192, 0x004DD408);
    call(ctx, func_0031C510, self, o);
    support_destructor_finish(ctx, o, flag, self);
}

GUEST_FUNCTION_EU(0x002EF1F0, 0x80, func_002EF1F0) {
    u32 o = arg<0>(ctx), flag = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    st<u32>(ctx, o + NovaburstEvent::vtable, NovaburstEvent::vt_event);
    // Slot 24 is looked up in the vt_event table stored just above, so these two lines must keep
    // their order.
    vcall(ctx, o, NovaburstEvent::vtable, 24, self);
    call(ctx, func_001C48B0, self, o, 0u);
    support_destructor_finish(ctx, o, flag, self);
}


GUEST_FUNCTION_EU(0x002EF270, 0x90, func_002EF270) {
    u32 o = arg<0>(ctx), flag = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    task_level_tables(ctx, o, 0x004DDBE0, 0x004DDBE8, 0x004DDBF4);
    call(ctx, func_00310780, self, o);
    // The part at +76 lies inside the object, so it has to be dealt with before the final step can
    // free the block.
    call(ctx, func_001575C0, self, o + 76, (u32)-1);
    call(ctx, func_00139F30, self, o, 0u);
    support_destructor_finish(ctx, o, flag, self);
}

GUEST_FUNCTION_EU(0x002EF300, 0x80, func_002EF300) {
    u32 o = arg<0>(ctx), flag = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    task_level_tables(ctx, o, 0x004DE920, 0x004DE928, 0x004DE934);
    // Runs while the memory is still held; the flag is applied only afterwards.
    call(ctx, func_00139F30, self, o, 0u);
    support_destructor_finish(ctx, o, flag, self);
}

}  // namespace guest

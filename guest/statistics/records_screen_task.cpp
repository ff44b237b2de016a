// The Japanese program's records screen: the destructor of its task, whose members form one
// block at +60 (the records board) with a clean-up of its own, and two small methods of the
// same class group.
#include "guest/statistics/statistics.h"

namespace guest {

GUEST_DECLARE(func_001004B0);     // release
GUEST_DECLARE(func_001022C0);     // array destruction
GUEST_DECLARE(func_00139F30);     // Task destructor
GUEST_DECLARE_JP(func_00367510);

namespace {

constexpr u32 board = 60;
constexpr u32 owner_destructor = 0x001787D0;

// The board's members: the sprite owners, the loader, and the view when the board made it.
void release_board(GuestContext* ctx, u32 b, u32 ra) {
    call(ctx, func_001022C0, ra, RecordsBoard::owners.get(ctx, b), owner_destructor);
    RecordsBoard::owners.set(ctx, b, 0);
    if (u32 loader = RecordsBoard::loader.get(ctx, b)) vcall(ctx, loader, 8, 8, ra, 1u);
    RecordsBoard::loader.set(ctx, b, 0);
    if (RecordsBoard::owns_view.get(ctx, b) != 0) {
        if (u32 view = RecordsBoard::view.get(ctx, b)) vcall(ctx, view, 176, 8, ra, 1u);
        RecordsBoard::view.set(ctx, b, 0);
    }
}

}  // namespace

// $a0 the task or 0, $a1 the flags: the memory goes when their low half is above 0.
GUEST_FUNCTION_JP(0x00367510, 0x170, func_00367510) {
    u32 task = arg<0>(ctx), flags = arg<1>(ctx);
    if (!task) {
        ret(ctx, 0);
        return;
    }
    MenuScreenTask::vptr.set(ctx, task, 0x004E6AB0);
    MenuScreenTask::vptr2.set(ctx, task, 0x004E6AB8);
    MenuScreenTask::vptr3.set(ctx, task, 0x004E6AC4);
    if (u32 companion = RecordsScreenTask::companion.get(ctx, task))
        vcall(ctx, companion, MenuScreenTask::vptr.offset, MenuScreenTask::task_slot_delete, self, 1u);
    RecordsScreenTask::companion.set(ctx, task, 0);
    release_board(ctx, task + board, self);
    release_board(ctx, task + board, self);  // the board's own clean-up, on fields cleared by now
    call(ctx, func_00139F30, self, task, 0u);
    if ((s16)flags > 0) call(ctx, func_001004B0, self, task);
    ret(ctx, task);
}

// The address of the class's static record.
GUEST_FUNCTION_JP(0x00367680, 0x10, func_00367680) { ret(ctx, 0x004C26D0); }

GUEST_FUNCTION_JP(0x00367690, 0x8, func_00367690) {}

// The this-adjusting entries of the Task's secondary bases; the flags pass through.
GUEST_FUNCTION_JP(0x003678E0, 0x10, func_003678E0) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_00367510);
}
GUEST_FUNCTION_JP(0x003678F0, 0x10, func_003678F0) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_00367510);
}

}  // namespace guest

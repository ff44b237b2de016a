// The destructors of the ranking screens, their view and the choice picture, the this-adjusting
// entries that reach the screen and battle-choice classes from their sub-objects, and the
// constant getters and empty methods beside them.
#include "guest/engine/engine.h"
#include "guest/factory_methods_a/stepped_task.h"
#include "guest/frame_core/frame_core.h"
#include "guest/layout/layout_view.h"
#include "guest/root_object/root_object.h"
#include "guest/statistics/statistics.h"

namespace guest {

// Tears down screen objects level by level, in the order of C++ destructors: the class's tables
// are put back, its members released, the base level run, and the memory freed if the flags ask
// for it. The screens and the choice picture share the Task ending, while the view ends through
// its layout base. Calls arriving through a sub-object first pass an adjusting entry, which moves
// the pointer back to the whole object and jumps to the full method. The constant getters and
// empty methods stand apart from that path.
GUEST_DECLARE(func_001004B0);     // release
GUEST_DECLARE(func_001022C0);     // array destruction
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE2(func_00162440, 0x00162440, 0x00163040);  // view lists emptied
GUEST_DECLARE2(func_002A0330, 0x002A0330, 0x002A3280);  // engine list removal
GUEST_DECLARE2(func_00360CC0, 0x00360CC0, 0x00366D90);  // character list member release
GUEST_DECLARE_EU(func_0035D670);
GUEST_DECLARE_EU(func_0035D770);
GUEST_DECLARE_EU(func_0035D920);
GUEST_DECLARE_EU(func_00361440);
GUEST_DECLARE_EU(func_00361580);
GUEST_DECLARE_EU(func_00362E60);
GUEST_DECLARE_EU(func_003639B0);
GUEST_DECLARE_EU(func_00364360);
GUEST_DECLARE2(func_00364470, 0x00364470, 0x0036A6F0);
GUEST_DECLARE_EU(func_00364560);
GUEST_DECLARE_EU(func_00364790);
GUEST_DECLARE_EU(func_00364B90);
GUEST_DECLARE_EU(func_00364C10);
GUEST_DECLARE_EU(func_00364CB0);
GUEST_DECLARE_EU(func_00364EE0);

namespace {

// A member deleted through a slot of its table, then cleared.
void entries_delete(GuestContext* ctx, u32 at, u32 vtable_offset, u32 slot, u32 ra) {
    // Here `at` is the address of the field holding the pointer, not the object itself, so the
    // field can be cleared after the delete.
    if (u32 m = ld<u32>(ctx, at)) vcall(ctx, m, vtable_offset, slot, ra, 1u);
    st<u32>(ctx, at, 0);
}
// The Task level and the free test every destructor here ends with.
void entries_finish(GuestContext* ctx, u32 t, u32 flags, u32 ra) {
    call(ctx, func_00139F30, ra, t, 0u);
    // Only the low 16 bits count, read as signed: 1 frees the memory, 0 and 0xFFFF (-1) leave it,
    // and 0x10000 also leaves it because its low half is 0. The address returned afterwards is
    // only a value; the memory behind it may be gone.
    if ((s16)flags > 0) call(ctx, func_001004B0, ra, t);
    ret(ctx, t);
}
}  // namespace

GUEST_FUNCTION_EU(0x0035D670, 0x100, func_0035D670) {
    namespace S = RankingScreen;
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    // Putting this class's tables back first makes virtual calls during the release resolve at
    // this level, even when a subclass's destructor ran before.
    task_level_tables(ctx, t, S::vt_main, S::vt_second, S::vt_third);
    // The member table must agree with the RankingScreen fields: picture +60, holder +64, owners
    // +76, view +80, its ownership byte +84, six owners. Its portrait offset of 0 means there is
    // none.
    ranking_family_release(ctx, t, k_ranking_members, self);
    entries_finish(ctx, t, flags, self);
}

GUEST_FUNCTION_EU(0x00361440, 0x120, func_00361440) {
    namespace S = RecordResultScreen;
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    task_level_tables(ctx, t, S::vt_main, S::vt_second, S::vt_third);
    // The same release with another layout: a portrait holder at +68, the view at +84, its
    // ownership byte at +88 and five owners.
    ranking_family_release(ctx, t, k_record_members, self);
    entries_finish(ctx, t, flags, self);
}

GUEST_FUNCTION_EU(0x00361580, 0x80, func_00361580) {
    namespace S = CharacterListScreen;
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    task_level_tables(ctx, t, S::vt_main, S::vt_second, S::vt_third);
    // This screen's members go through a function of its own, not the shared family release used
    // by the two screens above.
    call(ctx, func_00360CC0, self, t);
    entries_finish(ctx, t, flags, self);
}

GUEST_FUNCTION_EU(0x0035D770, 0x110, func_0035D770) {
    namespace V = ScreenLayoutView;
    u32 v = arg<0>(ctx), flags = arg<1>(ctx);
    if (v == 0) {
        ret(ctx, 0);
        return;
    }
    // The view has two table pointers, the main one at +176 and one at +196 inside the part that
    // starts at +192. Both are set back before anything is released.
    V::vptr.set(ctx, v, V::vt_main);
    V::vptr2.set(ctx, v, V::vt_part);
    // Bit 0 marks the packet record as the view's own. A borrowed record is neither deleted nor
    // cleared.
    if (V::owns.get(ctx, v) & 1) entries_delete(ctx, V::packets.addr(v), 28, 8, self);
    call(ctx, func_00162440, self, v);
    // The part has to leave the engine's list before the memory is freed, or the list would keep
    // an address inside a dead object.
    call(ctx, func_002A0330, self, ld<u32>(ctx, engine_object_ptr), v + V::part);
    layout_view_level_destroy(ctx, v, self);
    // The same flags test as in entries_finish, written out because the view is not a Task and
    // must not get the Task destructor.
    if ((s16)flags > 0) call(ctx, func_001004B0, self, v);
    ret(ctx, v);
}

GUEST_FUNCTION_EU(0x00364EE0, 0xF0, func_00364EE0) {
    namespace CP = ChoicePictureTask;
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    task_level_tables(ctx, t, CP::vt_main, CP::vt_second, CP::vt_third);
    CP::root_vptr.set(ctx, t, CP::vt_root);
    // Called while both the class's tables and its root table are in place, before the lines below
    // hand the root part back to its base.
    vcall(ctx, t, Task::vtable.offset, 124, self);
    CP::root_vptr.set(ctx, t, RootObject::vt_root);
    // With the base table stored just above, slot 12 resolves to RootObject's version, not this
    // class's.
    vcall(ctx, t + CP::root, RootObject::vtable.offset, 12, self);
    // The next level down: the stepped task's tables go in before entries_finish runs the Task
    // destructor.
    stepped_task_tables(ctx, t);
    entries_finish(ctx, t, flags, self);
}

// A Task can be reached through sub-objects at +4 and +24. A call arriving with 0x1004 goes on
// with 0x1000, its flags unchanged, and being a jump it returns straight to the first caller. The
// pointer must be a real sub-object: 0 would become 0xFFFFFFFC, which the target's null test does
// not match.
GUEST_FUNCTION_EU(0x00361640, 0x10, func_00361640) { statistics_adjusted(ctx, 4, func_00361580); }
GUEST_FUNCTION_EU(0x00361650, 0x10, func_00361650) { statistics_adjusted(ctx, 24, func_00361580); }
GUEST_FUNCTION_EU(0x00361660, 0x10, func_00361660) { statistics_adjusted(ctx, 4, func_00361440); }
GUEST_FUNCTION_EU(0x00361670, 0x10, func_00361670) { statistics_adjusted(ctx, 24, func_00361440); }
// 192 is ScreenLayoutView::part, so this is the view's destructor reached from its second table.
GUEST_FUNCTION_EU(0x00361680, 0x10, func_00361680) { statistics_adjusted(ctx, 192, func_0035D770); }
GUEST_FUNCTION_EU(0x00361690, 0x10, func_00361690) { statistics_adjusted(ctx, 4, func_0035D670); }
GUEST_FUNCTION_EU(0x003616A0, 0x10, func_003616A0) { statistics_adjusted(ctx, 24, func_0035D670); }
GUEST_FUNCTION_EU(0x00365030, 0x10, func_00365030) { statistics_adjusted(ctx, 4, func_00364EE0); }
GUEST_FUNCTION_EU(0x00365040, 0x10, func_00365040) { statistics_adjusted(ctx, 24, func_00364EE0); }
GUEST_FUNCTION_EU(0x00365050, 0x10, func_00365050) { statistics_adjusted(ctx, 64, func_00364B90); }
GUEST_FUNCTION_EU(0x00365060, 0x10, func_00365060) { statistics_adjusted(ctx, 64, func_00364C10); }
GUEST_FUNCTION_EU(0x00365070, 0x10, func_00365070) { statistics_adjusted(ctx, 64, func_00364CB0); }
// 64 is the offset of the RootObject part, ChoicePictureTask::root; the other entries that take
// off 64 reach their targets the same way.
GUEST_FUNCTION_EU(0x00365080, 0x10, func_00365080) { statistics_adjusted(ctx, 64, func_00364EE0); }
GUEST_FUNCTION_EU(0x00365090, 0x10, func_00365090) { statistics_adjusted(ctx, 4, func_00364790); }
GUEST_FUNCTION_EU(0x003650A0, 0x10, func_003650A0) { statistics_adjusted(ctx, 24, func_00364790); }
GUEST_FUNCTION_EU(0x003650B0, 0x10, func_003650B0) { statistics_adjusted(ctx, 64, func_00364360); }
// Registered at two addresses because its target is declared with two; the other adjusting entries
// have one.
GUEST_FUNCTION2(0x003650C0, 0x10, 0x0036B380, 0x10, func_003650C0) { statistics_adjusted(ctx, 64, func_00364470); }
GUEST_FUNCTION_EU(0x003650D0, 0x10, func_003650D0) { statistics_adjusted(ctx, 64, func_00364560); }
GUEST_FUNCTION_EU(0x003650E0, 0x10, func_003650E0) { statistics_adjusted(ctx, 64, func_00364790); }
GUEST_FUNCTION_EU(0x003650F0, 0x10, func_003650F0) { statistics_adjusted(ctx, 4, func_003639B0); }
GUEST_FUNCTION_EU(0x00365100, 0x10, func_00365100) { statistics_adjusted(ctx, 24, func_003639B0); }
GUEST_FUNCTION_EU(0x00365110, 0x10, func_00365110) { statistics_adjusted(ctx, 4, func_00362E60); }
GUEST_FUNCTION_EU(0x00365120, 0x10, func_00365120) { statistics_adjusted(ctx, 24, func_00362E60); }

// Returns a fixed guest address and reads nothing from the object.
GUEST_FUNCTION_EU(0x0035D650, 0x10, func_0035D650) { ret(ctx, 0x004BBE10); }
// Sets no return value, so the result register keeps what it held and callers cannot rely on it.
// The other empty methods below do the same.
GUEST_FUNCTION_EU(0x0035D660, 0x10, func_0035D660) {}
GUEST_FUNCTION_EU(0x00361420, 0x10, func_00361420) { ret(ctx, 0x004BBE18); }
GUEST_FUNCTION_EU(0x00361430, 0x10, func_00361430) {}
GUEST_FUNCTION_EU(0x00361560, 0x10, func_00361560) { ret(ctx, 0x004BBE20); }
GUEST_FUNCTION_EU(0x00361570, 0x10, func_00361570) {}
GUEST_FUNCTION_EU(0x00361600, 0x10, func_00361600) { ret(ctx, 0x004BBE28); }
GUEST_FUNCTION_EU(0x00361610, 0x10, func_00361610) {}
GUEST_FUNCTION_EU(0x00364FD0, 0x10, func_00364FD0) { ret(ctx, 0x004BBEF8); }
GUEST_FUNCTION_EU(0x00364FE0, 0x10, func_00364FE0) {}
GUEST_FUNCTION_EU(0x00364FF0, 0x10, func_00364FF0) { ret(ctx, 0x004BBF00); }
GUEST_FUNCTION_EU(0x00365000, 0x10, func_00365000) {}
GUEST_FUNCTION_EU(0x00365010, 0x10, func_00365010) { ret(ctx, 0x004BBF08); }
GUEST_FUNCTION_EU(0x00365020, 0x10, func_00365020) {}

}  // namespace guest

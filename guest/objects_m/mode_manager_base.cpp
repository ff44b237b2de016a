// The mode manager base: the layers of the loaded-model screen classes under it (their tables and
// destructors live here), its overrides of their methods, and the accessors other code calls on
// its particle set.
#include "guest/objects_m/objects_m.h"
#include "guest/element2d/model_element.h"
#include "guest/root_object/root_object.h"
#include "guest/text_archive/model_part_loader.h"

namespace guest {

GUEST_DECLARE(func_001004B0);     // game heap release
GUEST_DECLARE(func_00102360);     // array destruction in place
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE_EU(func_001578C0);  // FileLoaderTask destructor
GUEST_DECLARE_EU(func_0015B470);  // options-driven member release
GUEST_DECLARE_EU(func_00157740);  // ModelScreen destructor
GUEST_DECLARE2(func_00151230, 0x00151230, 0x00151D80);  // ModelElement parts take-down
GUEST_DECLARE2(func_00151580, 0x00151580, 0x001520D0);  // node record by name
GUEST_DECLARE_EU(func_002BADB0);  // ModelScreenLoaderExt constructor
GUEST_DECLARE_EU(func_00323B30);  // ModelScreenLoader copy step
GUEST_DECLARE_EU(func_00158CC0);  // base methods the overrides end in
GUEST_DECLARE_EU(func_002BA940);
GUEST_DECLARE_EU(func_002BA960);
GUEST_DECLARE_EU(func_002BAA30);
GUEST_DECLARE_EU(func_002BAA60);
GUEST_DECLARE_EU(func_002BAA80);
GUEST_DECLARE_EU(func_002BAB40);
GUEST_DECLARE_EU(func_002BA9F0);
GUEST_DECLARE_EU(func_002BAA10);
GUEST_DECLARE_EU(func_0016F380);  // registry broadcast
GUEST_DECLARE_EU(func_0016F410);  // registry dispatch
GUEST_DECLARE_EU(func_001EA460);  // test state: default
GUEST_DECLARE_EU(func_001EA4D0);  // test state: a mode

namespace {

using namespace ModeManagerBase;

// A class level of the chain: its tables and where its complete object keeps the RootObject.
struct BaseLevel {
    ModelElementTables tables;
    // Byte offset of the RootObject from the object's start. It grows with each derived level,
    // from 2320 for the screen to 4080 here, so a destructor must use the offset of its own level.
    u32 root_at;
};
constexpr BaseLevel base_level = {{0x004D0680, 0x004D06C8, 0x004D06E8, 0x004D075C}, 4080};
constexpr BaseLevel base_loader_ext = {{0x004DBA90, 0x004DBAD8, 0x004DBAF8, 0x004DBB58}, 2544};
constexpr BaseLevel base_loader = {{0x004DE620, 0x004DE668, 0x004DE688, 0x004DE6E8}, 2432};
constexpr BaseLevel base_screen = {{0x004C9760, 0x004C97A8, 0x004C97C8, 0x004C9824}, 2320};
constexpr u32 base_slot_names = 0x004A8CF0, base_node_names = 0x003E8740, base_intervals = 0x004B3EF0;

void base_tables(GuestContext* ctx, u32 o, const BaseLevel& l) { model_element_level_install(ctx, o, l.tables, l.root_at); }
// The level's tables, then the object's own slot +12 under them.
void base_level_down(GuestContext* ctx, u32 o, const BaseLevel& l, u32 ra) {
    // The tables go in first so that the call through slot +12 reaches this level's method and not
    // that of a derived level already taken down.
    base_tables(ctx, o, l);
    vcall(ctx, o, main_vtable, 12, ra);
}
// A FileLoaderTask taken down in place: its tables, its ArchiveFile, its Task.
void base_loader_task_down(GuestContext* ctx, u32 t, u32 ra) {
    model_part_loader_level_destroy(ctx, t, ra);
}
// The end of every destructor here: the RootObject reset for non-zero flags, the block freed for
// positive ones.
void base_finish(GuestContext* ctx, u32 o, u32 root_at, u32 flags, u32 ra) {
    // Flags 0 leave both the root and the block to an outer destructor. Flags 1 do both steps,
    // while -1 resets the root but frees nothing, because its low half is negative as an s16.
    if (flags != 0) {
        st<u32>(ctx, o + root_at + 16, RootObject::vt_root);
        vcall(ctx, o + root_at, 16, 12, ra);
    }
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, ra, o);
    ret(ctx, o);
}

KV_INLINE u32 base_set(GuestContext* ctx, u32 o) { return particles.get(ctx, o); }

// From the RootObject to the complete object.
KV_INLINE void base_from_root(GuestContext* ctx) {
    u32 a0 = arg<0>(ctx);
    // The word at +20 of the root is an adjustment: when it is 0, a root at R belongs to an object
    // at R - own_root. A0 is rewritten because the jump targets read the object from it.
    set_reg(ctx, A0, a0 + ld<u32>(ctx, a0 + 20) - own_root);
}

}  // namespace

// ---- Accessors --------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x001E5060, 0x50, func_001E5060) {
    u32 set = base_set(ctx, arg<0>(ctx)), mode = arg<1>(ctx);
    if (set == 0) return;
    // Mode 0 takes the call that has no mode argument; both calls work on the part 96 bytes into
    // the set.
    if (mode == 0) call(ctx, func_001EA460, self, set + 96);
    else call(ctx, func_001EA4D0, self, set + 96, mode);
}

GUEST_FUNCTION_EU(0x001E50B0, 0x50, func_001E50B0) {
    u32 o = arg<0>(ctx), set = base_set(ctx, o);
    if (set != 0) vcall(ctx, set, set_vtable, 92, self);
    // Level and streak are cleared even without a particle set, whereas func_001E51A0 changes
    // nothing in that case.
    level.set(ctx, o, 0);
    streak.set(ctx, o, 0);
}

GUEST_FUNCTION_EU(0x001E5100, 0x40, func_001E5100) {
    u32 set = base_set(ctx, arg<0>(ctx));
    // This method belongs to the set's root part, so that part's address is passed and not the
    // start of the set.
    if (set != 0) vcall(ctx, set + set_root, set_root_vtable, 28, self, arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x001E5140, 0x60, func_001E5140) {
    u32 o = arg<0>(ctx), a1 = arg<1>(ctx);
    f32 dt = arg_f<0>(ctx);
    // The particle step runs before the base method and only when a set exists; the base method
    // runs either way and supplies the result.
    if (base_set(ctx, o) != 0) call(ctx, func_001E4C60, self, o, a1, dt);
    ret(ctx, call(ctx, func_00158CC0, self, o, a1, dt));
}

GUEST_FUNCTION_EU(0x001E51A0, 0x70, func_001E51A0) {
    u32 o = arg<0>(ctx), flag = arg<1>(ctx), l = arg<2>(ctx) & 0xFFFF;
    if (base_set(ctx, o) == 0) return;
    // Levels stop at 9, the last interval record used here: 12 becomes 9 and reads the float at
    // base_intervals + 144. Only the low 16 bits of the argument count.
    if (l >= 10) l = 9;
    level.set(ctx, o, (u16)l);
    streak.set(ctx, o, (u8)flag);
    interval.set(ctx, o, ld_f(ctx, base_intervals + 16 * l));
}

GUEST_FUNCTION_EU(0x001E5210, 0x40, func_001E5210) {
    u32 set = base_set(ctx, arg<0>(ctx));
    if (set != 0) vcall(ctx, set, set_vtable, 84, self, arg<1>(ctx));
}

// Address of one 64-byte matrix in axes: index 2 gives axes + 128. Only the low 16 bits of the
// index are used, and they are not checked against axis_count.
GUEST_FUNCTION_EU(0x001E5400, 0x20, func_001E5400) { ret(ctx, arg<0>(ctx) + axes + 64 * (arg<1>(ctx) & 0xFFFF)); }

GUEST_FUNCTION_EU(0x001E58C0, 0x30, func_001E58C0) {
    u32 set = base_set(ctx, arg<0>(ctx));
    if (set != 0) call(ctx, func_001E3F50, self, set, arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x001E6150, 0x80, func_001E6150) {
    u32 o = arg<0>(ctx), request = arg<1>(ctx), a2 = arg<2>(ctx), a3 = arg<3>(ctx), t0 = arg<4>(ctx);
    u32 list = requests.get(ctx, o);
    if (list == 0) return ret(ctx, 0);
    // A zero argument falls back to the value that func_001E6390 stored and func_001E6320 clears.
    if (a3 == 0) a3 = extra.get(ctx, o);
    u32 r = call(ctx, func_0016F410, self, list, request, a2, a3, t0);
    // Only a non-zero dispatch result is passed on to func_001E5B00; the caller gets the result in
    // both cases.
    if (r != 0) call(ctx, func_001E5B00, self, o, request, r);
    ret(ctx, r);
}

// ---- Overrides ----------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x001E61D0, 0x20, func_001E61D0) { jump(ctx, func_002BA940); }

GUEST_FUNCTION_EU(0x001E61F0, 0xA0, func_001E61F0) {
    u32 o = arg<0>(ctx), value = arg<1>(ctx), set = base_set(ctx, o);
    // The argument is the address of a float. The set receives 1 below 1.0 and 0 from 1.0 upward,
    // through the same slot that func_001E5100 uses.
    if (set != 0) vcall(ctx, set + set_root, set_root_vtable, 28, self, ld_f(ctx, value) < 1.0f ? 1u : 0u);
    ret(ctx, call(ctx, func_002BA960, self, o, value));
}

GUEST_FUNCTION_EU(0x001E6290, 0x90, func_001E6290) {
    u32 o = arg<0>(ctx), list = requests.get(ctx, o), set = base_set(ctx, o);
    // The request list, the set and the base method are asked in that order, and the first zero
    // ends the query. A missing list or set counts as a yes.
    if (list != 0 && vcall(ctx, list, PoolOwner::vtable.offset, 32, self) == 0) return ret(ctx, 0);
    if (set != 0 && vcall(ctx, set + set_root, set_root_vtable, 24, self) == 0) return ret(ctx, 0);
    ret(ctx, call(ctx, func_002BAA30, self, o));
}

GUEST_FUNCTION_EU(0x001E6320, 0x70, func_001E6320) {
    u32 o = arg<0>(ctx), value = arg<1>(ctx), list = requests.get(ctx, o), set = base_set(ctx, o);
    // Counterpart of func_001E6390: the requests are told first, then the set, then the stored
    // extra value is dropped, and the base method comes last.
    if (list != 0) call(ctx, func_0016F380, self, list, 0u);
    if (set != 0) vcall(ctx, set, set_vtable, 168, self, value);
    extra.set(ctx, o, 0);
    ret(ctx, call(ctx, func_002BAA60, self, o, value));
}

GUEST_FUNCTION_EU(0x001E6390, 0xE0, func_001E6390) {
    u32 o = arg<0>(ctx), value = arg<1>(ctx), set = base_set(ctx, o);
    if (set != 0) {
        // Ids from 64 up skip the name lookup and keep their slots as they are, but the set is
        // still called below.
        if (id.get(ctx, o) < 64) {
            for (u32 k = 0; k < slot_count; ++k) {
                poll(ctx);
                // Each 8-byte record starts with a u16 index into the table of name pointers:
                // index 5 reads the pointer at base_node_names + 20. The node record found for
                // that name is kept as 16 bits in slot k.
                u32 name = ld<u32>(ctx, base_node_names + 4 * ld<u16>(ctx, base_slot_names + 8 * k));
                st<u16>(ctx, o + slots + 2 * k, (u16)call(ctx, func_00151580, self, o, name));
            }
        }
        vcall(ctx, set, set_vtable, 164, self, value, o + node);
    }
    extra.set(ctx, o, value);
    ret(ctx, call(ctx, func_002BAA80, self, o, value));
}

GUEST_FUNCTION_EU(0x001E6470, 0x60, func_001E6470) {
    u32 o = arg<0>(ctx), list = requests.get(ctx, o);
    // Both owned objects are deleted through their own slot +8 and their pointers zeroed, so a
    // second call finds nothing to delete and the accessors see no set.
    if (list != 0) vcall(ctx, list, PoolOwner::vtable.offset, 8, self, 1u);
    requests.set(ctx, o, 0);
    u32 set = base_set(ctx, o);
    if (set != 0) vcall(ctx, set, set_vtable, 8, self, 1u);
    particles.set(ctx, o, 0);
}

GUEST_FUNCTION_EU(0x001E64D0, 0x50, func_001E64D0) {
    u32 o = arg<0>(ctx), source = arg<1>(ctx);
    call(ctx, func_00323B30, self, o, source);
    // The source's set, not the copy's, decides whether func_001E5250 runs on the copy. The
    // finished mark is set either way.
    if (base_set(ctx, source) != 0) call(ctx, func_001E5250, self, o);
    finished.set(ctx, o, 1);
}

GUEST_FUNCTION_EU(0x001E6740, 0x60, func_001E6740) {
    u32 o = arg<0>(ctx);
    // A non-zero base answer settles it without asking the request list. The list's answer is
    // reduced to 0 or 1, and no list means 0.
    if (call(ctx, func_002BAB40, self, o) != 0) return ret(ctx, 1);
    u32 list = requests.get(ctx, o);
    ret(ctx, list != 0 && vcall(ctx, list, PoolOwner::vtable.offset, 28, self) != 0 ? 1 : 0);
}

// ---- Construction and destruction ---------------------------------------------------------------------
GUEST_FUNCTION_EU(0x001E6920, 0x150, func_001E6920) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    // Teardown runs from the most derived level inward: this level, the loader extension and its
    // task at 2376, then the rest through func_001E6A70. That call gets flags 0 so that the root
    // and the block survive until base_finish.
    base_level_down(ctx, o, base_level, self);
    base_level_down(ctx, o, base_loader_ext, self);
    call(ctx, func_001578C0, self, o + 2376, -1);
    call(ctx, func_001E6A70, self, o, 0u);
    base_finish(ctx, o, own_root, flags, self);
}

GUEST_FUNCTION_EU(0x001E6A70, 0x1B0, func_001E6A70) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    base_level_down(ctx, o, base_loader, self);
    // The task lies inside this object's block, so it is taken down in place and never freed by
    // itself.
    base_loader_task_down(ctx, o + 2264, self);
    base_level_down(ctx, o, base_screen, self);
    // Eight 88-byte elements from +1036 up to +1740, each destroyed by the routine at the guest
    // address given, before the element parts go.
    call(ctx, func_00102360, self, o + 1036, 0x001578C0u, 88u, 8u);
    call(ctx, func_0015B470, self, o + 952, -1);
    call(ctx, func_00151230, self, o, 0u);
    base_finish(ctx, o, 2432, flags, self);
}

GUEST_FUNCTION_EU(0x001E6C20, 0x100, func_001E6C20) {
    u32 o = arg<0>(ctx);
    // A non-zero low half means this is the complete object, which must place the matrix and root
    // and build them before any parent constructor runs. With 0 the pointers are left as the
    // caller set them up.
    if ((arg<1>(ctx) & 0xFFFF) != 0) {
        matrix.set(ctx, o, o + own_matrix);
        root.set(ctx, o, o + own_root);
        call(ctx, func_002AC130, self, o + own_matrix);
        call(ctx, func_00141AA0, self, o + own_root);
    }
    // Passed 0 because the matrix and root are already dealt with at this point.
    call(ctx, func_002BADB0, self, o, 0u);
    // Installed after the parent constructor so that virtual calls on the finished object reach
    // this level's methods.
    base_tables(ctx, o, base_level);
    // The accessors and func_001E6470 take 0 to mean no set, so this must be cleared before any of
    // them can run.
    particles.set(ctx, o, 0);
    slot_cursor.set(ctx, o, 0);
    level.set(ctx, o, 0);
    streak.set(ctx, o, 0);
    no_requests.set(ctx, o, 0);
    timer.set(ctx, o, 0.0f);
    // Starting interval, in force until func_001E51A0 loads one from the table for a level.
    interval.set(ctx, o, 2.0f);
    for (u32 k = 0; k < axis_count; ++k) {
        poll(ctx);
        // Every axis matrix starts as identity, at the same 64-byte stride that func_001E5400 uses
        // to hand them out.
        call(ctx, func_002AC130, self, o + axes + 64 * k);
    }
    requests.set(ctx, o, 0);
    extra.set(ctx, o, 0);
    finished.set(ctx, o, 0);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x001E6D20, 0x190, func_001E6D20) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    // The same chain as func_001E6920 but started one level further in, for an object whose root
    // lies at 2544. The ModelScreen destructor gets flags 0, leaving the root and block to
    // base_finish.
    base_level_down(ctx, o, base_loader_ext, self);
    base_loader_task_down(ctx, o + 2376, self);
    base_level_down(ctx, o, base_loader, self);
    call(ctx, func_001578C0, self, o + 2264, -1);
    call(ctx, func_00157740, self, o, 0u);
    base_finish(ctx, o, 2544, flags, self);
}

GUEST_FUNCTION_EU(0x001E6EB0, 0x10, func_001E6EB0) { ret(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x001E6EC0, 0x10, func_001E6EC0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x001E6ED0, 0x10, func_001E6ED0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x001E6EE0, 0x10, func_001E6EE0) { ret(ctx, 0); }

GUEST_FUNCTION_EU(0x001E6EF0, 0x50, func_001E6EF0) {
    u32 o = arg<0>(ctx), flag = arg<1>(ctx);
    u32 member = ld<u32>(ctx, o + 2260);
    // The call goes to the object that the member points to at +256, and is skipped when there is
    // no member. The flag is passed whole here, while the root below keeps only its low byte.
    if (member != 0) vcall(ctx, ld<u32>(ctx, member + 256), 16, 28, self, flag);
    // The root is reached through the stored pointer, so this also holds when a larger object has
    // placed it elsewhere.
    st<u8>(ctx, root.get(ctx, o) + 8, (u8)flag);
}

// Entries through the RootObject, the Node part and the Task part.
GUEST_FUNCTION_EU(0x001E6F40, 0x10, func_001E6F40) {
    // The root's position depends on the complete object, so this entry and the next three go
    // through its adjustment word before jumping to the method proper.
    base_from_root(ctx);
    jump(ctx, func_001E6EF0);
}
GUEST_FUNCTION_EU(0x001E6F50, 0x10, func_001E6F50) {
    base_from_root(ctx);
    jump(ctx, func_001E6290);
}
GUEST_FUNCTION_EU(0x001E6F60, 0x10, func_001E6F60) {
    base_from_root(ctx);
    jump(ctx, func_001E6470);
}
GUEST_FUNCTION_EU(0x001E6F70, 0x10, func_001E6F70) {
    base_from_root(ctx);
    jump(ctx, func_001E6920);
}
GUEST_FUNCTION_EU(0x001E6F80, 0x10, func_001E6F80) {
    // The Node part lies at a fixed offset, so a plain subtraction recovers the object and no
    // adjustment word is read.
    set_reg(ctx, A0, arg<0>(ctx) - node);
    jump(ctx, func_002BA9F0);
}
GUEST_FUNCTION_EU(0x001E6F90, 0x10, func_001E6F90) {
    set_reg(ctx, A0, arg<0>(ctx) - node);
    jump(ctx, func_002BAA10);
}
GUEST_FUNCTION_EU(0x001E6FA0, 0x10, func_001E6FA0) {
    set_reg(ctx, A0, arg<0>(ctx) - node);
    jump(ctx, func_001E6920);
}
GUEST_FUNCTION_EU(0x001E6FB0, 0x10, func_001E6FB0) {
    // The Task part is fixed in the same way; the other argument registers pass through untouched,
    // so func_001E5140 still sees its a1 and dt.
    set_reg(ctx, A0, arg<0>(ctx) - task);
    jump(ctx, func_001E5140);
}
GUEST_FUNCTION_EU(0x001E6FC0, 0x10, func_001E6FC0) {
    set_reg(ctx, A0, arg<0>(ctx) - task);
    jump(ctx, func_001E6920);
}

}  // namespace guest

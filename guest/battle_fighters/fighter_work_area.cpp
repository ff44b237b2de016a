// The Fighter's construction and destruction, stage by stage with its parts' tables, and the
// destructors of its parts and member records.
#include "guest/mode_manager/mode_manager.h"
#include "guest/battle_fighters/battle_fighters.h"

namespace guest {

namespace {
// Builds and takes apart the fighter's memory block in fixed stages, each putting in the tables
// that virtual calls should find at that moment. Construction sets the base parts up first, then
// the mode part's records under its tables, then the fighter's own tables and fields; destruction
// walks the same stages backwards. The root object is reached through a pointer in the fighter, so
// that pointer must be valid before a stage runs. The smaller destructors serve member records,
// and each passes its flags on to the storage release.
constexpr u32 work_area_vt_runner_base = 0x004DD080, work_area_vt_record = 0x004DD020;
}  // namespace

// The RootObject's adjustment word: where the stage's class puts it, minus where it is.
static void work_area_adjust(GuestContext* ctx, u32 f, u32 offset) {
    u32 root = Fighter::root_object.get(ctx, f);
    // The subtraction wraps in unsigned arithmetic and the cast makes it signed, so the word is
    // negative when the root lies beyond the place the class expects. It is 0 when the root is
    // exactly there.
    RootObject::adjust.set(ctx, root, (s32)(f + offset - root));
}

// Used on the way up and on the way down, while the mode part is whole but the fighter around it
// is not. The offset 34528 is the part's 128 plus 34400, the root's place in a complete part, so a
// part standing alone gets an adjustment of 0.
static void work_area_mode_part_stage(GuestContext* ctx, u32 f) {
    Fighter::part_vtable.set(ctx, f, Fighter::vt_stage_part);
    RootObject::vtable.set(ctx, Fighter::root_object.get(ctx, f), Fighter::vt_stage_root);
    Fighter::node_vtable.set(ctx, f, Fighter::vt_stage_node);
    Fighter::task_vtable.set(ctx, f, Fighter::vt_stage_task);
    work_area_adjust(ctx, f, 34528);
}

// Runs once the parts exist, and again as the first act of destruction. Besides the four tables of
// the mode part's stage it sets the fighter's first table and the runner's. With the root in the
// fighter's own storage the adjustment comes out as 0.
static void work_area_fighter_stage(GuestContext* ctx, u32 f) {
    st<u32>(ctx, f + Fighter::vtable, Fighter::vt_fighter);
    Fighter::part_vtable.set(ctx, f, Fighter::vt_part);
    RootObject::vtable.set(ctx, Fighter::root_object.get(ctx, f), Fighter::vt_root);
    Fighter::node_vtable.set(ctx, f, Fighter::vt_node);
    Fighter::task_vtable.set(ctx, f, Fighter::vt_task);
    Fighter::runner_vtable.set(ctx, f, Fighter::vt_runner);
    work_area_adjust(ctx, f, Fighter::own_root);
}

// The FighterBase part's destruction, shared by the Fighter and the part's own destructor.
static void work_area_base_down(GuestContext* ctx, u32 f, u32 self) {
    // Steps the first table down one class at a time. The function at +20 is read straight from
    // the node table, so it is the node's version that runs, and it does so before the word drops
    // to the link table.
    st<u32>(ctx, f + Fighter::vtable, FighterBase::vt_fighter_base);
    st<u32>(ctx, f + Fighter::vtable, ClockNode::vt_node);
    call_ptr(ctx, ld<u32>(ctx, ClockNode::vt_node + 20), self, f);
    st<u32>(ctx, f + Fighter::vtable, ClockNode::vt_link);
}

GUEST_FUNCTION_EU(0x002EAF30, 0x650, func_002EAF30) {
    u32 f = arg<0>(ctx);
    // Just the low 16 bits count: 0x10000 is taken as 0.
    u32 in_charge = arg<1>(ctx) & 0xFFFF;
    // A fighter in charge of its own storage points at its own transform and root and constructs
    // both. Otherwise these pointers are left alone, and the root pointer has to be valid by the
    // time the first stage writes through it.
    if (in_charge != 0) {
        Fighter::transform.set(ctx, f, f + Fighter::own_transform);
        Fighter::part_transform.set(ctx, f, f + Fighter::own_transform);
        Fighter::root_object.set(ctx, f, f + Fighter::own_root);
        call(ctx, func_002AC130, self, f + Fighter::own_transform);
        call(ctx, func_00141AA0, self, f + Fighter::own_root);
    }
    call(ctx, func_002EC9A0, self, f, 0u);
    call(ctx, func_001E7F50, self, f + Fighter::display_part, 0u);
    work_area_mode_part_stage(ctx, f);
    // The 11 records stand 640 bytes apart, so the last begins 6400 bytes after the first.
    for (u32 k = 0; k < 11; ++k) {
        poll(ctx);
        call(ctx, func_003194A0, self, f + Fighter::slot_records + 640 * k);
    }
    for (u32 k = 0; k < 26; ++k) {
        poll(ctx);
        call(ctx, func_003192D0, self, f + Fighter::slot_pool + 768 * k);
    }
    // Twenty records of 160 bytes, 3200 in all. The destructor address, size and count must agree
    // with those both destructors below pass for the same array.
    call(ctx, func_001023D0, self, f + Fighter::part_records, 0x00319250u, 0x002EB860u, 160u, 20u);
    call(ctx, func_002EB810, self, f + Fighter::last_record);
    call(ctx, func_002FB3F0, self, f + Fighter::runner);
    // Comes after the parts' constructors, so the fighter's tables replace the mode part's stage
    // and whatever the runner's constructor left in its table word.
    work_area_fighter_stage(ctx, f);

    Fighter::reset_marker.set(ctx, f, 0);
    Fighter::start_done.set(ctx, f, 0);
    fighter_point(ctx, f + Fighter::previous_position);
    fighter_point(ctx, f + Fighter::working_position);
    {
        Frame frame(ctx, 0x10);
        fighter_point(ctx, frame.at(0));
        call(ctx, func_002B3100, self, f + Fighter::colour_param, frame.at(0));
    }
    Fighter::colour_param_vtable.set(ctx, f, KindParam::vt_kind0);
    // An array of a single 64-byte element, taken down by the matching array call in the
    // destructor.
    call(ctx, func_001023D0, self, f + Fighter::colour_param2, (u32)KindParam::kind1_ctor, (u32)KindParam::kind1_dtor, 64u, 1u);
    fighter_point(ctx, f + Fighter::colour);
    fighter_point(ctx, f + Fighter::target_colour);
    const u32 cleared[] = {34672, 34676, 34700, 34704, 34720, 34724, 34728, 34732};
    for (u32 w : cleared) st<u32>(ctx, f + w, 0);  // no poll: a fixed list of words
    Fighter::code_34816.set(ctx, f, 0xFFFF);
    Fighter::flag_34818.set(ctx, f, 0);
    Fighter::flag_34819.set(ctx, f, 0);
    fighter_point(ctx, f + Fighter::vector_35040);
    fighter_point(ctx, f + Fighter::vector_35072);
    // Base table first, derived table second; the second write is the one that stays. The air
    // force below follows the same pattern.
    Fighter::slide_force_vtable.set(ctx, f, Fighter::vt_force);
    Fighter::slide_force_vtable.set(ctx, f, Fighter::vt_slide_force);
    Fighter::air_force_vtable.set(ctx, f, Fighter::vt_force);
    Fighter::air_force_vtable.set(ctx, f, Fighter::vt_air_force);
    fighter_point(ctx, f + Fighter::air_velocity);
    Fighter::stats_vtable.set(ctx, f, Fighter::vt_stats);
    Fighter::stats_enabled.set(ctx, f, 0);
    fighter_point(ctx, f + Fighter::vector_35344);
    fighter_point(ctx, f + Fighter::vector_35360);
    ret(ctx, f);
}

// Undoes the constructor from the last stage to the first. A null fighter is returned untouched.
GUEST_FUNCTION_EU(0x002EBED0, 0x250, func_002EBED0) {
    u32 f = arg<0>(ctx), flags = arg<1>(ctx);
    if (f != 0) {
        // Puts the fighter's tables back before the release call, which therefore reaches the
        // fighter's own version even if a derived class had installed another. The parts are all
        // still whole at that point.
        work_area_fighter_stage(ctx, f);
        vcall(ctx, f, Fighter::vtable, Fighter::slot_release, self);
        Fighter::stats_vtable.set(ctx, f, Fighter::vt_stats);
        call(ctx, func_00102360, self, f + Fighter::colour_param2, (u32)KindParam::kind1_dtor, 64u, 1u);
        Fighter::colour_param_vtable.set(ctx, f, KindParam::vt_kind0);
        call(ctx, func_002B30A0, self, f + Fighter::colour_param, 0u);
        Fighter::runner_vtable.set(ctx, f, work_area_vt_runner_base);
        call(ctx, func_002FB3C0, self, f + Fighter::runner);
        // From here the object counts as a mode part again, so the record array is destroyed under
        // the same tables it was built under.
        work_area_mode_part_stage(ctx, f);
        call(ctx, func_00102360, self, f + Fighter::part_records, 0x002EB860u, 160u, 20u);
        call(ctx, func_0019AB60, self, f + Fighter::display_part, 0u);
        work_area_base_down(ctx, f, self);
        // The root goes last, and just for nonzero flags; with 0 it is left as it stands. Its
        // table is set back to the root's own first, so the virtual call cannot reach a fighter's
        // version.
        if (flags != 0) {
            RootObject::vtable.set(ctx, f + Fighter::own_root, RootObject::vt_root);
            vcall(ctx, f + Fighter::own_root, 16, 12, self);
        }
        fighter_release_storage(ctx, f, flags, self);
    }
    ret(ctx, f);
}

// The FighterBase part's own deleting destructor.
GUEST_FUNCTION_EU(0x002EB780, 0x90, func_002EB780) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        work_area_base_down(ctx, o, self);
        fighter_release_storage(ctx, o, flags, self);
    }
    ret(ctx, o);
}

// The ModeManager part's deleting destructor ($a0 = the part at Fighter +128).
GUEST_FUNCTION_EU(0x002EB630, 0x150, func_002EB630) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p != 0) {
        // The fighter's address serves as a base for offsets. In a complete part with no fighter
        // around it, it is merely the address 128 bytes before the part.
        u32 f = p - Fighter::display_part;
        work_area_mode_part_stage(ctx, f);
        call(ctx, func_00102360, self, f + Fighter::part_records, 0x002EB860u, 160u, 20u);
        u32 root = Fighter::root_object.get(ctx, f);
        Fighter::part_vtable.set(ctx, f, ModeManager::vt_manager);
        RootObject::vtable.set(ctx, root, ModeManager::vt_root);
        Fighter::node_vtable.set(ctx, f, ModeManager::vt_second);
        Fighter::task_vtable.set(ctx, f, ModeManager::vt_task);
        // The manager expects its root 4096 bytes into the part. For a complete part, whose root
        // is at 34400, the adjustment is 4096 - 34400 = -30304.
        RootObject::adjust.set(ctx, root, (s32)(p + 4096 - root));
        vcall(ctx, p, 276, 12, self);
        call(ctx, func_001E6920, self, p, 0u);
        if (flags != 0) {
            // The RootObject of a complete part, at part + 34400.
            RootObject::vtable.set(ctx, p + 34400, RootObject::vt_root);
            vcall(ctx, p + 34400, 16, 12, self);
        }
        fighter_release_storage(ctx, p, flags, self);
    }
    ret(ctx, p);
}

// Does for a separate runner what the fighter's destructor does for its embedded one: base table
// first, then the base destruction, with the storage release added.
GUEST_FUNCTION_EU(0x002EB5D0, 0x60, func_002EB5D0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        st<u32>(ctx, o + 16, work_area_vt_runner_base);
        call(ctx, func_002FB3C0, self, o, 0u);
        fighter_release_storage(ctx, o, flags, self);
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002EB580, 0x50, func_002EB580) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        st<u32>(ctx, o + 4, Fighter::vt_stats);
        fighter_release_storage(ctx, o, flags, self);
    }
    ret(ctx, o);
}

// The element destructor whose address goes to the array calls above. The table is the last word
// of the 160-byte record, at 156.
GUEST_FUNCTION_EU(0x002EB860, 0x60, func_002EB860) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        st<u32>(ctx, o + 156, work_area_vt_record);
        call(ctx, func_00318FE0, self, o, 0u);
        fighter_release_storage(ctx, o, flags, self);
    }
    ret(ctx, o);
}

// The part's last record: word 0 and two points.
GUEST_FUNCTION_EU(0x002EB810, 0x50, func_002EB810) {
    u32 r = arg<0>(ctx);
    // Bytes 4 to 31 are not written here and keep what the memory held.
    st<u32>(ctx, r, 0);
    fighter_point(ctx, r + 32);
    fighter_point(ctx, r + 48);
    ret(ctx, r);
}

}  // namespace guest

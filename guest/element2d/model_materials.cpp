// Material records from model data: one record per material of a model, with a shared record
// that draws the parts of the materials marked for sharing together, and the copy of another
// element list's records for a second instance of a model.
#include "guest/element2d/element2d.h"

namespace guest {

namespace {
// A new record with `entries` ModelPartRefs, or 0 when the heap had no block for it.
u32 model_materials_record(GuestContext* ctx, u32 entries, u32 self) {
    u32 r = call(ctx, func_00100670, self, MaterialRecord::size);
    // Callers store this 0 in the slot, which later walks take as an empty one.
    if (r == 0) return 0;
    material_record_construct(ctx, r, self);
    if (entries != 0) material_record_set_entries(ctx, r, entries, self);
    return r;
}

// The record pointer array of `count` slots, every slot 0.
u32 model_materials_slots(GuestContext* ctx, u32 list, u32 count, u32 self) {
    u32 slots = call(ctx, func_00100530, self, count * 4);
    // Without the slot array there is nowhere to keep any record, so this failure stops the
    // program, while a single missing record is tolerated.
    if (slots == 0) fatal(ctx, "element list %08X: no %u bytes for its record slots", list, count * 4);
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        st<u32>(ctx, slots + 4 * i, 0);
    }
    // The list gets the array only after every slot is 0, so a slot still waiting for its record
    // reads as empty.
    ElementList::elements.set(ctx, list, slots);
    return slots;
}

void model_materials_all_part_bits(GuestContext* ctx, u32 list, u32 select, u32 mask, u32 self) {
    u32 slots = ElementList::elements.get(ctx, list);
    if (slots == 0) return;
    for (u32 i = 0; i < ElementList::count.get(ctx, list); ++i) {
        poll(ctx);
        u32 r = ld<u32>(ctx, slots + 4 * i);
        // Both cases occur after a failed allocation, and an unused shared slot is empty too. The
        // count includes the shared slot, so its parts are reached like the others.
        if (r == 0 || MaterialRecord::entries.get(ctx, r) == 0) continue;
        for (u32 j = 0; j < MaterialRecord::entry_count.get(ctx, r); ++j) {
            poll(ctx);
            call(ctx, func_00141600, self, MaterialRecord::entries.get(ctx, r) + ModelPartRef::size * j, select, mask);
        }
    }
}
}  // namespace

// A record the heap could not give stays an empty slot; its steps are skipped.
GUEST_FUNCTION2(0x00152D20, 0x870, 0x00153870, 0x870, func_00152D20) {
    // The model build passes its bone array as a3 and its table of inverse bind matrices as t0.
    u32 list = arg<0>(ctx), model = arg<1>(ctx), shared_request = arg<2>(ctx), a3 = arg<3>(ctx), t0 = arg<4>(ctx);
    call(ctx, func_001419B0, self, ElementList::root.get(ctx, list));
    u32 header = call(ctx, func_0013FEC0, self, model);
    u32 count = ld<u16>(ctx, header + 2), table = ld<u32>(ctx, header + 8);
    ElementList::shared_last.set(ctx, list, 0);
    ElementList::opacity.set(ctx, list, 1.0f);
    // The extra slot is reserved on request alone: 5 materials give 6 slots, with the shared
    // record at index 5. If no material is marked, that slot stays 0 and shared_last stays 0.
    u32 slots_n = shared_request != 0 ? count + 1 : count;
    ElementList::count.set(ctx, list, (u16)slots_n);
    u32 slots = model_materials_slots(ctx, list, ElementList::count.get(ctx, list), self);

    u32 shared = 0, next_shared = 0;
    if (shared_request != 0) {
        u32 s = 0;
        for (u32 i = 0; i < count; ++i) {
            poll(ctx);
            // The marked materials are counted first because the shared record gets its entry
            // array at its full size.
            if ((ld<u16>(ctx, table + 48 * i + 8) & 0x8) != 0) ++s;
        }
        if (s > 0) {
            shared = model_materials_record(ctx, s, self);
            st<u32>(ctx, slots + 4 * ((slots_n - 1) & 0xFFFF), shared);
            ElementList::shared_last.set(ctx, list, 1);
        }
    }

    bool shared_blended = false;
    u32 remembered = 0;
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        // The low three bits hold the blend value and 0x8 marks sharing; 0x10 and 0x20 are used
        // further down.
        u32 m = table + 48 * i, f = ld<u16>(ctx, m + 8), blend = f & 7;
        bool is_shared = (f & 0x8) != 0;
        u32 r = model_materials_record(ctx, 1, self);
        st<u32>(ctx, slots + 4 * i, r);
        // A material skipped here adds nothing to the shared record and does not advance
        // next_shared, so the filled shared entries stay contiguous from index 0.
        if (r == 0 || MaterialRecord::entries.get(ctx, r) == 0) continue;
        u32 e = MaterialRecord::entries.get(ctx, r);
        call(ctx, func_001417B0, self, e, m, 0u);
        call(ctx, func_001416F0, self, e, m, is_shared || blend != 0 ? 1u : 0u, a3, t0);
        call(ctx, func_001416B0, self, e, r);
        MaterialRecord::id.set(ctx, r, ld<u16>(ctx, m + 4));
        if (shared_request != 0 && is_shared && shared != 0 && MaterialRecord::entries.get(ctx, shared) != 0) {
            u32 x = MaterialRecord::entries.get(ctx, shared) + ModelPartRef::size * next_shared;
            // Only bits 16 and 20 of the entry's first word are kept: 0x00110203 becomes
            // 0x01110101.
            u32 code = (ld<u32>(ctx, e) & 0x110000) | 0x1000101;
            call(ctx, func_001417A0, self, x, code);
            call(ctx, func_00140230, self, x, e, a3, code);
            call(ctx, func_001416B0, self, x, shared);
            ++next_shared;
        }
        u32 flags;
        if (is_shared && blend == 0) {
            flags = 0x20;
        } else {
            // Blend values 1, 2 and 4 pass through as flags; 3, 5, 6 and 7 become 0, as does an
            // unblended material that is not shared.
            flags = blend == 4 || blend == 2 || blend == 1 ? blend : 0;
        }
        if (is_shared && blend != 0) {
            shared_blended = true;
            // The last blended shared material decides what the shared record gets. A blend of 3
            // has left flags at 0 and is remembered as 4.
            remembered = (flags & 0x27) != 0 ? flags & 0x27 : 4;
        }
        flags = (flags & ~0x10u) | (f & 0x10);
        // Bit 0x40 marks a material that is neither blended nor shared. Material flags 0x00 give
        // 0x40, 0x08 gives 0x20, and 0x19 gives 0x11.
        if (blend == 0 && !is_shared) {
            flags |= 0x40;
        } else {
            flags &= ~0x40u;
        }
        MaterialRecord::flags.set(ctx, r, (u16)flags);
        call(ctx, func_002A2670, self, r, (f & 0x20) != 0 ? 0u : 0x8002u);
        call(ctx, func_00153D70, self, r);
    }

    // The shared record's flags have to wait for the loop, since any material in it may set the
    // blend. A remembered 1 gives 0x81 here; with no blended shared material the bits are 0x184.
    if (ElementList::shared_last.get(ctx, list) == 1) {
        u32 last = ld<u32>(ctx, slots + 4 * ((ElementList::count.get(ctx, list) - 1u) & 0xFFFF));
        // shared_last is set even when the shared record could not be allocated, so the slot
        // itself is tested.
        if (last != 0) {
            u32 flags = MaterialRecord::flags.get(ctx, last) & ~0x27u;
            flags |= shared_blended ? (remembered | 0x80) : 0x184;
            MaterialRecord::flags.set(ctx, last, (u16)flags);
            call(ctx, func_00153D70, self, last);
        }
    }
}

GUEST_FUNCTION2(0x00153590, 0x160, 0x001540E0, 0x160, func_00153590) {
    u32 list = arg<0>(ctx), source = arg<1>(ctx), part_argument = arg<2>(ctx);
    ElementList::copied_from.set(ctx, list, source);
    u32 n = ElementList::count.get(ctx, source);
    ElementList::count.set(ctx, list, (u16)n);
    // No clearing pass is needed, because the loop writes each slot, with 0 where there is no
    // record.
    u32 slots = call(ctx, func_00100530, self, n * 4);
    if (slots == 0) fatal(ctx, "element list %08X: no %u bytes for its record slots", list, n * 4);
    ElementList::elements.set(ctx, list, slots);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 from = ld<u32>(ctx, ElementList::elements.get(ctx, source) + 4 * i);
        // An empty source slot stays empty in the copy, which keeps the indexes equal and the
        // shared record last. The new record starts without entries and goes to func_00154210 with
        // its source; the skeleton copy passes the new bone array as part_argument.
        u32 r = from != 0 ? model_materials_record(ctx, 0, self) : 0;
        st<u32>(ctx, slots + 4 * i, r);
        if (r != 0) call(ctx, func_00154210, self, r, from, part_argument);
    }
    ElementList::shared_last.set(ctx, list, ElementList::shared_last.get(ctx, source));
    ElementList::opacity.set(ctx, list, ElementList::opacity.get(ctx, source));
}

// This method and the next run the same walk over all parts and differ only in select, 0 here and
// 1 there.
GUEST_FUNCTION2(0x00153990, 0xF0, 0x001544E0, 0xF0, func_00153990) { model_materials_all_part_bits(ctx, arg<0>(ctx), 0, arg<1>(ctx), self); }
GUEST_FUNCTION2(0x00153A80, 0xF0, 0x001545D0, 0xF0, func_00153A80) { model_materials_all_part_bits(ctx, arg<0>(ctx), 1, arg<1>(ctx), self); }

}  // namespace guest

// The package load of a record-built scene: the package is decompressed when it is "CMPS"-packed,
// the element arrays are built, then every entry is handled once, in entry order, by its record
// type: model records fill the next element of their family, attribute records prepare it,
// method and track records act on the element filled last, and further types make the overlay,
// element sets, lights, key-track cursors, cues, timing windows and the bound object.
#include "guest/random_records/random_records.h"

namespace guest {

namespace {
// What differs between the releases. The Japanese main element is 32 bytes, with its id and
// counter at +28 and +30 and a companion at +24 that a model record creates when its attribute
// record asked for one. The small-data words of the element sets, the overlay and the cues have
// no known Japanese address (0): a Japanese load that needs one stops in the fatal dump.
struct LoadRelease {
    // animated_size is the stride of the main element array; link and part are byte offsets inside
    // one of its elements, where load_attributes puts a type-499 record's halfword from +4 and the
    // value 1.
    u32 animated_size, link, part;
    bool companion;
    u32 kind_table;  // 14 case entries by cue kind
    // load_overlay writes vt_holder_a and then vt_holder into the same word of the holder, so the
    // second one is what stays. vt_cursor goes into each TrackCursor that load_track makes.
    u32 engine_object_ptr, vt_cursor, vt_holder_a, vt_holder;
    u32 word_a, word_b;  // the element sets' two words
    // overlay_entry and overlay_depth are addresses that get read, the first as an index and the
    // second as a float. overlay_inset is passed on as an address, and cue_ids is the address of
    // the first of six words.
    u32 overlay_entry, overlay_depth, overlay_inset, cue_ids;
};
constexpr LoadRelease load_eu{RecordElement::size_animated, 24, 26, false, 0x00495830, engine_object_ptr.eu, TrackCursor::vt_cursor.eu,
                              0x004C9BE0, 0x004C9BC0, 0x004FF8B0, 0x004FF8B4, 0x004FF8E8, 0x004FF8EC, 0x004FF8B8, 0x004FF8F0};
// The six zeros are word_a, word_b, overlay_entry, overlay_depth, overlay_inset and cue_ids.
// load_word tests word_a and overlay_entry but not their partners word_b and overlay_depth, so
// each pair has to be filled in together.
constexpr LoadRelease load_jp{32, 28, 30, true, 0x0049BFD0, 0x00507084, 0x004D4210, 0x004D0510, 0x004D04F0, 0, 0, 0, 0, 0, 0};
// Valid only where the release has a companion: in the European element the same offset +24 holds
// the link halfword, so a read there without that test would take data for a pointer.
constexpr u32 load_companion = 24;

// The working state of one load.
struct Load {
    const LoadRelease* r;
    // set stays the same for the whole load, while entry, record and type are rewritten by
    // load_package before each load_record.
    u32 set, entry, record, type;
    // These carry over from one entry to the next: key_index steps with type 101, index_10002 with
    // both 10002 and 10003, and element_set is the set of the latest type-230 record, 0 until
    // there is one.
    u32 key_index = 0, index_10002 = 0, element_set = 0;
    // Index of the family's latest element that was filled from a model of its own by a record
    // whose type does not end in 3; -1 means there is nothing to share yet.
    s32 share[3] = {-1, -1, -1};  // families 400, 200, 600
};

// The counter is static, so the limit of eight messages is for the whole run and not for each
// scene; later skips happen silently.
void load_told(const char* what, u32 set, u32 type) {
    static u32 told = 0;
    if (told >= 8) return;
    ++told;
    log_line("scene", "scene %08X: a type-%u record out of its package's order: %s (skipped)", set, type, what);
}

// A small-data word of the release, which must be known.
u32 load_word(GuestContext* ctx, u32 address, const char* what) {
    // The result is the address itself, not the word stored there. The caller reads it or passes
    // it on.
    if (address == 0) fatal(ctx, "package load: the Japanese address of %s is not known", what);
    return address;
}

// Element `index` of the array at `field` of the set, or 0 when the array was not built or has no
// such element (its size is in the array's header).
u32 load_element(GuestContext* ctx, const Load& l, u32 field, u32 size, u32 index, const char* what) {
    // The field holds a guest pointer, and the element count sits 12 bytes before the first
    // element. With a count of 3 and a size of 32, index 2 gives array + 64, while index 3 is
    // logged and gives 0. Callers must test for 0 before they touch the element.
    u32 array = ld<u32>(ctx, l.set + field);
    if (array != 0 && index < ld<u32>(ctx, array - 12)) return array + size * index;
    load_told(what, l.set, l.type);
    return 0;
}

// The element's RootObject: at +256 of its visual's main part.
KV_INLINE u32 load_root(GuestContext* ctx, u32 e) { return ld<u32>(ctx, RecordElement::main.get(ctx, e) + 256); }

// The display mode word of the RootObject from the element's display mode code.
void load_display(GuestContext* ctx, u32 e) {
    u16 code = RecordElement::display.get(ctx, e);
    // Codes 2 and 3 share mode 2. What sets code 3 apart is the choice of draw owner in the
    // element passes. Codes other than 1, 2 and 3 give mode 0.
    u32 mode = code == 1 ? 1 : code == 2 || code == 3 ? 2 : 0;
    // The main part is tested first because load_root reads at +256 from it.
    if (RecordElement::main.get(ctx, e) != 0) RootObject::entry_flag.set(ctx, load_root(ctx, e), mode);
}

// Hands an element set the current record together with the scene's context. word_a and word_b are
// passed as addresses and are not read here. Types 0, 2 and 230 all come through this function.
void load_rebuild(GuestContext* ctx, const Load& l, u32 es, u32 self) {
    call(ctx, func_001F2450, self, es, l.record, RecordSet::context.get(ctx, l.set), load_word(ctx, l.r->word_a, "the element sets' words"),
         l.r->word_b, 0u);
}

// Gives 0 when the allocation failed, and then the second call is left out. Callers store the
// result in the set even when it is 0, and must test it before load_rebuild.
u32 load_new_element_set(GuestContext* ctx, const Load& l, u32 self) {
    u32 es = call(ctx, func_00100670, self, PackageElementSet::size);
    if (es != 0) call(ctx, func_001F2640, self, es);
    return es;
}

// Relocates the model file and gives its meshes the element's draw mode.
void load_relocate(GuestContext* ctx, const Load& l, u32 e, u32 self) {
    call(ctx, func_0013FED0, self, l.record);
    // load_attributes puts the draw mode into the low four bits, one bit for each selector. It
    // only adds bits, so two attribute records for the same element could leave 3 (1 | 2), which
    // matches none of the modes and makes no call.
    u32 m = RecordElement::attributes.get(ctx, e) & 0xF;
    if (m == 1 || m == 2 || m == 4) call(ctx, func_0013FE60, self, l.record, m);
}

bool load_entry_empty(GuestContext* ctx, Load& l, u32 self) {
    Frame f(ctx, 0x10);
    // The callee takes the entry index by address, so it is put into a guest stack frame first. A
    // result of 0 means that the entry has no model of its own and should share an earlier one.
    st<u32>(ctx, f.at(0), l.entry);
    return call(ctx, func_00156870, self, l.set, f.at(0)) == 0;
}

// The element sets' calls of a model record, when the package gave an element set before it.
void load_element_set_calls(GuestContext* ctx, const Load& l, u32 part, bool last_too, u32 self) {
    if (l.element_set == 0) {
        load_told("no element set before it", l.set, l.type);
        return;
    }
    // part is the animated visual itself for family 400 and the visual's main part for families
    // 200 and 600. The second call is made only for a 400 element with attribute 0x80.
    call(ctx, func_001F2320, self, l.element_set, part);
    if (last_too) call(ctx, func_001F22E0, self, l.element_set, part);
}

// The Japanese element's companion, when its attribute record asked for one, bound to the
// engine's colour record. A companion the heap refused is not bound.
void load_companion_create(GuestContext* ctx, const Load& l, u32 e, u32 self) {
    if (!l.r->companion || !(RecordElement::attributes.get(ctx, e) & 0x80)) return;
    // The element's own slot 24 gets the record and the visual. The word at +24 is read after this
    // call, since the call is what creates the companion.
    vcall(ctx, e, RecordElement::vtable.offset, 24, self, l.record, RecordElement::animated_visual.get(ctx, e));
    u32 source = ld<u32>(ctx, ld<u32>(ctx, call(ctx, func_00139590, self)) + 48);
    u32 companion = ld<u32>(ctx, e + load_companion);
    if (companion != 0) call(ctx, func_002B7C20, self, companion, source);
}

// Fills the element at index count_animated and steps that count at the very end. An attribute
// record that came before has prepared the same index, so stepping the count earlier would
// separate the two.
void load_model_400(GuestContext* ctx, Load& l, u32 self) {
    u32 e = load_element(ctx, l, RecordSet::animated.offset, l.r->animated_size, RecordSet::count_animated.get(ctx, l.set),
                         "no element left in its family");
    if (e == 0) return;
    u32 v = RecordElement::animated_visual.get(ctx, e);
    if (!load_entry_empty(ctx, l, self)) {
        load_relocate(ctx, l, e, self);
        vcall(ctx, v, RecordVisual::animated_vtable, 124, self, l.record, 1u);
        // A type-403 record fills its element but is not remembered, so a later empty record
        // shares the latest 400 model instead.
        if (l.type % 10 != 3) l.share[0] = RecordSet::count_animated.get(ctx, l.set);
        load_companion_create(ctx, l, e, self);
    } else if (l.share[0] >= 0) {
        // The word at +20 of the shared element is handed to the new visual through slot 136. No
        // relocation is done on this path, because the record has no model file.
        u32 src = ld<u32>(ctx, RecordSet::animated.get(ctx, l.set) + l.r->animated_size * (u32)l.share[0] + 20);
        vcall(ctx, v, RecordVisual::animated_vtable, 136, self, src);
    } else {
        // The element keeps its visual without a model, yet the steps below still run and the
        // count moves on, so the elements after it keep their places.
        load_told("an empty model record with no earlier one to share", l.set, l.type);
    }
    load_element_set_calls(ctx, l, v, (RecordElement::attributes.get(ctx, e) & 0x80) != 0, self);
    load_display(ctx, e);
    RecordSet::count_animated.set(ctx, l.set, (u16)(RecordSet::count_animated.get(ctx, l.set) + 1));
}

// The 200 and 600 families: their visual's table at +12, its main part's at +276.
void load_model_visual(GuestContext* ctx, Load& l, u32 array_field, u32 count_offset, u32 family, u32 self) {
    // Works like load_model_400 for two families at once: array_field and count_offset choose the
    // array and its counter, and family (1 or 2) is also the index into share.
    u32 count = ld<u16>(ctx, l.set + count_offset);
    u32 e = load_element(ctx, l, array_field, RecordElement::size_model, count, "no element left in its family");
    if (e == 0) return;
    u32 v = RecordElement::visual.get(ctx, e), p = ld<u32>(ctx, v);
    bool placed = family == 2;
    if (!load_entry_empty(ctx, l, self)) {
        load_relocate(ctx, l, e, self);
        vcall(ctx, v, RecordVisual::model_vtable, 12, self, l.record, 1u, 1u);
        vcall(ctx, p, RecordVisual::animated_vtable, 48, self, 32u);
        // Slot 52 differs by family. A 600 element gets 1, and only when it has its own model; a
        // 200 element gets 0x8002 further down, after the element set calls, also when its model
        // is shared or absent.
        if (placed) vcall(ctx, p, RecordVisual::animated_vtable, 52, self, 1u);
        // Example: a type-200 record with count 4 sets share[1] to 4. An empty record that follows
        // fills element 5 from the word at +32 of element 4.
        if (l.type % 10 != 3) l.share[family] = (s32)count;
    } else if (l.share[family] >= 0) {
        u32 src = ld<u32>(ctx, ld<u32>(ctx, l.set + array_field) + RecordElement::size_model * (u32)l.share[family] + 32);
        vcall(ctx, v, RecordVisual::model_vtable, 16, self, src);
    } else {
        load_told("an empty model record with no earlier one to share", l.set, l.type);
    }
    load_element_set_calls(ctx, l, p, false, self);
    if (!placed) vcall(ctx, p, RecordVisual::animated_vtable, 52, self, 0x8002u);
    load_display(ctx, e);
    st<u16>(ctx, l.set + count_offset, (u16)(count + 1));
}

// An attribute record prepares the next element of its family.
void load_attributes(GuestContext* ctx, Load& l, u32 array_field, u32 size, u32 count_offset) {
    // The count is not stepped here, so it still names the element that the next model record will
    // fill. An attribute record therefore has to come before its model record in the package.
    u32 e = load_element(ctx, l, array_field, size, ld<u16>(ctx, l.set + count_offset), "an attribute record after the last element");
    if (e == 0) return;
    u32 r = l.record;
    u16 a = RecordElement::attributes.get(ctx, e);
    // 0xFFFF at +4 means no link. The type is tested too, because the link and part offsets belong
    // to the main element's layout and not to that of the other two families.
    if (l.type == 499 && ld<u16>(ctx, r + 4) != 0xFFFF) {
        a |= 0x10;
        st<u16>(ctx, e + l.r->link, ld<u16>(ctx, r + 4));
        st<u16>(ctx, e + l.r->part, 1);
    }
    u16 options = ld<u16>(ctx, r + 14), selector = ld<u16>(ctx, r + 12);
    // The option bits are mapped to other attribute bits: 0x1 to 0x20, 0x40 to itself and 0x8 to
    // 0x80, so options 0x9 add 0xA0. Later 0x20 and 0x40 choose the light list, and 0x80 asks for
    // the companion and the second element set call.
    if (options & 0x1) a |= 0x20;
    if (options & 0x40) a |= 0x40;
    if (options & 0x8) a |= 0x80;
    // One record sets at most one of these bits: selectors 4, 5 and 6 become draw modes 1, 4 and
    // 2, which load_relocate reads back.
    if (selector == 6) a |= 0x2;
    if (selector == 5) a |= 0x4;
    if (selector == 4) a |= 0x1;
    RecordElement::attributes.set(ctx, e, a);
    RecordElement::display.set(ctx, e, ld<u16>(ctx, r + 8));
}

// A track record gives the family's last filled element a TrackCursor.
void load_track(GuestContext* ctx, Load& l, u32 array_field, u32 size, u32 count_offset, u32 self) {
    u32 count = ld<u16>(ctx, l.set + count_offset);
    // With no element filled yet the record is dropped without a message. Without this test count
    // - 1 would wrap to the largest index. With a count of 3 the track goes to element 2.
    if (count == 0) return;
    u32 e = load_element(ctx, l, array_field, size, count - 1, "no element");
    if (e == 0) return;
    u32 c = call(ctx, func_00100670, self, TrackCursor::size);
    // The cursor's fields are set by hand here, and the method table must be in place before the
    // vcall below, which looks up its slot through it.
    if (c != 0) {
        TrackCursor::vtable.set(ctx, c, l.r->vt_cursor);
        TrackSet::data.set(ctx, c, 0);
        TrackSet::types.set(ctx, c, 0);
        TrackSet::loop.set(ctx, c, 0);
    }
    // Stored even when it is 0: the element passes test this field and leave out the cursor calls.
    RecordElement::cursor.set(ctx, e, c);
    if (c == 0) return;  // no cursor to bind
    vcall(ctx, c, TrackCursor::vtable.offset, 12, self);
    call(ctx, func_001B8C20, self, RecordElement::cursor.get(ctx, e), l.record);
}

// A method record (x02) on the family's last filled element.
void load_method(GuestContext* ctx, Load& l, u32 array_field, u32 size, u32 count_offset, u32 self) {
    u32 count = ld<u16>(ctx, l.set + count_offset);
    if (count == 0) return;
    u32 e = load_element(ctx, l, array_field, size, count - 1, "no element");
    // The element's own method table is used, so the same call serves the 200, 400 and 600
    // families. The caller's array, size and count must belong together.
    if (e != 0) vcall(ctx, e, RecordElement::vtable.offset, 16, self, l.record);
}

void load_overlay(GuestContext* ctx, Load& l, u32 self) {
    u32 set = l.set;
    // The holder is 20 bytes: three words, a byte at +12 and its method table at +16.
    u32 h = call(ctx, func_00100670, self, 20u);
    if (h != 0) {
        st<u32>(ctx, h + 16, l.r->vt_holder_a);
        for (u32 off = 0; off <= 8; off += 4) st<u32>(ctx, h + off, 0);  // no poll: three words
        st<u8>(ctx, h + 12, 0);
        st<u32>(ctx, h + 16, l.r->vt_holder);
    }
    // The holder and the element set are both stored in the scene before either is tested, so the
    // fields hold 0 for a part that could not be allocated.
    RecordSet::overlay.set(ctx, set, h);
    u32 es = load_new_element_set(ctx, l, self);
    RecordSet::overlay_set.set(ctx, set, es);
    if (es == 0 || h == 0) return;  // a part that the heap refused: the overlay is not built
    load_rebuild(ctx, l, es, self);
    // The small-data word is an index into the element set's records. The record pointer is
    // fetched after load_rebuild has given the set its data.
    u32 index = ld<u32>(ctx, load_word(ctx, l.r->overlay_entry, "the overlay's entry"));
    call(ctx, func_0015EC20, self, h, PackageElementSet::records.get(ctx, es) + PackageElementSet::record_size * index);
    call(ctx, func_0015EB20, self, h, ld<u32>(ctx, l.r->engine_object_ptr) + 48);
    // The holder's first word was cleared above, so a value other than 0 has come from the calls
    // in between. With 0 there is no element to give a depth to.
    u32 element = ld<u32>(ctx, h);
    if (element == 0) return;
    call(ctx, func_0014E7A0, self, element, ld_f(ctx, l.r->overlay_depth));
    vcall(ctx, element, 8, 36, self);
}

void load_timing(GuestContext* ctx, Load& l) {
    RecordSet::timing.set(ctx, l.set, l.record);
    u32 before = 0;
    // Four halfword counts start at +4, and the lists follow each other from +32 with 8 bytes an
    // entry. Counts 2, 0, 3, 1 give record + 32, 0, record + 48 and record + 72. The pointers lead
    // into the record itself, so the package data must outlive their use.
    for (u32 k = 0; k < 4; ++k) {  // no poll: four lists
        u32 n = ld<u16>(ctx, l.record + 4 + 2 * k);
        st<u32>(ctx, l.set + RecordSet::windows + 4 * k, n > 0 ? l.record + 32 + 8 * before : 0u);
        before += n;
    }
}

void load_key_track(GuestContext* ctx, Load& l, u32 self) {
    // A set without key-track cursors ignores these records quietly, and key_index does not move.
    if (RecordSet::count_keys.get(ctx, l.set) == 0) return;
    u32 e = load_element(ctx, l, RecordSet::keys.offset, KeyTrackCursor::size, l.key_index, "more key tracks than cursors");
    if (e != 0) {
        u32 r = l.record;
        KeyTrackCursor::track.set(ctx, e, r);
        // A zero at +14 marks a track whose data pointer is not set yet. The word at +28 then gets
        // the address just after the 32-byte header, and bit 0 keeps this from being done again if
        // the same memory is loaded twice.
        if (r != 0 && ld<u16>(ctx, r + 14) == 0) {
            st<u16>(ctx, r + 14, (u16)(ld<u16>(ctx, r + 14) | 1));
            st<u32>(ctx, r + 28, r + 32);
        }
        call(ctx, func_002BD950, self, e);
    }
    ++l.key_index;
}

void load_overlay_element(GuestContext* ctx, Load& l, u32 self) {
    u32 e = load_element(ctx, l, RecordSet::overlays.offset, RecordElement::size_overlay, RecordSet::count_overlay.get(ctx, l.set),
                         "no overlay element left");
    if (e == 0) return;
    vcall(ctx, e, RecordElement::vtable.offset, 16, self, l.record);
    // The visual is read after the record has been handed over and may be 0. The element passes
    // then look at the fade element instead.
    u32 v = RecordElement::visual.get(ctx, e);
    if (v != 0) st<u8>(ctx, v + 76, 1);
    load_display(ctx, e);
    RecordSet::count_overlay.set(ctx, l.set, (u16)(RecordSet::count_overlay.get(ctx, l.set) + 1));
}

void load_overlay_attributes(GuestContext* ctx, Load& l, u32 self) {
    u32 e = load_element(ctx, l, RecordSet::overlays.offset, RecordElement::size_overlay, RecordSet::count_overlay.get(ctx, l.set),
                         "an attribute record after the last overlay");
    if (e == 0) return;
    RecordElement::display.set(ctx, e, ld<u16>(ctx, l.record + 8));
    // Unlike load_attributes, these option bits are not gathered in the element: each one makes
    // its call at once. The inset's address is asked for only when bit 0x4 is set, so other
    // records load without it.
    u16 options = ld<u16>(ctx, l.record + 14);
    if (options & 0x2) call(ctx, func_0015DA60, self, RecordElement::visual.get(ctx, e));
    if (options & 0x4)
        call(ctx, func_0015D9C0, self, RecordElement::visual.get(ctx, e), load_word(ctx, l.r->overlay_inset, "the overlay's inset"));
    if (options & 0x20) call(ctx, func_0019AD90, self, e);
}

// A cue record: the cue element's kind, its record, and the preparation of its effect id by the
// case entry of its kind.
void load_cue(GuestContext* ctx, Load& l, u32 self) {
    u32 e = load_element(ctx, l, RecordSet::cues.offset, RecordElement::size_linked, RecordSet::count_cues.get(ctx, l.set),
                         "no cue element left");
    if (e == 0) return;
    // The caller lets through types 2001 to 2014, which gives kinds 0 to 13; type 2006 becomes
    // kind 5.
    RecordElement::kind.set(ctx, e, (u16)(l.type - 2001));
    vcall(ctx, e, RecordElement::vtable.offset, 16, self, l.record);
    u32 kind = RecordElement::kind.get(ctx, e);
    if (kind <= 13) {
        // The table holds guest code addresses. Taking off the function's start leaves an offset
        // that is the same in both releases: 0x00197958 - 0x00197410 and 0x00198968 - 0x00198420
        // are both 0x548.
        u32 offset = ld<u32>(ctx, l.r->kind_table + 4 * kind) - self;
        Frame f(ctx, 0x10);
        // id is the address of the effect id and not the id itself. It starts at a slot in the
        // frame, and six of the cases point it to a word of the cue id table instead.
        u32 id = f.at(0), flags = 0;
        // The table's address is checked only in the cases that use it, so the two cases that
        // compute their id work without a known address.
        auto cue_id = [&](u32 k) { return load_word(ctx, l.r->cue_ids, "the cue ids") + 4 * k; };
        switch (offset) {
            case 0x548: id = cue_id(0), flags = 64; break;
            case 0x560: id = cue_id(1), flags = 2; break;
            case 0x578: id = cue_id(2), flags = 4; break;
            case 0x590: id = cue_id(3), flags = 4; break;
            case 0x5A8: id = cue_id(4), flags = 16; break;
            // The id is computed from the kind and written to the frame slot; kind 5 would give
            // 490 here.
            case 0x5C0: st<u16>(ctx, id, (u16)(kind + 485)), flags = 128; break;
            case 0x5E0: st<u16>(ctx, id, (u16)(kind + 27)), flags = 8; break;
            case 0x600: id = cue_id(5), flags = 8; break;
            default: fatal(ctx, "package load: kind %u's table word %08X is none of its case entries", kind, self + offset);
        }
        call(ctx, func_00194A60, self, l.set, id, flags);
    }
    RecordSet::count_cues.set(ctx, l.set, (u16)(RecordSet::count_cues.get(ctx, l.set) + 1));
}

void load_bound(GuestContext* ctx, Load& l, u32 self) {
    u32 set = l.set;
    u32 o = RecordSet::bound.get(ctx, set);
    if (l.type == 10000) {
        // A second type-10000 record, or an object left in the field from before, reuses that
        // object: the allocation and its two setup calls are made once.
        if (o == 0) {
            o = call(ctx, func_00100670, self, 240u);
            if (o != 0) {
                call(ctx, func_001E3E70, self, o);
                call(ctx, func_001E3560, self, o);
            }
            RecordSet::bound.set(ctx, set, o);
        }
        if (o == 0) return;
        st<u32>(ctx, o + 132, RecordSet::context.get(ctx, set));
        call(ctx, func_001E2470, self, o, l.record);
        // load_package clears this flag before the first entry, so 1 means that this load has
        // handed a type-10000 record to the object.
        RecordSet::bound_flag.set(ctx, set, 1);
        return;
    }
    // The remaining types need the object, so a type-10000 record has to come first unless the set
    // already has one.
    if (o == 0) return;  // no object to hand the record to
    if (l.type == 10001) {
        call(ctx, func_001E1480, self, o, l.record);
        return;
    }
    Frame f(ctx, 0x10);
    // Numbers are passed by address through the frame: the total at +0, and the running index
    // twice, at +4 and +6, since the callee takes two separate pointers. Types 10002 and 10003
    // share one index and differ in the last argument.
    st<u32>(ctx, f.at(0), RecordSet::count_10002.get(ctx, set));
    call(ctx, func_001E15E0, self, o, f.at(0));
    st<u16>(ctx, f.at(4), (u16)l.index_10002);
    st<u16>(ctx, f.at(6), (u16)l.index_10002);
    call(ctx, func_001E1400, self, o, f.at(4), f.at(6), l.record, l.type == 10003 ? 1u : 0u);
    ++l.index_10002;
}

void load_record(GuestContext* ctx, Load& l, u32 self) {
    u32 set = l.set;
    // Three build flags leave things out: 0x2 the bound object, 0x4 the models with their
    // attributes and element sets, and 0x8 the overlay. The method and track cases have no such
    // test; when no model was filled their count is 0 and they return at once.
    u16 flags = RecordSet::build_flags.get(ctx, set);
    bool no_models = (flags & 0x4) != 0;
    u32 t = l.type;
    if (t >= 2001 && t <= 2014) return load_cue(ctx, l, self);
    switch (t) {
        case 0:
            if (!(flags & 0x8)) load_overlay(ctx, l, self);
            break;
        case 1: load_timing(ctx, l); break;
        case 2: {
            u32 es = load_new_element_set(ctx, l, self);
            RecordSet::set2.set(ctx, set, es);
            if (es != 0) load_rebuild(ctx, l, es, self);
            break;
        }
        case 100:
            RecordSet::keyframes.set(ctx, set, l.record);
            // The keyframes are kept in the set in any case; the holder gets them only if it
            // exists.
            if (RecordSet::holder.get(ctx, set) != 0) call(ctx, func_0015C310, self, RecordSet::holder.get(ctx, set), l.record);
            break;
        case 101: load_key_track(ctx, l, self); break;
        case 200:
        case 203:
            if (!no_models) load_model_visual(ctx, l, RecordSet::models.offset, RecordSet::count_model.offset, 1, self);
            break;
        case 202: load_method(ctx, l, RecordSet::models.offset, RecordElement::size_model, RecordSet::count_model.offset, self); break;
        case 210: load_track(ctx, l, RecordSet::models.offset, RecordElement::size_model, RecordSet::count_model.offset, self); break;
        case 230: {
            if (no_models) break;
            u32 es = load_element(ctx, l, RecordSet::sets.offset, PackageElementSet::size, RecordSet::count_sets.get(ctx, set),
                                  "no element set left");
            if (es == 0) break;
            // From here on, model records use this element set until another type-230 record
            // replaces it, so it has to precede its models in the package.
            l.element_set = es;
            RecordSet::count_sets.set(ctx, set, (u16)(RecordSet::count_sets.get(ctx, set) + 1));
            load_rebuild(ctx, l, es, self);
            break;
        }
        case 299:
            if (!no_models) load_attributes(ctx, l, RecordSet::models.offset, RecordElement::size_model, RecordSet::count_model.offset);
            break;
        case 300:
        case 301: {
            // The flag picks the array and the counter together; the light passes later walk each
            // array by that same counter.
            bool a = t == 300;
            u32 count_offset = a ? RecordSet::count300.offset : RecordSet::count301.offset;
            u32 e = load_element(ctx, l, a ? RecordSet::lights300.offset : RecordSet::lights301.offset, LightRecord::size,
                                 ld<u16>(ctx, set + count_offset), "no light record left");
            if (e != 0) call(ctx, func_001CA720, self, e, l.record);
            st<u16>(ctx, set + count_offset, (u16)(ld<u16>(ctx, set + count_offset) + 1));
            break;
        }
        case 400:
        case 403:
            if (!no_models) load_model_400(ctx, l, self);
            break;
        case 402:
            load_method(ctx, l, RecordSet::animated.offset, l.r->animated_size, RecordSet::count_animated.offset, self);
            break;
        case 410:
            load_track(ctx, l, RecordSet::animated.offset, l.r->animated_size, RecordSet::count_animated.offset, self);
            break;
        case 499:
            if (!no_models)
                load_attributes(ctx, l, RecordSet::animated.offset, l.r->animated_size, RecordSet::count_animated.offset);
            break;
        case 502: load_overlay_element(ctx, l, self); break;
        case 510:
            load_track(ctx, l, RecordSet::overlays.offset, RecordElement::size_overlay, RecordSet::count_overlay.offset, self);
            break;
        case 599: load_overlay_attributes(ctx, l, self); break;
        case 600:
        case 603:
            if (!no_models) load_model_visual(ctx, l, RecordSet::placed.offset, RecordSet::count_placed.offset, 2, self);
            break;
        case 602: load_method(ctx, l, RecordSet::placed.offset, RecordElement::size_placed, RecordSet::count_placed.offset, self); break;
        case 610: load_track(ctx, l, RecordSet::placed.offset, RecordElement::size_placed, RecordSet::count_placed.offset, self); break;
        case 699:
            if (!no_models) load_attributes(ctx, l, RecordSet::placed.offset, RecordElement::size_placed, RecordSet::count_placed.offset);
            break;
        // Cue records step count_cues, so this track belongs to the cue that was filled just
        // before it.
        case 2000: load_track(ctx, l, RecordSet::cues.offset, RecordElement::size_linked, RecordSet::count_cues.offset, self); break;
        case 10000:
        case 10001:
        case 10002:
        case 10003:
            if (!(flags & 0x2)) load_bound(ctx, l, self);
            break;
        // Unknown types are passed over without a message, and the load goes on with the next
        // entry.
        default:
            break;
    }
}

void load_package(GuestContext* ctx, const LoadRelease& r, u32 entry, u32 self) {
    if (entry != 0) fatal(ctx, "package load entered at its case entry %08X", entry);
    u32 set = arg<0>(ctx), data = arg<1>(ctx);
    // The four bytes spell "CMPS". They are compared one at a time, so the test needs no alignment
    // or byte order. The word at +8 is used as the size of the unpacked data.
    if (ld<s8>(ctx, data) == 0x43 && ld<s8>(ctx, data + 1) == 0x4D && ld<s8>(ctx, data + 2) == 0x50 && ld<s8>(ctx, data + 3) == 0x53) {
        u32 bytes = ld<u32>(ctx, data + 8);
        u32 buffer = call(ctx, func_00100530, self, bytes);
        RecordSet::decoded.set(ctx, set, buffer);
        if (buffer == 0) {
            // Nothing can be built without the decoded package: the load stops here.
            log_line("scene", "scene %08X: the game heap has no %u bytes to unpack its package: not loaded", set, bytes);
            return;
        }
        // Unpacking has to finish before the next call, which builds the set's tables from the
        // buffer. An unpacked package is used where it lies.
        call(ctx, func_001735D0, self, data, buffer);
        call(ctx, func_00198D10, self, set, buffer);
    } else {
        call(ctx, func_00198D10, self, set, data);
    }
    RecordSet::bound_flag.set(ctx, set, 0);
    Load l;
    l.r = &r;
    l.set = set;
    u32 types = ResourcePackage::types.get(ctx, set);
    if (types != 0) {
        // Count and table pointers are read from guest memory again on each turn, not cached
        // across the calls. Offsets take 4 bytes an entry and are relative to the package base;
        // types take 2.
        for (u32 i = 0; i < ResourcePackage::count.get(ctx, set); ++i) {
            poll(ctx);
            l.entry = i;
            l.record = ResourcePackage::base.get(ctx, set) + ld<u32>(ctx, ResourcePackage::offsets.get(ctx, set) + 4 * i);
            l.type = ld<u16>(ctx, ResourcePackage::types.get(ctx, set) + 2 * i);
            load_record(ctx, l, self);
        }
    }
    // Set also for a package without a type table, but not when the unpack buffer was refused.
    RecordSet::first_step.set(ctx, set, 1);
}
}  // namespace

GUEST_FUNCTION_EU(0x00197410, 0x1580, func_00197410) { load_package(ctx, load_eu, entry, self); }
// These eight entries are the case addresses of the cue switch, 0x548 to 0x600 from the function's
// start. load_cue handles the cases inside one call, so entering at one of them from outside ends
// in load_package's fatal.
GUEST_ENTRY_EU(0x00197958, func_00197410);
GUEST_ENTRY_EU(0x00197970, func_00197410);
GUEST_ENTRY_EU(0x00197988, func_00197410);
GUEST_ENTRY_EU(0x001979A0, func_00197410);
GUEST_ENTRY_EU(0x001979B8, func_00197410);
GUEST_ENTRY_EU(0x001979D0, func_00197410);
GUEST_ENTRY_EU(0x001979F0, func_00197410);
GUEST_ENTRY_EU(0x00197A10, func_00197410);


// The Japanese build sits at another address but keeps the same eight case offsets, so both
// releases share load_package and differ in the LoadRelease alone.
GUEST_FUNCTION_JP(0x00198420, 0x1580, func_00197410) { load_package(ctx, load_jp, entry, self); }
GUEST_ENTRY_JP(0x00198968, func_00197410);
GUEST_ENTRY_JP(0x00198980, func_00197410);
GUEST_ENTRY_JP(0x00198998, func_00197410);
GUEST_ENTRY_JP(0x001989B0, func_00197410);
GUEST_ENTRY_JP(0x001989C8, func_00197410);
GUEST_ENTRY_JP(0x001989E0, func_00197410);
GUEST_ENTRY_JP(0x00198A00, func_00197410);
GUEST_ENTRY_JP(0x00198A20, func_00197410);

}  // namespace guest

// CharacterModel animation: playing by key and by index, a secondary set on listed records, the
// six pose slots blended toward frames of the pose set, the pose layer's one-time preparation,
// and the key track that chooses pose codes.
#include "guest/text_archive/text_archive.h"

namespace guest {

namespace {
constexpr u32 pose_slot_names = 0x003E7420;  // six text pointers
constexpr u32 secondary_time_scale = 0x0041A728;

// The index of a key in the ascending key table; an absent key and an empty table give 0.
u32 model_key_index(GuestContext* ctx, u32 o, u16 key) {
    u32 keys = CharacterModel::anim_keys.get(ctx, o), count = CharacterModel::anim_key_count.get(ctx, o);
    u32 lo = 0, hi = count;
    while (lo < hi) {
        poll(ctx);
        u32 mid = (lo + hi) >> 1;
        if (ld<u16>(ctx, keys + 2 * mid) < key) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo < count && ld<u16>(ctx, keys + 2 * lo) == key ? lo : 0;
}
u32 model_set(GuestContext* ctx, u32 o, u32 index) { return CharacterModel::anim_sets.get(ctx, o) + AnimationSet::size_of * index; }
void model_start(GuestContext* ctx, u32 o, u32 index, u16 key, u32 flag, f32 value, u32 self) {
    call(ctx, func_00151A40, self, o, model_set(ctx, o, index), flag, value);
    CharacterModel::anim_index.set(ctx, o, (u16)index);
    CharacterModel::anim_key.set(ctx, o, key);
}
void model_select_for_key(GuestContext* ctx, u32 o, u16 key, u32 self) {
    call(ctx, func_001582B0, self, o, call(ctx, func_002BDD20, self, (u32)key));
}
bool g_model_secondary_past_logged = false;
}  // namespace

// Play by key: from the second play on, the placement height is re-based on record 1.
GUEST_FUNCTION_EU(0x00158F30, 0x180, func_00158F30) {
    u32 o = arg<0>(ctx), flag = arg<2>(ctx);
    u16 key = (u16)arg<1>(ctx);
    f32 value = arg_f<0>(ctx);
    u32 index = model_key_index(ctx, o, key);
    if (CharacterModel::anim_started.get(ctx, o) == 0) {
        CharacterModel::anim_started.set(ctx, o, 1);
    } else {
        Frame f(ctx, 0x20);
        u32 p = f.at(0);
        u32 entry1 = AnimationSet::entries.get(ctx, model_set(ctx, o, index)) + TrackEntry::size_of;
        call(ctx, func_002A1A60, self, p, entry1, 0.0f);
        f32 world_y = ld_f(ctx, model_record(ctx, o, 1) + Node::world_position + 4);
        st_f(ctx, CharacterModel::placement.get(ctx, o) + 52, fsub(world_y, Vector4::y.get(ctx, p)));
    }
    model_start(ctx, o, index, key, flag, value, self);
}

GUEST_FUNCTION_EU(0x00159190, 0x150, func_00159190) {
    u32 o = arg<0>(ctx), flag = arg<2>(ctx);
    u16 key = (u16)arg<1>(ctx);
    f32 value = arg_f<0>(ctx);
    model_start(ctx, o, model_key_index(ctx, o, key), key, flag, value, self);
    model_select_for_key(ctx, o, key, self);
}

GUEST_FUNCTION_EU(0x001590B0, 0xE0, func_001590B0) {
    u32 o = arg<0>(ctx), index = arg<1>(ctx) & 0xFFFF, flag = arg<2>(ctx);
    f32 value = arg_f<0>(ctx);
    if (CharacterModel::anim_guard.get(ctx, o) == 0) return;
    u32 keys = CharacterModel::anim_keys.get(ctx, o);
    u16 key = keys != 0 ? ld<u16>(ctx, keys + 2 * index) : 0;
    model_start(ctx, o, index, key, flag, value, self);
    model_select_for_key(ctx, o, key, self);
}

// A secondary set on listed records, unless the current animation drives the first of them. A
// set of length 0 cannot be wrapped: its time stays 0. The Japanese copy (the animated-effect
// companion's callee) takes its European size; the Japanese place of the time scale is not known.
// The callers list the indices their name lookups found, 0xFFFF for a name the model lacks: a
// record past the model's has no track entry nor record to pose, so it is left out (logged once),
// as the pose blend skips its slots', and the check takes the first record left; with none left
// nothing is posed.
GUEST_FUNCTION2(0x00157950, 0x1E0, 0x001584A0, 0x1E0, func_00157950) {
    u32 o = arg<0>(ctx), records = arg<1>(ctx), count = arg<2>(ctx) & 0xFFFF, time = arg<3>(ctx), set_index = arg<4>(ctx) & 0xFFFF;
    f32 step = arg_f<0>(ctx);
    if (CharacterModel::anim_ready.get(ctx, o) == 0 || CharacterModel::anim_enabled.get(ctx, o) == 0 ||
        CharacterModel::anim_sets.get(ctx, o) == 0)
        return;
    const u32 in_model = ModelElement::bone_count.get(ctx, o);
    u32 first_record = in_model, past = 0;
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 index = ld<u16>(ctx, records + 2 * i);
        if (index >= in_model) {
            ++past;
        } else if (first_record == in_model) {
            first_record = index;
        }
    }
    if (past != 0 && !g_model_secondary_past_logged) {
        g_model_secondary_past_logged = true;
        log_line("guest", "model %08X: %u of the %u records its secondary animation lists are past its %u records; left out", o,
                 past, count, in_model);
    }
    if (first_record == in_model) return;
    u32 current = CharacterModel::current_set.get(ctx, o);
    u32 first = AnimationSet::entries.get(ctx, current) + TrackEntry::size_of * first_record;
    u32 source = TrackEntry::rotation.get(ctx, first);
    if (source != 0 && ld<u32>(ctx, source + 8) != 0) return;
    u32 set = model_set(ctx, o, set_index);
    f32 length = (f32)AnimationSet::length.get(ctx, set);
    f32 t = fmadd(ld_f(ctx, time), step, eu_ld<f32>(ctx, secondary_time_scale, "the secondary animation's time scale"));
    if (length > 0.0f) {
        while (t >= length) {
            poll(ctx);
            t = fsub(t, length);
        }
    } else {
        t = 0.0f;
    }
    st_f(ctx, time, t);
    Frame f(ctx, 0x40);
    u32 m = f.at(0);
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 index = ld<u16>(ctx, records + 2 * i);
        if (index >= in_model) continue;
        u32 r = call(ctx, func_00151560, self, o, index);
        call(ctx, func_002A18A0, self, m, AnimationSet::entries.get(ctx, set) + TrackEntry::size_of * index, ld_f(ctx, time));
        for (u32 row = 0; row < 3; ++row) ta_copy_qword(ctx, r + 16 * row, m + 16 * row);  // no poll: three rows
        call(ctx, func_002A1E20, self, r);
    }
}

// One pose-blend step: each slot moves toward the pose set's sample by t, and its record's local
// matrix is rebuilt from the slot (rotation, position, then the scale product).
GUEST_FUNCTION_EU(0x00157B30, 0x360, func_00157B30) {
    u32 o = arg<0>(ctx);
    f32 t = arg_f<0>(ctx);
    if (CharacterModel::pose_loaded.get(ctx, o) == 0) return;
    Frame f(ctx, 0x140);
    u32 q = f.at(0), p = f.at(16), s = f.at(32), rot = f.at(48), work = f.at(112), scale = f.at(176), out = f.at(240);
    u32 set = CharacterModel::pose_set.get(ctx, o);
    s32 frame = CharacterModel::pose_frame.get(ctx, o);
    AnimationSet::sample_time.set(ctx, set, frame != 0 ? fadd(cvt_s_w(frame), 1.0f) : cvt_s_w(frame));
    for (u32 i = 0; i < 6; ++i) {
        poll(ctx);
        if (CharacterModel::pose_frame.get(ctx, o) >= 8) CharacterModel::pose_frame.set(ctx, o, 0);
        u32 r = ld<u16>(ctx, o + CharacterModel::pose_records + 2 * i);
        if (r >= ModelElement::bone_count.get(ctx, o)) continue;
        u32 e = call(ctx, func_002AAE30, self, AnimationSet::entry_list.get(ctx, set), r);
        f32 time = AnimationSet::sample_time.get(ctx, set);
        call(ctx, func_002A1AD0, self, q, e, time);
        call(ctx, func_002A1A60, self, p, e, time);
        call(ctx, func_002A19F0, self, s, e, time);
        u32 slot = o + CharacterModel::pose_slots + PoseSlot::size_of * i;
        call(ctx, func_001475E0, self, rot, slot + PoseSlot::rotation, q, t);
        ta_copy_qword(ctx, slot + PoseSlot::rotation, rot);
        static constexpr u32 parts[2] = {PoseSlot::position, PoseSlot::scale};
        for (u32 part : parts) {  // no poll: two vectors
            u32 v = slot + part, target = part == PoseSlot::position ? p : s;
            for (u32 c = 0; c < 12; c += 4) {  // no poll: x, y, z
                f32 now = ld_f(ctx, v + c);
                st_f(ctx, v + c, fadd(now, fmul(fsub(ld_f(ctx, target + c), now), t)));
            }
            Vector4::w.set(ctx, v, 1.0f);
        }
        u32 record = model_record(ctx, o, r);
        for (u32 row = 0; row < 4; ++row) ta_copy_qword(ctx, work + 16 * row, record + 16 * row);  // no poll: four rows
        call(ctx, func_00147860, self, rot, slot + PoseSlot::rotation);
        for (u32 row = 0; row < 3; ++row) ta_copy_qword(ctx, work + 16 * row, rot + 16 * row);  // no poll: three rows
        ta_copy_qword(ctx, work + 48, slot + PoseSlot::position);
        Vector4::w.set(ctx, work + 48, 1.0f);
        for (u32 k = 0; k < 16; ++k) st_f(ctx, scale + 4 * k, 0.0f);  // no poll: sixteen elements
        for (u32 k = 0; k < 3; ++k) st_f(ctx, scale + 20 * k, ld_f(ctx, slot + PoseSlot::scale + 4 * k));  // no poll: the diagonal
        st_f(ctx, scale + 60, 1.0f);
        call(ctx, func_00106578, self, out, work, scale);
        for (u32 row = 0; row < 4; ++row) ta_copy_qword(ctx, record + 16 * row, out + 16 * row);  // no poll: four rows
        call(ctx, func_002A1E20, self, record);
    }
}

// The pose layer's preparation: the slots' records by name, the pose set from entry 0 of the
// pose package, and a check that the package's track order is the model's record order.
GUEST_FUNCTION_EU(0x00158000, 0x220, func_00158000) {
    u32 o = arg<0>(ctx);
    u32 data = CharacterModel::pose_data.get(ctx, o);
    if (CharacterModel::pose_loaded.get(ctx, o) == 0 && data != 0) {
        for (u32 i = 0; i < 6; ++i) {
            poll(ctx);
            u16 r = (u16)call(ctx, func_00151580, self, o, ld<u32>(ctx, pose_slot_names + 4 * i));
            st<u16>(ctx, o + CharacterModel::pose_records + 2 * i, r);
        }
        Frame f(ctx, 0x30);
        u32 view = f.at(0);
        package_view_build(ctx, view, ResourcePackage::vt_package, self);
        call(ctx, func_001569F0, self, view, data);
        u32 set = ta_alloc(ctx, func_00100670, AnimationSet::size_of, self, "func_00158000");
        call(ctx, func_001559F0, self, set);
        CharacterModel::pose_set.set(ctx, o, set);
        u32 record = package_entry(ctx, view, 0);
        if (ld<u32>(ctx, record + 16) == 0) call(ctx, func_001400B0, self, record);
        call(ctx, func_00155540, self, set, record);
        u32 tracks = ld<u16>(ctx, record + 8), descriptors = ld<u32>(ctx, record + 12);
        for (u32 i = 0; i < 6; ++i) {
            poll(ctx);
            u32 name = ld<u32>(ctx, pose_slot_names + 4 * i);
            for (u32 k = 0; k < tracks; ++k) {
                poll(ctx);
                if (call(ctx, strcmp, self, descriptors + 48 * k + 4, name) != 0) continue;
                if (k == ld<u16>(ctx, o + CharacterModel::pose_records + 2 * i)) continue;
                ta_delete(ctx, CharacterModel::pose_set.get(ctx, o), 44, self);
                CharacterModel::pose_set.set(ctx, o, 0);
                call(ctx, func_00100430, self, CharacterModel::pose_data.get(ctx, o));
                CharacterModel::pose_data.set(ctx, o, 0);
                package_view_destroy(ctx, view, ResourcePackage::vt_package, self);
                return;
            }
        }
        CharacterModel::pose_loaded.set(ctx, o, 1);
        package_view_destroy(ctx, view, ResourcePackage::vt_package, self);
    }
    CharacterModel::pose_frame.set(ctx, o, 0);
    CharacterModel::pose_code.set(ctx, o, 5);
    call(ctx, func_00157B30, self, o, 1.0f);
}

GUEST_FUNCTION_EU(0x00157FA0, 0x20, func_00157FA0) {
    s32 frame = arg<1, s32>(ctx);
    CharacterModel::pose_frame.set(ctx, arg<0>(ctx), frame < 8 ? frame : 0);
}

GUEST_FUNCTION2(0x00157FC0, 0x40, 0x00158B10, 0x40, func_00157FC0) {
    u32 o = arg<0>(ctx);
    s32 code = arg<1, s32>(ctx);
    CharacterModel::pose_code.set(ctx, o, code < 6 ? code : 5);
    CharacterModel::pose_frame.set(ctx, o, (s32)call(ctx, func_002BDAE0, self, o + CharacterModel::texture_set_a,
                                                      (u32)CharacterModel::pose_code.get(ctx, o)));
}

GUEST_FUNCTION_EU(0x00157F30, 0x70, func_00157F30) {
    u32 o = arg<0>(ctx), id = arg<1>(ctx);
    u32 k = CharacterModel::key_track.get(ctx, o);
    if (k == 0) return;
    u32 track = call(ctx, func_001568A0, self, k, id, 0u);
    KeyTrackCursor::track.set(ctx, key_track_cursor(k), track);
    if (track != 0 && ld<u16>(ctx, track + 14) == 0) {
        st<u16>(ctx, track + 14, 1);
        st<u32>(ctx, track + 28, track + 32);
    }
    call(ctx, func_002BD950, self, key_track_cursor(k));
}

GUEST_FUNCTION_EU(0x00157E90, 0xA0, func_00157E90) {
    u32 o = arg<0>(ctx);
    u32 k = CharacterModel::key_track.get(ctx, o);
    if (k == 0) return;
    KeyTrackCursor::track.set(ctx, key_track_cursor(k), 0);
    call(ctx, func_002BD950, self, key_track_cursor(k));
    CharacterModel::pose_code.set(ctx, o, (s32)model_cursor_code(ctx, k));
    CharacterModel::pose_frame.set(ctx, o, (s32)call(ctx, func_002BDAE0, self, o + CharacterModel::texture_set_a,
                                                      (u32)CharacterModel::pose_code.get(ctx, o)));
}

}  // namespace guest

// CharacterModel part loading: the files of a model index and variant from the static tables,
// each read by one ModelPartLoader task into a buffer of its own, the loader's steps, and the
// completion pass that hands the parts to the class's handlers once all have arrived.
#include "guest/text_archive/text_archive.h"

namespace guest {

namespace {
constexpr u32 loading_model_names = 0x0048F8B0;
constexpr u32 loading_texture_rows[4] = {0x0048F0B0, 0x0048F2B0, 0x0048F4B0, 0x0048F6B0};
constexpr u32 loading_part_rows = 0x0048EDB0;
constexpr u32 loading_key_track_names = 0x0048FD50;
constexpr u32 loading_variant_rows = 0x004B2FC6;
constexpr u32 loading_word_table = 0x0048FC80;

// One part: the loader's datum names the word that receives the buffer; the file is opened, the
// task registered and a buffer of the file's size allocated.
void loading_start(GuestContext* ctx, u32 loader, u32 name, u32 target, bool flagged, u32 self) {
    u32 file = loader + ModelPartLoader::file;
    ModelPartLoader::datum.set(ctx, loader, target);
    vcall(ctx, file, 16, ArchiveFile::slot_open_by_name, self, name);
    call(ctx, func_0013A470, self, ld<u32>(ctx, call(ctx, func_0013AA20, self) + 8), loader);
    u32 size = vcall(ctx, file, 16, ArchiveFile::slot_size, self);
    u32 buffer = ta_alloc(ctx, flagged ? func_00100320 : func_00100530, size, self, "model part loading");
    st<u32>(ctx, target, buffer);
    ModelPartLoader::done.set(ctx, loader, 0);
}
// A part of the model: its loader, the field that receives it and its ownership byte.
void loading_part(GuestContext* ctx, u32 o, u32 k, u32 field, u32 owned, u32 name, u32 self) {
    loading_start(ctx, model_loader(o, k), name, o + field, false, self);
    st<u8>(ctx, o + CharacterModel::part_owned + owned, 1);
}

struct LoadingPart {
    u32 owned, loader;
};
constexpr LoadingPart loading_parts[6] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 7}, {5, 6}};
}  // namespace

GUEST_FUNCTION_EU(0x0015A5D0, 0x4F0, func_0015A5D0) {
    u32 o = arg<0>(ctx), id = arg<1>(ctx) & 0xFFFF, want_anim = arg<2>(ctx);
    CharacterModel::model_id.set(ctx, o, (u16)id);
    s32 variant = CharacterModel::model_variant.get(ctx, o);
    u32 half = variant == 0 || variant == 2 ? 0 : 40;
    CharacterModel::variant_value.set(ctx, o, ld<u16>(ctx, loading_variant_rows + 80 * id + half));
    u32 texture_row = (variant >= 1 && variant <= 3 ? loading_texture_rows[variant] : loading_texture_rows[0]) + 8 * id;
    u32 part_row = loading_part_rows + 12 * id;
    loading_part(ctx, o, 0, CharacterModel::model_package.offset, 0, ld<u32>(ctx, loading_model_names + 4 * id), self);
    loading_part(ctx, o, 1, CharacterModel::texture_package.offset, 1, ld<u32>(ctx, texture_row), self);
    if (ld<u32>(ctx, texture_row + 4) != 0)
        loading_part(ctx, o, 3, CharacterModel::texture_set_a_package.offset, 2, ld<u32>(ctx, texture_row + 4), self);
    if (want_anim != 0 && ld<u32>(ctx, part_row) != 0)
        loading_part(ctx, o, 4, CharacterModel::anim_guard.offset, 3, ld<u32>(ctx, part_row), self);
    if (CharacterModel::reloc_part_wanted.get(ctx, o) != 0 && ld<u32>(ctx, part_row + 8) != 0)
        loading_part(ctx, o, 6, CharacterModel::reloc_block.offset, 5, ld<u32>(ctx, part_row + 8), self);
    u32 code = call(ctx, func_001CA3B0, self, id) & 0xFFFF;
    bool no_pose = id < 49 && (code == 33 || code == 34);
    if (!no_pose && ld<u32>(ctx, part_row + 4) != 0)
        loading_part(ctx, o, 7, CharacterModel::pose_data.offset, 4, ld<u32>(ctx, part_row + 4), self);
    u32 key_track_name = ld<u32>(ctx, loading_key_track_names + 4 * id);
    if (key_track_name != 0) {
        u32 k = ta_alloc(ctx, func_00100670, KeyTrackPackage::size_of, self, "func_0015A5D0");
        call(ctx, func_00157630, self, k);
        ArchiveFile::vtable.set(ctx, k, ResourcePackage::vt_package);
        ResourcePackage::offsets.set(ctx, k, 0);
        ResourcePackage::base.set(ctx, k, 0);
        ResourcePackage::types.set(ctx, k, 0);
        ResourcePackage::count.set(ctx, k, 0);
        ResourcePackage::flags.set(ctx, k, 0);
        KeyTrackCursor::vtable.set(ctx, key_track_cursor(k), KeyTrackCursor::vt_cursor);
        KeyTrackCursor::track.set(ctx, key_track_cursor(k), 0);
        call(ctx, func_002BD950, self, key_track_cursor(k));
        ArchiveFile::vtable.set(ctx, k, KeyTrackPackage::vt_package);
        KeyTrackCursor::vtable.set(ctx, key_track_cursor(k), KeyTrackPackage::vt_cursor);
        CharacterModel::key_track.set(ctx, o, k);
        vcall(ctx, k, 16, ArchiveFile::slot_open_by_name, self, key_track_name);
        u32 buffer = ta_alloc(ctx, func_00100530, vcall(ctx, k, 16, ArchiveFile::slot_size, self), self, "func_0015A5D0");
        CharacterModel::key_track_buffer.set(ctx, o, buffer);
        vcall(ctx, k, 16, ArchiveFile::slot_read, self, buffer, 0u, 0u);
    }
    ta_set_vec(ctx, o + CharacterModel::loader_vector, 0.0f, 0.0f, 0.0f, 1.0f);
    CharacterModel::parts_done.set(ctx, o, 0);
}

GUEST_FUNCTION_EU(0x0015BB30, 0xA0, func_0015BB30) {
    loading_start(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx) != 0, self);
}

// The loader's steps: a frame of delay, the read, then the poll until the read is over.
GUEST_FUNCTION_EU(0x0015BA70, 0xC0, func_0015BA70) {
    u32 l = arg<0>(ctx), file = l + ModelPartLoader::file;
    u16 step = Task::step.get(ctx, l);
    if (step == 0) {
        Task::step.set(ctx, l, 1);
    } else if (step == 1) {
        vcall(ctx, file, 16, ArchiveFile::slot_read, self, ld<u32>(ctx, ModelPartLoader::datum.get(ctx, l)), 0u, 0u);
        Task::step.set(ctx, l, 2);
    } else if (step == 2) {
        if ((vcall(ctx, file, 16, ArchiveFile::slot_poll, self) & 0xFF) != 0) return;
        vcall(ctx, file, 16, ArchiveFile::slot_close, self);
        ModelPartLoader::datum.set(ctx, l, 0);
        call(ctx, func_00139AB0, self, l);
        ModelPartLoader::done.set(ctx, l, 1);
    }
}

// The completion pass: busy while an owned part's loader still holds its datum or the key track
// reads; the first pass that finds nothing busy hands the parts over once.
GUEST_FUNCTION_EU(0x0015A400, 0x1D0, func_0015A400) {
    u32 o = arg<0>(ctx);
    if (CharacterModel::model_id.get(ctx, o) == CharacterModel::k_no_model) {
        ret(ctx, 1);
        return;
    }
    if (CharacterModel::parts_done.get(ctx, o) != 0) {
        ret(ctx, 0);
        return;
    }
    u32 busy = 0;
    for (const LoadingPart& p : loading_parts) {
        poll(ctx);
        if (ld<u8>(ctx, o + CharacterModel::part_owned + p.owned) != 0 && ModelPartLoader::datum.get(ctx, model_loader(o, p.loader)) != 0)
            ++busy;
    }
    u32 k = CharacterModel::key_track.get(ctx, o);
    if (k != 0 && (vcall(ctx, k, 16, ArchiveFile::slot_poll, self) & 0xFF) != 0) ++busy;
    if (busy != 0) {
        ret(ctx, 1);
        return;
    }
    static constexpr u32 handler_words[4] = {CharacterModel::model_package.offset, CharacterModel::anim_guard.offset,
                                             CharacterModel::pose_data.offset, CharacterModel::reloc_block.offset};
    static constexpr u32 handler_slots[4] = {152, 156, 160, 168};
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        if (ld<u32>(ctx, o + handler_words[i]) != 0) vcall(ctx, o, 276, handler_slots[i], self);
    }
    CharacterModel::parts_done.set(ctx, o, 1);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x0015BBD0, 0x20, func_0015BBD0) { ret(ctx, ld<u32>(ctx, loading_word_table + 4 * (arg<0>(ctx) & 0xFFFF))); }

}  // namespace guest

// The player's audio plug-in interface: an application-installed table of guest functions with
// which a player creates a plug-in over a work area, feeds it through a ring the SFD handle
// writes, starts, stops, pauses it and sets or reads its volume.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
KV_INLINE u32 mw_plugin_table(GuestContext* ctx) { return ld<u32>(ctx, mw_plugin_table_ptr); }
// The table's slot, 0 without a table or slot.
KV_INLINE u32 mw_plugin_slot(GuestContext* ctx, u32 slot) {
    u32 table = mw_plugin_table(ctx);
    return table != 0 ? ld<u32>(ctx, table + slot) : 0;
}
KV_INLINE bool mw_plugin_active(GuestContext* ctx, u32 record) {
    return mw_plugin_table(ctx) != 0 && MwPluginRecord::active.get(ctx, record) == 1 && MwPluginRecord::handle.get(ctx, record) != 0;
}
// A slot on the record's plug-in handle, for an active record; 0 otherwise.
template <class... A>
u32 mw_plugin_call(GuestContext* ctx, u32 record, u32 slot, u32 ra, A... args) {
    if (!mw_plugin_active(ctx, record)) return 0;
    u32 target = mw_plugin_slot(ctx, slot);
    return target != 0 ? call_ptr(ctx, target, ra, MwPluginRecord::handle.get(ctx, record), args...) : 0;
}
}  // namespace

GUEST_FUNCTION_EU(0x00280D48, 0x10, func_00280D48) { ret(ctx, mw_plugin_table_ptr); }
GUEST_FUNCTION_EU(0x00280D58, 0x10, func_00280D58) { ret(ctx, mw_plugin_table(ctx)); }
GUEST_FUNCTION_EU(0x00280D68, 0x10, func_00280D68) { st<u32>(ctx, mw_plugin_table_ptr, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x00280D78, 0x40, func_00280D78) { ret(ctx, mw_plugin_active(ctx, arg<0>(ctx)) ? 1 : 0); }

// Begins a use of the interface: the set-up slot when the in-use word goes from 0 to 1.
GUEST_FUNCTION_EU(0x00280658, 0x68, func_00280658) {
    if (mw_plugin_table(ctx) == 0 || ld<u32>(ctx, mw_plugin_in_use) != 0) return;
    if (u32 target = mw_plugin_slot(ctx, MwPluginRecord::slot_setup)) call_ptr(ctx, target, self);
    st<u32>(ctx, mw_plugin_in_use, 1);
}
// Ends the use: the finish slot when the in-use word goes back to 0.
GUEST_FUNCTION_EU(0x002806C0, 0x60, func_002806C0) {
    if (mw_plugin_table(ctx) == 0 || ld<u32>(ctx, mw_plugin_in_use) == 0) return;
    st<u32>(ctx, mw_plugin_in_use, 0);
    if (u32 target = mw_plugin_slot(ctx, MwPluginRecord::slot_finish)) call_ptr(ctx, target, self);
}
GUEST_FUNCTION_EU(0x00280720, 0x68, func_00280720) {
    u32 target = mw_plugin_slot(ctx, MwPluginRecord::slot_sizes);
    ret(ctx, target != 0 ? call_ptr(ctx, target, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx)) : 0);
}
GUEST_FUNCTION_EU(0x00280788, 0x58, func_00280788) {
    u32 target = mw_plugin_slot(ctx, MwPluginRecord::slot_create);
    ret(ctx, target != 0 ? call_ptr(ctx, target, self, arg<0>(ctx), arg<1>(ctx)) : 0);
}
GUEST_FUNCTION_EU(0x002807E0, 0x48, func_002807E0) {
    u32 handle = arg<0>(ctx), target = mw_plugin_slot(ctx, MwPluginRecord::slot_destroy);
    if (handle != 0 && target != 0) call_ptr(ctx, target, self, handle);
}
GUEST_FUNCTION_EU(0x00280828, 0x58, func_00280828) {
    u32 record = arg<0>(ctx);
    mw_plugin_call(ctx, record, MwPluginRecord::slot_start, self, MwPluginRecord::ring.get(ctx, record));
}
GUEST_FUNCTION_EU(0x00280880, 0x58, func_00280880) { mw_plugin_call(ctx, arg<0>(ctx), MwPluginRecord::slot_stop, self); }
GUEST_FUNCTION_EU(0x002808D8, 0x68, func_002808D8) { ret(ctx, mw_plugin_call(ctx, arg<0>(ctx), MwPluginRecord::slot_status, self)); }
GUEST_FUNCTION_EU(0x00280940, 0x70, func_00280940) { mw_plugin_call(ctx, arg<0>(ctx), MwPluginRecord::slot_set, self, arg<1>(ctx), arg<2>(ctx)); }
GUEST_FUNCTION_EU(0x002809B0, 0x60, func_002809B0) { mw_plugin_call(ctx, arg<0>(ctx), MwPluginRecord::slot_pause, self, arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x00280A10, 0x60, func_00280A10) { mw_plugin_call(ctx, arg<0>(ctx), MwPluginRecord::slot_set_volume, self, arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x00280A70, 0x68, func_00280A70) { ret(ctx, mw_plugin_call(ctx, arg<0>(ctx), MwPluginRecord::slot_get_volume, self)); }

// Create (player, work, size, condition index) -> the plug-in handle, or 0.
GUEST_FUNCTION_EU(0x00280AD8, 0x120, func_00280AD8) {
    u32 player = arg<0>(ctx), work = arg<1>(ctx), condition = arg<3>(ctx), record = player + MwPlayer::audio_out;
    s32 size = arg<2, s32>(ctx);
    if (mw_plugin_table(ctx) == 0) return ret(ctx, 0);
    if (mw_plugin_active(ctx, record)) {
        // A second create would lose the running plug-in and its ring: it is refused.
        static u32 told;
        if (!told++) log_line("sofdec", "audio plug-in created again on an active record: refused");
        return ret(ctx, 0);
    }
    call(ctx, func_00280658, self);
    MwPluginRecord::work_size.set(ctx, record, size);
    MwPluginRecord::work.set(ctx, record, work);
    MwPluginRecord::condition.set(ctx, record, (s32)condition);
    Frame f(ctx, 16);
    for (u32 w = 0; w < 12; w += 4) {
        poll(ctx);
        st<u32>(ctx, f.at(w), 0);
    }
    s32 total = (s32)call(ctx, func_00280720, self, f.at(0), f.at(4), f.at(8));
    if (size < total) {
        mw_report(ctx, self, mw_msg::plugin_work_small);
        return ret(ctx, 0);
    }
    u32 own = ld<u32>(ctx, f.at(0));
    u32 ring = call(ctx, func_00266B28, self, work + own, ld<u32>(ctx, f.at(4)), ld<u32>(ctx, f.at(8)));
    if (ring == 0) {
        mw_report(ctx, self, mw_msg::plugin_no_ring);
        return ret(ctx, 0);
    }
    MwPluginRecord::ring.set(ctx, record, ring);
    u32 handle = call(ctx, func_00280788, self, work, own);
    if (handle == 0) {
        mw_report(ctx, self, mw_msg::plugin_not_created);
        return ret(ctx, 0);
    }
    MwPluginRecord::handle.set(ctx, record, handle);
    MwPluginRecord::active.set(ctx, record, 1);
    call(ctx, func_00287D88, self, MwPlayer::sfd.get(ctx, player), condition + 192, ring, 0u, 0u);
    ret(ctx, handle);
}

// Restart before a new start (player): stopped, its ring reset and made the target again.
GUEST_FUNCTION_EU(0x00280BF8, 0xB0, func_00280BF8) {
    u32 player = arg<0>(ctx), record = player + MwPlayer::audio_out;
    if (!mw_plugin_active(ctx, record)) return;
    call(ctx, func_00280880, self, record);
    u32 ring = MwPluginRecord::ring.get(ctx, record);
    sj_call(ctx, ring, SjInterface::reset, self);
    call(ctx, func_00287D88, self, MwPlayer::sfd.get(ctx, player), 192u + (u32)MwPluginRecord::condition.get(ctx, record), ring, 0u, 0u);
}

// Destroy (record).
GUEST_FUNCTION_EU(0x00280CA8, 0xA0, func_00280CA8) {
    u32 record = arg<0>(ctx);
    if (!mw_plugin_active(ctx, record)) return;
    call(ctx, func_002811A8, self);
    call(ctx, func_00280880, self, record);
    MwPluginRecord::active.set(ctx, record, 0);
    call(ctx, func_002807E0, self, MwPluginRecord::handle.get(ctx, record));
    sj_call(ctx, MwPluginRecord::ring.get(ctx, record), SjInterface::destroy, self);
    MwPluginRecord::handle.set(ctx, record, 0);
    call(ctx, func_002806C0, self);
}

}  // namespace guest

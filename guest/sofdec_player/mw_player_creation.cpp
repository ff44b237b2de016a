// Player handles: creation of a handle in the first free slot of the library's table, with its
// SFD handle, input buffers, input stream, seamless list, conversion object and user-data ring;
// destruction; and the library finish that destroys every handle and the sub-libraries.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

// Creation (MwCreateParams) -> the new handle, or 0.
GUEST_FUNCTION_EU(0x00279998, 0x398, mwPlyCreateSofdec) {
    u32 params = arg<0>(ctx);
    if (params == 0) {
        mw_report(ctx, self, mw_msg::create_no_params);
        return ret(ctx, 0);
    }
    // Anything but 1 refuses the parameters; no message is reported from here.
    if (call(ctx, func_00279DD8, self, params) != 1) return ret(ctx, 0);
    u32 h = 0;
    for (u32 i = 0; i < MwLibState::player_count; ++i) {
        poll(ctx);
        u32 p = mw_player(i);
        // The search only picks the slot. It stays marked free until the end of creation, so the
        // early returns below have nothing to give back.
        if (MwPlayer::used.get(ctx, p) == 0) {
            h = p;
            break;
        }
    }
    if (h == 0) {
        call(ctx, func_0027BCE8, self, (u32)-11);
        mw_report(ctx, self, mw_msg::create_no_slot);
        return ret(ctx, 0);
    }
    // Here nonzero means failure, the reverse of the parameter check above.
    if (call(ctx, func_00279D30, self, params) != 0) {
        mw_report(ctx, self, mw_msg::create_no_work);
        return ret(ctx, 0);
    }
    // Clearing the slot is what makes undo work: func_00279F08 releases the parts whose fields are
    // nonzero, so a leftover value from an earlier use would be taken for a live object.
    call(ctx, memset, self, h, 0u, MwPlayer::size_of);
    call(ctx, func_00279D80, self, h, params);
    sfd_bytes_copy(ctx, h + MwPlayer::params, params, MwCreateParams::size_of);  // the block may be unaligned
    // Failure from here on goes through the full destruction, which copes with a half-built
    // handle. Message 0 means that nothing is reported.
    auto undo = [&](u32 message) {
        if (message != 0) mw_report(ctx, self, message);
        call(ctx, func_00279F08, self, h);
        ret(ctx, 0);
    };
    u32 sfd = call(ctx, func_00278E68, self, h, params);
    MwPlayer::sfd.set(ctx, h, sfd);
    if (sfd == 0) return undo(mw_msg::create_no_sfd);
    // Calls the hook registered in the scratchpad code, if there is one, with the handle and the
    // enabled flag.
    call(ctx, func_0027CDD8, self, h);
    call(ctx, mwsfcre_AttachPicUsrBuf, self, h);
    Frame f(ctx, 32);
    // Six result words fill frame offsets 0 to 23. Only the first is used below, as buffer_size;
    // offset 24 is free for the condition query.
    call(ctx, func_002786B0, self, params, f.at(0), f.at(4), f.at(8), f.at(12), f.at(16), f.at(20));
    call(ctx, func_00279790, self, h, params, ld<u32>(ctx, MwLibState::frequency.addr(mw_lib_state)), (u32)MwLibState::factor_a.get(ctx, mw_lib_state));
    u32 ring = call(ctx, func_00279970, self, h);
    MwPlayer::ring_sj.set(ctx, h, ring);
    if (ring == 0) return undo(mw_msg::create_no_ring);
    // Made with address 0 and size 0 as a placeholder: mwSfdStartMem destroys it and makes another
    // over the caller's memory.
    u32 memory = call(ctx, func_00266110, self, 0u, 0u);
    MwPlayer::memory_sj.set(ctx, h, memory);
    if (memory == 0) return undo(mw_msg::create_no_memory);
    MwPlayer::created.set(ctx, h, 1);
    MwPlayer::buffer_size.set(ctx, h, ld<s32>(ctx, f.at(0)));
    MwPlayer::stepped.set(ctx, h, 0);
    MwPlayer::table.set(ctx, h, mw_player_table);
    MwPlayer::state.set(ctx, h, 0);
    s32 composition = ld<s32>(ctx, params + MwCreateParams::compo_mode.offset);
    MwPlayer::composition_given.set(ctx, h, composition);
    MwPlayer::composition.set(ctx, h, composition);
    st<u32>(ctx, f.at(24), 0);
    // A call result of 0 means the word was delivered; otherwise the field gets 0.
    s32 condition3 = call(ctx, func_00294CB8, self, sfd, 3u, f.at(24)) == 0 ? ld<s32>(ctx, f.at(24)) : 0;
    MwPlayer::adxt.set(ctx, h, condition3);
    MwPlayer::word112.set(ctx, h, 1);
    st<u32>(ctx, h + MwPlayer::linked.offset, 0);  // the four flag bytes +116..+119
    MwPlayer::suspend_copy.set(ctx, h, 0);
    call(ctx, func_00281D10, self, h, 0u);
    call(ctx, func_00281D20, self, h, 0u);
    MwPlayer::frame_sync.set(ctx, h, 1);
    MwPlayer::skipped.set(ctx, h, 0);
    u32 stream = call(ctx, func_00282018, self, ring);
    MwPlayer::reader.set(ctx, h, stream);
    if (stream == 0) return undo(0);
    // Must follow the store of reader, because func_0027D608 hands the flow limit to the stream
    // only when that field is nonzero.
    call(ctx, func_0027C8A8, self, h);
    u32 list = call(ctx, func_00261A40, self, ring);
    MwPlayer::seamless.set(ctx, h, list);
    MwPlayer::entries.set(ctx, h, 0);
    call(ctx, func_00261B98, self, list, stream);
    if ((s32)call(ctx, func_00279E40, self, h) == -1) return undo(0);
    u32 fx = call(ctx, func_0027E5D0, self, MwPlayer::fx_work.get(ctx, h), (u32)MwPlayer::fx_work_size.get(ctx, h), (u32)MwPlayer::width.get(ctx, h),
                  (u32)MwPlayer::height.get(ctx, h));
    MwPlayer::fx.set(ctx, h, fx);
    if (fx == 0) return undo(mw_msg::create_no_fx);
    call(ctx, func_0027EC48, self, h, (u32)MwPlayer::composition_param.get(ctx, h));
    u32 user_ring = call(ctx, func_0027F078, self, h);
    // A zero ring is a failure only for compositions that take one; for the others 0 is simply
    // stored. The handle is already destroyed in the failing case, so undo must not run again.
    if (user_ring == 0 && mw_takes_user_ring(MwPlayer::composition_param.get(ctx, h))) return ret(ctx, 0);  // destroyed there
    MwPlayer::compositor.set(ctx, h, user_ring);
    if (call(ctx, func_0027F108, self, h) != 0) return undo(mw_msg::create_user_attach);
    call(ctx, func_0027F168, self, h);
    call(ctx, func_0027B3B8, self, h);
    call(ctx, func_0027B438, self, h);
    // Set last, because the player server steps only handles whose used field is 1 and so passes
    // over one still being built.
    MwPlayer::used.set(ctx, h, 1);
    ret(ctx, h);
}

// Destruction (handle or 0).
GUEST_FUNCTION_EU(0x00279F08, 0x108, func_00279F08) {
    u32 h = arg<0>(ctx);
    if (h == 0) return;
    // Playback is stopped first, while the stream, list and SFD handle still exist.
    call(ctx, func_0027C5F8, self, h);
    // Cleared before the parts go, so a server pass skips this handle during the teardown.
    MwPlayer::used.set(ctx, h, 0);
    call(ctx, func_0027F0D8, self, h);
    if (u32 fx = MwPlayer::fx.get(ctx, h)) call(ctx, func_0027E5E8, self, fx);
    if (u32 list = MwPlayer::seamless.get(ctx, h)) call(ctx, func_00261B48, self, list);
    if (u32 stream = MwPlayer::reader.get(ctx, h)) call(ctx, func_00282030, self, stream);
    // The ring goes after the seamless list and the input stream, which were both created on it.
    if (u32 ring = MwPlayer::ring_sj.get(ctx, h)) sj_call(ctx, ring, SjInterface::destroy, self);
    if (u32 memory = MwPlayer::memory_sj.get(ctx, h)) sj_call(ctx, memory, SjInterface::destroy, self);
    if (u32 sfd = MwPlayer::sfd.get(ctx, h)) call(ctx, func_00279748, self, sfd);
    call(ctx, func_00280CA8, self, h + MwPlayer::audio_out);
    call(ctx, func_0027A498, self, h);
    // A nonzero result is only reported; the destruction carries on.
    if (call(ctx, func_0027A518, self, h) != 0) mw_report(ctx, self, mw_msg::destroy_allocations);
    call(ctx, memset, self, h, 0u, MwPlayer::size_of);
    MwPlayer::used.set(ctx, h, 0);
    // The wipe also cleared the operations table pointer, so it is put back and the freed slot
    // keeps a valid one.
    MwPlayer::table.set(ctx, h, mw_player_table);
}

// Library finish: the last one destroys every handle, then finishes the sub-libraries. A finish
// without a set-up leaves the count at 0.
GUEST_FUNCTION_EU(0x0027BBE8, 0x100, func_0027BBE8) {
    s32 count = ld<s32>(ctx, mw_init_count);
    if (count <= 0) {
        static u32 told;
        // The counter lets the message through on the first surplus finish only.
        if (!told++) log_line("sofdec", "player library finished more often than set up");
        return;
    }
    st<s32>(ctx, mw_init_count, --count);
    // With two set-ups, the first finish takes the count from 2 to 1 and stops here; the second
    // reaches 0 and goes on.
    if (count != 0) return;
    for (u32 i = 0; i < MwLibState::player_count; ++i) {
        poll(ctx);
        u32 p = mw_player(i);
        // Players go before the sub-libraries, since destroying a handle still calls into streams,
        // lists and rings.
        if (MwPlayer::used.get(ctx, p) == 1) call(ctx, func_00279F08, self, p);
    }
    call(ctx, func_00280FC0, self);
    call(ctx, func_00280ED0, self);
    call(ctx, func_00280F70, self);
    call(ctx, func_00280F20, self);
    call(ctx, func_0027E5B0, self);
    call(ctx, func_002624A8, self);
    call(ctx, func_0027BDE0, self);
    call(ctx, func_0024C070, self);
    call(ctx, func_00281E70, self);
    call(ctx, func_002676B0, self);
    call(ctx, func_00266090, self);
    call(ctx, func_00266AA8, self);
    // Resets the scratchpad swap to its starting values: enabled, no hook, the game's contents
    // current and DMA copies.
    call(ctx, func_0027CC60, self);
    call(ctx, func_00280DF8, self);
}

}  // namespace guest

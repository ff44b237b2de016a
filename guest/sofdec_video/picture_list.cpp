// The picture list of a video decoder record: the states of its sixteen picture entries, the
// search for a free entry and for the earliest ready pictures, and the hand-out of a picture to
// the player as a frame, its return and the player's holds on it.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// Passes pictures from decoder to player through a state word per entry: 0 free, 1 claimed, 2
// ready, 3 returned but still needed by the decoder, 4 ready and still needed by the decoder.
// Claiming, counting and the search for the earliest picture walk the entries under the lock; the
// state setters take no lock themselves. A hand-out goes from the ready count to the earliest
// entry to the frame record with the same index, and a return maps the frame's address back. One
// handed-out entry is remembered per decoder record, so a frame has to come back before a
// different one goes out.
GUEST_DECLARE2(func_0028F2F0, 0x0028F2F0, 0x00292240);
GUEST_DECLARE2(func_0028F4A8, 0x0028F4A8, 0x002923F8);
GUEST_DECLARE2(func_0028F920, 0x0028F920, 0x00292870);
GUEST_DECLARE2(func_0028EC20, 0x0028EC20, 0x00291B70);
GUEST_DECLARE2(func_0028EE78, 0x0028EE78, 0x00291DC8);
GUEST_DECLARE2(func_0028EF48, 0x0028EF48, 0x00291E98);
GUEST_DECLARE2(func_0028F230, 0x0028F230, 0x00292180);
GUEST_DECLARE2(func_0028F278, 0x0028F278, 0x002921C8);
GUEST_DECLARE2(func_0028F458, 0x0028F458, 0x002923A8);

// The SFD lock around a walk of the list; the lock's argument is a word of the caller's frame.
// The unlock is a call: results go to $v0 only after the lock's scope.
struct PictureListLock {
    // The guest frame is a member so that the word given to the lock call stays reserved until the
    // unlock.
    PictureListLock(GuestContext* c, u32 ra) : ctx(c), self(ra), frame(c, 0x10) { call(ctx, func_00287C60, self, frame.at(0)); }
    // A destructor's body runs before its members are destroyed, so the guest frame still exists
    // during this call.
    ~PictureListLock() { call(ctx, func_00287C78, self); }
    GuestContext* ctx;
    u32 self;
    Frame frame;
};

// State 4 counts as ready as well: the player may take a picture while the decoder still needs it.
KV_INLINE bool picture_list_ready(GuestContext* ctx, u32 e) {
    u32 s = VideoPictureEntry::state.get(ctx, e);
    return s == 2 || s == 4;
}

// Sets the mark that turns a ready count of 0 into -1 and lets a single ready picture be reported
// as the last one.
GUEST_FUNCTION2(0x0028F2C0, 16, 0x00292210, 16, func_0028F2C0) { SfdVideoDecoder::end_of_pictures.set(ctx, sfd_decoder(ctx, arg<0>(ctx)), 1); }
GUEST_FUNCTION2(0x0028F2D0, 12, 0x00292220, 12, func_0028F2D0) { ret(ctx, SfdVideoDecoder::end_of_pictures.get(ctx, sfd_decoder(ctx, arg<0>(ctx)))); }
GUEST_FUNCTION2(0x0028F2E0, 12, 0x00292230, 12, func_0028F2E0) { SfdVideoDecoder::header_flag.set(ctx, sfd_decoder(ctx, arg<0>(ctx)), arg<1>(ctx)); }

// A null entry stores nothing, yet the value is still returned as the result.
static void picture_list_set(GuestContext* ctx, u32 value) {
    if (u32 e = arg<0>(ctx)) VideoPictureEntry::state.set(ctx, e, value);
    ret(ctx, value);
}
GUEST_FUNCTION2(0x0028F418, 16, 0x00292368, 16, func_0028F418) { picture_list_set(ctx, 0); }
GUEST_FUNCTION2(0x0028F428, 20, 0x00292378, 20, func_0028F428) { picture_list_set(ctx, 2); }
GUEST_FUNCTION2(0x0028F440, 20, 0x00292390, 20, func_0028F440) { picture_list_set(ctx, 4); }
// The player's release: still needed by the decoder (4) becomes returned (3), else free.
GUEST_FUNCTION2(0x0028F458, 40, 0x002923A8, 40, func_0028F458) {
    // An entry in state 4 needs both releases, in either order: it goes 4, 3, 0 when the player
    // lets go first and 4, 2, 0 when the decoder does.
    if (u32 e = arg<0>(ctx)) VideoPictureEntry::state.set(ctx, e, VideoPictureEntry::state.get(ctx, e) == 4 ? 3 : 0);
}
// The decoder's release: still needed by the player (4) becomes ready (2), else free.
GUEST_FUNCTION2(0x0028F480, 40, 0x002923D0, 40, func_0028F480) {
    if (u32 e = arg<0>(ctx)) VideoPictureEntry::state.set(ctx, e, VideoPictureEntry::state.get(ctx, e) == 4 ? 2 : 0);
}

// Claims the first free entry by moving it to state 1, or returns 0 when every entry is in use or
// held.
GUEST_FUNCTION2(0x0028F390, 136, 0x002922E0, 136, func_0028F390) {
    u32 record = sfd_decoder(ctx, arg<0>(ctx));
    u32 found = 0;
    {
        PictureListLock lock(ctx, self);
        s32 n = SfdVideoDecoder::entry_count.get(ctx, record);
        for (s32 i = 0; i < n; ++i) {
            poll(ctx);
            u32 e = SfdVideoDecoder::picture(record, (u32)i);
            // A hold outlasts the release: an entry in state 0 with one hold left is passed over
            // until that hold is dropped.
            if (VideoPictureEntry::state.get(ctx, e) == 0 && VideoPictureEntry::holds.get(ctx, e) == 0) {
                // The claim is made before the lock is released, so that another walk under the
                // lock no longer sees the entry as free.
                VideoPictureEntry::state.set(ctx, e, 1);
                found = e;
                break;
            }
        }
    }
    ret(ctx, found);
}

GUEST_FUNCTION2(0x0028F2F0, 156, 0x00292240, 156, func_0028F2F0) {
    u32 record = sfd_decoder(ctx, arg<0>(ctx));
    s32 ready = 0;
    {
        PictureListLock lock(ctx, self);
        s32 n = SfdVideoDecoder::entry_count.get(ctx, record);
        for (s32 i = 0; i < n; ++i) {
            poll(ctx);
            if (picture_list_ready(ctx, SfdVideoDecoder::picture(record, (u32)i))) ++ready;
        }
    }
    // The result tells "none yet" (0) from "none will come" (-1). With two pictures ready and the
    // end marked it is still 2, so the remaining pictures are drained first.
    ret(ctx, ready == 0 && SfdVideoDecoder::end_of_pictures.get(ctx, record) == 1 ? (u32)-1 : (u32)ready);
}

// 1 when there is no candidate yet or the entry's time is strictly earlier.
GUEST_FUNCTION2(0x0028F920, 28, 0x00292870, 28, func_0028F920) {
    u32 candidate = arg<0>(ctx), e = arg<1>(ctx);
    // Equal times keep the candidate, so among entries with times 40, 20, 20 the second one wins
    // over the third.
    ret(ctx, candidate == 0 || VideoPictureEntry::time.get(ctx, e) < VideoPictureEntry::time.get(ctx, candidate) ? 1u : 0u);
}

// Returns the earliest ready entry, or 0 when there is none, and reports through the second
// argument whether it is the final picture.
GUEST_FUNCTION2(0x0028F4A8, 228, 0x002923F8, 228, func_0028F4A8) {
    u32 record = sfd_decoder(ctx, arg<0>(ctx)), last = arg<1>(ctx);
    u32 candidate = 0;
    s32 ready = 0;
    {
        PictureListLock lock(ctx, self);
        s32 n = SfdVideoDecoder::entry_count.get(ctx, record);
        for (s32 i = 0; i < n; ++i) {
            poll(ctx);
            u32 e = SfdVideoDecoder::picture(record, (u32)i);
            if (!picture_list_ready(ctx, e)) continue;
            ++ready;
            if (call(ctx, func_0028F920, self, candidate, e)) candidate = e;
        }
    }
    // A picture is the last one only if it is the single ready entry and the end has been marked;
    // with two ready, the word stays 0 even after the end.
    st<u32>(ctx, last, ready == 1 && SfdVideoDecoder::end_of_pictures.get(ctx, record) != 0 ? 1u : 0u);
    ret(ctx, candidate);
}

// The earliest and second earliest ready pictures (the caller holds the lock).
GUEST_FUNCTION2(0x0028F820, 252, 0x00292770, 252, func_0028F820) {
    u32 record = sfd_decoder(ctx, arg<0>(ctx)), earliest = arg<1>(ctx), second = arg<2>(ctx);
    // The two output words also hold the running result, so they must start at 0, which the
    // comparison takes as "no candidate yet".
    st<u32>(ctx, earliest, 0);
    st<u32>(ctx, second, 0);
    s32 n = SfdVideoDecoder::entry_count.get(ctx, record);
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 e = SfdVideoDecoder::picture(record, (u32)i);
        if (!picture_list_ready(ctx, e)) continue;
        // A new earliest entry pushes the old one into second place. Times 30, 10, 20 give 30 and
        // none, then 10 and 30, then 10 and 20.
        if (call(ctx, func_0028F920, self, ld<u32>(ctx, earliest), e)) {
            st<u32>(ctx, second, ld<u32>(ctx, earliest));
            st<u32>(ctx, earliest, e);
        } else if (call(ctx, func_0028F920, self, ld<u32>(ctx, second), e)) {
            st<u32>(ctx, second, e);
        }
    }
}

// Gives the player its next frame. The result is 0 in all cases, so success shows only in the
// output word, which holds the FrameInfo address or 0. The entry's state is not changed here; the
// picture stays ready until the frame is returned.
GUEST_FUNCTION2(0x0028EB80, 160, 0x00291AD0, 160, func_0028EB80) {
    u32 handle = arg<0>(ctx), out = arg<1>(ctx);
    st<u32>(ctx, out, 0);
    if (call(ctx, func_0028F2F0, self, handle) == (u32)-1) return ret(ctx, 0);
    Frame f(ctx, 0x10);
    u32 p = call(ctx, func_0028F4A8, self, handle, f.at(0));
    if (p == 0) return ret(ctx, 0);
    call(ctx, func_0028EC20, self, handle, p, out);
    // The output is still 0 if the entry had no frame record; the handle then keeps its previous
    // frame time and rate.
    if (u32 info = ld<u32>(ctx, out)) {
        SfdHandle::last_frame_time.set(ctx, handle, ld<s32>(ctx, info + 20));
        SfdHandle::last_frame_rate.set(ctx, handle, ld<s32>(ctx, info + 24));
    }
    ret(ctx, 0);
}

// Marks the entry's frame record handed out and fills its FrameInfo.
GUEST_FUNCTION2(0x0028EC20, 520, 0x00291B70, 520, func_0028EC20) {
    u32 handle = arg<0>(ctx), e = arg<1>(ctx), out = arg<2>(ctx);
    u32 frame = call(ctx, func_0028F278, self, handle, e);
    if (frame == 0) {
        // The entry comes from the list, which pairs every entry with a frame record.
        static u32 told;
        // Logs the first occurrence only, and the output word is left as the caller set it.
        if (!told++) log_line("sofdec", "picture list: entry %08X has no frame record", e);
        return;
    }
    // This word is the record's handed-out mark; func_0028EE78 refuses a frame whose mark is not
    // 1.
    st<u32>(ctx, frame, 1);
    SfdVideoDecoder::handed_out.set(ctx, sfd_decoder(ctx, handle), e);
    // The player gets an address 8 bytes into the record, past the mark; func_0028EF48 subtracts
    // the same 8 on the way back.
    u32 fi = frame + 8, b = e + VideoPictureEntry::info;
    st<u32>(ctx, out, fi);
    for (u32 o = 0; o < 16; o += 4) st<u32>(ctx, fi + o, ld<u32>(ctx, b + o));  // no poll: four words
    st<u32>(ctx, fi + 16, ld<u32>(ctx, b + 24));
    st<u32>(ctx, fi + 20, ld<u32>(ctx, e + 56));
    st<u32>(ctx, fi + 24, ld<u32>(ctx, e + 60));
    st<u32>(ctx, fi + 28, (u32)SfdHandle::output_layout.get(ctx, handle));
    st<u32>(ctx, fi + 32, ld<u32>(ctx, e + 8));
    for (u32 o = 0; o < 20; o += 4) st<u32>(ctx, fi + 36 + o, ld<u32>(ctx, e + 64 + o));  // no poll: five words
    st<u32>(ctx, fi + 56, ld<u32>(ctx, e + 84));
    st<u32>(ctx, fi + 60, ld<u32>(ctx, b + 64));
    st<u32>(ctx, fi + 64, ld<u32>(ctx, b + 68));
    // Derived rather than copied: a zero in the word at b + 64 gives 2, any other value gives 1.
    st<u32>(ctx, fi + 72, ld<u32>(ctx, b + 64) == 0 ? 2u : 1u);
    st<u64>(ctx, fi + 80, ld<u64>(ctx, e + 216));
    st<u32>(ctx, fi + 88, ld<u32>(ctx, b + 56));
    st<u32>(ctx, fi + 92, ld<u32>(ctx, b + 60));
    st<u32>(ctx, fi + 96, ld<u32>(ctx, b + 72));
    st<u32>(ctx, fi + 100, ld<u32>(ctx, b + 76));
    st<u16>(ctx, fi + 104, ld<u16>(ctx, b + 80));
    st<u16>(ctx, fi + 106, ld<u16>(ctx, b + 82));
    // The source byte at b + 88 is passed over, so the two runs, apart in the entry, lie side by
    // side at +108 to +122.
    for (u32 o = 0; o < 3; ++o) st<u8>(ctx, fi + 108 + o, ld<u8>(ctx, b + 85 + o));   // no poll: three bytes
    for (u32 o = 0; o < 12; ++o) st<u8>(ctx, fi + 111 + o, ld<u8>(ctx, b + 89 + o));  // no poll: twelve bytes
}

// Runs func_0028EE78 under the lock and keeps its result in a local, since the unlock is a call
// too.
GUEST_FUNCTION2(0x0028EE28, 80, 0x00291D78, 80, func_0028EE28) {
    u32 handle = arg<0>(ctx), f = arg<1>(ctx);
    u32 r;
    {
        PictureListLock lock(ctx, self);
        r = call(ctx, func_0028EE78, self, handle, f);
    }
    ret(ctx, r);
}

// Takes back the frame handed out last.
GUEST_FUNCTION2(0x0028EE78, 204, 0x00291DC8, 204, func_0028EE78) {
    u32 handle = arg<0>(ctx), f = arg<1>(ctx), record = sfd_decoder(ctx, handle);
    u32 frame = call(ctx, func_0028EF48, self, handle, f);
    // Both checks come before any change, so a refused frame leaves everything as it was.
    // Returning the same frame twice fails here, because the first return cleared the mark.
    if (ld<u32>(ctx, frame) != 1) return ret(ctx, call(ctx, func_002879A8, self, handle, 0xFF000F0Eu));
    // The frame must also belong to the entry remembered at the last hand-out; an older frame
    // still marked 1 is refused.
    if (call(ctx, func_0028F230, self, handle, f) != SfdVideoDecoder::handed_out.get(ctx, record))
        return ret(ctx, call(ctx, func_002879A8, self, handle, 0xFF000F0Fu));
    st<u32>(ctx, frame, 0);
    // Goes through the player's release, so a picture the decoder still needs moves to state 3
    // instead of becoming free.
    call(ctx, func_0028F458, self, SfdVideoDecoder::handed_out.get(ctx, record));
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x0028EF48, 8, 0x00291E98, 8, func_0028EF48) { ret(ctx, arg<1>(ctx) - 8); }

GUEST_FUNCTION2(0x0028F230, 72, 0x00292180, 72, func_0028F230) {
    u32 handle = arg<0>(ctx), f = arg<1>(ctx), record = sfd_decoder(ctx, handle);
    // Frame record i belongs to picture entry i, and records are 136 bytes apart: the frame of
    // entry 2 lies at frame_records + 8 + 272. An address that matches no record gives 0.
    for (u32 i = 0; i < 16; ++i) {
        poll(ctx);
        if (f == handle + SfdHandle::frame_records + 8 + 136 * i) return ret(ctx, SfdVideoDecoder::picture(record, i));
    }
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x0028F278, 72, 0x002921C8, 72, func_0028F278) {
    u32 handle = arg<0>(ctx), e = arg<1>(ctx), record = sfd_decoder(ctx, handle);
    s32 n = SfdVideoDecoder::entry_count.get(ctx, record);
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        // Returns the start of the record, mark included, not the FrameInfo 8 bytes further on.
        if (e == SfdVideoDecoder::picture(record, (u32)i)) return ret(ctx, handle + SfdHandle::frame_records + 136 * (u32)i);
    }
    ret(ctx, 0);
}

// The player's holds on a frame.
static void picture_list_hold(GuestContext* ctx, s32 change, u32 bad_handle, u32 no_entry, u32 self) {
    u32 handle = arg<0>(ctx), f = arg<1>(ctx);
    // A nonzero result rejects the handle, so the error is reported with handle 0 and no count is
    // touched.
    if (call(ctx, func_00287BC8, self, handle) != 0) {
        call(ctx, func_002879A8, self, 0u, bad_handle);
        return;
    }
    if (u32 e = call(ctx, func_0028F230, self, handle, f)) {
        // The count stops at 0 because func_0028F390 claims an entry only when its holds equal 0;
        // a negative count would keep the entry from being claimed.
        s32 holds = VideoPictureEntry::holds.get(ctx, e) + change;
        VideoPictureEntry::holds.set(ctx, e, holds < 0 ? 0 : holds);
    } else {
        call(ctx, func_002879A8, self, handle, no_entry);
    }
    SfdHandle::frame_holds.set(ctx, handle, SfdHandle::frame_holds.get(ctx, handle) + change);
}
GUEST_FUNCTION2(0x0028F0E8, 156, 0x00292038, 156, func_0028F0E8) { picture_list_hold(ctx, 1, 0xFF000188, 0xFF000F30, self); }
GUEST_FUNCTION2(0x0028F188, 164, 0x002920D8, 164, func_0028F188) { picture_list_hold(ctx, -1, 0xFF000189, 0xFF000F31, self); }

}  // namespace guest

// The toIPU input ring: 2048-byte sectors with one DMA source tag each, into which stream bytes
// are written and committed, and from which whole sectors are handed to the running DMA chain by
// rewriting tags in place; and the guarded writes of the IPU channels' control registers.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// Feeds compressed stream bytes to the IPU from a circular buffer that DMA reads in place. A write
// asks func_0028FC40 for free space, copies through func_00290BB8 and is counted by func_0028FD30
// as uncommitted; func_0028FE00 later turns the whole sectors among those bytes into chain tags
// and restarts the channel. Position is kept as the read index, the queued sector count and the
// uncommitted byte count, changed here under the ring's semaphore. func_0028FA88 has to run first,
// and func_00290418 ends the ring's use.
GUEST_DECLARE2(func_0028FB00, 0x0028FB00, 0x00292A50);
GUEST_DECLARE2(func_0028FA60, 0x0028FA60, 0x002929B0);
GUEST_DECLARE2(func_0028F9F8, 0x0028F9F8, 0x00292948);
GUEST_DECLARE2(func_0028F940, 0x0028F940, 0x00292890);
GUEST_DECLARE2(func_0028FC40, 0x0028FC40, 0x00292B90);
GUEST_DECLARE2(func_0028FD30, 0x0028FD30, 0x00292C80);
GUEST_DECLARE2(func_00290BB8, 0x00290BB8, 0x00293B08);

// Each wait needs its signal on the way out, early returns included, or the next ring call blocks.
static void ipu_ring_wait(GuestContext* ctx, u32 ring, u32 self) { call(ctx, func_0010F6A0, self, IpuInputRing::semaphore.get(ctx, ring)); }
static u32 ipu_ring_signal(GuestContext* ctx, u32 ring, u32 self) { return call(ctx, func_0010F680, self, IpuInputRing::semaphore.get(ctx, ring)); }

// A tag takes 16 bytes, and k may equal the sector count: that is the closing tag, so the list
// holds one more tag than there are sectors.
KV_INLINE u32 ipu_ring_tag(GuestContext* ctx, u32 ring, s32 k) { return IpuInputRing::tags.get(ctx, ring) + 16 * (u32)k; }
KV_INLINE u32 ipu_ring_sector(GuestContext* ctx, u32 ring, s32 k) {
    return (IpuInputRing::base.get(ctx, ring) + 2048 * (u32)k) & 0x0FFFFFFF;
}

// The fields are stored before func_0028FB00 runs because it builds the tags and the table from
// them.
GUEST_FUNCTION2(0x0028FA88, 120, 0x002929D8, 120, func_0028FA88) {
    using namespace IpuInputRing;
    u32 ring = arg<0>(ctx), base_address = arg<1>(ctx), tag_list = arg<2>(ctx), table_address = arg<4>(ctx);
    s32 n = arg<3, s32>(ctx);
    entries.set(ctx, ring, arg<5, s32>(ctx));
    ring_size.set(ctx, ring, n * 2048);
    sectors.set(ctx, ring, n);
    base.set(ctx, ring, base_address);
    table.set(ctx, ring, table_address);
    // Tags are written through the uncached view, so the DMA controller finds them in memory
    // without a cache flush; the mask with 0x0FFFFFFF gives back the address it uses.
    tags.set(ctx, ring, (tag_list & 0x0FFFFFFF) | 0x20000000);
    Frame f(ctx, 0x20);
    u32 block = f.at(0);
    st<s32>(ctx, block + 4, 1);
    st<s32>(ctx, block + 8, 1);
    semaphore.set(ctx, ring, call(ctx, func_0010F660, self, block));
    call(ctx, func_0028FB00, self, ring);
    // Cleared here and not in func_0028FB00, which leaves the running byte total alone.
    committed.set(ctx, ring, 0);
    ret(ctx, 1);
}

// Puts the ring back to empty and builds the full tag list. The channel is left stopped;
// func_0028FE00 starts it once a sector is queued.
GUEST_FUNCTION2(0x0028FB00, 316, 0x00292A50, 316, func_0028FB00) {
    using namespace IpuInputRing;
    u32 ring = arg<0>(ctx);
    running.set(ctx, ring, 1);
    read_index.set(ctx, ring, 0);
    queued.set(ctx, ring, 0);
    uncommitted.set(ctx, ring, 0);
    word88.set(ctx, ring, 0);
    word92.set(ctx, ring, 0);
    s32 count = entries.get(ctx, ring);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 e = table.get(ctx, ring) + 24 * (u32)i;
        st<s64>(ctx, e, -1);
        st<s64>(ctx, e + 8, -1);
        st<u32>(ctx, e + 16, 0);
        st<u32>(ctx, e + 20, 0);
    }
    s32 n = sectors.get(ctx, ring);
    for (s32 k = 0; k < n; ++k) {
        poll(ctx);
        // Id 3 (ref) sends 128 quadwords of 16 bytes, one 2048-byte sector, and goes on to the
        // next tag. No tag ends the chain yet; func_0028FE00 writes the ending one before it
        // starts the channel.
        call(ctx, func_0028FA60, self, ipu_ring_tag(ctx, ring, k), ipu_ring_sector(ctx, ring, k), 3u, 128u);
    }
    // The closing tag, id 2 (next) with no data, leads back to tag 0 and makes the list a ring.
    call(ctx, func_0028FA60, self, ipu_ring_tag(ctx, ring, n), tags.get(ctx, ring) & 0x0FFFFFFF, 2u, 0u);
    // With a zero count and the tag address at tag 0, the first start fetches that tag before it
    // sends data.
    st<u32>(ctx, TO_IPU_QWC, 0);
    st<u32>(ctx, TO_IPU_MADR, base.get(ctx, ring) & 0x0FFFFFFF);
    st<u32>(ctx, TO_IPU_TADR, tags.get(ctx, ring) & 0x0FFFFFFF);
    call(ctx, func_0028F9F8, self, 5u);
    ret(ctx, 1);
}

// A tag of the ring's list, which its callers reach through the uncached view.
GUEST_FUNCTION2(0x0028FA60, 36, 0x002929B0, 36, func_0028FA60) {
    // Address in the upper word, id in bits 28 to 30 and quadword count in the low bits, stored as
    // one 64-bit write so that no half-changed tag is left in memory.
    st_uncached<u64>(ctx, arg<0>(ctx), (u64)arg<1>(ctx) << 32 | (u64)(arg<2>(ctx) << 28 | arg<3>(ctx)));
}

// A channel control word written with interrupts off and all DMA suspended.
static void ipu_ring_chcr(GuestContext* ctx, u32 chcr, u32 value, u32 self) {
    // The control word is changed only while bit 16 of D_ENABLEW holds the DMA controller
    // suspended; the other enable bits are read back and kept. Interrupts stay off throughout, so
    // no handler runs between suspend and release.
    call(ctx, func_001186A0, self);
    st<u32>(ctx, D_ENABLEW, ld<u32>(ctx, D_ENABLER) | 0x10000);
    st<u32>(ctx, chcr, value);
    st<u32>(ctx, D_ENABLEW, ld<u32>(ctx, D_ENABLER) & 0xFFFEFFFF);
    call(ctx, func_001186F8, self);
}
GUEST_FUNCTION2(0x0028F990, 100, 0x002928E0, 100, func_0028F990) { ipu_ring_chcr(ctx, FROM_IPU_CHCR, arg<0>(ctx), self); }
GUEST_FUNCTION2(0x0028F9F8, 100, 0x00292948, 100, func_0028F9F8) { ipu_ring_chcr(ctx, TO_IPU_CHCR, arg<0>(ctx), self); }

// The sector a DMA memory address lies in; the address just past the closing tag is sector 0.
GUEST_FUNCTION2(0x0028F940, 76, 0x00292890, 76, func_0028F940) {
    using namespace IpuInputRing;
    u32 ring = arg<0>(ctx), madr = arg<1>(ctx);
    // The closing tag's data would follow the tag itself, so with none to send MADR rests 16 bytes
    // past it: for 256 sectors, at the list's start + 4112. An address at the ring's end yields
    // the sector count, not 0, and callers must reduce it.
    u32 past_close = (tags.get(ctx, ring) + (u32)sectors.get(ctx, ring) * 16 + 16) & 0x0FFFFFFF;
    ret(ctx, madr == past_close ? 0u : (u32)div32((s32)(madr - base.get(ctx, ring)), 2048));
}

// The free space after the data, in up to two pieces; two sectors always stay free.
GUEST_FUNCTION2(0x0028FC40, 236, 0x00292B90, 236, func_0028FC40) {
    using namespace IpuInputRing;
    u32 ring = arg<0>(ctx), p1 = arg<1>(ctx), l1 = arg<2>(ctx), p2 = arg<3>(ctx), l2 = arg<4>(ctx);
    ipu_ring_wait(ctx, ring, self);
    s32 size = ring_size.get(ctx, ring), held = queued.get(ctx, ring), open = uncommitted.get(ctx, ring);
    // Example with 256 sectors, read index 250, 4 queued and 100 bytes open: w is 520292 and the
    // tail 3996, room is 511900, so the second piece is 507904 bytes from the base.
    s32 w = rem32((read_index.get(ctx, ring) + held) * 2048 + open, size);
    s32 room = (sectors.get(ctx, ring) - held) * 2048 - open - 4096;
    s32 tail = size - w;
    st<u32>(ctx, p1, base.get(ctx, ring) + (u32)w);
    if (tail < room) {
        st<s32>(ctx, l1, tail);
        st<u32>(ctx, p2, base.get(ctx, ring));
        st<s32>(ctx, l2, room - tail);
    } else {
        // Room can be negative when nearly every sector is queued; func_00290BB8 then finds the
        // data too long and copies nothing.
        st<s32>(ctx, l1, room);
        st<u32>(ctx, p2, 0);
        st<s32>(ctx, l2, 0);
    }
    ipu_ring_signal(ctx, ring, self);
}

GUEST_FUNCTION2(0x0028FD30, 80, 0x00292C80, 80, func_0028FD30) {
    using namespace IpuInputRing;
    u32 ring = arg<0>(ctx);
    s32 n = arg<1, s32>(ctx);
    ipu_ring_wait(ctx, ring, self);
    // The count is not checked against the free space, so it must be what was really copied into
    // the pieces from func_0028FC40.
    uncommitted.set(ctx, ring, uncommitted.get(ctx, ring) + n);
    committed.set(ctx, ring, committed.get(ctx, ring) + (u64)(s64)n);
    ipu_ring_signal(ctx, ring, self);
}

// Takes back bytes written but not yet committed to sectors: no more than there are.
GUEST_FUNCTION2(0x0028FD80, 128, 0x00292CD0, 128, func_0028FD80) {
    using namespace IpuInputRing;
    u32 ring = arg<0>(ctx);
    s32 n = arg<1, s32>(ctx);
    ipu_ring_wait(ctx, ring, self);
    s32 open = uncommitted.get(ctx, ring);
    // Sectors already handed to the chain are out of reach, since func_0028FE00 leaves only the
    // remainder uncommitted. The return value is the count asked for, not the count taken.
    s32 taken = n < open ? n : open;
    uncommitted.set(ctx, ring, open - taken);
    committed.set(ctx, ring, committed.get(ctx, ring) - (u64)(s64)taken);
    ipu_ring_signal(ctx, ring, self);
    ret(ctx, (u32)n);
}

// Hands the whole sectors written since the last call to the running chain.
GUEST_FUNCTION2(0x0028FE00, 508, 0x00292D50, 508, func_0028FE00) {
    using namespace IpuInputRing;
    u32 ring = arg<0>(ctx);
    ipu_ring_wait(ctx, ring, self);
    if (running.get(ctx, ring) == 0) {
        ipu_ring_signal(ctx, ring, self);
        return ret(ctx, 0);
    }
    // The channel is stopped first so that MADR and the tags hold still while the position is
    // worked out and the chain extended.
    call(ctx, func_0028F9F8, self, 5u);
    u32 control = ld<u32>(ctx, TO_IPU_CHCR), madr = ld<u32>(ctx, TO_IPU_MADR);
    s32 index = (s32)call(ctx, func_0028F940, self, ring, madr);
    s32 n = sectors.get(ctx, ring), read = read_index.get(ctx, ring), held = queued.get(ctx, ring);
    // Adding n keeps the dividend from going negative over the wrap. With 256 sectors, read index
    // 254, 3 queued and DMA in sector 0, 2 are consumed, 1 stays queued and the read index becomes
    // 0.
    s32 consumed = rem32(n + index - read, n);
    held -= consumed;
    read = rem32(read + consumed, n);
    s32 fill = read + held;
    s32 f = rem32(fill, n);
    s32 open = uncommitted.get(ctx, ring);
    s32 whole = div32(open, 2048);
    uncommitted.set(ctx, ring, open - whole * 2048);
    if (whole > 0) {
        // The tag that ended the chain becomes a ref, so DMA runs on into the new sectors. This
        // precedes the loop because, when a whole ring is handed over, the loop comes round to
        // this same tag and must leave it as the end.
        s32 last = rem32(n + fill - 1, n);
        call(ctx, func_0028FA60, self, ipu_ring_tag(ctx, ring, last), ipu_ring_sector(ctx, ring, last), 3u, 128u);
        for (s32 j = 0; j < whole; ++j) {
            poll(ctx);
            // Only the newest sector gets id 0 (refe), which stops the channel after its data.
            // With 5000 bytes open, two sectors are tagged 3 and 0, and 904 bytes stay
            // uncommitted.
            call(ctx, func_0028FA60, self, ipu_ring_tag(ctx, ring, f), ipu_ring_sector(ctx, ring, f), j == whole - 1 ? 0u : 3u, 128u);
            f = rem32(f + 1, n);
        }
    }
    held += whole;
    read_index.set(ctx, ring, read);
    queued.set(ctx, ring, held);
    // CHCR keeps the id of the tag last fetched. If that was the ending one, the channel would
    // stop after the current sector despite the new tags, so id 3 is put in its place. With
    // nothing queued the channel stays stopped.
    if (held != 0) call(ctx, func_0028F9F8, self, whole > 0 ? (control & 0x0FFFFFFF) | 0x30000000 | 0x100 : control | 0x100);
    ipu_ring_signal(ctx, ring, self);
    ret(ctx, 1);
}

// Writes stream bytes into the free space; nothing when they do not fit.
GUEST_FUNCTION2(0x00290820, 160, 0x00293770, 160, func_00290820) {
    u32 ring = arg<0>(ctx), src = arg<1>(ctx), n = arg<2>(ctx);
    Frame f(ctx, 0x20);
    u32 p1 = f.at(0), l1 = f.at(4), p2 = f.at(8), l2 = f.at(12);
    call(ctx, func_0028FC40, self, ring, p1, l1, p2, l2);
    // Uncached destinations put the bytes straight into memory, where DMA reads them. The
    // semaphore is free during the copy, so the pieces hold good only with one writer at a time.
    u32 d1 = (ld<u32>(ctx, p1) & 0x0FFFFFFF) | 0x20000000, d2 = (ld<u32>(ctx, p2) & 0x0FFFFFFF) | 0x20000000;
    u32 copied = call(ctx, func_00290BB8, self, d1, ld<u32>(ctx, l1), d2, ld<u32>(ctx, l2), src, n, 0u, 0u);
    call(ctx, func_0028FD30, self, ring, copied);
    ret(ctx, copied);
}

// Two source pieces into two destination pieces, in order; nothing when they do not fit.
GUEST_FUNCTION2(0x00290BB8, 300, 0x00293B08, 300, func_00290BB8) {
    u32 d1 = arg<0>(ctx), d2 = arg<2>(ctx), s1 = arg<4>(ctx), s2 = arg<6>(ctx);
    s32 l1 = arg<1, s32>(ctx), l2 = arg<3, s32>(ctx), m1 = arg<5, s32>(ctx), m2 = arg<7, s32>(ctx);
    if (l1 + l2 < m1 + m2) return ret(ctx, 0);
    auto copy = [&](u32 to, u32 from, s32 n) { call(ctx, memcpy, self, to, from, (u32)n); };
    // The cases differ in which source crosses the end of the first destination. With l1 100, m1
    // 60 and m2 80, the second source is split: 40 bytes at d1 + 60 and 40 at d2.
    if (m1 >= l1) {
        copy(d1, s1, l1);
        copy(d2, s1 + (u32)l1, m1 - l1);
        copy(d2 + (u32)(m1 - l1), s2, m2);
    } else if (m2 >= l1 - m1) {
        copy(d1, s1, m1);
        copy(d1 + (u32)m1, s2, l1 - m1);
        copy(d2, s2 + (u32)(l1 - m1), m2 - (l1 - m1));
    } else {
        copy(d1, s1, m1);
        copy(d1 + (u32)m1, s2, m2);
    }
    ret(ctx, (u32)(m1 + m2));
}

// Closes the current sector (and the next one when fewer than 4 bytes remain in it).
GUEST_FUNCTION2(0x00290470, 76, 0x002933C0, 76, func_00290470) {
    u32 ring = arg<0>(ctx);
    ipu_ring_wait(ctx, ring, self);
    // An empty count still gives one sector; 2044 gives 2048 and 2045 gives 4096. The bytes added
    // are whatever the ring held there, and the committed total does not count them.
    IpuInputRing::uncommitted.set(ctx, ring, div32(IpuInputRing::uncommitted.get(ctx, ring) + 2051, 2048) * 2048);
    ret(ctx, ipu_ring_signal(ctx, ring, self));
}

// The channel is stopped before its registers are cleared. The semaphore is not waited for, so no
// other ring call may be under way.
GUEST_FUNCTION2(0x00290418, 88, 0x00293368, 88, func_00290418) {
    u32 ring = arg<0>(ctx);
    call(ctx, func_0028F9F8, self, 5u);
    st<u32>(ctx, TO_IPU_QWC, 0);
    st<u32>(ctx, TO_IPU_MADR, 0);
    st<u32>(ctx, TO_IPU_TADR, 0);
    call(ctx, func_0010F670, self, IpuInputRing::semaphore.get(ctx, ring));
    ret(ctx, 1);
}

}  // namespace guest

// UNPACK: packed vertex data into quadwords of VU data memory, with the CL/WL cycle, the write
// mask, ROW/COL filling and the offset and difference modes. One general algorithm defines the
// result; the fast paths for the common forms give the same memory contents.
#include <string.h>

#include "vu/vif.h"
#include "vu/vu_state.h"

namespace {

// Turns one unpack command into writes to a VU's data memory. vif_unpack decodes the command word
// and cycle registers into a Setup, then picks a path: a template from k_plain when there is no
// mask, mode or filling, a bitmask blend when there is only a mask, and unpack_general for the
// rest. All paths decode through read_vector, apart from a bulk copy of whole quadwords, and wrap
// addresses with Target's qmask. A change to the result in one path must be matched in the others.
// The only state carried from one command to the next is the ROW registers, written back in mode
// 2.
struct Target {
    u8* mem;
    u32 qmask;  // quadwords - 1
};

Target target_of(int unit) { return unit ? Target{vu1_mem, 1023} : Target{vu0_mem, 255}; }

KV_INLINE u32 ld32(const u8* p) {
    u32 v;
    memcpy(&v, p, 4);
    return v;
}
KV_INLINE u32 ext16(const u8* p, bool usn) {
    u16 v;
    memcpy(&v, p, 2);
    return usn ? v : (u32)(s32)(s16)v;
}
KV_INLINE u32 ext8(const u8* p, bool usn) { return usn ? *p : (u32)(s32)(s8)*p; }

// Widens 5:5:5:1 fields to the top bits of a byte: 0x8001 gives 8, 0, 0, 0x80.
KV_INLINE void v45(const u8* p, u32 out[4]) {
    u16 v;
    memcpy(&v, p, 2);
    out[0] = (v & 0x1F) << 3;
    out[1] = ((v >> 5) & 0x1F) << 3;
    out[2] = ((v >> 10) & 0x1F) << 3;
    out[3] = (u32)(v >> 15) << 7;
}

// One source vector: its elements in out (S formats in all four lanes).
KV_INLINE void read_vector(const u8* p, u32 vn, u32 vl, bool usn, u32 out[4]) {
    if (vl == 3) {
        v45(p, out);
        return;
    }
    // Writes only vn + 1 lanes for V2 and V3, so callers must not store the remaining ones as
    // data.
    u32 elements = vn + 1;
    for (u32 e = 0; e < elements; ++e)
        out[e] = vl == 0 ? ld32(p + 4 * e) : vl == 1 ? ext16(p + 2 * e, usn) : ext8(p + e, usn);
    if (vn == 0) out[1] = out[2] = out[3] = out[0];
}

struct Setup {
    u32 n, cl, wl, vn, vl, mode, addr;
    bool usn, masked, filling;
    u32 bits;
};

Setup setup_of(const VifUnpackParams* p) {
    u32 c = p->command;
    Setup s;
    s.n = (c >> 16) & 0xFF;
    // The count field has 8 bits, so 0 stands for 256 quadwords.
    if (s.n == 0) s.n = 256;
    s.cl = p->cl ? p->cl : 1;
    s.wl = p->wl ? p->wl : 1;
    s.vl = (c >> 24) & 3;
    s.vn = (c >> 26) & 3;
    s.masked = (c >> 28) & 1;
    s.usn = (c >> 14) & 1;
    u32 mode = p->mode & 3;
    // Mode 3 acts as mode 0, which also lets it take the fast paths.
    s.mode = mode == 3 ? 0 : mode;
    s.addr = (c & 0x3FF) + (u32)p->tops;
    // With CL below WL, n counts written quadwords, not source vectors: CL 1, WL 3 and n 6 consume
    // two vectors.
    s.filling = s.cl < s.wl;
    // Source size of one vector: V3 with 16-bit elements is 16 * 3 = 48 bits. It is a whole number
    // of bytes in every format, so pos / 8 is exact.
    s.bits = s.vl == 3 ? 16 : (32 >> s.vl) * (s.vn + 1);
    return s;
}

void unpack_general(Target t, const Setup& s, const VifUnpackParams* p, const u8* src) {
    u32 row[4] = {p->row[0], p->row[1], p->row[2], p->row[3]};
    u32 a = s.addr, c = 0, pos = 0;
    // Lanes beyond a V2 or V3 vector keep their contents.
    u32 present = (s.vl != 3 && (s.vn == 1 || s.vn == 2)) ? (s.vn == 1 ? 0x3u : 0x7u) : 0xFu;
    for (u32 k = 0; k < s.n; ++k) {
        bool has = c < s.cl || !s.filling;
        u32 value[4] = {0, 0, 0, 0};
        if (has) {
            read_vector(src + pos / 8, s.vn, s.vl, s.usn, value);
            pos += s.bits;
        }
        // Cycles past the fourth share the last mask row and COL register.
        u32 r = c < 3 ? c : 3;
        u8* q = t.mem + (a & t.qmask) * 16;
        for (u32 lane = 0; lane < 4; ++lane) {
            u32 m = s.masked ? (p->mask >> (8 * r + 2 * lane)) & 3 : 0;
            u32 out;
            // ROW and COL are tested before has, so a filling cycle without source data still
            // writes them; only its data lanes are skipped.
            if (m == 1) out = row[lane];
            else if (m == 2) out = p->col[r];
            else if (m == 3 || !has || !(present >> lane & 1)) continue;
            else {
                out = value[lane];
                // Mode 1 adds a fixed ROW, mode 2 keeps a running sum: with ROW 10 and inputs 1,
                // 2, mode 1 writes 11, 12 and mode 2 writes 11, 13.
                if (s.mode == 1) out += row[lane];
                else if (s.mode == 2) out = row[lane] = out + row[lane];
            }
            memcpy(q + 4 * lane, &out, 4);
        }
        ++a;
        if (++c == s.wl) {
            c = 0;
            // Skipping leaves a gap after each WL block: CL 4, WL 2 writes quadwords 0, 1, 4, 5.
            // Filling stays contiguous, and the unsigned difference would step backwards there.
            if (!s.filling) a += s.cl - s.wl;
        }
    }
    if (s.mode == 2) memcpy(p->row, row, sizeof row);
}

// No mask, no mode, skipping or normal: each vector straight into its quadword.
template <u32 VN, u32 VL>
void unpack_plain(Target t, const Setup& s, const u8* src) {
    constexpr u32 bytes = VL == 3 ? 2 : ((32 >> VL) * (VN + 1)) / 8;
    u32 a = s.addr, c = 0;
    const bool usn = s.usn;
    if constexpr (VN == 3 && VL == 0) {
        if (s.cl == s.wl) {
            // Whole quadwords in runs up to the end of memory, wrapping to the start.
            u32 left = s.n;
            // For VU0, a start at 250 with 10 quadwords copies 6 up to the end, then 4 from
            // quadword 0.
            while (left) {
                u32 at = a & t.qmask;
                u32 run = t.qmask + 1 - at;
                if (run > left) run = left;
                memcpy(t.mem + at * 16, src, run * 16);
                src += run * 16;
                a += run;
                left -= run;
            }
            return;
        }
    }
    for (u32 k = 0; k < s.n; ++k, src += bytes) {
        u8* q = t.mem + (a & t.qmask) * 16;
        u32 v[4];
        read_vector(src, VN, VL, usn, v);
        // Copying only the lanes read_vector set preserves the rest of a V2 or V3 quadword.
        constexpr u32 lanes = (VL != 3 && (VN == 1 || VN == 2)) ? VN + 1 : 4;
        memcpy(q, v, 4 * lanes);
        ++a;
        if (++c == s.wl) {
            c = 0;
            a += s.cl - s.wl;
        }
    }
}

using PlainFn = void (*)(Target, const Setup&, const u8*);
#define KV_UNPACK_ROW(vn) unpack_plain<vn, 0>, unpack_plain<vn, 1>, unpack_plain<vn, 2>, unpack_plain<vn, 3>
// Indexed [vn][vl], matching the order of the template arguments.
const PlainFn k_plain[4][4] = {{KV_UNPACK_ROW(0)}, {KV_UNPACK_ROW(1)}, {KV_UNPACK_ROW(2)}, {KV_UNPACK_ROW(3)}};
#undef KV_UNPACK_ROW

}  // namespace

// The masked form without mode (VL other than 3, skipping or normal): lane selections per cycle
// row are built once, then every quadword is old & keep | ROW | COL | data.
static void vif_unpack_general(Target t, u32 a, u32 n, u32 cl, u32 wl, u32 vn, u32 vl, bool usn, const u8* src,
                               const VifUnpackParams* p) {
    u32 keep[4][4], pick_row[4][4], pick_col[4][4], pick_data[4][4];
    u32 present = (vn == 1 || vn == 2) ? (vn == 1 ? 0x3u : 0x7u) : 0xFu;
    for (u32 r = 0; r < 4; ++r) {
        for (u32 lane = 0; lane < 4; ++lane) {
            u32 m = (p->mask >> (8 * r + 2 * lane)) & 3;
            bool data = m == 0 && (present >> lane & 1);
            // Exactly one of the four selections is all ones for each lane, so the OR below never
            // mixes sources. Data lanes the format lacks count as kept.
            keep[r][lane] = (m == 3 || (m == 0 && !data)) ? ~0u : 0;
            pick_row[r][lane] = m == 1 ? ~0u : 0;
            pick_col[r][lane] = m == 2 ? ~0u : 0;
            pick_data[r][lane] = data ? ~0u : 0;
        }
    }
    u32 bytes = ((32 >> vl) * (vn + 1)) / 8;
    u32 c = 0;
    for (u32 k = 0; k < n; ++k, src += bytes) {
        u32 v[4];
        read_vector(src, vn, vl, usn, v);
        u32 r = c < 3 ? c : 3;
        u32* q = (u32*)(t.mem + (a & t.qmask) * 16);
        for (u32 lane = 0; lane < 4; ++lane)
            q[lane] = (q[lane] & keep[r][lane]) | (p->row[lane] & pick_row[r][lane]) | (p->col[r] & pick_col[r][lane]) |
                      (v[lane] & pick_data[r][lane]);
        ++a;
        if (++c == wl) {
            c = 0;
            a += cl - wl;
        }
    }
}

void vif_unpack(int unit, const VifUnpackParams* params, const void* data) {
    static const u8 k_no_data[16] = {};
    Target t = target_of(unit);
    Setup s = setup_of(params);
    const u8* src = data ? (const u8*)data : k_no_data;
    if (!s.filling && s.mode == 0) {
        if (!s.masked) {
            k_plain[s.vn][s.vl](t, s, src);
            return;
        }
        // The masked path derives its source step from vn and vl, which does not fit the fixed
        // 16-bit vectors of VL 3, so these go to the general path.
        if (s.vl != 3) {
            vif_unpack_general(t, s.addr, s.n, s.cl, s.wl, s.vn, s.vl, s.usn, src, params);
            return;
        }
    }
    unpack_general(t, s, params, src);
}

// Bypasses the fast paths, giving a result to compare vif_unpack against. Mode 2 updates ROW here
// too, so a comparison must start both calls from the same ROW values.
void vif_unpack_reference(int unit, const VifUnpackParams* params, const void* data) {
    static const u8 k_no_data[16] = {};
    unpack_general(target_of(unit), setup_of(params), params, data ? (const u8*)data : k_no_data);
}

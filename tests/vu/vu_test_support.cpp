/*
 * Puts the VU globals into a known state, loads microcode, runs the interpreter and records kicks,
 * so that separate runs can be compared. Reset must come before loading, since it zeroes micro
 * memory. While a capture lives it replaces the global kick hook, and the previous hook is not
 * called.
 */
#include "tests/vu/vu_test_support.h"

#include "vu/vif.h"

namespace vutest {

namespace {
KickCapture* s_capture;
void (*s_previous)(const u8*, u32);
void capture(const u8* memory, u32 address) {
    s_capture->kicks.push_back({address, digest(memory, 16384)});
}
}  // namespace

// One capture at a time: the hook is a plain function pointer, so its state sits in statics that a
// second capture would overwrite.
KickCapture::KickCapture() {
    s_previous = vu1_kick;
    s_capture = this;
    vu1_kick = capture;
}
KickCapture::~KickCapture() {
    vu1_kick = s_previous;
    s_capture = nullptr;
}

// 64-bit FNV-1a; empty input gives the starting value.
uint64_t digest(const void* data, size_t size) {
    const u8* p = (const u8*)data;
    uint64_t h = 0xCBF29CE484222325ull;
    for (size_t k = 0; k < size; ++k) h = (h ^ p[k]) * 0x100000001B3ull;
    return h;
}

void reset_vu(const Vu1BuiltinTable* table) {
    for (int unit = 0; unit < 2; ++unit) {
        Vu& v = g_vu[unit];
        u8* data = v.data;
        u8* micro = v.micro;
        u32 dm = v.data_mask, mm = v.micro_mask;
        // This also clears the memory pointers and masks, hence the copies taken before it.
        v = Vu{};
        v.data = data;
        v.micro = micro;
        v.data_mask = dm;
        v.micro_mask = mm;
        v.unit = (u32)unit;
        VifState& vif = g_vif[unit];
        memset(&vif, 0, sizeof vif);
        vif.unit = (u32)unit;
        vif.pending = 0xFFFFFFFF;
    }
    memset(vu0_micro, 0, sizeof vu0_micro);
    memset(vu0_mem, 0, sizeof vu0_mem);
    memset(vu1_micro, 0, sizeof vu1_micro);
    memset(vu1_mem, 0, sizeof vu1_mem);
    memset(vu_decoded, 0, sizeof vu_decoded);
    vu1_top = vu1_itop = 0;
    // Static, because the global keeps its address after the return.
    static const Vu1BuiltinTable k_none = {VU1_HASH_SEED, 0, nullptr};
    g_vu1_builtin = table ? table : &k_none;
    vu1_native_reset();
}

void load_pairs(int unit, uint32_t at, const std::vector<uint64_t>& pairs) {
    u8* micro = unit ? vu1_micro : vu0_micro;
    u32 mask = unit ? 0x3FFF : 0xFFF;
    // The byte offset wraps: on VU1, pair 2048 gives 16384 & 0x3FFF = 0.
    for (size_t k = 0; k < pairs.size(); ++k) memcpy(micro + ((at + k) * 8 & mask), &pairs[k], 8);
    vu_micro_written(unit, 0, mask + 1);
}

void load_micro1(const uint8_t* image) {
    memcpy(vu1_micro, image, sizeof vu1_micro);
    vu_micro_written(1, 0, sizeof vu1_micro);
}

uint64_t interpret(Vu* v) {
    static const VuVector k_vf0 = {{0.0f, 0.0f, 0.0f, 1.0f}};
    v->vf[0] = k_vf0;
    u32 csr = _mm_getcsr();
    // Flush-to-zero (0x8000) and denormals-are-zero (0x0040), for this run only.
    _mm_setcsr(csr | 0x8040);
    uint64_t n = vu_interpret(v);
    if (v->q_wait) {
        v->q = v->q_next;
        v->q_wait = 0;
    }
    if (v->p_wait) {
        v->p = v->p_next;
        v->p_wait = 0;
    }
    _mm_setcsr(csr);
    return n;
}

}  // namespace vutest

// The object factory's case region: one guest function entered by the factory's jump at any of
// its case starts, at the continuation entries inside a few cases, or at the common tail. Every
// case start builds its class's array by one generic case read from the case table; the cases
// whose inner entries the function table lists are written step by step, so that an entry in
// the middle of one runs on from there with the registers and frame words as it finds them.
#include "guest/object_factory/object_factory.h"

namespace guest {

namespace {

constexpr u32 factory_cases_tail_entry = 0x00389EE0;

// The working words of a case with inner entries, at offsets of its own in the factory frame.
struct FactoryCaseWords {
    u32 cleanup;  // byte: 1 while the array construction runs
    u32 count;
    u32 zero;
    u32 block;
    u32 flag;  // byte, cleared after the construction and tested
    u32 pass_first, pass_second;
};

const FactoryCase* factory_cases_find(u32 entry) {
    u32 lo = 0, hi = k_factory_case_count;
    while (lo < hi) {  // no poll: a binary search over host data
        u32 mid = (lo + hi) / 2;
        if (k_factory_cases[mid].entry < entry) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo < k_factory_case_count && k_factory_cases[lo].entry == entry ? &k_factory_cases[lo] : nullptr;
}

KV_INLINE void factory_cases_set_index(GuestContext* ctx, s32 index) { set_reg64(ctx, S2, (u64)(s64)index); }

// The flag test after the construction and the hand-over of the block word through the pass-on
// words, shared by the cases written step by step.
void factory_cases_flag_test(GuestContext* ctx, u32 frame, const FactoryCaseWords& w) {
    s32 flag = ld<s8>(ctx, frame + w.flag);
    set_reg(ctx, V1, (u32)flag);
    if (flag != 0) {
        set_reg(ctx, V0, 1);
        st<u32>(ctx, frame + w.zero, 1);
    }
}
void factory_cases_hand_over(GuestContext* ctx, u32 frame, const FactoryCaseWords& w, u32 size) {
    st<u32>(ctx, frame + w.pass_first, ld<u32>(ctx, frame + w.block));
    st<u32>(ctx, frame + w.pass_second, ld<u32>(ctx, frame + w.pass_first));
    set_reg(ctx, S1, ld<u32>(ctx, frame + w.pass_second));
    set_reg(ctx, S0, size);
}

// The case 0x370000 (1056 bytes), whose size is formed in steps that each begin an entry.
void factory_cases_370000(GuestContext* ctx, u32 self, u32 entry) {
    constexpr u32 count_word = 9424, block_word = 11880;
    constexpr u32 ctor = 0x003A6500, dtor = 0x0021DD80;
    u32 frame = reg(ctx, SP);
    u32 step = entry == 0 ? 0x370000 : entry;
    bool construct = step >= 0x370040;
    switch (step) {
    case 0x370000:
        set_reg(ctx, V0, FactoryFrame::count.get(ctx, frame));
        set_reg(ctx, S0, reg(ctx, V0));
        [[fallthrough]];
    case 0x37000C:
        st<u32>(ctx, frame + count_word, reg(ctx, V0));
        set_reg(ctx, T0, ld<u32>(ctx, frame + count_word));
        set_reg(ctx, S0, reg(ctx, T0) * 32);
        [[fallthrough]];
    case 0x37001C: set_reg(ctx, V1, reg(ctx, T0) + reg(ctx, S0)); [[fallthrough]];
    case 0x370020: set_reg(ctx, V0, reg(ctx, V1) * 32); [[fallthrough]];
    case 0x370024: set_reg(ctx, A3, reg(ctx, V0) + 16); [[fallthrough]];
    case 0x370028: set_reg(ctx, A0, reg(ctx, A3)); [[fallthrough]];
    case 0x37002C: {
        u32 block = call(ctx, func_00100530, self, reg(ctx, A0));
        set_reg(ctx, T0, block);
        st<u32>(ctx, frame + block_word, block);
        construct = block != 0;
        [[fallthrough]];
    }
    case 0x370040:
        if (construct && step <= 0x370040) {
            set_reg(ctx, A0, ld<u32>(ctx, frame + block_word));
            set_reg(ctx, A1, ctor);
            set_reg(ctx, A2, dtor);
            set_reg(ctx, V0, 1056);
        }
        [[fallthrough]];
    case 0x370070:
        if (construct) {
            u32 array = call(ctx, func_00102580, self, reg(ctx, A0), reg(ctx, A1), reg(ctx, A2), reg(ctx, V0),
                             ld<u32>(ctx, frame + count_word));
            st<u32>(ctx, frame + block_word, array);
        }
        break;
    default: fatal(ctx, "object factory case 0x370000 entered at 0x%08X", entry);
    }
    set_reg(ctx, S1, ld<u32>(ctx, frame + block_word));
    set_reg(ctx, S0, 1056);
}

// The case 0x37FFE8 (3200 bytes), with nine entries inside it.
void factory_cases_37FFE8(GuestContext* ctx, u32 entry) {
    constexpr FactoryCaseWords w{13229, 8232, 2308, 10688, 12616, 2304, 2300};
    u32 frame = reg(ctx, SP);
    u32 step = entry == 0 ? 0x37FFE8 : entry;
    switch (step) {
    case 0x37FFE8: {
        u32 count = FactoryFrame::count.get(ctx, frame);
        st<u8>(ctx, frame + w.cleanup, 0);
        set_reg(ctx, T1, count);
        set_reg(ctx, V1, count);
        st<u32>(ctx, frame + w.count, count);
        st<u32>(ctx, frame + w.zero, 0);
        set_reg(ctx, V0, 4 * count);
        set_reg(ctx, T0, 5 * count);
        [[fallthrough]];
    }
    case 0x380008: {
        u32 t0 = reg(ctx, T0);
        set_reg(ctx, T1, 4 * t0);
        set_reg(ctx, V1, 5 * t0);
        set_reg(ctx, S0, 640 * t0);
        set_reg(ctx, T0, reg(ctx, S0) + 16);
        set_reg(ctx, A0, reg(ctx, T0));
        st<u32>(ctx, frame + w.block, call(ctx, func_00100530, 0x00380024, reg(ctx, A0)));
        [[fallthrough]];
    }
    case 0x380028:
        if (reg(ctx, V0) == 0) break;
        [[fallthrough]];
    case 0x38002C: set_reg(ctx, T0, 1); [[fallthrough]];
    case 0x380034: st<u8>(ctx, frame + w.cleanup, (u8)reg(ctx, T0)); [[fallthrough]];
    case 0x380038: set_reg(ctx, V0, ld<u32>(ctx, frame + w.block)); [[fallthrough]];
    case 0x38003C:
        set_reg(ctx, A0, reg(ctx, V0));
        set_reg(ctx, T0, 0x00390000);
        [[fallthrough]];
    case 0x380044:
        set_reg(ctx, A1, reg(ctx, T0) - 18224);
        set_reg(ctx, A2, 0x002069B0);
        set_reg(ctx, T0, 0x002069B0);
        set_reg(ctx, A3, 3200);
        set_reg(ctx, V1, 3200);
        set_reg(ctx, V0, ld<u32>(ctx, frame + w.count));
        [[fallthrough]];
    case 0x380064: {
        u32 array = call(ctx, func_00102580, 0x00380070, reg(ctx, A0), reg(ctx, A1), reg(ctx, A2), reg(ctx, A3),
                         reg(ctx, V0));
        set_reg(ctx, S0, array);
        st<u32>(ctx, frame + w.block, array);
        st<u8>(ctx, frame + w.cleanup, 0);
        set_reg(ctx, T0, 0);
        st<u8>(ctx, frame + w.flag, 0);
        [[fallthrough]];
    }
    case 0x380088: factory_cases_flag_test(ctx, frame, w); break;
    default: fatal(ctx, "object factory case 0x37FFE8 entered at 0x%08X", entry);
    }
    set_reg(ctx, T1, ld<u32>(ctx, frame + w.block));
    factory_cases_hand_over(ctx, frame, w, 3200);
    set_reg(ctx, V1, 3200);
    set_reg(ctx, A3, 3200);
}

// The case 0x3801A0 (1056 bytes), entered also at its call of the allocation.
void factory_cases_3801A0(GuestContext* ctx, u32 entry) {
    constexpr FactoryCaseWords w{13227, 8224, 2284, 10680, 12614, 2280, 2276};
    u32 frame = reg(ctx, SP);
    if (entry != 0x003801CC) {
        u32 count = FactoryFrame::count.get(ctx, frame);
        st<u8>(ctx, frame + w.cleanup, 0);
        st<u32>(ctx, frame + w.count, count);
        st<u32>(ctx, frame + w.zero, 0);
        u32 n = ld<u32>(ctx, frame + w.count);
        set_reg(ctx, A1, n);
        set_reg(ctx, A2, 32 * n);
        set_reg(ctx, V1, 33 * n);
        set_reg(ctx, V0, 1056 * n);
        set_reg(ctx, A3, reg(ctx, V0) + 16);
        set_reg(ctx, A0, reg(ctx, A3));
    }
    u32 block = call(ctx, func_00100530, 0x003801D4, reg(ctx, A0));
    st<u32>(ctx, frame + w.block, block);
    if (block != 0) {
        st<u8>(ctx, frame + w.cleanup, 1);
        u32 array = call(ctx, func_00102580, 0x0038021C, block, 0x0038B640u, 0x00206730u, 1056u,
                         ld<u32>(ctx, frame + w.count));
        st<u32>(ctx, frame + w.block, array);
        st<u8>(ctx, frame + w.cleanup, 0);
        st<u8>(ctx, frame + w.flag, 0);
        factory_cases_flag_test(ctx, frame, w);
    }
    factory_cases_hand_over(ctx, frame, w, 1056);
}

// The five 384-byte cases whose construction step holds an entry: one step list, each case with
// frame words of its own.
struct FactoryStepCase {
    u32 start;
    u32 inner;       // the entry inside it
    u32 inner_step;  // the step that entry begins
    s16 index;
    FactoryCaseWords w;
};
constexpr FactoryStepCase k_factory_step_cases[] = {
    {0x003851A4, 0x00385200, 5, 5, {13136, 7860, 1192, 10316, 12523, 1188, 1184}},
    {0x0038658C, 0x00386600, 8, 19, {13114, 7772, 928, 10228, 12501, 924, 920}},
    {0x00386DB8, 0x00386E00, 4, 14, {13105, 7736, 820, 10192, 12492, 816, 812}},
    {0x003887C4, 0x00388838, 8, 2, {13076, 7620, 472, 10076, 12463, 468, 464}},
    {0x00388994, 0x00388A00, 7, 4, {13074, 7612, 448, 10068, 12461, 444, 440}},
};

const FactoryStepCase* factory_cases_find_step(u32 entry) {
    for (const FactoryStepCase& c : k_factory_step_cases) {  // no poll: five host records
        if (c.start == entry || c.inner == entry) return &c;
    }
    return nullptr;
}

void factory_cases_steps(GuestContext* ctx, u32 self, const FactoryStepCase& c, u32 entry) {
    constexpr u32 ctor = 0x003AE2A0, dtor = 0x001B5AC0;
    const FactoryCaseWords& w = c.w;
    u32 frame = reg(ctx, SP);
    u32 step = entry == c.inner ? c.inner_step : 1;
    bool construct = true;
    switch (step) {
    case 1: {
        st<u8>(ctx, frame + w.cleanup, 0);
        st<u32>(ctx, frame + w.count, FactoryFrame::count.get(ctx, frame));
        st<u32>(ctx, frame + w.zero, 0);
        u32 block = call(ctx, func_00100530, self, ld<u32>(ctx, frame + w.count) * 384 + 16);
        st<u32>(ctx, frame + w.block, block);
        construct = block != 0;
        if (!construct) break;
        st<u8>(ctx, frame + w.cleanup, 1);
        [[fallthrough]];
    }
    case 4:
        set_reg(ctx, A0, ld<u32>(ctx, frame + w.block));
        set_reg(ctx, T0, ctor);
        [[fallthrough]];
    case 5: set_reg(ctx, A1, reg(ctx, T0)); [[fallthrough]];
    case 6: set_reg(ctx, A2, dtor); [[fallthrough]];
    case 7: set_reg(ctx, A3, 384); [[fallthrough]];
    case 8: {
        set_reg(ctx, S0, ld<u32>(ctx, frame + w.count));
        set_reg(ctx, T0, reg(ctx, S0));
        u32 array = call(ctx, func_00102580, self, reg(ctx, A0), reg(ctx, A1), reg(ctx, A2), reg(ctx, A3),
                         reg(ctx, T0));
        st<u32>(ctx, frame + w.block, array);
        st<u8>(ctx, frame + w.cleanup, 0);
        st<u8>(ctx, frame + w.flag, 0);
        factory_cases_flag_test(ctx, frame, w);
        break;
    }
    default: fatal(ctx, "object factory case 0x%08X entered at step %u", c.start, step);
    }
    factory_cases_hand_over(ctx, frame, w, 384);
    factory_cases_set_index(ctx, c.index);
}

}  // namespace

// The generic case: count x size + 16 bytes, the array built in them when there is a block, then
// the array, the element size and the case's own creation parameters for the tail.
void factory_case_build(GuestContext* ctx, u32 self, const FactoryCase& c) {
    u32 frame = reg(ctx, SP);
    u32 count = FactoryFrame::count.get(ctx, frame);
    u32 block = call(ctx, func_00100530, self, count * c.element_size + 16);
    u32 array = 0;
    if (block != 0) array = call(ctx, func_00102580, self, block, c.constructor, c.destructor, (u32)c.element_size, count);
    set_reg(ctx, S1, array);
    set_reg(ctx, S0, c.element_size);
    if (c.index >= 0) factory_cases_set_index(ctx, c.index);
    if (c.mode != 0) FactoryFrame::mode.set(ctx, frame, c.mode);
    if (c.callback != 0) FactoryFrame::callback.set(ctx, frame, c.callback);
}

namespace {
bool g_factory_cases_null_logged = false;
bool g_factory_cases_small_logged = false;
}  // namespace

// The common tail: every element's initialisation and query, the creation parameters for those
// that take them, the registry object for type id 29; then the results and the return from the
// factory with the caller's registers.
void factory_common_tail(GuestContext* ctx, u32 self) {
    u32 frame = reg(ctx, SP);
    u32 size = reg(ctx, S0) & 0xFFFF;
    u32 array = reg(ctx, S1);
    // An array that was never allocated has no elements to visit, whatever the count says.
    if (array == 0 && FactoryFrame::count.get(ctx, frame) != 0 && !g_factory_cases_null_logged) {
        g_factory_cases_null_logged = true;
        log_line("guest", "object factory: no block for %u objects of %u bytes; none initialised",
                 (u32)FactoryFrame::count.get(ctx, frame), size);
    }
    for (u32 i = 0; array != 0 && i < FactoryFrame::count.get(ctx, frame); ++i) {
        poll(ctx);
        u32 element = array + size * i;
        vcall(ctx, element, FactoryObject::vtable.offset, FactoryObject::slot_init, self);
        if (vcall(ctx, element, FactoryObject::vtable.offset, FactoryObject::slot_takes_parameters, self) != 0) {
            // The parameters lie at +352 to +377: a smaller class gets those that fit in it.
            if (size < FactoryObject::index.offset + 2 && !g_factory_cases_small_logged) {
                g_factory_cases_small_logged = true;
                log_line("guest", "object factory: %u-byte objects take creation parameters; those past the object are dropped",
                         size);
            }
            if (size >= FactoryObject::index.offset + 2) FactoryObject::index.set(ctx, element, (u16)reg(ctx, S2));
            if (size >= FactoryObject::mode.offset + 4) FactoryObject::mode.set(ctx, element, FactoryFrame::mode.get(ctx, frame));
            if (size >= FactoryObject::callback.offset + 4) {
                FactoryObject::callback.set(ctx, element, FactoryFrame::callback.get(ctx, frame));
            }
        }
        if (FactoryFrame::type_id.get(ctx, frame) == k_factory_registry_type) {
            u32 wanted = call(ctx, func_001723E0, self, (u32)k_factory_registry_type);
            u32 found = 0;
            for (u32 j = 0; j < ObjectRegistry::slot_count; ++j) {
                poll(ctx);
                u32 object = ld<u32>(ctx, ObjectRegistry::slots + 4 * j);
                if (object != 0 && call(ctx, func_0038A0B0, self, object) == wanted) {
                    found = object;
                    break;
                }
            }
            FactoryFrame::registry_object.set(ctx, frame, found);
            vcall(ctx, element, FactoryObject::vtable.offset, FactoryObject::slot_registry_link, self, 1000u, found);
        }
    }
    u32 array_out = FactoryFrame::array_out.get(ctx, frame);
    if (array_out != 0) st<u32>(ctx, array_out, array);
    u32 size_out = FactoryFrame::size_out.get(ctx, frame);
    if (size_out != 0) st<u16>(ctx, size_out, (u16)size);
    ret(ctx, 1);
    for (u32 r = 0; r < 8; ++r) {  // no poll: eight registers
        ctx->gpr[S0 + r] = ld128(ctx, frame + FactoryFrame::saved_s + 16 * r);
    }
    ctx->gpr[FP] = ld128(ctx, frame + FactoryFrame::saved_fp);
    set_reg64(ctx, RA, FactoryFrame::saved_ra.get(ctx, frame));
    set_reg64(ctx, SP, reg64(ctx, SP) + FactoryFrame::size);
}


GUEST_FUNCTION_EU(0x00369E24, 0x2028C, func_00369E24) {
    u32 at = entry == 0 ? self : entry;
    if (at != factory_cases_tail_entry) {
        if (at >= 0x00370000 && at <= 0x00370070) {
            factory_cases_370000(ctx, self, at);
        } else if (at >= 0x0037FFE8 && at <= 0x00380088) {
            factory_cases_37FFE8(ctx, at);
        } else if (at == 0x003801A0 || at == 0x003801CC) {
            factory_cases_3801A0(ctx, at);
        } else if (at == 0x00382FA0 || at == 0x00383078) {
            if (at == 0x00382FA0) {
                factory_case_build(ctx, self, *factory_cases_find(at));
                set_reg(ctx, T1, 19);
                set_reg64(ctx, V1, reg64(ctx, T1) << 48);
            }
            set_reg64(ctx, V1, (u64)((s64)reg64(ctx, V1) >> 48));
            set_reg64(ctx, S2, reg64(ctx, V1));
        } else if (const FactoryStepCase* s = factory_cases_find_step(at)) {
            factory_cases_steps(ctx, self, *s, at);
        } else if (const FactoryCase* c = factory_cases_find(at)) {
            factory_case_build(ctx, self, *c);
        } else {
            fatal(ctx, "object factory case region entered at 0x%08X, which starts no case", at);
        }
    }
    factory_common_tail(ctx, self);
}
GUEST_ENTRY_EU(0x00369EF0, func_00369E24);
GUEST_ENTRY_EU(0x00369FC0, func_00369E24);
GUEST_ENTRY_EU(0x0036A090, func_00369E24);
GUEST_ENTRY_EU(0x0036A160, func_00369E24);
GUEST_ENTRY_EU(0x0036A22C, func_00369E24);
GUEST_ENTRY_EU(0x0036A2FC, func_00369E24);
GUEST_ENTRY_EU(0x0036A3D8, func_00369E24);
GUEST_ENTRY_EU(0x0036A4AC, func_00369E24);
GUEST_ENTRY_EU(0x0036A578, func_00369E24);
GUEST_ENTRY_EU(0x0036A650, func_00369E24);
GUEST_ENTRY_EU(0x0036A724, func_00369E24);
GUEST_ENTRY_EU(0x0036A800, func_00369E24);
GUEST_ENTRY_EU(0x0036A8DC, func_00369E24);
GUEST_ENTRY_EU(0x0036A9B8, func_00369E24);
GUEST_ENTRY_EU(0x0036AA94, func_00369E24);
GUEST_ENTRY_EU(0x0036AB6C, func_00369E24);
GUEST_ENTRY_EU(0x0036AC44, func_00369E24);
GUEST_ENTRY_EU(0x0036AD18, func_00369E24);
GUEST_ENTRY_EU(0x0036ADEC, func_00369E24);
GUEST_ENTRY_EU(0x0036AEC4, func_00369E24);
GUEST_ENTRY_EU(0x0036AFA0, func_00369E24);
GUEST_ENTRY_EU(0x0036B07C, func_00369E24);
GUEST_ENTRY_EU(0x0036B154, func_00369E24);
GUEST_ENTRY_EU(0x0036B230, func_00369E24);
GUEST_ENTRY_EU(0x0036B310, func_00369E24);
GUEST_ENTRY_EU(0x0036B3F8, func_00369E24);
GUEST_ENTRY_EU(0x0036B4E0, func_00369E24);
GUEST_ENTRY_EU(0x0036B5C0, func_00369E24);
GUEST_ENTRY_EU(0x0036B6A4, func_00369E24);
GUEST_ENTRY_EU(0x0036B788, func_00369E24);
GUEST_ENTRY_EU(0x0036B870, func_00369E24);
GUEST_ENTRY_EU(0x0036B95C, func_00369E24);
GUEST_ENTRY_EU(0x0036BA48, func_00369E24);
GUEST_ENTRY_EU(0x0036BB30, func_00369E24);
GUEST_ENTRY_EU(0x0036BC18, func_00369E24);
GUEST_ENTRY_EU(0x0036BCFC, func_00369E24);
GUEST_ENTRY_EU(0x0036BDE8, func_00369E24);
GUEST_ENTRY_EU(0x0036BED0, func_00369E24);
GUEST_ENTRY_EU(0x0036BFC4, func_00369E24);
GUEST_ENTRY_EU(0x0036C09C, func_00369E24);
GUEST_ENTRY_EU(0x0036C170, func_00369E24);
GUEST_ENTRY_EU(0x0036C248, func_00369E24);
GUEST_ENTRY_EU(0x0036C320, func_00369E24);
GUEST_ENTRY_EU(0x0036C3F8, func_00369E24);
GUEST_ENTRY_EU(0x0036C4D0, func_00369E24);
GUEST_ENTRY_EU(0x0036C5A8, func_00369E24);
GUEST_ENTRY_EU(0x0036C680, func_00369E24);
GUEST_ENTRY_EU(0x0036C74C, func_00369E24);
GUEST_ENTRY_EU(0x0036C820, func_00369E24);
GUEST_ENTRY_EU(0x0036C900, func_00369E24);
GUEST_ENTRY_EU(0x0036C9C8, func_00369E24);
GUEST_ENTRY_EU(0x0036CA94, func_00369E24);
GUEST_ENTRY_EU(0x0036CB6C, func_00369E24);
GUEST_ENTRY_EU(0x0036CC48, func_00369E24);
GUEST_ENTRY_EU(0x0036CD24, func_00369E24);
GUEST_ENTRY_EU(0x0036CE08, func_00369E24);
GUEST_ENTRY_EU(0x0036CEEC, func_00369E24);
GUEST_ENTRY_EU(0x0036CFD0, func_00369E24);
GUEST_ENTRY_EU(0x0036D0AC, func_00369E24);
GUEST_ENTRY_EU(0x0036D188, func_00369E24);
GUEST_ENTRY_EU(0x0036D264, func_00369E24);
GUEST_ENTRY_EU(0x0036D340, func_00369E24);
GUEST_ENTRY_EU(0x0036D41C, func_00369E24);
GUEST_ENTRY_EU(0x0036D500, func_00369E24);
GUEST_ENTRY_EU(0x0036D5D4, func_00369E24);
GUEST_ENTRY_EU(0x0036D6B0, func_00369E24);
GUEST_ENTRY_EU(0x0036D790, func_00369E24);
GUEST_ENTRY_EU(0x0036D86C, func_00369E24);
GUEST_ENTRY_EU(0x0036D950, func_00369E24);
GUEST_ENTRY_EU(0x0036DA20, func_00369E24);
GUEST_ENTRY_EU(0x0036DAFC, func_00369E24);
GUEST_ENTRY_EU(0x0036DBE8, func_00369E24);
GUEST_ENTRY_EU(0x0036DCC0, func_00369E24);
GUEST_ENTRY_EU(0x0036DDA0, func_00369E24);
GUEST_ENTRY_EU(0x0036DE7C, func_00369E24);
GUEST_ENTRY_EU(0x0036DF58, func_00369E24);
GUEST_ENTRY_EU(0x0036E040, func_00369E24);
GUEST_ENTRY_EU(0x0036E114, func_00369E24);
GUEST_ENTRY_EU(0x0036E1EC, func_00369E24);
GUEST_ENTRY_EU(0x0036E2C4, func_00369E24);
GUEST_ENTRY_EU(0x0036E39C, func_00369E24);
GUEST_ENTRY_EU(0x0036E47C, func_00369E24);
GUEST_ENTRY_EU(0x0036E55C, func_00369E24);
GUEST_ENTRY_EU(0x0036E634, func_00369E24);
GUEST_ENTRY_EU(0x0036E70C, func_00369E24);
GUEST_ENTRY_EU(0x0036E7E8, func_00369E24);
GUEST_ENTRY_EU(0x0036E8C0, func_00369E24);
GUEST_ENTRY_EU(0x0036E9A0, func_00369E24);
GUEST_ENTRY_EU(0x0036EA84, func_00369E24);
GUEST_ENTRY_EU(0x0036EB5C, func_00369E24);
GUEST_ENTRY_EU(0x0036EC34, func_00369E24);
GUEST_ENTRY_EU(0x0036ED0C, func_00369E24);
GUEST_ENTRY_EU(0x0036EDE0, func_00369E24);
GUEST_ENTRY_EU(0x0036EEB8, func_00369E24);
GUEST_ENTRY_EU(0x0036EF9C, func_00369E24);
GUEST_ENTRY_EU(0x0036F070, func_00369E24);
GUEST_ENTRY_EU(0x0036F140, func_00369E24);
GUEST_ENTRY_EU(0x0036F224, func_00369E24);
GUEST_ENTRY_EU(0x0036F304, func_00369E24);
GUEST_ENTRY_EU(0x0036F3D8, func_00369E24);
GUEST_ENTRY_EU(0x0036F4BC, func_00369E24);
GUEST_ENTRY_EU(0x0036F59C, func_00369E24);
GUEST_ENTRY_EU(0x0036F680, func_00369E24);
GUEST_ENTRY_EU(0x0036F764, func_00369E24);
GUEST_ENTRY_EU(0x0036F848, func_00369E24);
GUEST_ENTRY_EU(0x0036F928, func_00369E24);
GUEST_ENTRY_EU(0x0036F9FC, func_00369E24);
GUEST_ENTRY_EU(0x0036FAD8, func_00369E24);
GUEST_ENTRY_EU(0x0036FBBC, func_00369E24);
GUEST_ENTRY_EU(0x0036FC9C, func_00369E24);
GUEST_ENTRY_EU(0x0036FD78, func_00369E24);
GUEST_ENTRY_EU(0x0036FE50, func_00369E24);
GUEST_ENTRY_EU(0x0036FF24, func_00369E24);
GUEST_ENTRY_EU(0x00370000, func_00369E24);
GUEST_ENTRY_EU(0x0037000C, func_00369E24);
GUEST_ENTRY_EU(0x0037001C, func_00369E24);
GUEST_ENTRY_EU(0x00370020, func_00369E24);
GUEST_ENTRY_EU(0x00370024, func_00369E24);
GUEST_ENTRY_EU(0x00370028, func_00369E24);
GUEST_ENTRY_EU(0x0037002C, func_00369E24);
GUEST_ENTRY_EU(0x00370040, func_00369E24);
GUEST_ENTRY_EU(0x00370070, func_00369E24);
GUEST_ENTRY_EU(0x003700D8, func_00369E24);
GUEST_ENTRY_EU(0x003701B4, func_00369E24);
GUEST_ENTRY_EU(0x00370298, func_00369E24);
GUEST_ENTRY_EU(0x0037037C, func_00369E24);
GUEST_ENTRY_EU(0x00370458, func_00369E24);
GUEST_ENTRY_EU(0x00370530, func_00369E24);
GUEST_ENTRY_EU(0x00370608, func_00369E24);
GUEST_ENTRY_EU(0x003706E0, func_00369E24);
GUEST_ENTRY_EU(0x003707B8, func_00369E24);
GUEST_ENTRY_EU(0x00370898, func_00369E24);
GUEST_ENTRY_EU(0x00370970, func_00369E24);
GUEST_ENTRY_EU(0x00370A48, func_00369E24);
GUEST_ENTRY_EU(0x00370B2C, func_00369E24);
GUEST_ENTRY_EU(0x00370C0C, func_00369E24);
GUEST_ENTRY_EU(0x00370CE8, func_00369E24);
GUEST_ENTRY_EU(0x00370DC4, func_00369E24);
GUEST_ENTRY_EU(0x00370E98, func_00369E24);
GUEST_ENTRY_EU(0x00370F74, func_00369E24);
GUEST_ENTRY_EU(0x00371050, func_00369E24);
GUEST_ENTRY_EU(0x00371128, func_00369E24);
GUEST_ENTRY_EU(0x00371208, func_00369E24);
GUEST_ENTRY_EU(0x003712E8, func_00369E24);
GUEST_ENTRY_EU(0x003713CC, func_00369E24);
GUEST_ENTRY_EU(0x003714B0, func_00369E24);
GUEST_ENTRY_EU(0x00371594, func_00369E24);
GUEST_ENTRY_EU(0x00371664, func_00369E24);
GUEST_ENTRY_EU(0x00371738, func_00369E24);
GUEST_ENTRY_EU(0x00371814, func_00369E24);
GUEST_ENTRY_EU(0x003718F8, func_00369E24);
GUEST_ENTRY_EU(0x003719D0, func_00369E24);
GUEST_ENTRY_EU(0x00371AB4, func_00369E24);
GUEST_ENTRY_EU(0x00371B94, func_00369E24);
GUEST_ENTRY_EU(0x00371C68, func_00369E24);
GUEST_ENTRY_EU(0x00371D4C, func_00369E24);
GUEST_ENTRY_EU(0x00371E2C, func_00369E24);
GUEST_ENTRY_EU(0x00371F04, func_00369E24);
GUEST_ENTRY_EU(0x00371FE0, func_00369E24);
GUEST_ENTRY_EU(0x003720B8, func_00369E24);
GUEST_ENTRY_EU(0x00372190, func_00369E24);
GUEST_ENTRY_EU(0x0037226C, func_00369E24);
GUEST_ENTRY_EU(0x00372348, func_00369E24);
GUEST_ENTRY_EU(0x0037241C, func_00369E24);
GUEST_ENTRY_EU(0x003724F4, func_00369E24);
GUEST_ENTRY_EU(0x003725D4, func_00369E24);
GUEST_ENTRY_EU(0x003726A8, func_00369E24);
GUEST_ENTRY_EU(0x0037277C, func_00369E24);
GUEST_ENTRY_EU(0x00372858, func_00369E24);
GUEST_ENTRY_EU(0x0037292C, func_00369E24);
GUEST_ENTRY_EU(0x00372A10, func_00369E24);
GUEST_ENTRY_EU(0x00372AEC, func_00369E24);
GUEST_ENTRY_EU(0x00372BC4, func_00369E24);
GUEST_ENTRY_EU(0x00372CA0, func_00369E24);
GUEST_ENTRY_EU(0x00372D78, func_00369E24);
GUEST_ENTRY_EU(0x00372E58, func_00369E24);
GUEST_ENTRY_EU(0x00372F34, func_00369E24);
GUEST_ENTRY_EU(0x00373008, func_00369E24);
GUEST_ENTRY_EU(0x003730E0, func_00369E24);
GUEST_ENTRY_EU(0x003731CC, func_00369E24);
GUEST_ENTRY_EU(0x003732B4, func_00369E24);
GUEST_ENTRY_EU(0x00373394, func_00369E24);
GUEST_ENTRY_EU(0x00373470, func_00369E24);
GUEST_ENTRY_EU(0x0037355C, func_00369E24);
GUEST_ENTRY_EU(0x00373640, func_00369E24);
GUEST_ENTRY_EU(0x0037371C, func_00369E24);
GUEST_ENTRY_EU(0x003737F8, func_00369E24);
GUEST_ENTRY_EU(0x003738DC, func_00369E24);
GUEST_ENTRY_EU(0x003739C0, func_00369E24);
GUEST_ENTRY_EU(0x00373AA0, func_00369E24);
GUEST_ENTRY_EU(0x00373B78, func_00369E24);
GUEST_ENTRY_EU(0x00373C54, func_00369E24);
GUEST_ENTRY_EU(0x00373D38, func_00369E24);
GUEST_ENTRY_EU(0x00373E14, func_00369E24);
GUEST_ENTRY_EU(0x00373EE4, func_00369E24);
GUEST_ENTRY_EU(0x00373FB8, func_00369E24);
GUEST_ENTRY_EU(0x0037408C, func_00369E24);
GUEST_ENTRY_EU(0x0037416C, func_00369E24);
GUEST_ENTRY_EU(0x00374248, func_00369E24);
GUEST_ENTRY_EU(0x0037432C, func_00369E24);
GUEST_ENTRY_EU(0x003743FC, func_00369E24);
GUEST_ENTRY_EU(0x003744D4, func_00369E24);
GUEST_ENTRY_EU(0x003745B4, func_00369E24);
GUEST_ENTRY_EU(0x003746A0, func_00369E24);
GUEST_ENTRY_EU(0x0037478C, func_00369E24);
GUEST_ENTRY_EU(0x0037486C, func_00369E24);
GUEST_ENTRY_EU(0x00374954, func_00369E24);
GUEST_ENTRY_EU(0x00374A40, func_00369E24);
GUEST_ENTRY_EU(0x00374B24, func_00369E24);
GUEST_ENTRY_EU(0x00374C08, func_00369E24);
GUEST_ENTRY_EU(0x00374CF4, func_00369E24);
GUEST_ENTRY_EU(0x00374DDC, func_00369E24);
GUEST_ENTRY_EU(0x00374EC0, func_00369E24);
GUEST_ENTRY_EU(0x00374FA4, func_00369E24);
GUEST_ENTRY_EU(0x00375088, func_00369E24);
GUEST_ENTRY_EU(0x0037516C, func_00369E24);
GUEST_ENTRY_EU(0x0037524C, func_00369E24);
GUEST_ENTRY_EU(0x00375320, func_00369E24);
GUEST_ENTRY_EU(0x00375404, func_00369E24);
GUEST_ENTRY_EU(0x003754DC, func_00369E24);
GUEST_ENTRY_EU(0x003755C0, func_00369E24);
GUEST_ENTRY_EU(0x003756A0, func_00369E24);
GUEST_ENTRY_EU(0x0037577C, func_00369E24);
GUEST_ENTRY_EU(0x0037585C, func_00369E24);
GUEST_ENTRY_EU(0x00375940, func_00369E24);
GUEST_ENTRY_EU(0x00375A1C, func_00369E24);
GUEST_ENTRY_EU(0x00375AF0, func_00369E24);
GUEST_ENTRY_EU(0x00375BC8, func_00369E24);
GUEST_ENTRY_EU(0x00375C9C, func_00369E24);
GUEST_ENTRY_EU(0x00375D6C, func_00369E24);
GUEST_ENTRY_EU(0x00375E4C, func_00369E24);
GUEST_ENTRY_EU(0x00375F20, func_00369E24);
GUEST_ENTRY_EU(0x00375FF4, func_00369E24);
GUEST_ENTRY_EU(0x003760D8, func_00369E24);
GUEST_ENTRY_EU(0x003761B4, func_00369E24);
GUEST_ENTRY_EU(0x00376288, func_00369E24);
GUEST_ENTRY_EU(0x00376364, func_00369E24);
GUEST_ENTRY_EU(0x00376448, func_00369E24);
GUEST_ENTRY_EU(0x00376518, func_00369E24);
GUEST_ENTRY_EU(0x003765F0, func_00369E24);
GUEST_ENTRY_EU(0x003766C8, func_00369E24);
GUEST_ENTRY_EU(0x003767AC, func_00369E24);
GUEST_ENTRY_EU(0x00376880, func_00369E24);
GUEST_ENTRY_EU(0x0037695C, func_00369E24);
GUEST_ENTRY_EU(0x00376A3C, func_00369E24);
GUEST_ENTRY_EU(0x00376B20, func_00369E24);
GUEST_ENTRY_EU(0x00376C04, func_00369E24);
GUEST_ENTRY_EU(0x00376CE8, func_00369E24);
GUEST_ENTRY_EU(0x00376DCC, func_00369E24);
GUEST_ENTRY_EU(0x00376EA8, func_00369E24);
GUEST_ENTRY_EU(0x00376F78, func_00369E24);
GUEST_ENTRY_EU(0x0037704C, func_00369E24);
GUEST_ENTRY_EU(0x00377130, func_00369E24);
GUEST_ENTRY_EU(0x00377204, func_00369E24);
GUEST_ENTRY_EU(0x003772DC, func_00369E24);
GUEST_ENTRY_EU(0x003773B4, func_00369E24);
GUEST_ENTRY_EU(0x0037748C, func_00369E24);
GUEST_ENTRY_EU(0x00377570, func_00369E24);
GUEST_ENTRY_EU(0x00377650, func_00369E24);
GUEST_ENTRY_EU(0x00377734, func_00369E24);
GUEST_ENTRY_EU(0x00377818, func_00369E24);
GUEST_ENTRY_EU(0x003778E8, func_00369E24);
GUEST_ENTRY_EU(0x003779C8, func_00369E24);
GUEST_ENTRY_EU(0x00377AAC, func_00369E24);
GUEST_ENTRY_EU(0x00377B7C, func_00369E24);
GUEST_ENTRY_EU(0x00377C58, func_00369E24);
GUEST_ENTRY_EU(0x00377D40, func_00369E24);
GUEST_ENTRY_EU(0x00377E20, func_00369E24);
GUEST_ENTRY_EU(0x00377EFC, func_00369E24);
GUEST_ENTRY_EU(0x00377FD8, func_00369E24);
GUEST_ENTRY_EU(0x003780B4, func_00369E24);
GUEST_ENTRY_EU(0x00378180, func_00369E24);
GUEST_ENTRY_EU(0x00378260, func_00369E24);
GUEST_ENTRY_EU(0x00378334, func_00369E24);
GUEST_ENTRY_EU(0x00378408, func_00369E24);
GUEST_ENTRY_EU(0x003784EC, func_00369E24);
GUEST_ENTRY_EU(0x003785C0, func_00369E24);
GUEST_ENTRY_EU(0x00378698, func_00369E24);
GUEST_ENTRY_EU(0x00378778, func_00369E24);
GUEST_ENTRY_EU(0x00378850, func_00369E24);
GUEST_ENTRY_EU(0x00378930, func_00369E24);
GUEST_ENTRY_EU(0x00378A08, func_00369E24);
GUEST_ENTRY_EU(0x00378AE0, func_00369E24);
GUEST_ENTRY_EU(0x00378BBC, func_00369E24);
GUEST_ENTRY_EU(0x00378C98, func_00369E24);
GUEST_ENTRY_EU(0x00378D70, func_00369E24);
GUEST_ENTRY_EU(0x00378E4C, func_00369E24);
GUEST_ENTRY_EU(0x00378F28, func_00369E24);
GUEST_ENTRY_EU(0x00378FF8, func_00369E24);
GUEST_ENTRY_EU(0x003790D0, func_00369E24);
GUEST_ENTRY_EU(0x003791AC, func_00369E24);
GUEST_ENTRY_EU(0x0037928C, func_00369E24);
GUEST_ENTRY_EU(0x0037936C, func_00369E24);
GUEST_ENTRY_EU(0x00379438, func_00369E24);
GUEST_ENTRY_EU(0x00379510, func_00369E24);
GUEST_ENTRY_EU(0x003795E8, func_00369E24);
GUEST_ENTRY_EU(0x003796C8, func_00369E24);
GUEST_ENTRY_EU(0x003797AC, func_00369E24);
GUEST_ENTRY_EU(0x00379888, func_00369E24);
GUEST_ENTRY_EU(0x00379964, func_00369E24);
GUEST_ENTRY_EU(0x00379A40, func_00369E24);
GUEST_ENTRY_EU(0x00379B20, func_00369E24);
GUEST_ENTRY_EU(0x00379BF8, func_00369E24);
GUEST_ENTRY_EU(0x00379CD4, func_00369E24);
GUEST_ENTRY_EU(0x00379DA8, func_00369E24);
GUEST_ENTRY_EU(0x00379E80, func_00369E24);
GUEST_ENTRY_EU(0x00379F54, func_00369E24);
GUEST_ENTRY_EU(0x0037A028, func_00369E24);
GUEST_ENTRY_EU(0x0037A0F8, func_00369E24);
GUEST_ENTRY_EU(0x0037A1D0, func_00369E24);
GUEST_ENTRY_EU(0x0037A2A0, func_00369E24);
GUEST_ENTRY_EU(0x0037A370, func_00369E24);
GUEST_ENTRY_EU(0x0037A454, func_00369E24);
GUEST_ENTRY_EU(0x0037A538, func_00369E24);
GUEST_ENTRY_EU(0x0037A618, func_00369E24);
GUEST_ENTRY_EU(0x0037A6FC, func_00369E24);
GUEST_ENTRY_EU(0x0037A7D8, func_00369E24);
GUEST_ENTRY_EU(0x0037A8B4, func_00369E24);
GUEST_ENTRY_EU(0x0037A990, func_00369E24);
GUEST_ENTRY_EU(0x0037AA74, func_00369E24);
GUEST_ENTRY_EU(0x0037AB54, func_00369E24);
GUEST_ENTRY_EU(0x0037AC38, func_00369E24);
GUEST_ENTRY_EU(0x0037AD10, func_00369E24);
GUEST_ENTRY_EU(0x0037ADE8, func_00369E24);
GUEST_ENTRY_EU(0x0037AEC4, func_00369E24);
GUEST_ENTRY_EU(0x0037AFA0, func_00369E24);
GUEST_ENTRY_EU(0x0037B07C, func_00369E24);
GUEST_ENTRY_EU(0x0037B14C, func_00369E24);
GUEST_ENTRY_EU(0x0037B230, func_00369E24);
GUEST_ENTRY_EU(0x0037B310, func_00369E24);
GUEST_ENTRY_EU(0x0037B3E4, func_00369E24);
GUEST_ENTRY_EU(0x0037B4B8, func_00369E24);
GUEST_ENTRY_EU(0x0037B594, func_00369E24);
GUEST_ENTRY_EU(0x0037B674, func_00369E24);
GUEST_ENTRY_EU(0x0037B758, func_00369E24);
GUEST_ENTRY_EU(0x0037B834, func_00369E24);
GUEST_ENTRY_EU(0x0037B8FC, func_00369E24);
GUEST_ENTRY_EU(0x0037B9D0, func_00369E24);
GUEST_ENTRY_EU(0x0037BAAC, func_00369E24);
GUEST_ENTRY_EU(0x0037BB88, func_00369E24);
GUEST_ENTRY_EU(0x0037BC64, func_00369E24);
GUEST_ENTRY_EU(0x0037BD40, func_00369E24);
GUEST_ENTRY_EU(0x0037BE14, func_00369E24);
GUEST_ENTRY_EU(0x0037BEF0, func_00369E24);
GUEST_ENTRY_EU(0x0037BFC4, func_00369E24);
GUEST_ENTRY_EU(0x0037C098, func_00369E24);
GUEST_ENTRY_EU(0x0037C164, func_00369E24);
GUEST_ENTRY_EU(0x0037C238, func_00369E24);
GUEST_ENTRY_EU(0x0037C310, func_00369E24);
GUEST_ENTRY_EU(0x0037C3E8, func_00369E24);
GUEST_ENTRY_EU(0x0037C4C8, func_00369E24);
GUEST_ENTRY_EU(0x0037C5AC, func_00369E24);
GUEST_ENTRY_EU(0x0037C688, func_00369E24);
GUEST_ENTRY_EU(0x0037C768, func_00369E24);
GUEST_ENTRY_EU(0x0037C84C, func_00369E24);
GUEST_ENTRY_EU(0x0037C928, func_00369E24);
GUEST_ENTRY_EU(0x0037CA00, func_00369E24);
GUEST_ENTRY_EU(0x0037CADC, func_00369E24);
GUEST_ENTRY_EU(0x0037CBB4, func_00369E24);
GUEST_ENTRY_EU(0x0037CC94, func_00369E24);
GUEST_ENTRY_EU(0x0037CD78, func_00369E24);
GUEST_ENTRY_EU(0x0037CE5C, func_00369E24);
GUEST_ENTRY_EU(0x0037CF2C, func_00369E24);
GUEST_ENTRY_EU(0x0037CFFC, func_00369E24);
GUEST_ENTRY_EU(0x0037D0D8, func_00369E24);
GUEST_ENTRY_EU(0x0037D1AC, func_00369E24);
GUEST_ENTRY_EU(0x0037D288, func_00369E24);
GUEST_ENTRY_EU(0x0037D36C, func_00369E24);
GUEST_ENTRY_EU(0x0037D444, func_00369E24);
GUEST_ENTRY_EU(0x0037D51C, func_00369E24);
GUEST_ENTRY_EU(0x0037D5F8, func_00369E24);
GUEST_ENTRY_EU(0x0037D6D4, func_00369E24);
GUEST_ENTRY_EU(0x0037D7A8, func_00369E24);
GUEST_ENTRY_EU(0x0037D88C, func_00369E24);
GUEST_ENTRY_EU(0x0037D968, func_00369E24);
GUEST_ENTRY_EU(0x0037DA40, func_00369E24);
GUEST_ENTRY_EU(0x0037DB1C, func_00369E24);
GUEST_ENTRY_EU(0x0037DBF0, func_00369E24);
GUEST_ENTRY_EU(0x0037DCD4, func_00369E24);
GUEST_ENTRY_EU(0x0037DDB0, func_00369E24);
GUEST_ENTRY_EU(0x0037DE8C, func_00369E24);
GUEST_ENTRY_EU(0x0037DF70, func_00369E24);
GUEST_ENTRY_EU(0x0037E050, func_00369E24);
GUEST_ENTRY_EU(0x0037E130, func_00369E24);
GUEST_ENTRY_EU(0x0037E204, func_00369E24);
GUEST_ENTRY_EU(0x0037E2E0, func_00369E24);
GUEST_ENTRY_EU(0x0037E3B8, func_00369E24);
GUEST_ENTRY_EU(0x0037E49C, func_00369E24);
GUEST_ENTRY_EU(0x0037E574, func_00369E24);
GUEST_ENTRY_EU(0x0037E650, func_00369E24);
GUEST_ENTRY_EU(0x0037E734, func_00369E24);
GUEST_ENTRY_EU(0x0037E810, func_00369E24);
GUEST_ENTRY_EU(0x0037E8E8, func_00369E24);
GUEST_ENTRY_EU(0x0037E9B4, func_00369E24);
GUEST_ENTRY_EU(0x0037EA90, func_00369E24);
GUEST_ENTRY_EU(0x0037EB6C, func_00369E24);
GUEST_ENTRY_EU(0x0037EC40, func_00369E24);
GUEST_ENTRY_EU(0x0037ED18, func_00369E24);
GUEST_ENTRY_EU(0x0037EDFC, func_00369E24);
GUEST_ENTRY_EU(0x0037EEE0, func_00369E24);
GUEST_ENTRY_EU(0x0037EFC4, func_00369E24);
GUEST_ENTRY_EU(0x0037F0A4, func_00369E24);
GUEST_ENTRY_EU(0x0037F17C, func_00369E24);
GUEST_ENTRY_EU(0x0037F250, func_00369E24);
GUEST_ENTRY_EU(0x0037F334, func_00369E24);
GUEST_ENTRY_EU(0x0037F40C, func_00369E24);
GUEST_ENTRY_EU(0x0037F4EC, func_00369E24);
GUEST_ENTRY_EU(0x0037F5C8, func_00369E24);
GUEST_ENTRY_EU(0x0037F6A4, func_00369E24);
GUEST_ENTRY_EU(0x0037F784, func_00369E24);
GUEST_ENTRY_EU(0x0037F854, func_00369E24);
GUEST_ENTRY_EU(0x0037F91C, func_00369E24);
GUEST_ENTRY_EU(0x0037F9EC, func_00369E24);
GUEST_ENTRY_EU(0x0037FAC0, func_00369E24);
GUEST_ENTRY_EU(0x0037FBA4, func_00369E24);
GUEST_ENTRY_EU(0x0037FC78, func_00369E24);
GUEST_ENTRY_EU(0x0037FD5C, func_00369E24);
GUEST_ENTRY_EU(0x0037FE3C, func_00369E24);
GUEST_ENTRY_EU(0x0037FF14, func_00369E24);
GUEST_ENTRY_EU(0x0037FFE8, func_00369E24);
GUEST_ENTRY_EU(0x00380008, func_00369E24);
GUEST_ENTRY_EU(0x00380028, func_00369E24);
GUEST_ENTRY_EU(0x0038002C, func_00369E24);
GUEST_ENTRY_EU(0x00380034, func_00369E24);
GUEST_ENTRY_EU(0x00380038, func_00369E24);
GUEST_ENTRY_EU(0x0038003C, func_00369E24);
GUEST_ENTRY_EU(0x00380044, func_00369E24);
GUEST_ENTRY_EU(0x00380064, func_00369E24);
GUEST_ENTRY_EU(0x00380088, func_00369E24);
GUEST_ENTRY_EU(0x003800C8, func_00369E24);
GUEST_ENTRY_EU(0x003801A0, func_00369E24);
GUEST_ENTRY_EU(0x003801CC, func_00369E24);
GUEST_ENTRY_EU(0x00380274, func_00369E24);
GUEST_ENTRY_EU(0x00380354, func_00369E24);
GUEST_ENTRY_EU(0x00380438, func_00369E24);
GUEST_ENTRY_EU(0x00380518, func_00369E24);
GUEST_ENTRY_EU(0x003805F0, func_00369E24);
GUEST_ENTRY_EU(0x003806C0, func_00369E24);
GUEST_ENTRY_EU(0x0038079C, func_00369E24);
GUEST_ENTRY_EU(0x00380878, func_00369E24);
GUEST_ENTRY_EU(0x00380950, func_00369E24);
GUEST_ENTRY_EU(0x00380A28, func_00369E24);
GUEST_ENTRY_EU(0x00380AFC, func_00369E24);
GUEST_ENTRY_EU(0x00380BE0, func_00369E24);
GUEST_ENTRY_EU(0x00380CB4, func_00369E24);
GUEST_ENTRY_EU(0x00380D8C, func_00369E24);
GUEST_ENTRY_EU(0x00380E70, func_00369E24);
GUEST_ENTRY_EU(0x00380F50, func_00369E24);
GUEST_ENTRY_EU(0x00381034, func_00369E24);
GUEST_ENTRY_EU(0x00381110, func_00369E24);
GUEST_ENTRY_EU(0x003811F4, func_00369E24);
GUEST_ENTRY_EU(0x003812CC, func_00369E24);
GUEST_ENTRY_EU(0x003813AC, func_00369E24);
GUEST_ENTRY_EU(0x0038148C, func_00369E24);
GUEST_ENTRY_EU(0x0038156C, func_00369E24);
GUEST_ENTRY_EU(0x00381644, func_00369E24);
GUEST_ENTRY_EU(0x00381728, func_00369E24);
GUEST_ENTRY_EU(0x00381800, func_00369E24);
GUEST_ENTRY_EU(0x003818D8, func_00369E24);
GUEST_ENTRY_EU(0x003819B8, func_00369E24);
GUEST_ENTRY_EU(0x00381A98, func_00369E24);
GUEST_ENTRY_EU(0x00381B70, func_00369E24);
GUEST_ENTRY_EU(0x00381C50, func_00369E24);
GUEST_ENTRY_EU(0x00381D34, func_00369E24);
GUEST_ENTRY_EU(0x00381E14, func_00369E24);
GUEST_ENTRY_EU(0x00381EE4, func_00369E24);
GUEST_ENTRY_EU(0x00381FB4, func_00369E24);
GUEST_ENTRY_EU(0x0038208C, func_00369E24);
GUEST_ENTRY_EU(0x00382154, func_00369E24);
GUEST_ENTRY_EU(0x0038222C, func_00369E24);
GUEST_ENTRY_EU(0x00382300, func_00369E24);
GUEST_ENTRY_EU(0x003823EC, func_00369E24);
GUEST_ENTRY_EU(0x003824C8, func_00369E24);
GUEST_ENTRY_EU(0x003825A8, func_00369E24);
GUEST_ENTRY_EU(0x00382694, func_00369E24);
GUEST_ENTRY_EU(0x0038277C, func_00369E24);
GUEST_ENTRY_EU(0x00382868, func_00369E24);
GUEST_ENTRY_EU(0x0038294C, func_00369E24);
GUEST_ENTRY_EU(0x00382A38, func_00369E24);
GUEST_ENTRY_EU(0x00382B18, func_00369E24);
GUEST_ENTRY_EU(0x00382BFC, func_00369E24);
GUEST_ENTRY_EU(0x00382CE0, func_00369E24);
GUEST_ENTRY_EU(0x00382DC8, func_00369E24);
GUEST_ENTRY_EU(0x00382EB4, func_00369E24);
GUEST_ENTRY_EU(0x00382FA0, func_00369E24);
GUEST_ENTRY_EU(0x00383078, func_00369E24);
GUEST_ENTRY_EU(0x00383088, func_00369E24);
GUEST_ENTRY_EU(0x00383170, func_00369E24);
GUEST_ENTRY_EU(0x00383254, func_00369E24);
GUEST_ENTRY_EU(0x00383334, func_00369E24);
GUEST_ENTRY_EU(0x00383418, func_00369E24);
GUEST_ENTRY_EU(0x003834FC, func_00369E24);
GUEST_ENTRY_EU(0x003835E4, func_00369E24);
GUEST_ENTRY_EU(0x003836D0, func_00369E24);
GUEST_ENTRY_EU(0x003837BC, func_00369E24);
GUEST_ENTRY_EU(0x003838A4, func_00369E24);
GUEST_ENTRY_EU(0x0038398C, func_00369E24);
GUEST_ENTRY_EU(0x00383A70, func_00369E24);
GUEST_ENTRY_EU(0x00383B50, func_00369E24);
GUEST_ENTRY_EU(0x00383C34, func_00369E24);
GUEST_ENTRY_EU(0x00383D18, func_00369E24);
GUEST_ENTRY_EU(0x00383E00, func_00369E24);
GUEST_ENTRY_EU(0x00383EF4, func_00369E24);
GUEST_ENTRY_EU(0x00383FD4, func_00369E24);
GUEST_ENTRY_EU(0x003840B4, func_00369E24);
GUEST_ENTRY_EU(0x003841A0, func_00369E24);
GUEST_ENTRY_EU(0x00384288, func_00369E24);
GUEST_ENTRY_EU(0x00384368, func_00369E24);
GUEST_ENTRY_EU(0x0038444C, func_00369E24);
GUEST_ENTRY_EU(0x00384530, func_00369E24);
GUEST_ENTRY_EU(0x00384618, func_00369E24);
GUEST_ENTRY_EU(0x00384704, func_00369E24);
GUEST_ENTRY_EU(0x003847F0, func_00369E24);
GUEST_ENTRY_EU(0x003848D8, func_00369E24);
GUEST_ENTRY_EU(0x003849B4, func_00369E24);
GUEST_ENTRY_EU(0x00384A98, func_00369E24);
GUEST_ENTRY_EU(0x00384B70, func_00369E24);
GUEST_ENTRY_EU(0x00384C4C, func_00369E24);
GUEST_ENTRY_EU(0x00384D28, func_00369E24);
GUEST_ENTRY_EU(0x00384E04, func_00369E24);
GUEST_ENTRY_EU(0x00384EEC, func_00369E24);
GUEST_ENTRY_EU(0x00384FD8, func_00369E24);
GUEST_ENTRY_EU(0x003850B8, func_00369E24);
GUEST_ENTRY_EU(0x003851A4, func_00369E24);
GUEST_ENTRY_EU(0x00385200, func_00369E24);
GUEST_ENTRY_EU(0x0038528C, func_00369E24);
GUEST_ENTRY_EU(0x00385370, func_00369E24);
GUEST_ENTRY_EU(0x00385458, func_00369E24);
GUEST_ENTRY_EU(0x00385544, func_00369E24);
GUEST_ENTRY_EU(0x00385628, func_00369E24);
GUEST_ENTRY_EU(0x00385710, func_00369E24);
GUEST_ENTRY_EU(0x003857FC, func_00369E24);
GUEST_ENTRY_EU(0x003858DC, func_00369E24);
GUEST_ENTRY_EU(0x003859C8, func_00369E24);
GUEST_ENTRY_EU(0x00385AB0, func_00369E24);
GUEST_ENTRY_EU(0x00385B94, func_00369E24);
GUEST_ENTRY_EU(0x00385C7C, func_00369E24);
GUEST_ENTRY_EU(0x00385D68, func_00369E24);
GUEST_ENTRY_EU(0x00385E4C, func_00369E24);
GUEST_ENTRY_EU(0x00385F34, func_00369E24);
GUEST_ENTRY_EU(0x00386020, func_00369E24);
GUEST_ENTRY_EU(0x00386100, func_00369E24);
GUEST_ENTRY_EU(0x003861EC, func_00369E24);
GUEST_ENTRY_EU(0x003862D4, func_00369E24);
GUEST_ENTRY_EU(0x003863B8, func_00369E24);
GUEST_ENTRY_EU(0x003864A0, func_00369E24);
GUEST_ENTRY_EU(0x0038658C, func_00369E24);
GUEST_ENTRY_EU(0x00386600, func_00369E24);
GUEST_ENTRY_EU(0x00386670, func_00369E24);
GUEST_ENTRY_EU(0x00386758, func_00369E24);
GUEST_ENTRY_EU(0x00386844, func_00369E24);
GUEST_ENTRY_EU(0x0038692C, func_00369E24);
GUEST_ENTRY_EU(0x00386A1C, func_00369E24);
GUEST_ENTRY_EU(0x00386B04, func_00369E24);
GUEST_ENTRY_EU(0x00386BE4, func_00369E24);
GUEST_ENTRY_EU(0x00386CD0, func_00369E24);
GUEST_ENTRY_EU(0x00386DB8, func_00369E24);
GUEST_ENTRY_EU(0x00386E00, func_00369E24);
GUEST_ENTRY_EU(0x00386EA0, func_00369E24);
GUEST_ENTRY_EU(0x00386F8C, func_00369E24);
GUEST_ENTRY_EU(0x00387078, func_00369E24);
GUEST_ENTRY_EU(0x00387158, func_00369E24);
GUEST_ENTRY_EU(0x00387244, func_00369E24);
GUEST_ENTRY_EU(0x0038732C, func_00369E24);
GUEST_ENTRY_EU(0x00387410, func_00369E24);
GUEST_ENTRY_EU(0x003874F8, func_00369E24);
GUEST_ENTRY_EU(0x003875D8, func_00369E24);
GUEST_ENTRY_EU(0x003876B8, func_00369E24);
GUEST_ENTRY_EU(0x00387794, func_00369E24);
GUEST_ENTRY_EU(0x00387874, func_00369E24);
GUEST_ENTRY_EU(0x00387958, func_00369E24);
GUEST_ENTRY_EU(0x00387A40, func_00369E24);
GUEST_ENTRY_EU(0x00387B28, func_00369E24);
GUEST_ENTRY_EU(0x00387C10, func_00369E24);
GUEST_ENTRY_EU(0x00387CF4, func_00369E24);
GUEST_ENTRY_EU(0x00387DE0, func_00369E24);
GUEST_ENTRY_EU(0x00387ECC, func_00369E24);
GUEST_ENTRY_EU(0x00387FB0, func_00369E24);
GUEST_ENTRY_EU(0x00388090, func_00369E24);
GUEST_ENTRY_EU(0x00388174, func_00369E24);
GUEST_ENTRY_EU(0x0038825C, func_00369E24);
GUEST_ENTRY_EU(0x00388344, func_00369E24);
GUEST_ENTRY_EU(0x0038842C, func_00369E24);
GUEST_ENTRY_EU(0x00388510, func_00369E24);
GUEST_ENTRY_EU(0x003885FC, func_00369E24);
GUEST_ENTRY_EU(0x003886DC, func_00369E24);
GUEST_ENTRY_EU(0x003887C4, func_00369E24);
GUEST_ENTRY_EU(0x00388838, func_00369E24);
GUEST_ENTRY_EU(0x003888AC, func_00369E24);
GUEST_ENTRY_EU(0x00388994, func_00369E24);
GUEST_ENTRY_EU(0x00388A00, func_00369E24);
GUEST_ENTRY_EU(0x00388A7C, func_00369E24);
GUEST_ENTRY_EU(0x00388B64, func_00369E24);
GUEST_ENTRY_EU(0x00388C50, func_00369E24);
GUEST_ENTRY_EU(0x00388D38, func_00369E24);
GUEST_ENTRY_EU(0x00388E20, func_00369E24);
GUEST_ENTRY_EU(0x00388F0C, func_00369E24);
GUEST_ENTRY_EU(0x00388FF4, func_00369E24);
GUEST_ENTRY_EU(0x003890DC, func_00369E24);
GUEST_ENTRY_EU(0x003891C4, func_00369E24);
GUEST_ENTRY_EU(0x003892B4, func_00369E24);
GUEST_ENTRY_EU(0x00389398, func_00369E24);
GUEST_ENTRY_EU(0x00389484, func_00369E24);
GUEST_ENTRY_EU(0x0038956C, func_00369E24);
GUEST_ENTRY_EU(0x00389654, func_00369E24);
GUEST_ENTRY_EU(0x00389740, func_00369E24);
GUEST_ENTRY_EU(0x00389830, func_00369E24);
GUEST_ENTRY_EU(0x0038990C, func_00369E24);
GUEST_ENTRY_EU(0x003899EC, func_00369E24);
GUEST_ENTRY_EU(0x00389AC0, func_00369E24);
GUEST_ENTRY_EU(0x00389B94, func_00369E24);
GUEST_ENTRY_EU(0x00389C68, func_00369E24);
GUEST_ENTRY_EU(0x00389D3C, func_00369E24);
GUEST_ENTRY_EU(0x00389E14, func_00369E24);
GUEST_ENTRY_EU(0x00389EE0, func_00369E24);

GUEST_FUNCTION_EU(0x0038A0B0, 0x8, func_0038A0B0) { ret(ctx, (u32)FactoryObject::type_word.get(ctx, arg<0>(ctx))); }

}  // namespace guest

// The object factory's case region: one guest function entered by the factory's jump at any of
// its case starts, at the continuation entries inside a few cases, or at the common tail. Every
// case start builds its class's array by one generic case read from the case table; the cases
// whose inner entries the function table lists are written step by step, so that an entry in
// the middle of one runs on from there with the registers and frame words as it finds them.
// The Japanese program's region is the same code 0x6330 higher; the case table and the cases below
// name the European addresses, and a Japanese case passes the Japanese addresses of its class's
// constructor and destructor (and of its callback) where the descriptions give them.
#include "guest/object_factory/object_factory.h"

namespace guest {

namespace {

// The region's European start; an entry is named by its European address in both releases.
constexpr u32 factory_cases_region = 0x00369E24;
// The tail's address in the European numbering, compared after the entry has been translated, so
// the one constant serves both releases. An entry here runs no case: the tail takes the array from
// $s1 and the element size from $s0 as it finds them.
constexpr u32 factory_cases_tail_entry = 0x00389EE0;

// An address inside the region (a return address of its calls) in the selected release.
KV_INLINE u32 factory_cases_here(u32 self, u32 eu) { return self + (eu - factory_cases_region); }

// The Japanese address of a code address that a case passes as a number, by the range it lies
// in: the factory classes' constructors and destructors move by 0x6330, the default class has
// its own pair; 0 for one the descriptions place nowhere in the Japanese program.
u32 factory_cases_japanese_code(u32 eu) {
    // Both ends of the range are included. The constructor 0x003A6500 of the case 0x370000 lies in
    // it and becomes 0x003AC830; the destructor 0x001B5AC0 of the 384-byte cases lies below it and
    // falls through to the single addresses.
    if (eu >= 0x0038AA40 && eu <= 0x003B3690) return eu + 0x6330;
    // The default class's two functions lie far below the range above and move by 0xC20, not by
    // 0x6330, so they are matched one by one.
    if (eu == 0x00170B20) return 0x00171740;
    if (eu == 0x001709D0) return 0x001715F0;
    // Zero is the mark for an unknown address that factory_cases_code tests. It must never be
    // handed on as a code address.
    return 0;
}

// A code address that the case at `case_eu` passes, in the selected release; in the Japanese
// release one with no known address there ends in the fatal dump naming it.
u32 factory_cases_code(GuestContext* ctx, u32 self, u32 case_eu, u32 eu, const char* what) {
    // The case descriptions hold European addresses, so in that release the number passes through
    // without any range test.
    if (!is_jp()) return eu;
    u32 jp = factory_cases_japanese_code(eu);
    if (jp == 0) {
        // The message gives the case by its address in the running release but the function by its
        // European address, since that is the only one there is to name.
        fatal(ctx, "object factory: the Japanese case at 0x%08X passes %s func_%08X, whose Japanese address is not known",
              factory_cases_here(self, case_eu), what, eu);
    }
    // From here on the address belongs to the running release. A caller must not translate it a
    // second time, as the result could lie in the European range again and be moved once more.
    return jp;
}

// The working words of a case with inner entries, at offsets of its own in the factory frame.
struct FactoryCaseWords {
    // The fields are byte offsets from the factory frame's base in $sp, not values. This byte is
    // cleared when a case starts, set to 1 once the block is there, and cleared again after the
    // array is built.
    u32 cleanup;  // byte: 1 while the array construction runs
    // The case's own copy of the frame's object count. The construction reads this copy, so an
    // entry in the middle of a case needs it filled already.
    u32 count;
    // Cleared at the case's start; the flag test writes 1 here when it finds the flag byte set.
    u32 zero;
    // First the address the allocation gave, then the array the construction returned. It stays 0
    // when the allocation failed, and that 0 reaches the tail as the array.
    u32 block;
    // Loaded as a signed byte, so any bit pattern but 0 counts as set.
    u32 flag;  // byte, cleared after the construction and tested
    // The block word is copied to the first of these and from there to the second, and $s1 is
    // loaded from the second.
    u32 pass_first, pass_second;
};

// Finds the table row whose entry equals the given European address, or gives null. The table must
// be sorted by ascending entry, or the halving can miss a row that is there.
const FactoryCase* factory_cases_find(u32 entry) {
    u32 lo = 0, hi = k_factory_case_count;
    while (lo < hi) {  // no poll: a binary search over host data
        // Rows before lo have smaller entries than the one sought, and rows from hi on have equal
        // or greater ones. The search ends when the two meet, at the first row that is not
        // smaller.
        u32 mid = (lo + hi) / 2;
        if (k_factory_cases[mid].entry < entry) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    // The bound is tested first because lo equals the row count when the address lies above the
    // last row. The comparison then turns away an address that falls between two rows.
    return lo < k_factory_case_count && k_factory_cases[lo].entry == entry ? &k_factory_cases[lo] : nullptr;
}

// The index is widened with its sign to all 64 bits of $s2. The tail stores only the low 16 bits
// of it in each object that takes creation parameters.
KV_INLINE void factory_cases_set_index(GuestContext* ctx, s32 index) { set_reg64(ctx, S2, (u64)(s64)index); }

// The flag test after the construction and the hand-over of the block word through the pass-on
// words, shared by the cases written step by step.
void factory_cases_flag_test(GuestContext* ctx, u32 frame, const FactoryCaseWords& w) {
    // The byte is read with its sign, so 0x80 arrives in $v1 as -128. After a full run of a case
    // the construction has just cleared the byte; only an entry at the test itself can meet
    // another value.
    s32 flag = ld<s8>(ctx, frame + w.flag);
    set_reg(ctx, V1, (u32)flag);
    // With the flag clear, $v0 and the word stay as they were. With it set, both become 1.
    if (flag != 0) {
        set_reg(ctx, V0, 1);
        st<u32>(ctx, frame + w.zero, 1);
    }
}
void factory_cases_hand_over(GuestContext* ctx, u32 frame, const FactoryCaseWords& w, u32 size) {
    // The values are read back from the frame instead of being kept in host variables, so the
    // three words agree afterwards. With a block word of 0x00500000, both pass-on words and $s1
    // end as 0x00500000.
    st<u32>(ctx, frame + w.pass_first, ld<u32>(ctx, frame + w.block));
    st<u32>(ctx, frame + w.pass_second, ld<u32>(ctx, frame + w.pass_first));
    set_reg(ctx, S1, ld<u32>(ctx, frame + w.pass_second));
    // The tail steps from one element to the next by this size, so it must be the same one the
    // construction was given.
    set_reg(ctx, S0, size);
}

// The case 0x370000 (1056 bytes), whose size is formed in steps that each begin an entry.
void factory_cases_370000(GuestContext* ctx, u32 self, u32 entry) {
    // This case keeps only two words of its own in the frame and has neither a cleanup byte nor a
    // flag, which is why it does without the shared flag test and hand-over.
    constexpr u32 count_word = 9424, block_word = 11880;
    constexpr u32 start = 0x00370000, ctor = 0x003A6500, dtor = 0x0021DD80;
    // The region opens no frame. It works on the one the factory left in $sp, and the tail closes
    // that one.
    u32 frame = reg(ctx, SP);
    u32 step = entry;
    // An entry at 0x370040 or later comes after the allocation and its test, so the construction
    // is taken as due. For an earlier entry the value is replaced once the allocation has
    // answered.
    bool construct = step >= 0x370040;
    // The entry address picks the first step and the rest follow by falling through. A step
    // therefore passes its results on in guest registers and frame words, because a resumed run
    // has no host variables from the steps before it.
    switch (step) {
    case 0x370000:
        // Only the start reads the factory's count. An entry at 0x37000C takes the count from $v0
        // instead.
        set_reg(ctx, V0, FactoryFrame::count.get(ctx, frame));
        set_reg(ctx, S0, reg(ctx, V0));
        [[fallthrough]];
    case 0x37000C:
        // The count is stored before the sizes are formed, because the construction reads it from
        // here after $v0 and $t0 have been used for other things.
        st<u32>(ctx, frame + count_word, reg(ctx, V0));
        set_reg(ctx, T0, ld<u32>(ctx, frame + count_word));
        // The byte count is built as (32n + n) * 32 + 16. For three objects $s0 is 96, $v1 is 99,
        // $v0 is 3168 and $a3 is 3184, which is 3 * 1056 + 16.
        set_reg(ctx, S0, reg(ctx, T0) * 32);
        [[fallthrough]];
    case 0x37001C: set_reg(ctx, V1, reg(ctx, T0) + reg(ctx, S0)); [[fallthrough]];
    case 0x370020: set_reg(ctx, V0, reg(ctx, V1) * 32); [[fallthrough]];
    case 0x370024: set_reg(ctx, A3, reg(ctx, V0) + 16); [[fallthrough]];
    // The allocation takes its byte count from $a0, so an entry at the next step needs only that
    // register and the count word in the frame.
    case 0x370028: set_reg(ctx, A0, reg(ctx, A3)); [[fallthrough]];
    case 0x37002C: {
        u32 block = call(ctx, func_00100530, self, reg(ctx, A0));
        set_reg(ctx, T0, block);
        // The block goes to the frame even when it is 0, because the end of the case loads the
        // array from this word whether or not anything was built.
        st<u32>(ctx, frame + block_word, block);
        // A zero block skips both the argument set-up and the construction. The word above then
        // hands 0 to the tail, which visits no elements.
        construct = block != 0;
        [[fallthrough]];
    }
    case 0x370040:
        if (construct && step <= 0x370040) {
            // The arguments go through registers and not straight into the call, because the entry
            // at 0x370070 begins with the call and expects them there.
            set_reg(ctx, A0, ld<u32>(ctx, frame + block_word));
            set_reg(ctx, A1, factory_cases_code(ctx, self, start, ctor, "the constructor"));
            set_reg(ctx, A2, factory_cases_code(ctx, self, start, dtor, "the destructor"));
            // The element size travels in $v0 on this path and becomes the construction's fourth
            // argument, so nothing between here and the call may change $v0.
            set_reg(ctx, V0, 1056);
        }
        [[fallthrough]];
    case 0x370070:
        if (construct) {
            // The array is built in the block from the constructor, the destructor, the element
            // size and the stored count. What the call returns, not the block, is the array from
            // then on.
            u32 array = call(ctx, func_00102580, self, reg(ctx, A0), reg(ctx, A1), reg(ctx, A2), reg(ctx, V0),
                             ld<u32>(ctx, frame + count_word));
            st<u32>(ctx, frame + block_word, array);
        }
        break;
    // The dispatch sends the whole range 0x370000 to 0x370070 here, so an address between two
    // listed steps, such as 0x370030, stops in this branch.
    default: fatal(ctx, "object factory case 0x370000 entered at 0x%08X", entry);
    }
    // The size in $s0 replaces the partial products left there by the size steps. $s2 is not
    // written in this case, so the tail finds the index that was there on entry.
    set_reg(ctx, S1, ld<u32>(ctx, frame + block_word));
    set_reg(ctx, S0, 1056);
}

// The case 0x37FFE8 (3200 bytes), with nine entries inside it.
void factory_cases_37FFE8(GuestContext* ctx, u32 self, u32 entry) {
    // The initialiser follows the field order: cleanup, count, zero, block, flag, first and second
    // pass-on word. The bytes and the words lie far apart in the frame, so a swapped pair would
    // overwrite something else without any error.
    constexpr FactoryCaseWords w{13229, 8232, 2308, 10688, 12616, 2304, 2300};
    constexpr u32 start = 0x0037FFE8, ctor = 0x0038B8D0, dtor = 0x002069B0;
    u32 frame = reg(ctx, SP);
    u32 step = entry;
    // As in the case 0x370000, later steps follow by falling through, and each reads what the one
    // before it left in registers or in the frame. A value moved to a host variable across two
    // labels would be lost on an inner entry.
    switch (step) {
    case 0x37FFE8: {
        u32 count = FactoryFrame::count.get(ctx, frame);
        st<u8>(ctx, frame + w.cleanup, 0);
        set_reg(ctx, T1, count);
        set_reg(ctx, V1, count);
        st<u32>(ctx, frame + w.count, count);
        st<u32>(ctx, frame + w.zero, 0);
        set_reg(ctx, V0, 4 * count);
        // The next step reads only $t0, which must hold five times the count. The other registers
        // are set because an entry further on runs with the registers as they are.
        set_reg(ctx, T0, 5 * count);
        [[fallthrough]];
    }
    case 0x380008: {
        // With $t0 at five times the count, 640 * $t0 is 3200 bytes for each object. For two
        // objects $t0 is 10, $s0 becomes 6400 and the allocation is asked for 6416 bytes.
        u32 t0 = reg(ctx, T0);
        set_reg(ctx, T1, 4 * t0);
        set_reg(ctx, V1, 5 * t0);
        // The size is taken from the old $t0 held in the host variable; $t0 itself is overwritten
        // in the following line with the size plus 16.
        set_reg(ctx, S0, 640 * t0);
        set_reg(ctx, T0, reg(ctx, S0) + 16);
        set_reg(ctx, A0, reg(ctx, T0));
        // The result is stored in the block word and is also left in $v0, the register the next
        // step tests.
        st<u32>(ctx, frame + w.block, call(ctx, func_00100530, factory_cases_here(self, 0x00380024), reg(ctx, A0)));
        [[fallthrough]];
    }
    case 0x380028:
        // The test reads $v0 and not the block word, so an entry at this step decides by the
        // register it finds. A zero leaves the switch past the construction and the flag test,
        // with the block word as it stands.
        if (reg(ctx, V0) == 0) break;
        [[fallthrough]];
    // An entry here is already past the test for a missing block, so it goes on to construct
    // without asking again.
    case 0x38002C: set_reg(ctx, T0, 1); [[fallthrough]];
    // The byte is taken from the low bits of $t0. It is 1 on the way from the step above, and
    // whatever $t0 holds when the run begins at this step.
    case 0x380034: st<u8>(ctx, frame + w.cleanup, (u8)reg(ctx, T0)); [[fallthrough]];
    // The block is loaded from the frame again, because $v0 need not hold it on an inner entry.
    case 0x380038: set_reg(ctx, V0, ld<u32>(ctx, frame + w.block)); [[fallthrough]];
    case 0x38003C:
        set_reg(ctx, A0, reg(ctx, V0));
        // Only the upper half of the constructor's address is set here; the next step adds the
        // rest. An entry at 0x380044 must therefore find 0x00390000 in $t0.
        set_reg(ctx, T0, 0x00390000);
        [[fallthrough]];
    // The difference added to $t0 may wrap below zero, which 32-bit addition undoes. The European
    // 0x0038B8D0 is 0x4730 below 0x00390000, and the Japanese 0x00391C00 is 0x1C00 above it.
    case 0x380044: {
        // The constructor is formed from the upper half in $t0 (0x390000 in both releases).
        set_reg(ctx, A1, reg(ctx, T0) + (factory_cases_code(ctx, self, start, ctor, "the constructor") - 0x00390000));
        u32 destructor = factory_cases_code(ctx, self, start, dtor, "the destructor");
        set_reg(ctx, A2, destructor);
        // $t0 gives up the upper half here, so the constructor has to be in $a1 before this line.
        set_reg(ctx, T0, destructor);
        set_reg(ctx, A3, 3200);
        set_reg(ctx, V1, 3200);
        // The count goes in $v0 as the construction's fifth argument, beside the element size in
        // $a3.
        set_reg(ctx, V0, ld<u32>(ctx, frame + w.count));
        [[fallthrough]];
    }
    case 0x380064: {
        // All five arguments come from registers, so an entry at this step needs the block, both
        // code addresses, the size and the count in place.
        u32 array = call(ctx, func_00102580, factory_cases_here(self, 0x00380070), reg(ctx, A0), reg(ctx, A1), reg(ctx, A2), reg(ctx, A3),
                         reg(ctx, V0));
        set_reg(ctx, S0, array);
        // The array replaces the block before the cleanup byte is cleared, so from this point the
        // word holds the finished array.
        st<u32>(ctx, frame + w.block, array);
        st<u8>(ctx, frame + w.cleanup, 0);
        set_reg(ctx, T0, 0);
        // The flag is cleared directly before the step that tests it. On a run that comes through
        // here the test finds 0 and changes nothing but $v1.
        st<u8>(ctx, frame + w.flag, 0);
        [[fallthrough]];
    }
    // An entry here tests the flag byte already in the frame, which may be set. The block word
    // must hold the array by then, for the lines after the switch load it.
    case 0x380088: factory_cases_flag_test(ctx, frame, w); break;
    default: fatal(ctx, "object factory case 0x37FFE8 entered at 0x%08X", entry);
    }
    set_reg(ctx, T1, ld<u32>(ctx, frame + w.block));
    // This sets $s0 to the element size in place of the array address or total size left there by
    // the earlier steps. The tail would otherwise step by the wrong distance.
    factory_cases_hand_over(ctx, frame, w, 3200);
    set_reg(ctx, V1, 3200);
    set_reg(ctx, A3, 3200);
}

// The case 0x3801A0 (1056 bytes), entered also at its call of the allocation.
void factory_cases_3801A0(GuestContext* ctx, u32 self, u32 entry) {
    // This case works in the same way as the 3200-byte one but on a different set of frame
    // offsets, in the same field order.
    constexpr FactoryCaseWords w{13227, 8224, 2284, 10680, 12614, 2280, 2276};
    constexpr u32 start = 0x003801A0;
    u32 frame = reg(ctx, SP);
    // An entry at the allocation call brings its byte count in $a0. The cleanup byte, the count
    // and the zero word are then taken from the frame as they are, so they must have been set
    // before.
    if (entry != 0x003801CC) {
        u32 count = FactoryFrame::count.get(ctx, frame);
        st<u8>(ctx, frame + w.cleanup, 0);
        st<u32>(ctx, frame + w.count, count);
        st<u32>(ctx, frame + w.zero, 0);
        u32 n = ld<u32>(ctx, frame + w.count);
        set_reg(ctx, A1, n);
        // The size is formed as 32n + n = 33n, then 1056n, then 16 more. For four objects the
        // registers go 128, 132, 4224 and 4240. The last is what $a0 carries into the allocation.
        set_reg(ctx, A2, 32 * n);
        set_reg(ctx, V1, 33 * n);
        set_reg(ctx, V0, 1056 * n);
        set_reg(ctx, A3, reg(ctx, V0) + 16);
        set_reg(ctx, A0, reg(ctx, A3));
    }
    // The byte count is read from $a0 and not from a host variable, since both ways into this case
    // meet at this line.
    u32 block = call(ctx, func_00100530, factory_cases_here(self, 0x003801D4), reg(ctx, A0));
    st<u32>(ctx, frame + w.block, block);
    // Without a block the constructor, the flag test and the clearing of the flag are all skipped.
    // The block word is 0 by then, so the hand-over below gives the tail an empty array.
    if (block != 0) {
        st<u8>(ctx, frame + w.cleanup, 1);
        u32 ctor = factory_cases_code(ctx, self, start, 0x0038B640, "the constructor");
        u32 dtor = factory_cases_code(ctx, self, start, 0x00206730, "the destructor");
        // The count comes from the case's frame word, the one value that an entry at 0x003801CC
        // did not compute here.
        u32 array = call(ctx, func_00102580, factory_cases_here(self, 0x0038021C), block, ctor, dtor, 1056u,
                         ld<u32>(ctx, frame + w.count));
        st<u32>(ctx, frame + w.block, array);
        st<u8>(ctx, frame + w.cleanup, 0);
        st<u8>(ctx, frame + w.flag, 0);
        factory_cases_flag_test(ctx, frame, w);
    }
    // Runs for a failed allocation as well, because the tail needs $s0 and $s1 set either way.
    // This case sets no index and leaves $s2 alone.
    factory_cases_hand_over(ctx, frame, w, 1056);
}

// The five 384-byte cases whose construction step holds an entry: one step list, each case with
// frame words of its own.
struct FactoryStepCase {
    // The start runs from step 1. Both this and the inner address are European, like the
    // translated entry they are compared with.
    u32 start;
    u32 inner;       // the entry inside it
    // Must be a step number the switch in factory_cases_steps has a label for, and must match what
    // the registers hold at that address: a later step expects more arguments already loaded.
    u32 inner_step;  // the step that entry begins
    // The value each object gets as its index, put in $s2 at the end of the case whichever way it
    // was entered.
    s16 index;
    FactoryCaseWords w;
};
// The inner entries of the five cases fall at steps 5, 8, 4, 8 and 7. A run that begins at
// 0x00385200, for example, starts by moving $t0 to $a1 and ends with 5 in $s2.
constexpr FactoryStepCase k_factory_step_cases[] = {
    {0x003851A4, 0x00385200, 5, 5, {13136, 7860, 1192, 10316, 12523, 1188, 1184}},
    {0x0038658C, 0x00386600, 8, 19, {13114, 7772, 928, 10228, 12501, 924, 920}},
    {0x00386DB8, 0x00386E00, 4, 14, {13105, 7736, 820, 10192, 12492, 816, 812}},
    {0x003887C4, 0x00388838, 8, 2, {13076, 7620, 472, 10076, 12463, 468, 464}},
    {0x00388994, 0x00388A00, 7, 4, {13074, 7612, 448, 10068, 12461, 444, 440}},
};

const FactoryStepCase* factory_cases_find_step(u32 entry) {
    for (const FactoryStepCase& c : k_factory_step_cases) {  // no poll: five host records
        // Both addresses of a case lead to the same record; which of the two it was is worked out
        // again when the steps run. Null tells the dispatch to go on to the case table.
        if (c.start == entry || c.inner == entry) return &c;
    }
    return nullptr;
}

void factory_cases_steps(GuestContext* ctx, u32 self, const FactoryStepCase& c, u32 entry) {
    // The five cases build the same 384-byte class, so they differ only in index, frame words and
    // inner entry.
    constexpr u32 ctor = 0x003AE2A0, dtor = 0x001B5AC0;
    const FactoryCaseWords& w = c.w;
    u32 frame = reg(ctx, SP);
    // Any entry but the inner one counts as the start, which holds because factory_cases_find_step
    // lets only these two addresses through.
    u32 step = entry == c.inner ? c.inner_step : 1;
    bool construct = true;
    switch (step) {
    case 1: {
        // Cleared before the allocation and set only when there is a block, so the byte is 1 just
        // while the constructors run.
        st<u8>(ctx, frame + w.cleanup, 0);
        st<u32>(ctx, frame + w.count, FactoryFrame::count.get(ctx, frame));
        st<u32>(ctx, frame + w.zero, 0);
        // Each object takes 384 bytes and the block 16 more, so five objects ask for 1936 bytes.
        u32 block = call(ctx, func_00100530, self, ld<u32>(ctx, frame + w.count) * 384 + 16);
        st<u32>(ctx, frame + w.block, block);
        construct = block != 0;
        // Leaves the switch with 0 in the block word. The hand-over and the index below still run,
        // and the tail then has no elements to visit.
        if (!construct) break;
        st<u8>(ctx, frame + w.cleanup, 1);
        [[fallthrough]];
    }
    case 4:
        // The block is read from the frame because an entry at this step has not run the
        // allocation. Nothing here tests it for 0, so it must already be a real block.
        set_reg(ctx, A0, ld<u32>(ctx, frame + w.block));
        set_reg(ctx, T0, factory_cases_code(ctx, self, c.start, ctor, "the constructor"));
        [[fallthrough]];
    // The constructor's address passes through $t0, which an entry at this step must bring along
    // with the block in $a0. The move has to come before step 8, where $t0 is used for the count.
    case 5: set_reg(ctx, A1, reg(ctx, T0)); [[fallthrough]];
    // The destructor is loaded directly into $a2, with no register in between, so an entry at step
    // 7 needs $a0, $a1 and $a2 filled.
    case 6: set_reg(ctx, A2, factory_cases_code(ctx, self, c.start, dtor, "the destructor")); [[fallthrough]];
    case 7: set_reg(ctx, A3, 384); [[fallthrough]];
    // An entry at this step brings the block, both code addresses and the element size in $a0 to
    // $a3. Only the count is still fetched, from the case's own frame word.
    case 8: {
        set_reg(ctx, S0, ld<u32>(ctx, frame + w.count));
        set_reg(ctx, T0, reg(ctx, S0));
        u32 array = call(ctx, func_00102580, self, reg(ctx, A0), reg(ctx, A1), reg(ctx, A2), reg(ctx, A3),
                         reg(ctx, T0));
        // From here the word holds the array the construction returned, which the hand-over copies
        // to $s1.
        st<u32>(ctx, frame + w.block, array);
        st<u8>(ctx, frame + w.cleanup, 0);
        st<u8>(ctx, frame + w.flag, 0);
        // The flag has just been cleared, so the test puts 0 in $v1 and leaves $v0 and the zero
        // word as they are.
        factory_cases_flag_test(ctx, frame, w);
        break;
    }
    default: fatal(ctx, "object factory case 0x%08X entered at step %u", c.start, step);
    }
    factory_cases_hand_over(ctx, frame, w, 384);
    // Set after the construction and also when there was no block. An inner entry gets its index
    // here too, so it need not bring it in $s2.
    factory_cases_set_index(ctx, c.index);
}

}  // namespace

// The generic case: count x size + 16 bytes, the array built in them when there is a block, then
// the array, the element size and the case's own creation parameters for the tail.
void factory_case_build(GuestContext* ctx, u32 self, const FactoryCase& c) {
    // Takes the row's code addresses as they stand, so they must belong to the running release
    // already; factory_cases_build sees to that for the cases of the region.
    u32 frame = reg(ctx, SP);
    u32 count = FactoryFrame::count.get(ctx, frame);
    // For a class of 384 bytes and two objects this asks for 784 bytes. With a count of 0 it still
    // asks for 16.
    u32 block = call(ctx, func_00100530, self, count * c.element_size + 16);
    // The array stays 0 when there is no block, and no constructor is called. The two registers
    // below are set all the same, since the tail reads both.
    u32 array = 0;
    if (block != 0) array = call(ctx, func_00102580, self, block, c.constructor, c.destructor, (u32)c.element_size, count);
    set_reg(ctx, S1, array);
    set_reg(ctx, S0, c.element_size);
    // A negative index means that the case has none, and $s2 keeps what it held. An index of 0 is
    // a real value and is set.
    if (c.index >= 0) factory_cases_set_index(ctx, c.index);
    // Here 0 means that the row gives no mode, so the frame's word is left as it was and the tail
    // copies that one to the objects. The callback below follows the same rule.
    if (c.mode != 0) FactoryFrame::mode.set(ctx, frame, c.mode);
    if (c.callback != 0) FactoryFrame::callback.set(ctx, frame, c.callback);
}

namespace {

// A case start of the region by its table row, with the row's code addresses in the selected
// release: a Japanese case whose class has an address no description places ends before it asks
// the heap, naming that function.
void factory_cases_build(GuestContext* ctx, u32 self, const FactoryCase& c) {
    // The row is copied so that the translated addresses stay out of the table, which keeps its
    // European numbers for the next call.
    FactoryCase r = c;
    r.constructor = factory_cases_code(ctx, self, c.entry, c.constructor, "the constructor");
    r.destructor = factory_cases_code(ctx, self, c.entry, c.destructor, "the destructor");
    // A callback of 0 means none and must not be translated: the Japanese lookup would find no
    // address for it and end the run.
    if (c.callback != 0) r.callback = factory_cases_code(ctx, self, c.entry, c.callback, "the callback");
    factory_case_build(ctx, self, r);
}

}  // namespace

namespace {
// Each flag lets its message through once and stays set, so a factory called over and over does
// not fill the log. They hold back the message only; the handling of the elements is the same
// every time.
bool g_factory_cases_null_logged = false;
bool g_factory_cases_small_logged = false;
}  // namespace

// The common tail: every element's initialisation and query, the creation parameters for those
// that take them, the registry object for type id 29; then the results and the return from the
// factory with the caller's registers.
void factory_common_tail(GuestContext* ctx, u32 self) {
    // The frame address is kept in a host variable, because the end of this function restores
    // registers from the frame and then moves $sp.
    u32 frame = reg(ctx, SP);
    // Only the low 16 bits of $s0 count as the element size, the same width in which it is written
    // to the caller at the end.
    u32 size = reg(ctx, S0) & 0xFFFF;
    u32 array = reg(ctx, S1);
    // An array that was never allocated has no elements to visit, whatever the count says.
    if (array == 0 && FactoryFrame::count.get(ctx, frame) != 0 && !g_factory_cases_null_logged) {
        // A missing block with a count of 0 is not reported, since there was nothing to build.
        // With a count above 0 the first such event is logged and the run goes on.
        g_factory_cases_null_logged = true;
        log_line("guest", "object factory: no block for %u objects of %u bytes; none initialised",
                 (u32)FactoryFrame::count.get(ctx, frame), size);
    }
    // The count is read from the frame on each turn, so a change made by an element's own calls
    // takes effect at once. The array and the size were read once and stay fixed.
    for (u32 i = 0; array != 0 && i < FactoryFrame::count.get(ctx, frame); ++i) {
        poll(ctx);
        // Elements lie directly behind one another from the array's address. With an array at
        // 0x00500000 and 384-byte objects, the third one is at 0x00500300.
        u32 element = array + size * i;
        // Initialisation comes before the query and before the parameters are stored, so it cannot
        // overwrite an index, mode or callback written below.
        vcall(ctx, element, FactoryObject::vtable.offset, FactoryObject::slot_init, self);
        // The object itself decides through this virtual call whether it takes the parameters. On
        // 0 its fields keep what the constructor and the initialisation put there.
        if (vcall(ctx, element, FactoryObject::vtable.offset, FactoryObject::slot_takes_parameters, self) != 0) {
            // The parameters lie at +352 to +377: a smaller class gets those that fit in it.
            if (size < FactoryObject::index.offset + 2 && !g_factory_cases_small_logged) {
                // The index is the last field to be reached, so an object too small for it is the
                // sign that something is dropped. This is logged for the first such object only.
                g_factory_cases_small_logged = true;
                log_line("guest", "object factory: %u-byte objects take creation parameters; those past the object are dropped",
                         size);
            }
            // Every field has its own size test, so an object that ends between two of them gets
            // the earlier and loses the later. At 384 bytes an object has room for all three,
            // which end at +377.
            if (size >= FactoryObject::index.offset + 2) FactoryObject::index.set(ctx, element, (u16)reg(ctx, S2));
            // The mode, like the callback, comes from the frame and is the same for every element
            // of the array. It is either what the case stored there or what the frame held before.
            if (size >= FactoryObject::mode.offset + 4) FactoryObject::mode.set(ctx, element, FactoryFrame::mode.get(ctx, frame));
            if (size >= FactoryObject::callback.offset + 4) {
                FactoryObject::callback.set(ctx, element, FactoryFrame::callback.get(ctx, frame));
            }
        }
        // This test stands outside the parameter query, so an element of the registry type is
        // linked even if it takes no creation parameters.
        if (FactoryFrame::type_id.get(ctx, frame) == k_factory_registry_type) {
            // The wanted value is asked for again for each element, so the search below uses the
            // answer that holds at that moment.
            u32 wanted = call(ctx, func_001723E0, self, (u32)k_factory_registry_type);
            u32 found = 0;
            // Goes through the slots from the first and stops at the first match, so of several
            // fitting objects the one in the lowest slot is linked.
            for (u32 j = 0; j < ObjectRegistry::slot_count; ++j) {
                poll(ctx);
                u32 object = ld<u32>(ctx, ObjectRegistry::slots + 4 * j);
                // An empty slot holds 0 and is passed over before the call, because func_0038A0B0
                // reads from the object it is given. What it returns is the object's type word.
                if (object != 0 && call(ctx, func_0038A0B0, self, object) == wanted) {
                    found = object;
                    break;
                }
            }
            // Written for every element, with 0 when no slot matched. The link call below is made
            // in that case too, so the class behind it is given 0 as the object.
            FactoryFrame::registry_object.set(ctx, frame, found);
            vcall(ctx, element, FactoryObject::vtable.offset, FactoryObject::slot_registry_link, self, 1000u, found);
        }
    }
    // The caller may pass 0 to go without a result. If it does want the array, it gets 0 here when
    // there was no block.
    u32 array_out = FactoryFrame::array_out.get(ctx, frame);
    if (array_out != 0) st<u32>(ctx, array_out, array);
    // The size is optional as well and is written as 16 bits, so the caller's variable must not be
    // filled by a 32-bit store here, which would run over its neighbour.
    u32 size_out = FactoryFrame::size_out.get(ctx, frame);
    if (size_out != 0) st<u16>(ctx, size_out, (u16)size);
    // The result is 1 even when nothing could be allocated. A caller can tell the difference only
    // by the array address stored above.
    ret(ctx, 1);
    // The array, size and index came in through $s0 to $s2, so these registers may be restored
    // only now that the loop is done and the results are written. Each is saved as a full 128-bit
    // value, 16 bytes apart.
    for (u32 r = 0; r < 8; ++r) {  // no poll: eight registers
        ctx->gpr[S0 + r] = ld128(ctx, frame + FactoryFrame::saved_s + 16 * r);
    }
    ctx->gpr[FP] = ld128(ctx, frame + FactoryFrame::saved_fp);
    // The region is entered by a jump from the factory, so this return address and the registers
    // above are those of the factory's caller, and control goes back there.
    set_reg64(ctx, RA, FactoryFrame::saved_ra.get(ctx, frame));
    // The frame is closed last. It is the factory's whole frame, so no case may move $sp without
    // putting it back before the tail runs.
    set_reg64(ctx, SP, reg64(ctx, SP) + FactoryFrame::size);
}


// Runs one case, or the rest of one, and then the tail. The entry is first turned into its
// European address: the Japanese 0x00376330 lies 0x61DC past its start 0x00370154, which gives
// 0x00370000. The cases with inner entries are tried before the table, because only they can
// resume halfway.
GUEST_FUNCTION2(0x00369E24, 0x2028C, 0x00370154, 0x2028C, func_00369E24) {
    // The entry by its European address, whichever release runs.
    u32 at = factory_cases_region + (entry == 0 ? 0 : entry - self);
    // At the tail's own entry no case runs, so the registers and frame words go to the tail
    // untouched.
    if (at != factory_cases_tail_entry) {
        // The range test takes in addresses between the listed steps too; the switch inside the
        // case stops on those.
        if (at >= 0x00370000 && at <= 0x00370070) {
            factory_cases_370000(ctx, self, at);
        } else if (at >= 0x0037FFE8 && at <= 0x00380088) {
            factory_cases_37FFE8(ctx, self, at);
        } else if (at == 0x003801A0 || at == 0x003801CC) {
            factory_cases_3801A0(ctx, self, at);
        } else if (at == 0x00382FA0 || at == 0x00383078) {
            // Only the start builds the array. The inner entry comes after the construction, so
            // $s0 and $s1 must already hold the size and the array.
            if (at == 0x00382FA0) {
                // The result of the search is used without a test, so the case table must keep a
                // row for 0x00382FA0.
                factory_cases_build(ctx, self, *factory_cases_find(at));
                set_reg(ctx, T1, 19);
                // Moves the low 16 bits of the index to the top of the register, so that the shift
                // below brings them down again with their sign.
                set_reg64(ctx, V1, reg64(ctx, T1) << 48);
            }
            // The arithmetic shift extends bit 63, the sign of the 16-bit value. 19 comes back as
            // 19, while 0xFFFF in the top bits would come back as -1. An inner entry brings its
            // value in the top 16 bits of $v1.
            set_reg64(ctx, V1, (u64)((s64)reg64(ctx, V1) >> 48));
            // Set after the build, so this index replaces any that the table row has put in $s2.
            set_reg64(ctx, S2, reg64(ctx, V1));
        } else if (const FactoryStepCase* s = factory_cases_find_step(at)) {
            // Tried before the table, so a start of one of these cases runs as steps even if the
            // table has a row for it.
            factory_cases_steps(ctx, self, *s, at);
        } else if (const FactoryCase* c = factory_cases_find(at)) {
            // The plain cases have no inner entry, so the address must be exactly that of a row.
            // The region's own start, entered with 0, is looked up in the same way.
            factory_cases_build(ctx, self, *c);
        } else {
            // Reached when neither the written-out cases nor the table know the address. An entry
            // added to the list below without a row or a step ends here.
            fatal(ctx, "object factory case region entered at 0x%08X, which starts no case", at);
        }
    }
    // Every path that gets this far leaves through the tail, which returns from the factory
    // itself. Nothing may be added after this call that relies on the guest's $sp or saved
    // registers.
    factory_common_tail(ctx, self);
}
// Each row makes one more address of the region callable, first the European and then the Japanese
// one. The dispatch undoes the move by the distance between the two region starts, so the
// addresses of a row must differ by 0x6330, as 0x00369EF0 and 0x00370220 do.
GUEST_ENTRY2(0x00369EF0, 0x00370220, func_00369E24);
GUEST_ENTRY2(0x00369FC0, 0x003702F0, func_00369E24);
GUEST_ENTRY2(0x0036A090, 0x003703C0, func_00369E24);
GUEST_ENTRY2(0x0036A160, 0x00370490, func_00369E24);
GUEST_ENTRY2(0x0036A22C, 0x0037055C, func_00369E24);
GUEST_ENTRY2(0x0036A2FC, 0x0037062C, func_00369E24);
GUEST_ENTRY2(0x0036A3D8, 0x00370708, func_00369E24);
GUEST_ENTRY2(0x0036A4AC, 0x003707DC, func_00369E24);
GUEST_ENTRY2(0x0036A578, 0x003708A8, func_00369E24);
GUEST_ENTRY2(0x0036A650, 0x00370980, func_00369E24);
GUEST_ENTRY2(0x0036A724, 0x00370A54, func_00369E24);
GUEST_ENTRY2(0x0036A800, 0x00370B30, func_00369E24);
GUEST_ENTRY2(0x0036A8DC, 0x00370C0C, func_00369E24);
GUEST_ENTRY2(0x0036A9B8, 0x00370CE8, func_00369E24);
GUEST_ENTRY2(0x0036AA94, 0x00370DC4, func_00369E24);
GUEST_ENTRY2(0x0036AB6C, 0x00370E9C, func_00369E24);
GUEST_ENTRY2(0x0036AC44, 0x00370F74, func_00369E24);
GUEST_ENTRY2(0x0036AD18, 0x00371048, func_00369E24);
GUEST_ENTRY2(0x0036ADEC, 0x0037111C, func_00369E24);
GUEST_ENTRY2(0x0036AEC4, 0x003711F4, func_00369E24);
GUEST_ENTRY2(0x0036AFA0, 0x003712D0, func_00369E24);
GUEST_ENTRY2(0x0036B07C, 0x003713AC, func_00369E24);
GUEST_ENTRY2(0x0036B154, 0x00371484, func_00369E24);
GUEST_ENTRY2(0x0036B230, 0x00371560, func_00369E24);
GUEST_ENTRY2(0x0036B310, 0x00371640, func_00369E24);
GUEST_ENTRY2(0x0036B3F8, 0x00371728, func_00369E24);
GUEST_ENTRY2(0x0036B4E0, 0x00371810, func_00369E24);
GUEST_ENTRY2(0x0036B5C0, 0x003718F0, func_00369E24);
GUEST_ENTRY2(0x0036B6A4, 0x003719D4, func_00369E24);
GUEST_ENTRY2(0x0036B788, 0x00371AB8, func_00369E24);
GUEST_ENTRY2(0x0036B870, 0x00371BA0, func_00369E24);
GUEST_ENTRY2(0x0036B95C, 0x00371C8C, func_00369E24);
GUEST_ENTRY2(0x0036BA48, 0x00371D78, func_00369E24);
GUEST_ENTRY2(0x0036BB30, 0x00371E60, func_00369E24);
GUEST_ENTRY2(0x0036BC18, 0x00371F48, func_00369E24);
GUEST_ENTRY2(0x0036BCFC, 0x0037202C, func_00369E24);
GUEST_ENTRY2(0x0036BDE8, 0x00372118, func_00369E24);
GUEST_ENTRY2(0x0036BED0, 0x00372200, func_00369E24);
GUEST_ENTRY2(0x0036BFC4, 0x003722F4, func_00369E24);
GUEST_ENTRY2(0x0036C09C, 0x003723CC, func_00369E24);
GUEST_ENTRY2(0x0036C170, 0x003724A0, func_00369E24);
GUEST_ENTRY2(0x0036C248, 0x00372578, func_00369E24);
GUEST_ENTRY2(0x0036C320, 0x00372650, func_00369E24);
GUEST_ENTRY2(0x0036C3F8, 0x00372728, func_00369E24);
GUEST_ENTRY2(0x0036C4D0, 0x00372800, func_00369E24);
GUEST_ENTRY2(0x0036C5A8, 0x003728D8, func_00369E24);
GUEST_ENTRY2(0x0036C680, 0x003729B0, func_00369E24);
GUEST_ENTRY2(0x0036C74C, 0x00372A7C, func_00369E24);
GUEST_ENTRY2(0x0036C820, 0x00372B50, func_00369E24);
GUEST_ENTRY2(0x0036C900, 0x00372C30, func_00369E24);
GUEST_ENTRY2(0x0036C9C8, 0x00372CF8, func_00369E24);
GUEST_ENTRY2(0x0036CA94, 0x00372DC4, func_00369E24);
GUEST_ENTRY2(0x0036CB6C, 0x00372E9C, func_00369E24);
GUEST_ENTRY2(0x0036CC48, 0x00372F78, func_00369E24);
GUEST_ENTRY2(0x0036CD24, 0x00373054, func_00369E24);
GUEST_ENTRY2(0x0036CE08, 0x00373138, func_00369E24);
GUEST_ENTRY2(0x0036CEEC, 0x0037321C, func_00369E24);
GUEST_ENTRY2(0x0036CFD0, 0x00373300, func_00369E24);
GUEST_ENTRY2(0x0036D0AC, 0x003733DC, func_00369E24);
GUEST_ENTRY2(0x0036D188, 0x003734B8, func_00369E24);
GUEST_ENTRY2(0x0036D264, 0x00373594, func_00369E24);
GUEST_ENTRY2(0x0036D340, 0x00373670, func_00369E24);
GUEST_ENTRY2(0x0036D41C, 0x0037374C, func_00369E24);
GUEST_ENTRY2(0x0036D500, 0x00373830, func_00369E24);
GUEST_ENTRY2(0x0036D5D4, 0x00373904, func_00369E24);
GUEST_ENTRY2(0x0036D6B0, 0x003739E0, func_00369E24);
GUEST_ENTRY2(0x0036D790, 0x00373AC0, func_00369E24);
GUEST_ENTRY2(0x0036D86C, 0x00373B9C, func_00369E24);
GUEST_ENTRY2(0x0036D950, 0x00373C80, func_00369E24);
GUEST_ENTRY2(0x0036DA20, 0x00373D50, func_00369E24);
GUEST_ENTRY2(0x0036DAFC, 0x00373E2C, func_00369E24);
GUEST_ENTRY2(0x0036DBE8, 0x00373F18, func_00369E24);
GUEST_ENTRY2(0x0036DCC0, 0x00373FF0, func_00369E24);
GUEST_ENTRY2(0x0036DDA0, 0x003740D0, func_00369E24);
GUEST_ENTRY2(0x0036DE7C, 0x003741AC, func_00369E24);
GUEST_ENTRY2(0x0036DF58, 0x00374288, func_00369E24);
GUEST_ENTRY2(0x0036E040, 0x00374370, func_00369E24);
GUEST_ENTRY2(0x0036E114, 0x00374444, func_00369E24);
GUEST_ENTRY2(0x0036E1EC, 0x0037451C, func_00369E24);
GUEST_ENTRY2(0x0036E2C4, 0x003745F4, func_00369E24);
GUEST_ENTRY2(0x0036E39C, 0x003746CC, func_00369E24);
GUEST_ENTRY2(0x0036E47C, 0x003747AC, func_00369E24);
GUEST_ENTRY2(0x0036E55C, 0x0037488C, func_00369E24);
GUEST_ENTRY2(0x0036E634, 0x00374964, func_00369E24);
GUEST_ENTRY2(0x0036E70C, 0x00374A3C, func_00369E24);
GUEST_ENTRY2(0x0036E7E8, 0x00374B18, func_00369E24);
GUEST_ENTRY2(0x0036E8C0, 0x00374BF0, func_00369E24);
GUEST_ENTRY2(0x0036E9A0, 0x00374CD0, func_00369E24);
GUEST_ENTRY2(0x0036EA84, 0x00374DB4, func_00369E24);
GUEST_ENTRY2(0x0036EB5C, 0x00374E8C, func_00369E24);
GUEST_ENTRY2(0x0036EC34, 0x00374F64, func_00369E24);
GUEST_ENTRY2(0x0036ED0C, 0x0037503C, func_00369E24);
GUEST_ENTRY2(0x0036EDE0, 0x00375110, func_00369E24);
GUEST_ENTRY2(0x0036EEB8, 0x003751E8, func_00369E24);
GUEST_ENTRY2(0x0036EF9C, 0x003752CC, func_00369E24);
GUEST_ENTRY2(0x0036F070, 0x003753A0, func_00369E24);
GUEST_ENTRY2(0x0036F140, 0x00375470, func_00369E24);
GUEST_ENTRY2(0x0036F224, 0x00375554, func_00369E24);
GUEST_ENTRY2(0x0036F304, 0x00375634, func_00369E24);
GUEST_ENTRY2(0x0036F3D8, 0x00375708, func_00369E24);
GUEST_ENTRY2(0x0036F4BC, 0x003757EC, func_00369E24);
GUEST_ENTRY2(0x0036F59C, 0x003758CC, func_00369E24);
GUEST_ENTRY2(0x0036F680, 0x003759B0, func_00369E24);
GUEST_ENTRY2(0x0036F764, 0x00375A94, func_00369E24);
GUEST_ENTRY2(0x0036F848, 0x00375B78, func_00369E24);
GUEST_ENTRY2(0x0036F928, 0x00375C58, func_00369E24);
GUEST_ENTRY2(0x0036F9FC, 0x00375D2C, func_00369E24);
GUEST_ENTRY2(0x0036FAD8, 0x00375E08, func_00369E24);
GUEST_ENTRY2(0x0036FBBC, 0x00375EEC, func_00369E24);
GUEST_ENTRY2(0x0036FC9C, 0x00375FCC, func_00369E24);
GUEST_ENTRY2(0x0036FD78, 0x003760A8, func_00369E24);
GUEST_ENTRY2(0x0036FE50, 0x00376180, func_00369E24);
GUEST_ENTRY2(0x0036FF24, 0x00376254, func_00369E24);
// The start of the first case written step by step. The eight rows after it resume the same case,
// so they belong to its switch and not to rows of the case table.
GUEST_ENTRY2(0x00370000, 0x00376330, func_00369E24);
// Resumes with the object count in $v0. The four rows after this one come in during the size
// computation and each need the partial product formed just before.
GUEST_ENTRY2(0x0037000C, 0x0037633C, func_00369E24);
GUEST_ENTRY2(0x0037001C, 0x0037634C, func_00369E24);
GUEST_ENTRY2(0x00370020, 0x00376350, func_00369E24);
GUEST_ENTRY2(0x00370024, 0x00376354, func_00369E24);
GUEST_ENTRY2(0x00370028, 0x00376358, func_00369E24);
// Resumes at the allocation with the finished byte count in $a0; the count word in the frame must
// be set as well.
GUEST_ENTRY2(0x0037002C, 0x0037635C, func_00369E24);
// Resumes behind the test of the block, with the block and the count already in the frame.
GUEST_ENTRY2(0x00370040, 0x00376370, func_00369E24);
// Resumes at the construction itself: $a0 to $a2 hold the block and the two code addresses, and
// $v0 the element size.
GUEST_ENTRY2(0x00370070, 0x003763A0, func_00369E24);
GUEST_ENTRY2(0x003700D8, 0x00376408, func_00369E24);
GUEST_ENTRY2(0x003701B4, 0x003764E4, func_00369E24);
GUEST_ENTRY2(0x00370298, 0x003765C8, func_00369E24);
GUEST_ENTRY2(0x0037037C, 0x003766AC, func_00369E24);
GUEST_ENTRY2(0x00370458, 0x00376788, func_00369E24);
GUEST_ENTRY2(0x00370530, 0x00376860, func_00369E24);
GUEST_ENTRY2(0x00370608, 0x00376938, func_00369E24);
GUEST_ENTRY2(0x003706E0, 0x00376A10, func_00369E24);
GUEST_ENTRY2(0x003707B8, 0x00376AE8, func_00369E24);
GUEST_ENTRY2(0x00370898, 0x00376BC8, func_00369E24);
GUEST_ENTRY2(0x00370970, 0x00376CA0, func_00369E24);
GUEST_ENTRY2(0x00370A48, 0x00376D78, func_00369E24);
GUEST_ENTRY2(0x00370B2C, 0x00376E5C, func_00369E24);
GUEST_ENTRY2(0x00370C0C, 0x00376F3C, func_00369E24);
GUEST_ENTRY2(0x00370CE8, 0x00377018, func_00369E24);
GUEST_ENTRY2(0x00370DC4, 0x003770F4, func_00369E24);
GUEST_ENTRY2(0x00370E98, 0x003771C8, func_00369E24);
GUEST_ENTRY2(0x00370F74, 0x003772A4, func_00369E24);
GUEST_ENTRY2(0x00371050, 0x00377380, func_00369E24);
GUEST_ENTRY2(0x00371128, 0x00377458, func_00369E24);
GUEST_ENTRY2(0x00371208, 0x00377538, func_00369E24);
GUEST_ENTRY2(0x003712E8, 0x00377618, func_00369E24);
GUEST_ENTRY2(0x003713CC, 0x003776FC, func_00369E24);
GUEST_ENTRY2(0x003714B0, 0x003777E0, func_00369E24);
GUEST_ENTRY2(0x00371594, 0x003778C4, func_00369E24);
GUEST_ENTRY2(0x00371664, 0x00377994, func_00369E24);
GUEST_ENTRY2(0x00371738, 0x00377A68, func_00369E24);
GUEST_ENTRY2(0x00371814, 0x00377B44, func_00369E24);
GUEST_ENTRY2(0x003718F8, 0x00377C28, func_00369E24);
GUEST_ENTRY2(0x003719D0, 0x00377D00, func_00369E24);
GUEST_ENTRY2(0x00371AB4, 0x00377DE4, func_00369E24);
GUEST_ENTRY2(0x00371B94, 0x00377EC4, func_00369E24);
GUEST_ENTRY2(0x00371C68, 0x00377F98, func_00369E24);
GUEST_ENTRY2(0x00371D4C, 0x0037807C, func_00369E24);
GUEST_ENTRY2(0x00371E2C, 0x0037815C, func_00369E24);
GUEST_ENTRY2(0x00371F04, 0x00378234, func_00369E24);
GUEST_ENTRY2(0x00371FE0, 0x00378310, func_00369E24);
GUEST_ENTRY2(0x003720B8, 0x003783E8, func_00369E24);
GUEST_ENTRY2(0x00372190, 0x003784C0, func_00369E24);
GUEST_ENTRY2(0x0037226C, 0x0037859C, func_00369E24);
GUEST_ENTRY2(0x00372348, 0x00378678, func_00369E24);
GUEST_ENTRY2(0x0037241C, 0x0037874C, func_00369E24);
GUEST_ENTRY2(0x003724F4, 0x00378824, func_00369E24);
GUEST_ENTRY2(0x003725D4, 0x00378904, func_00369E24);
GUEST_ENTRY2(0x003726A8, 0x003789D8, func_00369E24);
GUEST_ENTRY2(0x0037277C, 0x00378AAC, func_00369E24);
GUEST_ENTRY2(0x00372858, 0x00378B88, func_00369E24);
GUEST_ENTRY2(0x0037292C, 0x00378C5C, func_00369E24);
GUEST_ENTRY2(0x00372A10, 0x00378D40, func_00369E24);
GUEST_ENTRY2(0x00372AEC, 0x00378E1C, func_00369E24);
GUEST_ENTRY2(0x00372BC4, 0x00378EF4, func_00369E24);
GUEST_ENTRY2(0x00372CA0, 0x00378FD0, func_00369E24);
GUEST_ENTRY2(0x00372D78, 0x003790A8, func_00369E24);
GUEST_ENTRY2(0x00372E58, 0x00379188, func_00369E24);
GUEST_ENTRY2(0x00372F34, 0x00379264, func_00369E24);
GUEST_ENTRY2(0x00373008, 0x00379338, func_00369E24);
GUEST_ENTRY2(0x003730E0, 0x00379410, func_00369E24);
GUEST_ENTRY2(0x003731CC, 0x003794FC, func_00369E24);
GUEST_ENTRY2(0x003732B4, 0x003795E4, func_00369E24);
GUEST_ENTRY2(0x00373394, 0x003796C4, func_00369E24);
GUEST_ENTRY2(0x00373470, 0x003797A0, func_00369E24);
GUEST_ENTRY2(0x0037355C, 0x0037988C, func_00369E24);
GUEST_ENTRY2(0x00373640, 0x00379970, func_00369E24);
GUEST_ENTRY2(0x0037371C, 0x00379A4C, func_00369E24);
GUEST_ENTRY2(0x003737F8, 0x00379B28, func_00369E24);
GUEST_ENTRY2(0x003738DC, 0x00379C0C, func_00369E24);
GUEST_ENTRY2(0x003739C0, 0x00379CF0, func_00369E24);
GUEST_ENTRY2(0x00373AA0, 0x00379DD0, func_00369E24);
GUEST_ENTRY2(0x00373B78, 0x00379EA8, func_00369E24);
GUEST_ENTRY2(0x00373C54, 0x00379F84, func_00369E24);
GUEST_ENTRY2(0x00373D38, 0x0037A068, func_00369E24);
GUEST_ENTRY2(0x00373E14, 0x0037A144, func_00369E24);
GUEST_ENTRY2(0x00373EE4, 0x0037A214, func_00369E24);
GUEST_ENTRY2(0x00373FB8, 0x0037A2E8, func_00369E24);
GUEST_ENTRY2(0x0037408C, 0x0037A3BC, func_00369E24);
GUEST_ENTRY2(0x0037416C, 0x0037A49C, func_00369E24);
GUEST_ENTRY2(0x00374248, 0x0037A578, func_00369E24);
GUEST_ENTRY2(0x0037432C, 0x0037A65C, func_00369E24);
GUEST_ENTRY2(0x003743FC, 0x0037A72C, func_00369E24);
GUEST_ENTRY2(0x003744D4, 0x0037A804, func_00369E24);
GUEST_ENTRY2(0x003745B4, 0x0037A8E4, func_00369E24);
GUEST_ENTRY2(0x003746A0, 0x0037A9D0, func_00369E24);
GUEST_ENTRY2(0x0037478C, 0x0037AABC, func_00369E24);
GUEST_ENTRY2(0x0037486C, 0x0037AB9C, func_00369E24);
GUEST_ENTRY2(0x00374954, 0x0037AC84, func_00369E24);
GUEST_ENTRY2(0x00374A40, 0x0037AD70, func_00369E24);
GUEST_ENTRY2(0x00374B24, 0x0037AE54, func_00369E24);
GUEST_ENTRY2(0x00374C08, 0x0037AF38, func_00369E24);
GUEST_ENTRY2(0x00374CF4, 0x0037B024, func_00369E24);
GUEST_ENTRY2(0x00374DDC, 0x0037B10C, func_00369E24);
GUEST_ENTRY2(0x00374EC0, 0x0037B1F0, func_00369E24);
GUEST_ENTRY2(0x00374FA4, 0x0037B2D4, func_00369E24);
GUEST_ENTRY2(0x00375088, 0x0037B3B8, func_00369E24);
GUEST_ENTRY2(0x0037516C, 0x0037B49C, func_00369E24);
GUEST_ENTRY2(0x0037524C, 0x0037B57C, func_00369E24);
GUEST_ENTRY2(0x00375320, 0x0037B650, func_00369E24);
GUEST_ENTRY2(0x00375404, 0x0037B734, func_00369E24);
GUEST_ENTRY2(0x003754DC, 0x0037B80C, func_00369E24);
GUEST_ENTRY2(0x003755C0, 0x0037B8F0, func_00369E24);
GUEST_ENTRY2(0x003756A0, 0x0037B9D0, func_00369E24);
GUEST_ENTRY2(0x0037577C, 0x0037BAAC, func_00369E24);
GUEST_ENTRY2(0x0037585C, 0x0037BB8C, func_00369E24);
GUEST_ENTRY2(0x00375940, 0x0037BC70, func_00369E24);
GUEST_ENTRY2(0x00375A1C, 0x0037BD4C, func_00369E24);
GUEST_ENTRY2(0x00375AF0, 0x0037BE20, func_00369E24);
GUEST_ENTRY2(0x00375BC8, 0x0037BEF8, func_00369E24);
GUEST_ENTRY2(0x00375C9C, 0x0037BFCC, func_00369E24);
GUEST_ENTRY2(0x00375D6C, 0x0037C09C, func_00369E24);
GUEST_ENTRY2(0x00375E4C, 0x0037C17C, func_00369E24);
GUEST_ENTRY2(0x00375F20, 0x0037C250, func_00369E24);
GUEST_ENTRY2(0x00375FF4, 0x0037C324, func_00369E24);
GUEST_ENTRY2(0x003760D8, 0x0037C408, func_00369E24);
GUEST_ENTRY2(0x003761B4, 0x0037C4E4, func_00369E24);
GUEST_ENTRY2(0x00376288, 0x0037C5B8, func_00369E24);
GUEST_ENTRY2(0x00376364, 0x0037C694, func_00369E24);
GUEST_ENTRY2(0x00376448, 0x0037C778, func_00369E24);
GUEST_ENTRY2(0x00376518, 0x0037C848, func_00369E24);
GUEST_ENTRY2(0x003765F0, 0x0037C920, func_00369E24);
GUEST_ENTRY2(0x003766C8, 0x0037C9F8, func_00369E24);
GUEST_ENTRY2(0x003767AC, 0x0037CADC, func_00369E24);
GUEST_ENTRY2(0x00376880, 0x0037CBB0, func_00369E24);
GUEST_ENTRY2(0x0037695C, 0x0037CC8C, func_00369E24);
GUEST_ENTRY2(0x00376A3C, 0x0037CD6C, func_00369E24);
GUEST_ENTRY2(0x00376B20, 0x0037CE50, func_00369E24);
GUEST_ENTRY2(0x00376C04, 0x0037CF34, func_00369E24);
GUEST_ENTRY2(0x00376CE8, 0x0037D018, func_00369E24);
GUEST_ENTRY2(0x00376DCC, 0x0037D0FC, func_00369E24);
GUEST_ENTRY2(0x00376EA8, 0x0037D1D8, func_00369E24);
GUEST_ENTRY2(0x00376F78, 0x0037D2A8, func_00369E24);
GUEST_ENTRY2(0x0037704C, 0x0037D37C, func_00369E24);
GUEST_ENTRY2(0x00377130, 0x0037D460, func_00369E24);
GUEST_ENTRY2(0x00377204, 0x0037D534, func_00369E24);
GUEST_ENTRY2(0x003772DC, 0x0037D60C, func_00369E24);
GUEST_ENTRY2(0x003773B4, 0x0037D6E4, func_00369E24);
GUEST_ENTRY2(0x0037748C, 0x0037D7BC, func_00369E24);
GUEST_ENTRY2(0x00377570, 0x0037D8A0, func_00369E24);
GUEST_ENTRY2(0x00377650, 0x0037D980, func_00369E24);
GUEST_ENTRY2(0x00377734, 0x0037DA64, func_00369E24);
GUEST_ENTRY2(0x00377818, 0x0037DB48, func_00369E24);
GUEST_ENTRY2(0x003778E8, 0x0037DC18, func_00369E24);
GUEST_ENTRY2(0x003779C8, 0x0037DCF8, func_00369E24);
GUEST_ENTRY2(0x00377AAC, 0x0037DDDC, func_00369E24);
GUEST_ENTRY2(0x00377B7C, 0x0037DEAC, func_00369E24);
GUEST_ENTRY2(0x00377C58, 0x0037DF88, func_00369E24);
GUEST_ENTRY2(0x00377D40, 0x0037E070, func_00369E24);
GUEST_ENTRY2(0x00377E20, 0x0037E150, func_00369E24);
GUEST_ENTRY2(0x00377EFC, 0x0037E22C, func_00369E24);
GUEST_ENTRY2(0x00377FD8, 0x0037E308, func_00369E24);
GUEST_ENTRY2(0x003780B4, 0x0037E3E4, func_00369E24);
GUEST_ENTRY2(0x00378180, 0x0037E4B0, func_00369E24);
GUEST_ENTRY2(0x00378260, 0x0037E590, func_00369E24);
GUEST_ENTRY2(0x00378334, 0x0037E664, func_00369E24);
GUEST_ENTRY2(0x00378408, 0x0037E738, func_00369E24);
GUEST_ENTRY2(0x003784EC, 0x0037E81C, func_00369E24);
GUEST_ENTRY2(0x003785C0, 0x0037E8F0, func_00369E24);
GUEST_ENTRY2(0x00378698, 0x0037E9C8, func_00369E24);
GUEST_ENTRY2(0x00378778, 0x0037EAA8, func_00369E24);
GUEST_ENTRY2(0x00378850, 0x0037EB80, func_00369E24);
GUEST_ENTRY2(0x00378930, 0x0037EC60, func_00369E24);
GUEST_ENTRY2(0x00378A08, 0x0037ED38, func_00369E24);
GUEST_ENTRY2(0x00378AE0, 0x0037EE10, func_00369E24);
GUEST_ENTRY2(0x00378BBC, 0x0037EEEC, func_00369E24);
GUEST_ENTRY2(0x00378C98, 0x0037EFC8, func_00369E24);
GUEST_ENTRY2(0x00378D70, 0x0037F0A0, func_00369E24);
GUEST_ENTRY2(0x00378E4C, 0x0037F17C, func_00369E24);
GUEST_ENTRY2(0x00378F28, 0x0037F258, func_00369E24);
GUEST_ENTRY2(0x00378FF8, 0x0037F328, func_00369E24);
GUEST_ENTRY2(0x003790D0, 0x0037F400, func_00369E24);
GUEST_ENTRY2(0x003791AC, 0x0037F4DC, func_00369E24);
GUEST_ENTRY2(0x0037928C, 0x0037F5BC, func_00369E24);
GUEST_ENTRY2(0x0037936C, 0x0037F69C, func_00369E24);
GUEST_ENTRY2(0x00379438, 0x0037F768, func_00369E24);
GUEST_ENTRY2(0x00379510, 0x0037F840, func_00369E24);
GUEST_ENTRY2(0x003795E8, 0x0037F918, func_00369E24);
GUEST_ENTRY2(0x003796C8, 0x0037F9F8, func_00369E24);
GUEST_ENTRY2(0x003797AC, 0x0037FADC, func_00369E24);
GUEST_ENTRY2(0x00379888, 0x0037FBB8, func_00369E24);
GUEST_ENTRY2(0x00379964, 0x0037FC94, func_00369E24);
GUEST_ENTRY2(0x00379A40, 0x0037FD70, func_00369E24);
GUEST_ENTRY2(0x00379B20, 0x0037FE50, func_00369E24);
GUEST_ENTRY2(0x00379BF8, 0x0037FF28, func_00369E24);
GUEST_ENTRY2(0x00379CD4, 0x00380004, func_00369E24);
GUEST_ENTRY2(0x00379DA8, 0x003800D8, func_00369E24);
GUEST_ENTRY2(0x00379E80, 0x003801B0, func_00369E24);
GUEST_ENTRY2(0x00379F54, 0x00380284, func_00369E24);
GUEST_ENTRY2(0x0037A028, 0x00380358, func_00369E24);
GUEST_ENTRY2(0x0037A0F8, 0x00380428, func_00369E24);
GUEST_ENTRY2(0x0037A1D0, 0x00380500, func_00369E24);
GUEST_ENTRY2(0x0037A2A0, 0x003805D0, func_00369E24);
GUEST_ENTRY2(0x0037A370, 0x003806A0, func_00369E24);
GUEST_ENTRY2(0x0037A454, 0x00380784, func_00369E24);
GUEST_ENTRY2(0x0037A538, 0x00380868, func_00369E24);
GUEST_ENTRY2(0x0037A618, 0x00380948, func_00369E24);
GUEST_ENTRY2(0x0037A6FC, 0x00380A2C, func_00369E24);
GUEST_ENTRY2(0x0037A7D8, 0x00380B08, func_00369E24);
GUEST_ENTRY2(0x0037A8B4, 0x00380BE4, func_00369E24);
GUEST_ENTRY2(0x0037A990, 0x00380CC0, func_00369E24);
GUEST_ENTRY2(0x0037AA74, 0x00380DA4, func_00369E24);
GUEST_ENTRY2(0x0037AB54, 0x00380E84, func_00369E24);
GUEST_ENTRY2(0x0037AC38, 0x00380F68, func_00369E24);
GUEST_ENTRY2(0x0037AD10, 0x00381040, func_00369E24);
GUEST_ENTRY2(0x0037ADE8, 0x00381118, func_00369E24);
GUEST_ENTRY2(0x0037AEC4, 0x003811F4, func_00369E24);
GUEST_ENTRY2(0x0037AFA0, 0x003812D0, func_00369E24);
GUEST_ENTRY2(0x0037B07C, 0x003813AC, func_00369E24);
GUEST_ENTRY2(0x0037B14C, 0x0038147C, func_00369E24);
GUEST_ENTRY2(0x0037B230, 0x00381560, func_00369E24);
GUEST_ENTRY2(0x0037B310, 0x00381640, func_00369E24);
GUEST_ENTRY2(0x0037B3E4, 0x00381714, func_00369E24);
GUEST_ENTRY2(0x0037B4B8, 0x003817E8, func_00369E24);
GUEST_ENTRY2(0x0037B594, 0x003818C4, func_00369E24);
GUEST_ENTRY2(0x0037B674, 0x003819A4, func_00369E24);
GUEST_ENTRY2(0x0037B758, 0x00381A88, func_00369E24);
GUEST_ENTRY2(0x0037B834, 0x00381B64, func_00369E24);
GUEST_ENTRY2(0x0037B8FC, 0x00381C2C, func_00369E24);
GUEST_ENTRY2(0x0037B9D0, 0x00381D00, func_00369E24);
GUEST_ENTRY2(0x0037BAAC, 0x00381DDC, func_00369E24);
GUEST_ENTRY2(0x0037BB88, 0x00381EB8, func_00369E24);
GUEST_ENTRY2(0x0037BC64, 0x00381F94, func_00369E24);
GUEST_ENTRY2(0x0037BD40, 0x00382070, func_00369E24);
GUEST_ENTRY2(0x0037BE14, 0x00382144, func_00369E24);
GUEST_ENTRY2(0x0037BEF0, 0x00382220, func_00369E24);
GUEST_ENTRY2(0x0037BFC4, 0x003822F4, func_00369E24);
GUEST_ENTRY2(0x0037C098, 0x003823C8, func_00369E24);
GUEST_ENTRY2(0x0037C164, 0x00382494, func_00369E24);
GUEST_ENTRY2(0x0037C238, 0x00382568, func_00369E24);
GUEST_ENTRY2(0x0037C310, 0x00382640, func_00369E24);
GUEST_ENTRY2(0x0037C3E8, 0x00382718, func_00369E24);
GUEST_ENTRY2(0x0037C4C8, 0x003827F8, func_00369E24);
GUEST_ENTRY2(0x0037C5AC, 0x003828DC, func_00369E24);
GUEST_ENTRY2(0x0037C688, 0x003829B8, func_00369E24);
GUEST_ENTRY2(0x0037C768, 0x00382A98, func_00369E24);
GUEST_ENTRY2(0x0037C84C, 0x00382B7C, func_00369E24);
GUEST_ENTRY2(0x0037C928, 0x00382C58, func_00369E24);
GUEST_ENTRY2(0x0037CA00, 0x00382D30, func_00369E24);
GUEST_ENTRY2(0x0037CADC, 0x00382E0C, func_00369E24);
GUEST_ENTRY2(0x0037CBB4, 0x00382EE4, func_00369E24);
GUEST_ENTRY2(0x0037CC94, 0x00382FC4, func_00369E24);
GUEST_ENTRY2(0x0037CD78, 0x003830A8, func_00369E24);
GUEST_ENTRY2(0x0037CE5C, 0x0038318C, func_00369E24);
GUEST_ENTRY2(0x0037CF2C, 0x0038325C, func_00369E24);
GUEST_ENTRY2(0x0037CFFC, 0x0038332C, func_00369E24);
GUEST_ENTRY2(0x0037D0D8, 0x00383408, func_00369E24);
GUEST_ENTRY2(0x0037D1AC, 0x003834DC, func_00369E24);
GUEST_ENTRY2(0x0037D288, 0x003835B8, func_00369E24);
GUEST_ENTRY2(0x0037D36C, 0x0038369C, func_00369E24);
GUEST_ENTRY2(0x0037D444, 0x00383774, func_00369E24);
GUEST_ENTRY2(0x0037D51C, 0x0038384C, func_00369E24);
GUEST_ENTRY2(0x0037D5F8, 0x00383928, func_00369E24);
GUEST_ENTRY2(0x0037D6D4, 0x00383A04, func_00369E24);
GUEST_ENTRY2(0x0037D7A8, 0x00383AD8, func_00369E24);
GUEST_ENTRY2(0x0037D88C, 0x00383BBC, func_00369E24);
GUEST_ENTRY2(0x0037D968, 0x00383C98, func_00369E24);
GUEST_ENTRY2(0x0037DA40, 0x00383D70, func_00369E24);
GUEST_ENTRY2(0x0037DB1C, 0x00383E4C, func_00369E24);
GUEST_ENTRY2(0x0037DBF0, 0x00383F20, func_00369E24);
GUEST_ENTRY2(0x0037DCD4, 0x00384004, func_00369E24);
GUEST_ENTRY2(0x0037DDB0, 0x003840E0, func_00369E24);
GUEST_ENTRY2(0x0037DE8C, 0x003841BC, func_00369E24);
GUEST_ENTRY2(0x0037DF70, 0x003842A0, func_00369E24);
GUEST_ENTRY2(0x0037E050, 0x00384380, func_00369E24);
GUEST_ENTRY2(0x0037E130, 0x00384460, func_00369E24);
GUEST_ENTRY2(0x0037E204, 0x00384534, func_00369E24);
GUEST_ENTRY2(0x0037E2E0, 0x00384610, func_00369E24);
GUEST_ENTRY2(0x0037E3B8, 0x003846E8, func_00369E24);
GUEST_ENTRY2(0x0037E49C, 0x003847CC, func_00369E24);
GUEST_ENTRY2(0x0037E574, 0x003848A4, func_00369E24);
GUEST_ENTRY2(0x0037E650, 0x00384980, func_00369E24);
GUEST_ENTRY2(0x0037E734, 0x00384A64, func_00369E24);
GUEST_ENTRY2(0x0037E810, 0x00384B40, func_00369E24);
GUEST_ENTRY2(0x0037E8E8, 0x00384C18, func_00369E24);
GUEST_ENTRY2(0x0037E9B4, 0x00384CE4, func_00369E24);
GUEST_ENTRY2(0x0037EA90, 0x00384DC0, func_00369E24);
GUEST_ENTRY2(0x0037EB6C, 0x00384E9C, func_00369E24);
GUEST_ENTRY2(0x0037EC40, 0x00384F70, func_00369E24);
GUEST_ENTRY2(0x0037ED18, 0x00385048, func_00369E24);
GUEST_ENTRY2(0x0037EDFC, 0x0038512C, func_00369E24);
GUEST_ENTRY2(0x0037EEE0, 0x00385210, func_00369E24);
GUEST_ENTRY2(0x0037EFC4, 0x003852F4, func_00369E24);
GUEST_ENTRY2(0x0037F0A4, 0x003853D4, func_00369E24);
GUEST_ENTRY2(0x0037F17C, 0x003854AC, func_00369E24);
GUEST_ENTRY2(0x0037F250, 0x00385580, func_00369E24);
GUEST_ENTRY2(0x0037F334, 0x00385664, func_00369E24);
GUEST_ENTRY2(0x0037F40C, 0x0038573C, func_00369E24);
GUEST_ENTRY2(0x0037F4EC, 0x0038581C, func_00369E24);
GUEST_ENTRY2(0x0037F5C8, 0x003858F8, func_00369E24);
GUEST_ENTRY2(0x0037F6A4, 0x003859D4, func_00369E24);
GUEST_ENTRY2(0x0037F784, 0x00385AB4, func_00369E24);
GUEST_ENTRY2(0x0037F854, 0x00385B84, func_00369E24);
GUEST_ENTRY2(0x0037F91C, 0x00385C4C, func_00369E24);
GUEST_ENTRY2(0x0037F9EC, 0x00385D1C, func_00369E24);
GUEST_ENTRY2(0x0037FAC0, 0x00385DF0, func_00369E24);
GUEST_ENTRY2(0x0037FBA4, 0x00385ED4, func_00369E24);
GUEST_ENTRY2(0x0037FC78, 0x00385FA8, func_00369E24);
GUEST_ENTRY2(0x0037FD5C, 0x0038608C, func_00369E24);
GUEST_ENTRY2(0x0037FE3C, 0x0038616C, func_00369E24);
GUEST_ENTRY2(0x0037FF14, 0x00386244, func_00369E24);
// The start of the 3200-byte case; the nine rows that follow are its inner entries, in the order
// of its steps.
GUEST_ENTRY2(0x0037FFE8, 0x00386318, func_00369E24);
// Resumes with five times the count in $t0, from which the byte count is formed.
GUEST_ENTRY2(0x00380008, 0x00386338, func_00369E24);
// Resumes directly after the allocation, with its result in $v0 and also in the block word.
GUEST_ENTRY2(0x00380028, 0x00386358, func_00369E24);
GUEST_ENTRY2(0x0038002C, 0x0038635C, func_00369E24);
GUEST_ENTRY2(0x00380034, 0x00386364, func_00369E24);
GUEST_ENTRY2(0x00380038, 0x00386368, func_00369E24);
GUEST_ENTRY2(0x0038003C, 0x0038636C, func_00369E24);
// Resumes with the block in $a0 and the upper half of the constructor's address in $t0.
GUEST_ENTRY2(0x00380044, 0x00386374, func_00369E24);
GUEST_ENTRY2(0x00380064, 0x00386394, func_00369E24);
// Resumes at the flag test, after the construction, so all it needs is the array in the block word
// and the flag byte.
GUEST_ENTRY2(0x00380088, 0x003863B8, func_00369E24);
GUEST_ENTRY2(0x003800C8, 0x003863F8, func_00369E24);
GUEST_ENTRY2(0x003801A0, 0x003864D0, func_00369E24);
// The only inner entry of the case 0x3801A0, at its allocation call.
GUEST_ENTRY2(0x003801CC, 0x003864FC, func_00369E24);
GUEST_ENTRY2(0x00380274, 0x003865A4, func_00369E24);
GUEST_ENTRY2(0x00380354, 0x00386684, func_00369E24);
GUEST_ENTRY2(0x00380438, 0x00386768, func_00369E24);
GUEST_ENTRY2(0x00380518, 0x00386848, func_00369E24);
GUEST_ENTRY2(0x003805F0, 0x00386920, func_00369E24);
GUEST_ENTRY2(0x003806C0, 0x003869F0, func_00369E24);
GUEST_ENTRY2(0x0038079C, 0x00386ACC, func_00369E24);
GUEST_ENTRY2(0x00380878, 0x00386BA8, func_00369E24);
GUEST_ENTRY2(0x00380950, 0x00386C80, func_00369E24);
GUEST_ENTRY2(0x00380A28, 0x00386D58, func_00369E24);
GUEST_ENTRY2(0x00380AFC, 0x00386E2C, func_00369E24);
GUEST_ENTRY2(0x00380BE0, 0x00386F10, func_00369E24);
GUEST_ENTRY2(0x00380CB4, 0x00386FE4, func_00369E24);
GUEST_ENTRY2(0x00380D8C, 0x003870BC, func_00369E24);
GUEST_ENTRY2(0x00380E70, 0x003871A0, func_00369E24);
GUEST_ENTRY2(0x00380F50, 0x00387280, func_00369E24);
GUEST_ENTRY2(0x00381034, 0x00387364, func_00369E24);
GUEST_ENTRY2(0x00381110, 0x00387440, func_00369E24);
GUEST_ENTRY2(0x003811F4, 0x00387524, func_00369E24);
GUEST_ENTRY2(0x003812CC, 0x003875FC, func_00369E24);
GUEST_ENTRY2(0x003813AC, 0x003876DC, func_00369E24);
GUEST_ENTRY2(0x0038148C, 0x003877BC, func_00369E24);
GUEST_ENTRY2(0x0038156C, 0x0038789C, func_00369E24);
GUEST_ENTRY2(0x00381644, 0x00387974, func_00369E24);
GUEST_ENTRY2(0x00381728, 0x00387A58, func_00369E24);
GUEST_ENTRY2(0x00381800, 0x00387B30, func_00369E24);
GUEST_ENTRY2(0x003818D8, 0x00387C08, func_00369E24);
GUEST_ENTRY2(0x003819B8, 0x00387CE8, func_00369E24);
GUEST_ENTRY2(0x00381A98, 0x00387DC8, func_00369E24);
GUEST_ENTRY2(0x00381B70, 0x00387EA0, func_00369E24);
GUEST_ENTRY2(0x00381C50, 0x00387F80, func_00369E24);
GUEST_ENTRY2(0x00381D34, 0x00388064, func_00369E24);
GUEST_ENTRY2(0x00381E14, 0x00388144, func_00369E24);
GUEST_ENTRY2(0x00381EE4, 0x00388214, func_00369E24);
GUEST_ENTRY2(0x00381FB4, 0x003882E4, func_00369E24);
GUEST_ENTRY2(0x0038208C, 0x003883BC, func_00369E24);
GUEST_ENTRY2(0x00382154, 0x00388484, func_00369E24);
GUEST_ENTRY2(0x0038222C, 0x0038855C, func_00369E24);
GUEST_ENTRY2(0x00382300, 0x00388630, func_00369E24);
GUEST_ENTRY2(0x003823EC, 0x0038871C, func_00369E24);
GUEST_ENTRY2(0x003824C8, 0x003887F8, func_00369E24);
GUEST_ENTRY2(0x003825A8, 0x003888D8, func_00369E24);
GUEST_ENTRY2(0x00382694, 0x003889C4, func_00369E24);
GUEST_ENTRY2(0x0038277C, 0x00388AAC, func_00369E24);
GUEST_ENTRY2(0x00382868, 0x00388B98, func_00369E24);
GUEST_ENTRY2(0x0038294C, 0x00388C7C, func_00369E24);
GUEST_ENTRY2(0x00382A38, 0x00388D68, func_00369E24);
GUEST_ENTRY2(0x00382B18, 0x00388E48, func_00369E24);
GUEST_ENTRY2(0x00382BFC, 0x00388F2C, func_00369E24);
GUEST_ENTRY2(0x00382CE0, 0x00389010, func_00369E24);
GUEST_ENTRY2(0x00382DC8, 0x003890F8, func_00369E24);
GUEST_ENTRY2(0x00382EB4, 0x003891E4, func_00369E24);
GUEST_ENTRY2(0x00382FA0, 0x003892D0, func_00369E24);
// Resumes the case before it in this list for the last two register moves only; nothing is
// allocated or built on this way in.
GUEST_ENTRY2(0x00383078, 0x003893A8, func_00369E24);
GUEST_ENTRY2(0x00383088, 0x003893B8, func_00369E24);
GUEST_ENTRY2(0x00383170, 0x003894A0, func_00369E24);
GUEST_ENTRY2(0x00383254, 0x00389584, func_00369E24);
GUEST_ENTRY2(0x00383334, 0x00389664, func_00369E24);
GUEST_ENTRY2(0x00383418, 0x00389748, func_00369E24);
GUEST_ENTRY2(0x003834FC, 0x0038982C, func_00369E24);
GUEST_ENTRY2(0x003835E4, 0x00389914, func_00369E24);
GUEST_ENTRY2(0x003836D0, 0x00389A00, func_00369E24);
GUEST_ENTRY2(0x003837BC, 0x00389AEC, func_00369E24);
GUEST_ENTRY2(0x003838A4, 0x00389BD4, func_00369E24);
GUEST_ENTRY2(0x0038398C, 0x00389CBC, func_00369E24);
GUEST_ENTRY2(0x00383A70, 0x00389DA0, func_00369E24);
GUEST_ENTRY2(0x00383B50, 0x00389E80, func_00369E24);
GUEST_ENTRY2(0x00383C34, 0x00389F64, func_00369E24);
GUEST_ENTRY2(0x00383D18, 0x0038A048, func_00369E24);
GUEST_ENTRY2(0x00383E00, 0x0038A130, func_00369E24);
GUEST_ENTRY2(0x00383EF4, 0x0038A224, func_00369E24);
GUEST_ENTRY2(0x00383FD4, 0x0038A304, func_00369E24);
GUEST_ENTRY2(0x003840B4, 0x0038A3E4, func_00369E24);
GUEST_ENTRY2(0x003841A0, 0x0038A4D0, func_00369E24);
GUEST_ENTRY2(0x00384288, 0x0038A5B8, func_00369E24);
GUEST_ENTRY2(0x00384368, 0x0038A698, func_00369E24);
GUEST_ENTRY2(0x0038444C, 0x0038A77C, func_00369E24);
GUEST_ENTRY2(0x00384530, 0x0038A860, func_00369E24);
GUEST_ENTRY2(0x00384618, 0x0038A948, func_00369E24);
GUEST_ENTRY2(0x00384704, 0x0038AA34, func_00369E24);
GUEST_ENTRY2(0x003847F0, 0x0038AB20, func_00369E24);
GUEST_ENTRY2(0x003848D8, 0x0038AC08, func_00369E24);
GUEST_ENTRY2(0x003849B4, 0x0038ACE4, func_00369E24);
GUEST_ENTRY2(0x00384A98, 0x0038ADC8, func_00369E24);
GUEST_ENTRY2(0x00384B70, 0x0038AEA0, func_00369E24);
GUEST_ENTRY2(0x00384C4C, 0x0038AF7C, func_00369E24);
GUEST_ENTRY2(0x00384D28, 0x0038B058, func_00369E24);
GUEST_ENTRY2(0x00384E04, 0x0038B134, func_00369E24);
GUEST_ENTRY2(0x00384EEC, 0x0038B21C, func_00369E24);
GUEST_ENTRY2(0x00384FD8, 0x0038B308, func_00369E24);
GUEST_ENTRY2(0x003850B8, 0x0038B3E8, func_00369E24);
GUEST_ENTRY2(0x003851A4, 0x0038B4D4, func_00369E24);
// Resumes at step 5, with the block in $a0 and the constructor in $t0.
GUEST_ENTRY2(0x00385200, 0x0038B530, func_00369E24);
GUEST_ENTRY2(0x0038528C, 0x0038B5BC, func_00369E24);
GUEST_ENTRY2(0x00385370, 0x0038B6A0, func_00369E24);
GUEST_ENTRY2(0x00385458, 0x0038B788, func_00369E24);
GUEST_ENTRY2(0x00385544, 0x0038B874, func_00369E24);
GUEST_ENTRY2(0x00385628, 0x0038B958, func_00369E24);
GUEST_ENTRY2(0x00385710, 0x0038BA40, func_00369E24);
GUEST_ENTRY2(0x003857FC, 0x0038BB2C, func_00369E24);
GUEST_ENTRY2(0x003858DC, 0x0038BC0C, func_00369E24);
GUEST_ENTRY2(0x003859C8, 0x0038BCF8, func_00369E24);
GUEST_ENTRY2(0x00385AB0, 0x0038BDE0, func_00369E24);
GUEST_ENTRY2(0x00385B94, 0x0038BEC4, func_00369E24);
GUEST_ENTRY2(0x00385C7C, 0x0038BFAC, func_00369E24);
GUEST_ENTRY2(0x00385D68, 0x0038C098, func_00369E24);
GUEST_ENTRY2(0x00385E4C, 0x0038C17C, func_00369E24);
GUEST_ENTRY2(0x00385F34, 0x0038C264, func_00369E24);
GUEST_ENTRY2(0x00386020, 0x0038C350, func_00369E24);
GUEST_ENTRY2(0x00386100, 0x0038C430, func_00369E24);
GUEST_ENTRY2(0x003861EC, 0x0038C51C, func_00369E24);
GUEST_ENTRY2(0x003862D4, 0x0038C604, func_00369E24);
GUEST_ENTRY2(0x003863B8, 0x0038C6E8, func_00369E24);
GUEST_ENTRY2(0x003864A0, 0x0038C7D0, func_00369E24);
GUEST_ENTRY2(0x0038658C, 0x0038C8BC, func_00369E24);
// Resumes at step 8, where only the count is still to be loaded before the construction. The inner
// entry 0x00388838 further down does the same for its own case.
GUEST_ENTRY2(0x00386600, 0x0038C930, func_00369E24);
GUEST_ENTRY2(0x00386670, 0x0038C9A0, func_00369E24);
GUEST_ENTRY2(0x00386758, 0x0038CA88, func_00369E24);
GUEST_ENTRY2(0x00386844, 0x0038CB74, func_00369E24);
GUEST_ENTRY2(0x0038692C, 0x0038CC5C, func_00369E24);
GUEST_ENTRY2(0x00386A1C, 0x0038CD4C, func_00369E24);
GUEST_ENTRY2(0x00386B04, 0x0038CE34, func_00369E24);
GUEST_ENTRY2(0x00386BE4, 0x0038CF14, func_00369E24);
GUEST_ENTRY2(0x00386CD0, 0x0038D000, func_00369E24);
GUEST_ENTRY2(0x00386DB8, 0x0038D0E8, func_00369E24);
// Resumes at step 4, the earliest of the inner steps. It loads all its arguments itself and
// depends only on the block and count words in the frame.
GUEST_ENTRY2(0x00386E00, 0x0038D130, func_00369E24);
GUEST_ENTRY2(0x00386EA0, 0x0038D1D0, func_00369E24);
GUEST_ENTRY2(0x00386F8C, 0x0038D2BC, func_00369E24);
GUEST_ENTRY2(0x00387078, 0x0038D3A8, func_00369E24);
GUEST_ENTRY2(0x00387158, 0x0038D488, func_00369E24);
GUEST_ENTRY2(0x00387244, 0x0038D574, func_00369E24);
GUEST_ENTRY2(0x0038732C, 0x0038D65C, func_00369E24);
GUEST_ENTRY2(0x00387410, 0x0038D740, func_00369E24);
GUEST_ENTRY2(0x003874F8, 0x0038D828, func_00369E24);
GUEST_ENTRY2(0x003875D8, 0x0038D908, func_00369E24);
GUEST_ENTRY2(0x003876B8, 0x0038D9E8, func_00369E24);
GUEST_ENTRY2(0x00387794, 0x0038DAC4, func_00369E24);
GUEST_ENTRY2(0x00387874, 0x0038DBA4, func_00369E24);
GUEST_ENTRY2(0x00387958, 0x0038DC88, func_00369E24);
GUEST_ENTRY2(0x00387A40, 0x0038DD70, func_00369E24);
GUEST_ENTRY2(0x00387B28, 0x0038DE58, func_00369E24);
GUEST_ENTRY2(0x00387C10, 0x0038DF40, func_00369E24);
GUEST_ENTRY2(0x00387CF4, 0x0038E024, func_00369E24);
GUEST_ENTRY2(0x00387DE0, 0x0038E110, func_00369E24);
GUEST_ENTRY2(0x00387ECC, 0x0038E1FC, func_00369E24);
GUEST_ENTRY2(0x00387FB0, 0x0038E2E0, func_00369E24);
GUEST_ENTRY2(0x00388090, 0x0038E3C0, func_00369E24);
GUEST_ENTRY2(0x00388174, 0x0038E4A4, func_00369E24);
GUEST_ENTRY2(0x0038825C, 0x0038E58C, func_00369E24);
GUEST_ENTRY2(0x00388344, 0x0038E674, func_00369E24);
GUEST_ENTRY2(0x0038842C, 0x0038E75C, func_00369E24);
GUEST_ENTRY2(0x00388510, 0x0038E840, func_00369E24);
GUEST_ENTRY2(0x003885FC, 0x0038E92C, func_00369E24);
GUEST_ENTRY2(0x003886DC, 0x0038EA0C, func_00369E24);
GUEST_ENTRY2(0x003887C4, 0x0038EAF4, func_00369E24);
GUEST_ENTRY2(0x00388838, 0x0038EB68, func_00369E24);
GUEST_ENTRY2(0x003888AC, 0x0038EBDC, func_00369E24);
GUEST_ENTRY2(0x00388994, 0x0038ECC4, func_00369E24);
// Resumes at step 7, with the element size and the count still to be loaded.
GUEST_ENTRY2(0x00388A00, 0x0038ED30, func_00369E24);
GUEST_ENTRY2(0x00388A7C, 0x0038EDAC, func_00369E24);
GUEST_ENTRY2(0x00388B64, 0x0038EE94, func_00369E24);
GUEST_ENTRY2(0x00388C50, 0x0038EF80, func_00369E24);
GUEST_ENTRY2(0x00388D38, 0x0038F068, func_00369E24);
GUEST_ENTRY2(0x00388E20, 0x0038F150, func_00369E24);
GUEST_ENTRY2(0x00388F0C, 0x0038F23C, func_00369E24);
GUEST_ENTRY2(0x00388FF4, 0x0038F324, func_00369E24);
GUEST_ENTRY2(0x003890DC, 0x0038F40C, func_00369E24);
GUEST_ENTRY2(0x003891C4, 0x0038F4F4, func_00369E24);
GUEST_ENTRY2(0x003892B4, 0x0038F5E4, func_00369E24);
GUEST_ENTRY2(0x00389398, 0x0038F6C8, func_00369E24);
GUEST_ENTRY2(0x00389484, 0x0038F7B4, func_00369E24);
GUEST_ENTRY2(0x0038956C, 0x0038F89C, func_00369E24);
GUEST_ENTRY2(0x00389654, 0x0038F984, func_00369E24);
GUEST_ENTRY2(0x00389740, 0x0038FA70, func_00369E24);
GUEST_ENTRY2(0x00389830, 0x0038FB60, func_00369E24);
GUEST_ENTRY2(0x0038990C, 0x0038FC3C, func_00369E24);
GUEST_ENTRY2(0x003899EC, 0x0038FD1C, func_00369E24);
GUEST_ENTRY2(0x00389AC0, 0x0038FDF0, func_00369E24);
GUEST_ENTRY2(0x00389B94, 0x0038FEC4, func_00369E24);
GUEST_ENTRY2(0x00389C68, 0x0038FF98, func_00369E24);
GUEST_ENTRY2(0x00389D3C, 0x0039006C, func_00369E24);
GUEST_ENTRY2(0x00389E14, 0x00390144, func_00369E24);
// The common tail, the last entry of the region. It needs the factory's frame in $sp, the element
// size in $s0, the array in $s1 and, for objects that take parameters, the index in $s2.
GUEST_ENTRY2(0x00389EE0, 0x00390210, func_00369E24);

// Lies directly behind the region, which ends at 0x00369E24 + 0x2028C = 0x0038A0B0. It reads from
// the object without a test for 0, so the caller has to rule that out, as the tail's registry
// search does.
GUEST_FUNCTION_EU(0x0038A0B0, 0x8, func_0038A0B0) { ret(ctx, (u32)FactoryObject::type_word.get(ctx, arg<0>(ctx))); }

}  // namespace guest

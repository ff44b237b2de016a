// The test-state presets, Euler angles in six orders, matrix track cells, frame-buffer texture
// packets and the particle sprite classes.
#include <cmath>

#include "tests/guest/common_object_core/co_fixture.h"

namespace {

using namespace guest;
using namespace co_test;

class Methods : public CoTest {};

// The three TEST_1 setters as the render-state classes write them.
void set_alpha(GuestContext* c) {
    // The four arguments land at bits 0, 1, 4 and 12, and the mask 0x3FFF clears just those 14
    // bits first. They are not masked themselves, so an argument wider than its field would spill
    // into the next one. Arguments 1, 0, 0, 1 give 0x1001, the low part of the first case below.
    u32 p = arg<0>(c);
    u64 v = ld<u64>(c, p + 32);
    st<u64>(c, p + 32, (v & ~0x3FFFull) | (arg<1>(c) | arg<2>(c) << 1 | arg<3>(c) << 4 | arg<4>(c) << 12));
}
void set_date(GuestContext* c) {
    // Two one-bit fields, bits 14 and 15. The cast widens the combined value only after the 32-bit
    // shifts, which is enough because both fields lie far below bit 32.
    u32 p = arg<0>(c);
    u64 v = ld<u64>(c, p + 32);
    st<u64>(c, p + 32, (v & ~0xC000ull) | (u64)(arg<1>(c) << 14 | arg<2>(c) << 15));
}
void set_depth(GuestContext* c) {
    // Bit 16 is set whatever the second argument says; only the third one is used, in bits 17 and
    // 18. A third argument of 1 gives 0x30000 and 2 gives 0x50000, the two high parts found in the
    // case table.
    u32 p = arg<0>(c);
    u64 v = ld<u64>(c, p + 32);
    st<u64>(c, p + 32, (v & ~0x70000ull) | 0x10000 | (u64)arg<2>(c) << 17);
}

TEST_F(Methods, TestStatePresetsKeepTheHighBitsAndNotifyOnce) {
    // The real setters are replaced by working models, so the packet holds the combined effect of
    // whichever setters a preset calls and the test does not depend on their order.
    fake_do(0x002B1350, set_alpha);
    fake_do(0x002B1310, set_date);
    fake_do(0x002B12E0, set_depth);
    u32 table = mem(32);
    u64 seen = 0;
    u32 packet = 0;
    // The callback records the state word as it stands at the moment of the call. A preset that
    // notified before its last change would leave an older value in seen.
    fake_do(0x1400, [&](GuestContext* c) { seen = ld<u64>(c, arg<0>(c) + 32); });
    st<u32>(ctx(), table + 12, 0x1400);
    struct Case {
        GuestFunction preset;
        u32 arg;
        u64 bits;
    };
    // The second case shows the argument reaching the 8-bit field at bit 4: 0xC0 << 4 is 0xC00, so
    // the word becomes 0x53C0B, while the same preset with 0 leaves that field empty.
    for (Case c : {Case{func_001EA380, 0, 0x31001}, Case{func_001EA3F0, 0x1C0, 0x5300B | 0xC0 << 4}, Case{func_001EA3F0, 0, 0x5300B},
                   Case{func_001EA460, 0, 0x33801}, Case{func_001EA4D0, 0, 0x53801}, Case{func_001EA540, 0, 0x537FB},
                   Case{func_001EA5B0, 0, 0x5000F}}) {
        calls.clear();
        packet = mem(48);
        st<u32>(ctx(), packet + 8, table);
        // The start value has every bit from 19 up set, to show that those survive, and stale bits
        // below. For the first case bit 18 and the 0xA in the low byte must go and bit 17 must
        // come, turning 0x5100B into 0x31001.
        st<u64>(ctx(), packet + 32, 0xFFFFFFFFFFF80000ull | 0x5100B);
        run(ctx(), c.preset, packet, c.arg);
        EXPECT_EQ(ld<u64>(ctx(), packet + 32), 0xFFFFFFFFFFF80000ull | c.bits);
        EXPECT_EQ(seen, ld<u64>(ctx(), packet + 32));  // notified after the last change
        EXPECT_EQ(calls_to(0x1400).size(), 1u);
    }
}

// The blend presets rewrite the whole ALPHA_1 value and notify once; the mode preset picks by
// mode and leaves the packet alone for any other.
TEST_F(Methods, BlendStatePresets) {
    // Four two-bit selectors at bits 0, 2, 4 and 6, and a fixed factor from bit 32 up. Unlike the
    // TEST_1 models this one keeps nothing of the old word, so no bit of the start value may show
    // in a result.
    fake_do(0x002B0FA0, [](GuestContext* c) {
        u64 v = arg<1>(c) | arg<2>(c) << 2 | arg<3>(c) << 4 | arg<4>(c) << 6 | (u64)arg<5>(c) << 32;
        st<u64>(c, arg<0>(c) + 32, v);
    });
    u32 table = mem(32);
    fake(0x1400);
    st<u32>(ctx(), table + 12, 0x1400);
    // This value serves twice: as the start value of each packet and as the expected result where
    // the preset must not write, which also switches the expected notification count to 0.
    const u64 untouched = 0x12345678ABCDEF01ull;
    struct Case {
        GuestFunction preset;
        s32 arg;
        u64 value;
    };
    // An argument of 0x1FF must arrive as 0xFF: the model shifts its fifth argument without
    // masking, so a factor passed on whole would set bit 40. The selectors 0, 2, 2, 1 make 0x68,
    // since 2 << 2 is 8, 2 << 4 is 0x20 and 1 << 6 is 0x40.
    for (Case c : {Case{func_001EA620, 0x1FF, 0x68 | 0xFFull << 32}, Case{func_001EA670, 0, 0xA8 | 128ull << 32},
                   Case{func_001EA6C0, 0, 0x44}, Case{func_001EA710, 0, 0x48}, Case{func_001EA760, 0, 0x44},
                   Case{func_001EA760, 1, 0x48}, Case{func_001EA760, 2, 0x42}, Case{func_001EA760, 3, 0xA8 | 128ull << 32},
                   Case{func_001EA760, 4, 0x88}, Case{func_001EA760, 5, untouched}, Case{func_001EA760, -1, untouched}}) {
        calls.clear();
        u32 packet = mem(48);
        st<u32>(ctx(), packet + 8, table);
        st<u64>(ctx(), packet + 32, untouched);
        run(ctx(), c.preset, packet, c.arg);
        EXPECT_EQ(ld<u64>(ctx(), packet + 32), c.value) << c.arg;
        EXPECT_EQ(calls_to(0x1400).size(), c.value == untouched ? 0u : 1u);
    }
}

// A common part's reset, restart and rebinds; the oriented part's translation row setter.
TEST_F(Methods, CommonPartResetRestartAndRebind) {
    for (u32 a : {0x002B1350u, 0x002B1310u, 0x002B12E0u, 0x001B8C90u, 0x00151FA0u, 0x001558E0u, 0x001B8C20u, 0x00152BB0u,
                  0x00152A10u, 0x1400u})
        fake(a);
    // This version drops the fixed factor, since here only the low selector byte is checked. The
    // selectors 0, 2, 0, 1 give the 0x48 expected after the reset.
    fake_do(0x002B0FA0, [](GuestContext* c) { st<u64>(c, arg<0>(c) + 32, arg<1>(c) | arg<2>(c) << 2 | arg<3>(c) << 4 | arg<4>(c) << 6); });
    u32 table = mem(32), part = mem(1600), root = mem(32);
    st<u32>(ctx(), table + 12, 0x1400);
    st<u32>(ctx(), part + 8, table);
    // The part holds table pointers at both +8 and +104, so a notification through either one
    // resolves slot 12 to the same fake.
    st<u32>(ctx(), part + 104, table);
    CommonObjectBase::root_ptr.set(ctx(), part, root);  // the virtual base elsewhere, as in a derived class
    run(ctx(), func_001EAC90, part, 7u);
    EXPECT_EQ(CommonPart::entry_id.get(ctx(), part), 7u);
    EXPECT_EQ(ld<u32>(ctx(), root + 4), 1u);
    EXPECT_EQ(ld<u32>(ctx(), part + 148), 1u);
    EXPECT_EQ(calls_to(0x001B8C90).at(0).a[0], part + 1168);
    // Values that differ from the restart's results are planted first, so that the checks below
    // prove the restart wrote these fields and did not merely find them right.
    st_f(ctx(), part + 1296, 0.25f);
    st<u8>(ctx(), part + 1333, 0);
    st<u32>(ctx(), part + 1316, 0x1234);
    run(ctx(), func_001EAC40, part);
    EXPECT_EQ(ld<s32>(ctx(), part + 1336), -1);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld_f(ctx(), part + 1296 + 4 * i), 1.0f);
    EXPECT_EQ(ld<u8>(ctx(), part + 1333), 1u);
    EXPECT_EQ(ld<u32>(ctx(), part + 1316), 0u);
    EXPECT_EQ(ld<u64>(ctx(), part + 32), 0x48u);  // the blend state stays

    // Rebind: the entry of the key feeds the five members; a key the table lacks rebinds nothing.
    u32 keys = mem(32), entries = mem(28 * 2);
    // The table has two 28-byte entries with the keys 5 and 6. Each data word encodes its entry
    // and its offset: the word at +16 of the entry with key 6 is 0x200 + 16, so a value taken from
    // the wrong entry or offset is recognised at once.
    PartTable::count.set(ctx(), keys, 2);
    PartTable::entries.set(ctx(), keys, entries);
    for (u32 e = 0; e < 2; ++e) {
        st<s32>(ctx(), entries + 28 * e, (s32)(5 + e));
        for (u32 w = 4; w < 28; w += 4) st<u32>(ctx(), entries + 28 * e + w, 0x100 * (e + 1) + w);
    }
    // A linear search by key that answers with the address just past the last entry, entries + 56,
    // when nothing matches. The rebind must compare with that end before it reads, because no
    // entry lies there.
    fake_do(0x001F0FC0, [=](GuestContext* c) {
        u32 e = entries;
        while (e < entries + 56 && ld<s32>(c, e) != arg<1, s32>(c)) e += 28;
        ret(c, e);
    });
    struct Case {
        GuestFunction rebind;
        u32 key_at;
        s32 key;
        bool bound;
    };
    // The two functions differ in where they take the key from: one reads it at +1336, the other
    // at +1412. Key 9 is in neither entry, so it takes the path that must change nothing.
    for (Case k : {Case{func_001EABB0, 1336, 6, true}, Case{func_001EAA90, 1412, 5, true}, Case{func_001EABB0, 1336, 9, false}}) {
        calls.clear();
        st<s32>(ctx(), part + k.key_at, k.key);
        run(ctx(), k.rebind, part, keys);
        if (!k.bound) {
            EXPECT_EQ(order_of({0x00151FA0, 0x001558E0, 0x001B8C20, 0x001E9E90, 0x00152BB0, 0x00152A10}).size(), 0u);
            continue;
        }
        // Keys start at 5 and the first entry's words at 0x100, hence the 4: key 5 gives 0x100 and
        // key 6 gives 0x200.
        u32 base = 0x100 * (u32)(k.key - 4);
        EXPECT_EQ(calls_to(0x00151FA0).at(0).a[0], part + 192);
        EXPECT_EQ(calls_to(0x00151FA0).at(0).a[1], base + 4);
        EXPECT_EQ(calls_to(0x001558E0).at(0).a[1], base + 16);
        EXPECT_EQ(calls_to(0x001B8C20).at(0).a[1], base + 20);
        EXPECT_EQ(ld<u32>(ctx(), part + 1280), base + 24);  // the matrix track's data
        EXPECT_EQ(calls_to(0x00152BB0).at(0).a[1], part + 1216);
        EXPECT_EQ(calls_to(0x00152A10).at(0).a[1], 0u);
        // The order is checked apart from the arguments, as the single lookups above would pass in
        // any order.
        EXPECT_EQ(order_of({0x00151FA0, 0x001558E0, 0x001B8C20, 0x00152BB0, 0x00152A10}),
                  (std::vector<u32>{0x00151FA0, 0x001558E0, 0x001B8C20, 0x00152BB0, 0x00152A10}));
    }

    // The translation row alone.
    for (u32 i = 0; i < 64; i += 4) st<u32>(ctx(), part + 1344 + i, 0xAAAA0000 + i);
    // The matrix at +1344 was filled with a pattern so that a write outside the last row shows:
    // the first three rows take 48 bytes, which puts the fourth at +1392.
    u32 row = mem(16);
    for (u32 i = 0; i < 16; i += 4) st<u32>(ctx(), row + i, 0x5555 + i);
    run(ctx(), func_001EA8C0, part, row);
    for (u32 i = 0; i < 48; i += 4) EXPECT_EQ(ld<u32>(ctx(), part + 1344 + i), 0xAAAA0000 + i);
    for (u32 i = 0; i < 16; i += 4) EXPECT_EQ(ld<u32>(ctx(), part + 1392 + i), 0x5555 + i);
}

// The family's entry points: a fixed offset, or the virtual base's fix-up word, back to the
// object; the other arguments pass through; the a1 form leaves a0 alone.
TEST_F(Methods, ThisAdjustingEntriesReachTheObject) {
    for (u32 a : {0x0017F030u, 0x001DCC40u, 0x002ABB90u, 0x002B7860u}) fake(a);
    // These are addresses inside one part, not separate objects. Each entry receives such an inner
    // address and has to get back to the start of the part.
    u32 part = mem(1600), root = part + 416, list = part + 448, stream = part + 736;
    st<u32>(ctx(), part + 180, stream);
    // Zero fix-up words mean that the inner objects lie at their usual distance, so only the
    // constant offset counts. The entries that use a fix-up word read it from the inner object
    // itself, so it must be in place before the call.
    st<s32>(ctx(), root + 20, 0);
    st<s32>(ctx(), list + 280, 0);
    st<s32>(ctx(), stream + 416, 0);
    struct Case {
        GuestFunction entry;
        u32 a0, a1;
        u32 target, want_a0, want_a1;
    };
    // The first entry takes 96 off a0 and leaves a1. The second takes 448 off a1 and must leave
    // a0, which is why a0 holds a value unrelated to the part.
    const Case cases[] = {
        {func_001EDEA0, part + 96, 5, 0x0017F030, part, 5},
        {func_001EE2A0, 0x00C80000, list, 0x001DCC40, 0x00C80000, part},
    };
    for (const Case& c : cases) {
        calls.clear();
        run(ctx(), c.entry, c.a0, c.a1, 9u);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].address, c.target);
        EXPECT_EQ(calls[0].a[0], c.want_a0);
        EXPECT_EQ(calls[0].a[1], c.want_a1);
        EXPECT_EQ(calls[0].a[2], 9u);
    }
    // Into the element part's own methods: the hidden query reads the part's byte, and the
    // composition starts from the part matrix and hands the word on.
    st<u8>(ctx(), part + 152, 0x33);
    run(ctx(), func_001EE240, root);
    EXPECT_EQ(reg(ctx(), V0), 0x33u);
    calls.clear();
    // The entry gets the stream's address, 736 bytes into the part. The matrix argument at part +
    // 320 can only be right if that distance was taken off first, while the stream itself must go
    // on to the second call unadjusted.
    run(ctx(), func_001EE320, stream, 0x00C80000u, 9u);
    EXPECT_EQ(calls_to(0x002ABB90).at(0).a[1], part + 320);
    EXPECT_EQ(calls_to(0x002B7860).at(0).a[0], stream);
    EXPECT_EQ(calls_to(0x002B7860).at(0).a[2], 9u);
    // During the common object base's stage of a common part's destruction the word at its
    // RootObject (+1340) reads -4, and the base's own entries (R-1336) still find the part.
    u32 base = part + 1340;
    // With the word at -4 the way back is part + 1340 - 1336 - 4 = part. Ignoring the word would
    // read the byte 4 too far on, at part + 156.
    st<s32>(ctx(), base + 20, -4);
    st<u8>(ctx(), part + 152, 0x5A);  // the hidden byte the query answers
    run(ctx(), func_001EDF50, base);
    EXPECT_EQ(reg(ctx(), V0), 0x5Au);
}

// Attach and detach a common object: defaults for owner and parent, the list of its draw
// layer, the states and stamp of its draw entry, the settled query.
TEST_F(Methods, CommonObjectAttachAndDetach) {
    u32 system = mem(48), default_owner = mem(256);
    st<s32>(ctx(), system + 40, 77);  // the frame counter
    st<u32>(ctx(), system + 12, default_owner);
    fake(0x00139590);
    result(0x00139590, system);
    u32 lists[3], records[3];
    u32 owner_lists = mem(16);
    // Each record leads to its list through its first word. The counts 4, 5 and 6 all differ, so
    // an insert position tells which list's count was read.
    for (u32 k = 0; k < 3; ++k) {
        lists[k] = mem(32);
        records[k] = mem(16);
        st<u32>(ctx(), records[k], lists[k]);
        st<u32>(ctx(), lists[k] + 16, 4 + k);  // the count
    }
    st<u32>(ctx(), default_owner + 208, owner_lists);
    // The index is used unchecked and only 0 to 2 exist, so the attach must sort out a layer
    // without a list before it asks for a record.
    fake_do(0x002AAE30, [&](GuestContext* c) { ret(c, records[arg<1>(c)]); });
    // The draw entry's state, as the root object's query gives it.
    fake_do(0x001419B0, [](GuestContext* c) { ret(c, ld<u32>(c, arg<0>(c))); });
    for (u32 a : {0x00240980u, 0x00240930u, 0x002AB090u, 0x002A3210u, 0x00152AF0u, 0x00152AA0u}) fake(a);
    struct Layer {
        u32 layer;
        s32 record;  // -1: none
    };
    // The layer is not the record index: layers 2, 0 and 1 use records 0, 1 and 2. Layer 5 has no
    // list, yet the object is still attached to the tree and to its owner.
    for (Layer l : {Layer{2, 0}, Layer{0, 1}, Layer{1, 2}, Layer{5, -1}}) {
        calls.clear();
        u32 o = mem(1400);
        st<u32>(ctx(), o + 148, l.layer);
        st<u8>(ctx(), o + 152, 1);
        // Zero for both owner and parent makes the attach fall back to the owner taken from the
        // system record and to the fixed address 0x00539670.
        run(ctx(), func_001ED0F0, o, 0u, 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1312), default_owner);
        EXPECT_EQ(ld<u32>(ctx(), o + 1316), 0x00539670u);
        EXPECT_EQ(calls_to(0x00240980).at(0).a[0], 0x00539670u);
        EXPECT_EQ(calls_to(0x00240980).at(0).a[1], o + 480);
        auto inserts = calls_to(0x002AB090);
        if (l.record < 0) {
            EXPECT_TRUE(inserts.empty());
        } else {
            ASSERT_EQ(inserts.size(), 1u);
            EXPECT_EQ(inserts[0].a[0], lists[l.record]);
            EXPECT_EQ(inserts[0].a[1], o + 480);
            EXPECT_EQ(inserts[0].a[2], 4u + (u32)l.record);  // appended
        }
        EXPECT_EQ(calls_to(0x00152AF0).at(0).a[1], default_owner);
        // The word at +144 is the state that guards the calls below: 1 is attached, 2 is detached
        // and 3 is the one value the settled query accepts.
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 1u);
        // The hidden byte was set to 1 beforehand, so this shows that attaching makes the object
        // visible.
        EXPECT_EQ(ld<u8>(ctx(), o + 152), 0u);
        // Attaching again does nothing; the settled query says no while attached.
        calls.clear();
        run(ctx(), func_001ED0F0, o, 0u, 0u);
        EXPECT_TRUE(calls_to(0x00240980).empty());
        EXPECT_EQ(run(ctx(), func_001ED010, o), 0u);
        // Detach: out of the tree and the lists, state 2 stamped with the frame counter.
        run(ctx(), func_001ED060, o);
        EXPECT_EQ(calls_to(0x00240930).at(0).a[0], 0x00539670u);
        EXPECT_EQ(calls_to(0x002A3210).at(0).a[0], default_owner);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 2u);
        // The stamp at +156 is the frame counter of the system record at the time of the detach.
        // The owner pointer checked next is kept, not cleared.
        EXPECT_EQ(ld<s32>(ctx(), o + 156), 77);
        EXPECT_EQ(ld<u32>(ctx(), o + 1312), default_owner);
        // Detached is not yet settled. The test moves the state to 3 by hand, since none of the
        // calls made here does so.
        EXPECT_EQ(run(ctx(), func_001ED010, o), 0u);
        st<u32>(ctx(), o + 144, 3);
        EXPECT_EQ(run(ctx(), func_001ED010, o), 1u);
        calls.clear();
        run(ctx(), func_001ED060, o);  // not attached: nothing
        EXPECT_TRUE(calls_to(0x00240930).empty());
    }
    // Both hidden bytes, the virtual base's through +448.
    u32 o = mem(1400), root = mem(32);
    CommonObjectBase::root_ptr.set(ctx(), o, root);
    // The argument has a bit above the low byte; both objects must receive just the byte 1.
    run(ctx(), func_001ED000, o, 0x101u);
    EXPECT_EQ(ld<u8>(ctx(), root + 8), 1u);
    EXPECT_EQ(ld<u8>(ctx(), o + 152), 1u);
}

// Euler angles: the row-vector rotations of the description.
struct M3 {
    // Indexed as row, then column. Vectors are rows and multiply from the left, so in mul(mul(rx,
    // ry), rz) the X rotation acts first.
    f32 m[3][3];
};
M3 mul(const M3& a, const M3& b) {
    // The zero start is needed because the loops below add into each element.
    M3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}
M3 rx(f32 a) { return {{{1, 0, 0}, {0, std::cos(a), std::sin(a)}, {0, -std::sin(a), std::cos(a)}}}; }
M3 ry(f32 b) { return {{{std::cos(b), 0, -std::sin(b)}, {0, 1, 0}, {std::sin(b), 0, std::cos(b)}}}; }
M3 rz(f32 g) { return {{{std::cos(g), std::sin(g), 0}, {-std::sin(g), std::cos(g), 0}, {0, 0, 1}}}; }

TEST_F(Methods, EulerAnglesInAllSixOrders) {
    // The routine picks its code through a table of addresses in guest memory, which the test has
    // to supply. The six targets lie 0x88 apart, from base + 0x50 to base + 0x2F8.
    const u32 base = 0x001E9970, offsets[6] = {0x50, 0xD8, 0x160, 0x1E8, 0x270, 0x2F8};
    for (u32 i = 0; i < 6; ++i) st<u32>(ctx(), 0x004A9040 + 4 * i, base + offsets[i]);
    // All three differ in size, and one in sign, so swapped axes or a lost sign cannot pass. They
    // stay well inside a quarter turn, where the arcsine gives back the same angle.
    const f32 x = 0.3f, y = -0.4f, z = 0.5f;
    struct Case {
        u32 variant;
        M3 m;
        f32 sign;
    };
    // The cyclic orders XYZ, YZX and ZXY return the angles as they went in; XZY, YXZ and ZYX
    // return all three negated. The sign is part of the expected behaviour and not a tolerance.
    const Case cases[] = {{0, mul(mul(rx(x), ry(y)), rz(z)), 1.0f}, {3, mul(mul(ry(y), rz(z)), rx(x)), 1.0f},
                          {4, mul(mul(rz(z), rx(x)), ry(y)), 1.0f}, {1, mul(mul(rx(x), rz(z)), ry(y)), -1.0f},
                          {2, mul(mul(ry(y), rx(x)), rz(z)), -1.0f}, {5, mul(mul(rz(z), ry(y)), rx(x)), -1.0f}};
    u32 m = mem(64), out = mem(16);
    for (const Case& c : cases) {
        // Only the upper 3x3 block is written below, with rows 16 bytes apart, so the identity
        // supplies the fourth row and column.
        put_identity(ctx(), m);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) st_f(ctx(), m + 16 * r + 4 * k, c.m.m[r][k]);
        u64 sp = reg64(ctx(), SP);
        // The order that the table's word leads to this variant.
        run(ctx(), func_001E9970, out, m, c.variant);
        // The jump leads into the middle of the routine, so each variant must restore the stack
        // pointer on its own way out.
        EXPECT_EQ(reg64(ctx(), SP), sp);
        EXPECT_NEAR(ld_f(ctx(), out), c.sign * x, 1e-5) << c.variant;
        EXPECT_NEAR(ld_f(ctx(), out + 4), c.sign * y, 1e-5) << c.variant;
        EXPECT_NEAR(ld_f(ctx(), out + 8), c.sign * z, 1e-5) << c.variant;
        EXPECT_EQ(ld_f(ctx(), out + 12), 1.0f);
    }
    // 30 degrees about Y, and the identity, and orders outside the table.
    put_identity(ctx(), m);
    M3 y30 = ry(0.5235988f);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) st_f(ctx(), m + 16 * r + 4 * k, y30.m[r][k]);
    run(ctx(), func_001E9970, out, m, 0u);
    EXPECT_NEAR(ld_f(ctx(), out + 4), 0.5235988f, 1e-6);
    run(ctx(), func_001E9970, out, m, 1u);
    EXPECT_NEAR(ld_f(ctx(), out + 4), -0.5235988f, 1e-6);
    put_identity(ctx(), m);
    run(ctx(), func_001E9970, out, m, 2u);
    // The bits are compared because -0.0 equals 0.0 as a float, and an ordinary comparison would
    // miss a lost sign.
    EXPECT_EQ(f2u(ld_f(ctx(), out)), 0x80000000u);  // -asinf(0.0)
    // Orders from 6 up, including -1 read as unsigned, must still write the result: the planted
    // 9.0 becomes 0 and the fourth component 1.
    for (u32 order : {6u, 7u, 0xFFFFFFFFu}) {
        st_f(ctx(), out, 9.0f);
        run(ctx(), func_001E9970, out, m, order);
        EXPECT_EQ(ld_f(ctx(), out), 0.0f);
        EXPECT_EQ(ld_f(ctx(), out + 12), 1.0f);
    }
}

TEST_F(Methods, MatrixTrackCells) {
    u32 t = mem(80), d = mem(24);
    put_identity(ctx(), t);
    // The description gives steps of 0.25 across and 0.5 down. With 4 frames from +21, 2 time
    // units per frame and 2 frames to a row, one full cycle lasts 8 units.
    st_f(ctx(), d + 12, 0.25f);
    st_f(ctx(), d + 16, 0.5f);
    st<u8>(ctx(), d + 20, 2);
    st<u8>(ctx(), d + 21, 4);
    st<u16>(ctx(), d + 22, 2);
    run(ctx(), func_001E9D30, t, 1.0f);  // no description: nothing
    EXPECT_EQ(ld_f(ctx(), t + 48), 0.0f);
    EXPECT_EQ(MatrixTrack::time.get(ctx(), t), 0.0f);
    run(ctx(), func_001E9E90, t, d);
    const f32 want[8][2] = {{0, 0}, {0.25f, 0}, {0.25f, 0}, {0, 0.5f}, {0, 0.5f}, {0.25f, 0.5f}, {0.25f, 0.5f}, {0, 0}};
    // The time is advanced before the cell is chosen, so the first pass shows time 1 and still
    // frame 0. Time 6 is frame 3, column 1 of row 1, hence 0.25 and 0.5; the eighth pass reaches 8
    // and wraps to 0.
    for (u32 i = 0; i < 8; ++i) {
        run(ctx(), func_001E9D30, t, 1.0f);
        EXPECT_EQ(ld_f(ctx(), t + 48), want[i][0]) << i;
        EXPECT_EQ(ld_f(ctx(), t + 52), want[i][1]) << i;
        EXPECT_EQ(ld_f(ctx(), t + 60), 1.0f);
    }
    EXPECT_EQ(MatrixTrack::time.get(ctx(), t), 0.0f);
    // From 0 the time goes to 20, and 20 - 2 * 8 = 4. That is frame 2, the start of the second
    // row, so the shifts are 0 and 0.5.
    run(ctx(), func_001E9D30, t, 20.0f);  // wraps twice, shows frame 2
    EXPECT_EQ(MatrixTrack::time.get(ctx(), t), 4.0f);
    EXPECT_EQ(ld_f(ctx(), t + 52), 0.5f);
    EXPECT_EQ(ld_f(ctx(), t + 48), 0.0f);
    // This sets the time back to 0; without it the next step would end at 3 and not at -1.
    run(ctx(), func_001E9D20, t);
    run(ctx(), func_001E9D30, t, -1.0f);  // not wrapped: frame 0
    EXPECT_EQ(MatrixTrack::time.get(ctx(), t), -1.0f);
    EXPECT_EQ(ld_f(ctx(), t + 52), 0.0f);
    // A description without frames, duration or cells changes nothing.
    for (u32 field : {20u, 21u}) {
        // Both bytes are restored on each pass before one is cleared, so each zero is tested
        // alone. The time staying at -1 shows that the update stops before it advances.
        st<u8>(ctx(), d + 20, 2);
        st<u8>(ctx(), d + 21, 4);
        st<u8>(ctx(), d + field, 0);
        run(ctx(), func_001E9D30, t, 1.0f);
        EXPECT_EQ(MatrixTrack::time.get(ctx(), t), -1.0f);
    }
    st<u8>(ctx(), d + 21, 4);
    st<u8>(ctx(), d + 20, 2);
    st<u16>(ctx(), d + 22, 0);
    run(ctx(), func_001E9D30, t, 1.0f);
    EXPECT_EQ(MatrixTrack::time.get(ctx(), t), -1.0f);
    run(ctx(), func_001E9EA0, t);
    EXPECT_EQ(MatrixTrack::data.get(ctx(), t), 0u);
    fake(0x002AC180);
    // Clearing the flag forces the shared identity matrix to be built during the set-up call, so
    // both the build and the flag it leaves behind can be seen.
    st<u8>(ctx(), static_identity_built, 0);
    run(ctx(), func_001E9EB0, t);
    EXPECT_EQ(MatrixTrack::time.get(ctx(), t), 0.0f);
    EXPECT_EQ(ld<u8>(ctx(), static_identity_built), 1);
    EXPECT_EQ(calls_to(0x002AC180)[0].a[0], static_identity_matrix);
}

TEST_F(Methods, FrameTexturePackets) {
    struct Case {
        s32 w, h;
        u32 base, tbp, tbw, tw, th;
    };
    // The base is rounded down to a multiple of 0x800 and divided by 64, so 0x8C7FF also gives
    // 0x2300. The sizes become rounded-up powers of two: 513 needs 10. A width of 2048 stops at
    // 10, and a size of 0 yields 15, the four low bits of -1.
    for (Case c : {Case{640, 448, 0x8C000, 0x2300, 10, 10, 9}, Case{512, 513, 0x8C7FF, 0x2300, 8, 9, 10},
                   Case{2048, 1, 0, 0, 32, 10, 0}, Case{0, 0, 0x800, 0x20, 0, 15, 15}}) {
        u32 p = mem(80), rec = mem(64), memory = mem(16);
        // The old word is all ones, so any field the routine merely ORs in, or any high bit it
        // leaves alone, shows up in the checks.
        st<u64>(ctx(), p + 32, 0xFFFFFFFFFFFFFFFFull);
        st<u32>(ctx(), rec + 48, memory);
        st<u32>(ctx(), memory + 12, c.base);
        st<s32>(ctx(), rec + 56, c.w);
        st<s32>(ctx(), rec + 60, c.h);
        run(ctx(), func_001EA1A0, p, rec);
        u64 tex0 = ld<u64>(ctx(), p + 32);
        // The tag announces three register writes and ends the packet, with one descriptor, 0xE,
        // for address and data pairs. The count has to match the writes that follow it.
        EXPECT_EQ(ld<u64>(ctx(), p), 0x1000000000008003ull);
        EXPECT_EQ(ld<u64>(ctx(), p + 8), 0xEull);
        EXPECT_EQ(ld<u64>(ctx(), p + 16), 0x221ull);
        EXPECT_EQ(ld<u64>(ctx(), p + 40), 6ull);
        EXPECT_EQ(tex0 & 0x3FFF, c.tbp) << c.w;
        EXPECT_EQ(tex0 >> 14 & 0x3F, c.tbw & 0x3F) << c.w;
        EXPECT_EQ(tex0 >> 20 & 0x3F, 1u);
        EXPECT_EQ(tex0 >> 26 & 0xF, c.tw) << c.w;
        EXPECT_EQ(tex0 >> 30 & 0xF, c.th) << c.h;
        EXPECT_EQ(tex0 >> 34, 1u);  // TCC, and nothing above it
        // The limits are the width and height themselves, not one less: 640 by 448 gives 10 | 640
        // << 14 | 448 << 34.
        EXPECT_EQ(ld<u64>(ctx(), p + 48), 10 | (u64)(u32)c.w << 14 | (u64)(u32)c.h << 34);
    }
}

TEST_F(Methods, FrameTexturePairBindsReleasesAndDraws) {
    u32 pair = mem(176), block = mem(8), display = mem(48), table = mem(32), state_table = mem(32);
    st<u32>(ctx(), 0x00500228, block);
    st<u32>(ctx(), block, 0xA000);
    st<u32>(ctx(), block + 4, 0xB000);
    st<u32>(ctx(), 0x00500218, display);
    // The pair is two 80-byte records, each with its table pointer at +64, followed by a state
    // object at +160 whose pointer lies at its +8.
    for (u32 i = 0; i < 2; ++i) st<u32>(ctx(), pair + 80 * i + 64, table);
    st<u32>(ctx(), pair + 168, state_table);
    slot(table, 12, 0x1410);
    slot(table, 16, 0x1414);
    slot(table, 20, 0x1418);
    slot(state_table, 16, 0x141C);
    // With index 1 the buffers are crossed: the first record takes the second address and the
    // second record the first.
    run(ctx(), func_001EA0E0, pair, 1u);
    auto b = calls_to(0x1410);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].a[0], pair);
    EXPECT_EQ(b[0].a[1], 0xB000u);
    EXPECT_EQ(b[1].a[0], pair + 80);
    EXPECT_EQ(b[1].a[1], 0xA000u);
    run(ctx(), func_001EA0A0, pair);
    EXPECT_EQ(calls_to(0x1414).size(), 2u);
    // The display's word at +40 chooses the record to draw, here the second. The state object must
    // be called before it, so that its settings are in force for the draw.
    st<u32>(ctx(), display + 40, 1);
    calls.clear();
    run(ctx(), func_001EA030, pair, 0x7000u);
    EXPECT_EQ(order(), (std::vector<u32>{0x141C, 0x1418}));
    EXPECT_EQ(calls[0].a[0], pair + 160);
    EXPECT_EQ(calls[1].a[0], pair + 80);
    EXPECT_EQ(calls[1].a[1], 0x7000u);
    fake(0x002AEB00);
    run(ctx(), func_001EA160, pair, 0x7000u);
    // The start of the pair is passed here although index 1 is still selected, so this call does
    // not follow the display's choice.
    Call r = calls_to(0x002AEB00)[0];
    EXPECT_EQ(r.a[0], 0x7000u);
    EXPECT_EQ(r.a[1], pair);
    EXPECT_EQ(r.a[2], 64u);
    EXPECT_EQ(r.a[3], 0x13000000u);
    EXPECT_EQ(r.a[4], 0x50000004u);
}

TEST_F(Methods, ParticleSpriteSetUpDrawsTheSecondAlpha) {
    for (u32 a : {0x001B5750u, 0x001D8070u, 0x001D7E20u, 0x001D7980u}) fake(a);
    struct Case {
        u32 random;
        u32 alpha_bits;
    };
    // The random word maps evenly onto 0.2 to 0.5: zero gives 0.2, half the range 0.35 and the top
    // 0.5. Comparing bits also pins the rounding, which is why the middle value is not a plain
    // 0.35.
    for (Case c : {Case{0, 0x3E4CCCCD}, Case{0x80000000u, f2u(0.35000002f)}, Case{0xFFFFFF80u, f2u(0.5f)}}) {
        calls.clear();
        fake(0x00194460, c.random);
        u32 o = mem(3000);
        run(ctx(), func_001E95E0, o);
        // The random number is drawn between the two part set-ups, so it can only affect the
        // second part.
        EXPECT_EQ(order_of({0x001D8070, 0x001D7E20, 0x00194460}), (std::vector<u32>{0x001D8070, 0x00194460, 0x001D7E20}));
        Call first = calls_to(0x001D8070)[0];
        EXPECT_EQ(first.a[0], o + 352);
        EXPECT_EQ(first.a[2], 0u);
        EXPECT_EQ(first.a[3], 64u);
        EXPECT_EQ(first.a[6], 8u);
        EXPECT_EQ(first.a[7], 15u);
        EXPECT_EQ(first.f[0], 10.0f);
        Call second = calls_to(0x001D7E20)[0];
        EXPECT_EQ(second.a[0], o + 1600);
        EXPECT_EQ(second.a[2], 224u);
        EXPECT_EQ(second.f[0], 30.0f);
        EXPECT_EQ(PartList::count.get(ctx(), o), 2);
        EXPECT_EQ(PartList::entry(ctx(), o, 0), o + 352);
        EXPECT_EQ(PartList::entry(ctx(), o, 1), o + 1600);
        // The colour lay in the method's frame; it is below $sp now, but still there.
        EXPECT_EQ(f2u(ld_f(ctx(), second.a[1] + 12)), c.alpha_bits);
        // The colour is four floats, with the alpha at +12; the first component stays the same for
        // each random value.
        EXPECT_EQ(ld_f(ctx(), second.a[1]), 0.6f);
    }
}

TEST_F(Methods, ParticleSpriteDestructorThroughTheSecondBase) {
    // Unused guest addresses stand for the virtual methods. Two tables share each of BODY and
    // PART_BODY, so the calls are recorded alike whichever of the two is installed at that stage.
    enum : u32 { BODY = 0x1420, PART_BODY = 0x1424, SECOND = 0x1428 };
    for (u32 a : {0x00191820u, 0x00182C90u, 0x002409D0u}) fake(a);
    slot(0x004D09C0, 52, BODY);
    slot(0x004CD7D0, 52, BODY);
    slot(0x004CF9E0, 76, PART_BODY);
    slot(0x004CF8A0, 76, PART_BODY);
    slot(0x004C8AE0, 20, SECOND);
    // Only 1 frees the memory. 0x8000 has its low 16 bits negative when read as signed, and it
    // must run the destructors without freeing.
    for (u32 flags : {0u, 1u, 0x8000u}) {
        calls.clear();
        freed.clear();
        u32 o = mem(3000);
        // The entry is reached through the second base at +160 and returns the start of the whole
        // object.
        EXPECT_EQ(run(ctx(), func_001E9960, o + 160, flags), o);
        EXPECT_EQ(order_of({BODY, PART_BODY, 0x00191820, 0x00182C90, SECOND, 0x002409D0}),
                  (std::vector<u32>{BODY, PART_BODY, 0x00191820, 0x00182C90, PART_BODY, 0x00191820, 0x00182C90, BODY, SECOND,
                                    0x002409D0}));
        // The parts are destroyed in the reverse of their set-up order, the one at +1600 before
        // the one at +352. BODY runs once before both and once after them.
        auto parts = calls_to(PART_BODY);
        EXPECT_EQ(parts[0].a[0], o + 1600);
        EXPECT_EQ(parts[0].w8, 0x004CF8A0u);
        EXPECT_EQ(parts[1].a[0], o + 352);
        EXPECT_EQ(calls_to(0x00191820)[0].a[0], o + 1600 + 688);
        EXPECT_EQ(ld<u32>(ctx(), o + 352 + 752), 0x004CFAD8u);
        EXPECT_EQ(freed.size(), flags == 1 ? 1u : 0u);
    }
    // The clear releases the parts in ascending order, then clears the list.
    fake(0x00240890);
    calls.clear();
    u32 o = mem(3000);
    // No set-up has run on this object, so the table pointers, at +8 of each part, are put in by
    // hand for the virtual calls to resolve.
    st<u32>(ctx(), o + 360, 0x004CF9E0);
    st<u32>(ctx(), o + 1608, 0x004CF8A0);
    run(ctx(), func_001E9590, o);
    EXPECT_EQ(order(), (std::vector<u32>{PART_BODY, PART_BODY, 0x00240890}));
    EXPECT_EQ(calls[0].a[0], o + 352);
}

}  // namespace

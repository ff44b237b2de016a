// The constructors the guest table also enters inside their bodies: each main entry's image, and
// every inner entry on the registers and the frame its caller hands over.
#include <cstring>

#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "runtime/runtime.h"
#include "tests/guest/factory_dtors_a/factory_fixture.h"

namespace guest {
// Inner entries are given to call_at as guest addresses counted from the first address here:
// 0x003A7838 lies 0x4A8 bytes into func_003A7390.
GUEST_DECLARE2(func_003A7390, 0x003A7390, 0x003AD6C0);
GUEST_DECLARE2(func_003A67C0, 0x003A67C0, 0x003ACAF0);
GUEST_DECLARE2(func_003B0100, 0x003B0100, 0x003B6430);
GUEST_DECLARE2(func_003B1F70, 0x003B1F70, 0x003B82A0);
GUEST_DECLARE2(func_003AFFF0, 0x003AFFF0, 0x003B6320);
GUEST_DECLARE2(func_003AB5A0, 0x003AB5A0, 0x003B18D0);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

enum : u32 {
    NODE_CTOR = 0x00240AE0, ROOT_CTOR = 0x00141AA0, LIST_CTOR = 0x001538E0, STREAM_CTOR = 0x002A25B0,
    NODE_DRAWABLE = 0x00183640, PARTICLE = 0x0018ECE0, POINT = 0x00149480, EXT_BASE = 0x001B38B0,
};

u32 g_polls = 0;
// Raises the next tick itself, so the following poll finds an interrupt too and adds one more to
// the count. With a single tick the count would stop at 1.
void count_poll(GuestContext*) {
    ++g_polls;
    vblank_tick();  // the interrupt stays pending throughout
}

// Gives an inner entry what the main path would have set up before it: frame builds the stack,
// expect_left checks that the exit undid it, and poll_setup and poll_run bracket an entry whose
// polls are counted.
class MultiEntryClasses : public FactoryTest {
protected:
    // The caller's frame of `bytes` bytes below $sp with n saved registers (0x5A00 + k) and $ra;
    // the $sp an inner entry must leave.
    u32 frame(u32 bytes, u32 n) {
        const u32 sp = reg(ctx(), SP);
        set_reg64(ctx(), SP, sp - bytes);
        // Slots are 16 bytes apart with $ra after the last saved register, so callers pass bytes =
        // 16 * (n + 1): frame(48, 2) puts $s0 at +0, $s1 at +16 and $ra at +32.
        for (u32 k = 0; k < n; ++k) st<u64>(ctx(), sp - bytes + 16 * k, 0x5A00 + k);
        // Differs from the 0x00100008 given to call_at, so finding it in $ra afterwards shows that
        // it was loaded from this frame.
        st<u64>(ctx(), sp - bytes + 16 * n, 0x00100040);
        return sp;
    }
    // The tests put working values in saved registers after calling frame, so 0x5A00 + k comes
    // back there through a reload from the stack. The loop relies on the saved registers being
    // consecutive in Reg.
    void expect_left(u32 sp, u32 n, u32 object) {
        EXPECT_EQ(reg(ctx(), SP), sp);
        EXPECT_EQ(reg(ctx(), RA), 0x00100040u);
        for (u32 k = 0; k < n; ++k) EXPECT_EQ(reg(ctx(), (Reg)(S0 + k)), 0x5A00 + k) << k;
        EXPECT_EQ(reg(ctx(), V0), object);
    }
    // The interrupt pending from before the entry to its end; the polls it made.
    void poll_setup() {
        runtime_connect();
        ee_kernel_reset();
        add_vblank_hook(VBLANK_AFTER_HANDLERS, count_poll);
        g_polls = 0;
        vblank_tick();
    }
    // The entry address picks the function: 0x003B1FF8 lies in func_003B1F70, and any other value
    // is taken as an entry of func_003AFFF0. An entry of a third function needs its own case here.
    u32 poll_run(u32 entry, u32 object) {
        call_at(ctx(), entry == 0x003B1FF8 ? func_003B1F70 : func_003AFFF0, entry, 0x00100008u, object);
        // Copied before the clean-up, so what the closing kernel_poll does to g_polls cannot
        // change the result.
        const u32 polls = g_polls;
        __atomic_store_n(&g_interrupt_pending, 0, __ATOMIC_SEQ_CST);
        kernel_poll();  // take the tick the last poll raised
        return polls;
    }
};

TEST_F(MultiEntryClasses, MainEntriesLeaveTheirClassesImages) {
    {  // Six parts back to back; the compact class keeps its own words, every displacement word 0.
        const u32 o = object(8256);
        EXPECT_EQ(call(ctx(), func_003A7390, 0x00100008u, o), o);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004D7D90u);
        EXPECT_EQ(ld<u32>(ctx(), o + 172), 0x004D7DA8u);
        // These four share one layout and lie in pairs 1264 bytes apart: 352 + 1264 = 1616, and
        // 5696 + 1264 = 6960. The last ends at 6960 + 1264 = 8224, where the untouched tail
        // begins.
        for (u32 p : {352u, 1616u, 5696u, 6960u}) {
            EXPECT_EQ(ld<u32>(ctx(), o + p + 8), 0x004D0FE0u) << p;
            EXPECT_EQ(ld<u32>(ctx(), o + p + 176), o + p + 544) << p;
            EXPECT_EQ(ld<u32>(ctx(), o + p + 520 + 20), 0u) << p;
            EXPECT_EQ(ld<u32>(ctx(), o + p + 832 + 416), 0u) << p;
        }
        EXPECT_EQ(ld<u32>(ctx(), o + 2888), 0x004D1160u);
        EXPECT_EQ(ld<u32>(ctx(), o + 3328 + 256), o + 3296);
        EXPECT_EQ(ld<u32>(ctx(), o + 3296 + 20), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 3328 + 280), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 3616 + 416), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 4096 + 448), o + 4096 + 1516);
        EXPECT_EQ(ld<u32>(ctx(), o + 4096 + 1512), 0xFFFFFFFFu);
        for (u32 at = 8224; at < 8256; at += 4) EXPECT_EQ(ld<u32>(ctx(), o + at), 0xFFFFFFFFu) << at;
        const std::vector<Call> streams = calls_to(STREAM_CTOR);
        // Six parts but five stream calls: one for each of the four in the loop above and one for
        // the compact part; the CommonPartExt at +4096 has none.
        ASSERT_EQ(streams.size(), 5u);
        for (const Call& s : streams) EXPECT_EQ(s.a1, 1u);
    }
    {  // The class over it stores two levels' tables after the whole object.
        calls.clear();
        const u32 o = object(8256);
        EXPECT_EQ(call(ctx(), func_003AB5A0, 0x00100008u, o), o);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004D2B60u);
        EXPECT_EQ(ld<u32>(ctx(), o + 172), 0x004D2B78u);
        EXPECT_EQ(ld<u32>(ctx(), o + 6960 + 8), 0x004D0FE0u);
    }
    {  // Five CommonParts, the member's words over its own class, its point; nothing after +8112.
        calls.clear();
        const u32 o = object(8128);
        EXPECT_EQ(call(ctx(), func_003A67C0, 0x00100008u, o), o);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004D7E10u);
        // Parts start at 384 + 1408 * k, the fifth at 6016, and end at 7424, where the member
        // begins. The word at +1336, just before the root at +1340, stays unwritten in each.
        for (u32 k = 0; k < 5; ++k) EXPECT_EQ(ld<u32>(ctx(), o + 384 + 1408 * k + 1336), 0xFFFFFFFFu) << k;
        const struct {
            u32 at, value;
        } member[] = {{7432, 0x004CF060}, {7528, 0x004CF074}, {7584, 0x004CF088}, {7744, 0x004CF0C8}, {7920, 0x004CF0E8}};
        for (const auto& w : member) EXPECT_EQ(ld<u32>(ctx(), o + w.at), w.value) << w.at;
        EXPECT_EQ(calls.back().fn, (u32)POINT);
        EXPECT_EQ(calls.back().a0, o + 8096);
        for (u32 at = 8112; at < 8128; at += 4) EXPECT_EQ(ld<u32>(ctx(), o + at), 0xFFFFFFFFu) << at;
    }
    {  // Three words, then the compact class complete in itself at +384.
        calls.clear();
        const u32 o = object(1552);
        EXPECT_EQ(call(ctx(), func_003B0100, 0x00100008u, o), o);
        EXPECT_EQ(ld<u32>(ctx(), o + 172), 0x004CBCA8u);
        EXPECT_EQ(ld<u32>(ctx(), o + 352), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 360), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 364), 0xFFFFFFFFu);
        // The part's pointers lead to its own bases inside the same object: 384 + 448 = 832 for
        // the list and 384 + 736 = 1120 for the stream.
        EXPECT_EQ(ld<u32>(ctx(), o + 384 + 176), o + 832);
        EXPECT_EQ(ld<u32>(ctx(), o + 384 + 180), o + 1120);
        EXPECT_EQ(ld<u32>(ctx(), o + 800 + 16), 0x004D1248u);
    }
    {  // The NodeDrawable, then its second base, their seven words, the fields and the point.
        calls.clear();
        const u32 o = object(4816);
        EXPECT_EQ(call(ctx(), func_003B1F70, 0x00100008u, o), o);
        EXPECT_EQ((std::vector<u32>{NODE_CTOR, NODE_DRAWABLE, PARTICLE, POINT}), fns());
        EXPECT_EQ(calls[1].a0, o + 352);
        EXPECT_EQ(calls[2].a0, o + 976);
        EXPECT_EQ(calls[3].a0, o + 4800);
        const struct {
            u32 at, value;
        } words[] = {{360, 0x004CFB20}, {456, 0x004CFB34}, {512, 0x004CFB48}, {672, 0x004CFB88}, {688, 0x004CFBA0},
                     {976, 0x004CFBF0}, {1040, 0x004CFC18}, {4784, 0}, {4788, 0}, {4792, 0}, {4796, 0xFFFFFFFF}};
        for (const auto& w : words) EXPECT_EQ(ld<u32>(ctx(), o + w.at), w.value) << w.at;
    }
    {  // The root alone and six words.
        calls.clear();
        const u32 o = object(384);
        EXPECT_EQ(call(ctx(), func_003AFFF0, 0x00100008u, o), o);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004CBC10u);
        EXPECT_EQ(ld<u32>(ctx(), o + 180), 0x3F800000u);
        for (u32 at = 352; at <= 372; at += 4) EXPECT_EQ(ld<u32>(ctx(), o + at), 0u) << at;
        EXPECT_EQ(ld<u32>(ctx(), o + 376), 0xFFFFFFFFu);
        EXPECT_EQ(fns(), std::vector<u32>{NODE_CTOR});
    }
}

// Each entry in the root's stores with the registers the main path holds there: the object ends
// as the main entry leaves it, but for the stores ahead of the entry.
TEST_F(MultiEntryClasses, RootEntriesResumeOnTheCallersRegisters) {
    const u32 whole = object(384);
    call(ctx(), func_003AFFF0, 0x00100008u, whole);
    const u32 one = 0x3F800000;
    const struct {
        u32 at;
        // Values as the main path has them at that point, some only half formed: $v0 is 0x004D0000
        // at 0x40 and 0x004CD7E8 at 0x4C, after 0x2818 has been taken off.
        u32 v0, v1, a0, a1, a2;
        bool a1_object;
        // Offsets of the words stored ahead of the entry, which therefore keep the object's 0xFF
        // fill. The list grows with the entry: 160 at 0x34, then 164 and 168 by 0x40, 176 by 0x54
        // and 180 by 0x5C.
        std::vector<u32> untouched;
    } rows[] = {
        {0x20, 0x004C8AC0, 0, 0, 0x004D0000, 0, false, {}},
        {0x28, 0, 0x004D0000, 0, 0x004D0000, 0, false, {}},
        {0x34, 0x004D0000, 0x004D0000, 0, 0x004C8AE0, 0, false, {160}},
        {0x40, 0x004D0000, 0x004D0000, one, 0x004C8AE0, 0, false, {160, 164, 168}},
        {0x4C, 0x004CD7E8, 0x004CD7D0, one, 0, 0, false, {160, 164, 168}},
        {0x54, 0x004CD7E8, 0x004CD7D0, one, 0, 0, false, {160, 164, 168, 176}},
        {0x5C, 0x004CD7E8, 0x004CD7D0, 0, 0, 0, true, {160, 164, 168, 176, 180}},
    };
    for (const auto& r : rows) {
        calls.clear();
        const u32 o = object(384);
        const u32 sp = frame(32, 1);
        set_reg(ctx(), S0, o);
        set_reg(ctx(), V0, r.v0);
        set_reg(ctx(), V1, r.v1);
        set_reg(ctx(), A0, r.a0);
        set_reg(ctx(), A1, r.a1_object ? o : r.a1);
        set_reg(ctx(), A2, r.a2);
        call_at(ctx(), func_003AFFF0, 0x003AFFF0 + r.at, 0x00100008u);
        expect_left(sp, 1, o);
        EXPECT_TRUE(calls.empty()) << r.at;
        for (u32 at = 0; at < 384; ++at) {
            bool ahead = false;
            // An offset covers four bytes, so 160 exempts 160 to 163 from matching the reference
            // image; those must still hold 0xFF.
            for (u32 u : r.untouched) ahead |= at >= u && at < u + 4;
            EXPECT_EQ(ld<u8>(ctx(), o + at), ahead ? 0xFFu : ld<u8>(ctx(), whole + at)) << r.at << " +" << at;
        }
    }
}

// Both entries reach the same clear with the object in $a1 but return through different frames:
// func_003AFFF0 keeps the object in $s0 with one saved register, func_003B1F70 in $s1 with two.
TEST_F(MultiEntryClasses, ThePartListClearFromTheRegistersPollsThreeTimes) {
    for (u32 entry : {0x003B004Cu, 0x003B1FF8u}) {
        // Needed on each pass, since poll_run ends by clearing the pending interrupt.
        poll_setup();
        const u32 o = object(4816);
        const u32 sp = entry == 0x003B004C ? frame(32, 1) : frame(48, 2);
        set_reg(ctx(), entry == 0x003B004C ? S0 : S1, o);
        set_reg(ctx(), V0, 0x004CD7E8);
        set_reg(ctx(), V1, 0x004CD7D0);
        set_reg(ctx(), A1, o);
        set_reg(ctx(), A2, 0);
        EXPECT_EQ(poll_run(entry, o), 3u) << entry;
        expect_left(sp, entry == 0x003B004C ? 1 : 2, o);
        for (u32 at = 204; at < 332; at += 4) EXPECT_EQ(ld<u32>(ctx(), o + at), 0u) << at;
        EXPECT_EQ(ld<u16>(ctx(), o + 344), 0u);
        EXPECT_EQ(ld<u16>(ctx(), o + 348), 0u);
        // Only the path through func_003AFFF0 clears 336 and 340; the other leaves them unwritten.
        EXPECT_EQ(ld<u32>(ctx(), o + 336), entry == 0x003B004C ? 0u : 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 332 + 8), entry == 0x003B004C ? 0u : 0xFFFFFFFFu);
    }
    // $v0 still holds the object of the last pass, the one for 0x003B1FF8, so the checks below
    // depend on the order of the entries in the loop.
    const u32 o = reg(ctx(), V0);
    EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004CC290u);
    EXPECT_EQ(ld<u32>(ctx(), o + 4800 + 12), 0xFFFFFFFFu);  // the point is the fake's
    EXPECT_EQ(calls_to(POINT).back().a0, o + 4800);
}

TEST_F(MultiEntryClasses, EntriesInsidePartsFinishThePartAndTheRest) {
    {  // Inside the CommonPartExt at +4096: its last words, then the two last ElementParts.
        const u32 o = object(8256), q = o + 4096;
        // The main path sets this pointer ahead of the entry, and the entry follows it to reach
        // the root at +1516; left as fill it would lead outside the object.
        st<u32>(ctx(), q + 448, q + 1516);
        const u32 sp = frame(80, 4);
        set_reg(ctx(), S0, o);
        set_reg(ctx(), S1, 1);
        set_reg(ctx(), S3, q);
        // $v0 holds a finished word, which goes to +468, while $t1 holds the upper half from which
        // later ones are made: 0x004D0000 + 0xE2C = 0x004D0E2C.
        set_reg(ctx(), V0, 0x004D0D28);
        set_reg(ctx(), T1, 0x004D0000);
        call_at(ctx(), func_003A7390, 0x003A7838, 0x00100008u);
        expect_left(sp, 4, o);
        const struct {
            u32 at, value;
        } words[] = {{8, 0xFFFFFFFF}, {160, 0xFFFFFFFF}, {468, 0x004D0D28}, {1516 + 16, 0x004D0E2C}, {624, 0x004D0D70},
                     {952, 0x004D0D90}, {1148, 0x004D0DC0}, {1212, 0x004D0DCC}, {1288, 0x004D0DE0},
                     {1516 + 20, 0}, {1512, 0xFFFFFFFF}};
        for (const auto& w : words) EXPECT_EQ(ld<u32>(ctx(), q + w.at), w.value) << w.at;
        const std::vector<Call> roots = calls_to(ROOT_CTOR);
        ASSERT_EQ(roots.size(), 2u);
        EXPECT_EQ(roots[0].a0, o + 5696 + 520);
        EXPECT_EQ(roots[1].a0, o + 6960 + 520);
        EXPECT_EQ(calls_to(STREAM_CTOR)[1].a1, 1u);
        EXPECT_TRUE(calls_to(NODE_CTOR).empty());
        EXPECT_TRUE(calls_to(EXT_BASE).empty());
        EXPECT_EQ(ld<u32>(ctx(), o + 352 + 8), 0xFFFFFFFFu);
    }
    {  // Inside the first CommonPart: its last words, four more parts, the member.
        calls.clear();
        const u32 o = object(8128), q = o + 384;
        st<u32>(ctx(), q + 448, q + 1340);
        const u32 sp = frame(80, 4);
        set_reg(ctx(), S0, o);
        set_reg(ctx(), S2, q);
        set_reg(ctx(), T1, 0x004D0000);
        call_at(ctx(), func_003A67C0, 0x003A68FC, 0x00100008u);
        expect_left(sp, 4, o);
        EXPECT_EQ(ld<u32>(ctx(), q + 468), 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), q + 1340 + 16), 0x004D0FB8u);
        EXPECT_EQ(ld<u32>(ctx(), q + 1288), 0x004D0F70u);
        EXPECT_EQ(ld<u32>(ctx(), q + 1340 + 20), 0u);
        EXPECT_EQ(ld<u32>(ctx(), q + 1336), 0xFFFFFFFFu);
        const std::vector<Call> roots = calls_to(ROOT_CTOR);
        // The four parts after this one come first in the log, at 1792, 3200, 4608 and 6016; the
        // count is a lower bound, so further root calls after them are allowed.
        ASSERT_GE(roots.size(), 4u);
        EXPECT_EQ(roots[0].a0, o + 1792 + 1340);
        EXPECT_EQ(roots[3].a0, o + 6016 + 1340);
        EXPECT_EQ(ld<u32>(ctx(), o + 7432), 0x004CF060u);
        // The object's own table is stored before its parts are built, so this entry must leave
        // the word alone.
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0xFFFFFFFFu);
    }
    {  // At the compact class's first base pointer: its bases from the registers, then the class.
        calls.clear();
        const u32 o = object(1552), p = o + 384;
        const u32 sp = frame(64, 3);
        set_reg(ctx(), S0, 1);
        set_reg(ctx(), S1, p);
        set_reg(ctx(), S2, o);
        // The three bases as the main path has computed them: root at p + 416, list at p + 448,
        // stream at p + 736. The entry both stores these as pointers and passes them to the
        // constructors.
        set_reg(ctx(), A0, o + 800);
        set_reg(ctx(), V1, o + 832);
        set_reg(ctx(), V0, o + 1120);
        call_at(ctx(), func_003B0100, 0x003B0200, 0x00100008u);
        expect_left(sp, 3, o);
        EXPECT_EQ(ld<u32>(ctx(), o + 832 + 256), o + 800);
        EXPECT_EQ(ld<u32>(ctx(), p + 176), o + 832);
        EXPECT_EQ(ld<u32>(ctx(), p + 180), o + 1120);
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls[0], dc(ROOT_CTOR, o + 800, k_any));
        EXPECT_EQ(calls[1], dc(LIST_CTOR, o + 832, 0));
        EXPECT_EQ(calls[2], dc(STREAM_CTOR, o + 1120, 1));
        EXPECT_EQ(ld<u32>(ctx(), p + 8), 0x004D1160u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1120 + 416), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 352), 0xFFFFFFFFu);
    }
}

}  // namespace

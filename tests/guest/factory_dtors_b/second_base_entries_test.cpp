// The second-base entries of the factory classes, all 275, as the tables of their descriptions
// give them (first entry of a run, whether it is a drawable class's run of four adjustments, and the
// destructors in entry order): each lowers $a0 by its adjustment and goes on in its destructor with
// $a1 and $ra unchanged. Only the entries are linked, so every destructor is a recording fake.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "tests/support/guest_harness.h"

// Calls the entries by guest address and checks what reaches the destructors behind them.
// entries() unrolls the run tables into address, adjustment and target; install() puts a recorder
// at the targets beside the real records of the chosen release; each test then calls an entry and
// reads the one call that g_seen caught. g_seen is a global that outlives a call, so it is cleared
// before each one, and install() has to run before the first call. The first test uses release 0,
// the second release 1, where the single-part entries and their targets lie 0x6330 higher.
extern const GuestTableSet g_fentries_guest_tables;

namespace {

using namespace guest;

// One stretch of entries 16 bytes apart. The place of a target in the vector gives its entry's
// address: target 1 of the first run belongs to 0x222B90 + 16 = 0x222BA0.
struct EntryRun {
    u32 first;
    bool drawable;  // four entries of one destructor: 96, 144, 176 and 496
    std::vector<u32> targets;
};
// The rows abut: 71 targets from 0x222B90 end at 0x223000, where the next row starts. Together
// they make 222 entries, the two drawable rows counting four each for their one target.
const EntryRun k_runs[] = {
    {0x222B90, false, {0x00221D10, 0x00221AA0, 0x002218F0, 0x00221740, 0x002214D0, 0x00221320, 0x00221170, 0x00221030, 0x00220EF0, 0x00220BC0, 0x00220A10, 0x00220860, 0x00220470, 0x00220080, 0x0021FE10, 0x0021FCD0, 0x0021FB90, 0x0021F860, 0x0021F3B0, 0x0021F190, 0x0021EFE0, 0x0021ED70, 0x0021EB00, 0x0021E520, 0x0021E000, 0x00205FE0, 0x0021DEC0, 0x0021DD80, 0x0021DC40, 0x0021DA90, 0x0021D820, 0x0021D670, 0x0021D4C0, 0x0021CDD0, 0x0021CC20, 0x0021C830, 0x0021C5C0, 0x0021C410, 0x0021C260, 0x0021C0B0, 0x0021BE40, 0x0021BCE0, 0x0021B8F0, 0x0021B7B0, 0x0021B670, 0x0021B040, 0x0021ADD0, 0x0021A9E0, 0x0021A880, 0x0021A610, 0x00219FE0, 0x00219E80, 0x00219B50, 0x00219760, 0x002195B0, 0x00219280, 0x00218F50, 0x00218CE0, 0x002189B0, 0x00218740, 0x00218590, 0x00218430, 0x002181C0, 0x00218010, 0x00217E60, 0x00217C30, 0x00217A80, 0x00217750, 0x002174E0, 0x002170F0, 0x00216F20}},
    {0x223000, false, {0x00216A70, 0x00216800, 0x00216410, 0x002160E0, 0x00215E60, 0x00215C30, 0x00215900, 0x002155D0, 0x002151E0, 0x00214DF0, 0x00214700, 0x00214310, 0x002140A0, 0x00213E30, 0x00213C80, 0x00213A10, 0x00213860, 0x002135B0, 0x00213400, 0x00213190, 0x00212FE0, 0x00212E30, 0x00212C80, 0x00212AD0, 0x00212820, 0x002125A0, 0x002123F0, 0x00212240, 0x00212090, 0x00211E20, 0x00211C70, 0x00211AC0, 0x00211910, 0x00211760, 0x002114F0, 0x00211340, 0x00211190, 0x00210DA0, 0x00210CE0, 0x00210C00, 0x00210B40, 0x00210990, 0x00210720}},
    {0x2232B0, false, {0x00210630, 0x00210540, 0x00210450, 0x002102F0, 0x0020FF90, 0x0020FDE0, 0x0020FB70, 0x0020FA10, 0x0020F6B0, 0x0020F550, 0x0020F3F0, 0x0020F2B0, 0x0020F200, 0x0020F150, 0x0020F010, 0x0020EF60, 0x0020EEB0, 0x0020ED70, 0x0020ECC0, 0x0020EC10, 0x0020E820, 0x0020E6C0, 0x0020E450, 0x0020E010, 0x0020DF60, 0x0020DEA0, 0x0020DDD0, 0x0020DD20, 0x0020D930, 0x0020D720, 0x0020D3F0, 0x0020D0C0, 0x0020CE50, 0x0020CBE0, 0x0020C8B0, 0x0020C700, 0x0020C550, 0x0020C3A0, 0x0020C1F0, 0x0020BD40, 0x0020BAD0, 0x0020B7F0, 0x0020B690, 0x0020B2A0, 0x0020B030, 0x0020AC40, 0x0020A6D0, 0x0020A620, 0x0020A470, 0x0020A200, 0x00209F90, 0x00209C60, 0x00209BA0, 0x00209AF0, 0x00209A40, 0x00209980, 0x00209840, 0x00209700, 0x00209490, 0x002090A0, 0x00208D70, 0x00208A40, 0x002087D0, 0x00208620, 0x00208470, 0x00208140, 0x00207EE0, 0x00207D30, 0x00207AF0, 0x002071C0, 0x00207010, 0x00206C20, 0x002069B0, 0x00206870, 0x00206730}},
    {0x223760, false, {0x002066A0}},
    {0x223770, false, {0x00205F50, 0x00205D10, 0x00205C60, 0x00205BB0, 0x00205B00, 0x00205A40, 0x002050E0, 0x00205010}},
    {0x2237F0, false, {0x00204F30, 0x00204DD0, 0x00204CA0, 0x00204B70, 0x00204AD0}},
    {0x223840, true, {0x00204910}},
    {0x223880, true, {0x002049E0}},
    {0x2238C0, false, {0x00204870, 0x00204720, 0x002045D0, 0x00204530, 0x00204490, 0x00204360, 0x00204230, 0x00204100}},
    {0x223940, false, {0x00203D10, 0x00203BE0}},
    {0x223960, false, {0x001F2670}},
};
// The single-part classes' entries from 0x3B3350 on, 160 each.
const std::vector<u32> k_single_part_targets = {0x0038C0E0, 0x0038C240, 0x0038CEB0, 0x0038CFD0, 0x0038DAD0, 0x0038E510, 0x0038FFA0, 0x00390130, 0x003951B0, 0x003957E0, 0x003967B0, 0x003968D0, 0x00398770, 0x00399150, 0x003992B0, 0x00399460, 0x00399580, 0x00399860, 0x00399980, 0x0039B3E0, 0x0039B500, 0x0039CB80, 0x003A20D0, 0x003A21F0, 0x003A2310, 0x003A2430, 0x003A2550, 0x003A2EE0, 0x003A3000, 0x003A3120, 0x003A3240, 0x003A3360, 0x003A3480, 0x003A35A0, 0x003A3EE0, 0x003A4270, 0x003A4B40, 0x003A4C60, 0x003A4D80, 0x003A5220, 0x003A7FD0, 0x003A82B0, 0x003A8DA0, 0x003A97A0, 0x003A98C0, 0x003AA8D0, 0x003AAF90, 0x003AB890, 0x003ABB70, 0x003ABC90, 0x003ABF70, 0x003AC090, 0x003AC1B0};

struct Seen {
    u32 fn, a0, a1, ra;
};
std::vector<Seen> g_seen;
// Serves as every destructor. entry is the address it was called at, which tells the fakes apart,
// and $a0 is handed back as the result so that the caller can be seen to get the lowered pointer
// in $v0.
void recorder(GuestContext* ctx, u32 entry) {
    g_seen.push_back({entry, arg<0>(ctx), arg<1>(ctx), reg(ctx, RA)});
    ret(ctx, arg<0>(ctx));
}

struct Entry {
    u32 address, adjustment, target;
};

class SecondBaseEntries : public ::testing::Test {
protected:
    // The order matters to both tests: the runs fill indices 0 to 221 and the single-part entries
    // start at 222, the number by which install() and the second test split them.
    std::vector<Entry> entries() const {
        std::vector<Entry> out;
        for (const EntryRun& r : k_runs) {
            for (size_t i = 0; i < r.targets.size(); ++i) {
                const u32 adjustments[4] = {96, 144, 176, 496};
                const u32 per = r.drawable ? 4 : 1;
                // In a drawable run one target takes four entries: 0x223840, 0x223850, 0x223860
                // and 0x223870 carry 96, 144, 176 and 496, and go on in 0x00204910.
                for (u32 k = 0; k < per; ++k)
                    out.push_back({r.first + 16 * (u32)(i * per + k), r.drawable ? adjustments[k] : 160, r.targets[i]});
            }
        }
        for (size_t i = 0; i < k_single_part_targets.size(); ++i)
            out.push_back({0x003B3350 + 16 * (u32)i, 160, k_single_part_targets[i]});
        return out;
    }
    void install(s32 release) {
        g_release_index = release;
        const GuestTableSet& t = g_fentries_guest_tables;
        // The release's own records hold the entries under test, so they must be there too; the
        // fakes are appended to a copy.
        std::vector<GuestFunctionRecord> records(t.table[release], t.table[release] + t.count[release]);
        const std::vector<Entry> all = entries();
        for (size_t i = 0; i < all.size(); ++i) {
            // The Japanese program has only the single-part classes' entries, each 0x6330 on, and a
            // fake stands only where its destructor is in that program.
            if (release == 1 && i < 222) continue;
            // For release 1 the first single-part target, 0x0038C0E0, becomes 0x00392410.
            const u32 target = release == 1 ? all[i].target + 0x6330 : all[i].target;
            // Such a target gets no fake, which the second test relies on for its death case.
            if (release == 1 && !testing_support::program_has(1, target)) continue;
            records.push_back({target, 4, recorder, "fake"});
        }
        h.install(records);
    }
    testing_support::GuestHarness h;
};

TEST_F(SecondBaseEntries, EachLowersA0AndGoesOnInItsDestructor) {
    const std::vector<Entry> all = entries();
    // Ends the test on a wrong count, since the next line reads index 221.
    ASSERT_EQ(all.size(), 275u);
    EXPECT_EQ(all[221].address, 0x00223960u);  // the last of the first run: the lowest class table
    install(0);
    for (const Entry& e : all) {
        g_seen.clear();
        const u32 object = 0x00C00000;
        set_reg(&h.ctx, A1, 1);
        set_reg(&h.ctx, RA, 0x00100008);
        // The pointer passed is the object plus the adjustment, so an entry of 160 gets 0x00C000A0
        // and must hand on 0x00C00000.
        call_ptr(&h.ctx, e.address, 0x00100008u, object + e.adjustment, 1u);
        // An assert, because g_seen[0] below does not exist if no fake was reached.
        ASSERT_EQ(g_seen.size(), 1u) << std::hex << e.address;
        EXPECT_EQ(g_seen[0].fn, e.target) << std::hex << e.address;
        EXPECT_EQ(g_seen[0].a0, object) << std::hex << e.address;
        EXPECT_EQ(g_seen[0].a1, 1u) << std::hex << e.address;
        EXPECT_EQ(g_seen[0].ra, 0x00100008u) << std::hex << e.address;
        EXPECT_EQ(reg(&h.ctx, V0), object) << std::hex << e.address;
    }
}

TEST_F(SecondBaseEntries, TheSinglePartEntriesLieOnInTheJapaneseProgram) {
    install(1);
    const std::vector<Entry> all = entries();
    for (size_t i = 222; i < all.size(); ++i) {
        const Entry& e = all[i];
        g_seen.clear();
        const u32 target = e.target + 0x6330;
        if (!testing_support::program_has(1, target)) {
            // A destructor with no Japanese record: the entry goes on into nothing.
            char expected[64];
            // The message names the shifted target, so it shows that the entry went to the right
            // address even though nothing stands there. EXPECT_DEATH takes the text as a regular
            // expression; it has no special characters.
            std::snprintf(expected, sizeof expected, "call to %08X, which is not a known function", target);
            // The call runs in a child process, so its abort does not end this loop.
            EXPECT_DEATH(call_ptr(&h.ctx, e.address + 0x6330, 0x00100008u, 0x00C000A0u, 0u), expected);
            continue;
        }
        call_ptr(&h.ctx, e.address + 0x6330, 0x00100008u, 0x00C000A0u, 0u);
        ASSERT_EQ(g_seen.size(), 1u) << std::hex << e.address;
        EXPECT_EQ(g_seen[0].fn, e.target + 0x6330) << std::hex << e.address;
        EXPECT_EQ(g_seen[0].a0, 0x00C00000u);
        EXPECT_EQ(g_seen[0].a1, 0u);
    }
}

}  // namespace

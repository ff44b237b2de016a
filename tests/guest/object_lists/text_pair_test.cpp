// The text pair's prepare over the text window's own state machine and typing.
#include <string>
#include <vector>

#include "guest/root_object/root_object.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_00173AE0);
GUEST_DECLARE_EU(func_00143530);
GUEST_DECLARE2(func_00143BF0, 0x00143BF0, 0x00143DD0);
}  // namespace guest

namespace {

using namespace guest;
using namespace engine_test;

class TextPairPrepare : public EngineTest {
protected:
    const u32 pair = 0x00600000, vt = 0x00630000;
    void SetUp() override {
        EngineTest::SetUp();
        fake(0x006300B8, func_00143530, "the member's step");
        fake(0x00630098, func_00143BF0, "the member's text codes");
        st<u32>(ctx(), vt + 184, 0x006300B8);
        st<u32>(ctx(), vt + 152, 0x00630098);
        st_f(ctx(), 0x00523A10, 1.0f);  // the frame time
    }
    // Member i: a text window typing `text`, shown by its owner.
    u32 member(u32 i, const std::vector<s16>& text) {
        const u32 m = 0x00610000 + 0x1000 * i, cursor = m + 0x800, at = m + 0x900;
        for (size_t k = 0; k < text.size(); ++k) st<s16>(ctx(), at + 2 * (u32)k, text[k]);
        st<u32>(ctx(), cursor, at);
        TextWindow::vtable.set(ctx(), m, vt);
        TextWindow::cursor.set(ctx(), m, cursor);
        TextWindow::owner_hide.set(ctx(), m, 1);
        st<u32>(ctx(), pair + 184 + 4 * i, m);
        return m;
    }
};

// The prepare steps each member until its message has ended and takes the widest line it reached
// as its width. A member whose text waits for a press (code 4, after a timed wait that the steps
// end at once) rests in a wait that no step ends, as a damaged table's text may: it is stepped
// 2^20 times and its width taken as it stands, told once, and the other member's message, which
// ends, is prepared as usual.
TEST_F(TextPairPrepare, AMemberWhoseTextWaitsForOutsideHelpIsTakenAsItStands) {
    const u32 waits = member(0, {0, 19, 0, 24, 0, 3, 0, 0, 0, 4, 0, -1});
    const u32 ends = member(1, {0, 19, 0, 40, 0, -1});
    ::testing::internal::CaptureStderr();
    call(ctx(), func_00173AE0, 0, pair);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ld_f(ctx(), pair + 192), 24.0f);
    EXPECT_EQ(ld_f(ctx(), pair + 196), 40.0f);
    EXPECT_EQ(TextWindow::state.get(ctx(), waits), 251u);
    EXPECT_EQ(TextWindow::ended.get(ctx(), waits) & 1, 0);
    EXPECT_EQ(TextWindow::ended.get(ctx(), ends) & 1, 1);
    EXPECT_NE(told.find("text pair 0x00600000: member 0's text has not ended in 1048576 steps: its width is taken as it stands"),
              std::string::npos)
        << told;
    EXPECT_EQ(told.find("member 1's"), std::string::npos) << told;
}

// A member whose text waits for an outside release (code 11), which nothing of the game gives, is
// released after three seconds of the game's frame time and types on to its end: the prepare
// takes its whole width, without the bound's line.
TEST_F(TextPairPrepare, AMemberWhoseTextWaitsForAnOutsideReleaseIsReleasedAndEnds) {
    const u32 releases = member(0, {0, 19, 0, 24, 0, 11, 0, 19, 0, 32, 0, -1});
    const u32 ends = member(1, {0, 19, 0, 40, 0, -1});
    ::testing::internal::CaptureStderr();
    call(ctx(), func_00173AE0, 0, pair);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ld_f(ctx(), pair + 192), 32.0f) << "the width the text reached after its release";
    EXPECT_EQ(ld_f(ctx(), pair + 196), 40.0f);
    EXPECT_EQ(TextWindow::ended.get(ctx(), releases) & 1, 1);
    EXPECT_EQ(TextWindow::ended.get(ctx(), ends) & 1, 1);
    EXPECT_EQ(told.find("has not ended in"), std::string::npos) << told;
}

}  // namespace

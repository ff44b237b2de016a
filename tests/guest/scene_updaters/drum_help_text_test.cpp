// The drum menu's help text through sprite control's real handle functions: each apply and the
// end hand the text's panel the word 0, and its quad its own call, whatever the calls before
// them left in $a1.
#include <algorithm>

#include "guest/sprite_control/sprite_control.h"
#include "tests/guest/scene_updaters/drum_menu_fixture.h"

namespace scene_test {
namespace {

using namespace drum_test;

constexpr u32 PANEL_T = 20, FRAME_T = 21, QUAD_T = 22;

class DrumHelpText : public DrumMenuTest {
protected:
    // The handle functions are linked and run; the handle's parts below them are faked.
    std::vector<u32> faked() override {
        const GuestTableSet& t = tables();
        std::vector<u32> out;
        for (u32 a : DrumMenuTest::faked())
            if (std::none_of(t.table[0], t.table[0] + t.count[0], [a](const GuestFunctionRecord& r) { return r.address == a; }))
                out.push_back(a);
        for (u32 a : {0x00174660u, 0x00145EF0u, 0x0016DE00u, 0x0014BAD0u, 0x0014B840u}) out.push_back(a);
        return out;
    }
    void SetUp() override {
        DrumMenuTest::SetUp();
        // The MessagePanel's constructor leaves its table and its frame's.
        on(0x00174660, [this](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 768, table(PANEL_T));
            st<u32>(c, arg<0>(c) + 812, table(FRAME_T));
            return arg<0>(c);
        });
        help = M::help.get(ctx(), m);
        u32 panel = mem(1008), quad = mem(224);
        st<u32>(ctx(), panel + 768, table(PANEL_T));
        st<u32>(ctx(), panel + 812, table(FRAME_T));
        st<u32>(ctx(), quad + 8, table(QUAD_T));
        st<u32>(ctx(), quad + 160, mem(32));
        st<u32>(ctx(), quad + 164, mem(64));
        st<u16>(ctx(), quad + 168, 4);
        SpriteHandle::panel.set(ctx(), help, panel);
        SpriteHandle::quad.set(ctx(), help, quad);
    }
    u32 help = 0;
};

TEST_F(DrumHelpText, ThePanelIsHandedTheWord0) {
    const struct {
        u16 state;
        u32 panel_slot, quad_slot;
    } cases[] = {
        {0x0000, 388, 36},  // the start builds the text and applies it
        {0x0103, 388, 36},  // the opening fades it in
        {0x0401, 388, 36},  // the confirm fades it out
        {0xFF00, 176, 44},  // the close ends it
    };
    h.clobber_arguments_after_calls();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.state);
        g_calls.clear();
        M::state.set(ctx(), m, k.state);
        update();
        u32 panel = SpriteHandle::panel.get(ctx(), help);
        std::vector<Call> to_panel = calls_to(slot(PANEL_T, k.panel_slot));
        ASSERT_EQ(to_panel.size(), 1u);
        EXPECT_EQ(to_panel[0].a[0], panel);
        EXPECT_EQ(to_panel[0].a[1], 0u);
        EXPECT_EQ(calls_to(slot(QUAD_T, k.quad_slot)).size(), 1u);
    }
}

}  // namespace
}  // namespace scene_test

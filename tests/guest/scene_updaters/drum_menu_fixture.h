// The drum menu tests' fixture: a menu task over six fake scene owners with their records, its
// cursor, launcher, screen task and views, every entry open.
#pragma once
#include <initializer_list>

#include "tests/guest/scene_updaters/scene_test.h"

namespace guest {
// Two addresses for one update function; the second is the one the Japanese update test looks for
// in its exit message.
GUEST_DECLARE2(func_00233E10, 0x00233E10, 0x00236C60);
}  // namespace guest

namespace scene_test {
namespace drum_test {

namespace M = DrumMenuTask;
inline constexpr u32 OWNER_T = 3, RECORD_T = 4, CURSOR_T = 5, LAUNCHER_T = 6, TASK_T = 7, VIEW_T = 8, RESULT_T = 9;

// Tests put the task into a state by writing M::state, call update for one frame, then check
// state() and the call log. Every object the update calls through a class table carries a fake
// one, so nothing beyond the menu's own code has to run.
class DrumMenuTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        m = mem(M::size_of);
        frame = mem(64);
        st<u16>(ctx(), frame + 52, 64);
        st<u16>(ctx(), frame + 54, 32);
        u32 owners = mem(6 * 160);
        M::owners.set(ctx(), m, owners);
        M::owner_count.set(ctx(), m, 6);
        const s32 records[6] = {2, 2, 4, 7, 1, 2};
        for (u32 i = 0; i < 6; ++i) {
            u32 o = owners + 160 * i;
            st<u32>(ctx(), o, table(OWNER_T));
            u32 recs = mem(320 * 8);
            st<u32>(ctx(), o + 144, recs);
            st<s32>(ctx(), o + 148, records[i]);
            // Eight records are laid out whatever the count says, so an index past a short owner's
            // count still reads a record with a table and a frame.
            for (u32 j = 0; j < 8; ++j) {
                st<u32>(ctx(), recs + 320 * j + 8, table(RECORD_T));
                st<u32>(ctx(), recs + 320 * j + 188, frame);
            }
        }
        u32 cursor = mem(16);
        st<u32>(ctx(), cursor + 8, table(CURSOR_T));
        M::cursor_iface.set(ctx(), m, cursor);
        launcher = mem(32);
        st<u32>(ctx(), launcher + 8, table(LAUNCHER_T));
        task = mem(432);
        st<u32>(ctx(), task + 56, table(TASK_T));
        ScreenLauncher::screen_task.set(ctx(), launcher, task);
        M::launcher.set(ctx(), m, launcher);
        for (u32 off : {140u, 76u, 172u, 180u}) st<u32>(ctx(), m + off, mem(768));
        for (u32 off : {144u, 148u}) {
            u32 v = mem(1552);
            st<u32>(ctx(), v + 176, table(VIEW_T));
            st<u32>(ctx(), m + off, v);
        }
        M::result_vtable.set(ctx(), m, table(RESULT_T));
        // One unit of time passes per update; tests that need a frozen or a huge step overwrite
        // this.
        st_f(ctx(), default_draw_step, 1.0f);
        // An unset fake returns 0, which the menu takes as a locked entry.
        on(0x0031F2F0, [](GuestContext*) { return 1u; });  // every entry open
    }
    u16 state() { return M::state.get(ctx(), m); }
    void update() { run(ctx(), func_00233E10, m); }
    u32 owner(u32 i) { return M::owners.get(ctx(), m) + 160 * i; }
    u32 record(u32 i, u32 j) { return ld<u32>(ctx(), owner(i) + 144) + 320 * j; }
    // Arguments 1 and 2 of each sound call, in call order, so a test can compare the whole
    // sequence at once.
    std::vector<std::pair<u32, u32>> cues() {
        std::vector<std::pair<u32, u32>> out;
        for (const Call& c : calls_to(0x00313770)) out.push_back({c.a[1], c.a[2]});
        return out;
    }
    // Fills the angle table from entry 0; entries past the end of the list keep what they had.
    void angles(std::initializer_list<f32> a) {
        u32 i = 0;
        for (f32 v : a) st_f(ctx(), k_drum_angles + 4 * i++, v);
    }
    u32 m = 0, frame = 0, launcher = 0, task = 0;
};

}  // namespace drum_test
}  // namespace scene_test

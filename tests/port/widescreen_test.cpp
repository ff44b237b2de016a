// The widescreen setting: the variable, the `widescreen` file, F2 and the camera hook.
#include "gs/gs_thread.h"
#include "port/hooks.h"
#include "port/widescreen.h"
#include "tests/port/port_test.h"
#include "tests/support/fifo.h"

namespace {

using namespace port_test;

// Exercises the widescreen setting through its file, its variable and the toggle, and checks what
// the camera hook then does to a float register. The saved setting and the effective state are
// separate: widescreen_enabled() also needs g_gpu_path to be nonzero, so SetUp turns that global
// on and TearDown restores it after the test that clears it. The setting is kept between calls, so
// a case that needs a fresh read must call port_state_reset() first.
class WidescreenTest : public PortTest {
protected:
    void SetUp() override {
        PortTest::SetUp();
        g_gpu_path = 1;
    }
    void TearDown() override {
        g_gpu_path = 1;
        PortTest::TearDown();
    }
    f32 projection_after_hook(f32 f13) {
        ctx->fpr[13] = f13;
        // A marker value: the hook may scale f13 but must leave its neighbour f12 alone.
        ctx->fpr[12] = 9.0f;
        widescreen_fov_hook(ctx);
        EXPECT_EQ(ctx->fpr[12], 9.0f);
        return ctx->fpr[13];
    }
};

TEST_F(WidescreenTest, FileDecidesAndAMissingFileMeansOn) {
    struct Case {
        const char* file;  // null: no file
        // Text without a number reads as off, yet an empty file keeps the default, on. In the
        // ten-character line the final 1 does not count, so it reads as off.
        int on;
    } cases[] = {{nullptr, 1}, {"1\n", 1}, {"0\n", 0}, {"letters\n", 0}, {"", 1}, {" 2\n", 1}, {"0000000001\n", 0}};
    for (const Case& c : cases) {
        port_state_reset();
        std::remove(data_path("widescreen").c_str());
        if (c.file) write_data_file("widescreen", c.file);
        EXPECT_EQ(widescreen_enabled(), c.on) << (c.file ? c.file : "no file");
    }
}

// A FIFO under the file's name is neither read nor written (a plain open would wait on it for
// ever): the setting keeps its default, F2 still flips it, and the log says why.
TEST_F(WidescreenTest, AFifoIsNeitherReadNorWritten) {
    // The FIFO holds 0, the opposite of the default, so a result of 1 shows that its content was
    // not used.
    testing_support::HeldFifo fifo(data_path("widescreen"), "0\n");
    ASSERT_TRUE(fifo.ready());
    testing::internal::CaptureStderr();
    EXPECT_EQ(widescreen_setting(), 1);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(data_path("widescreen") + " is not a regular file: not read, the defaults hold"), std::string::npos)
        << log;
    testing::internal::CaptureStderr();
    widescreen_toggle();
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(widescreen_setting(), 0);
    EXPECT_NE(log.find(data_path("widescreen") + " is not a regular file: not written"), std::string::npos) << log;
}

TEST_F(WidescreenTest, VariableOverridesTheFileAndF2SavesTheFlip) {
    write_data_file("widescreen", "1\n");
    setenv("KVORAN_WIDESCREEN", "0", 1);
    EXPECT_EQ(widescreen_enabled(), 0);
    EXPECT_FLOAT_EQ(projection_after_hook(2.0f), 2.0f);
    testing::internal::CaptureStderr();
    widescreen_toggle();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("widescreen on"), std::string::npos);
    // The variable still says 0 here; after the flip it no longer decides.
    EXPECT_EQ(widescreen_enabled(), 1);
    EXPECT_EQ(read_data_file("widescreen"), "1\n");
    // When on, the hook scales f13 by 0.75: 2.0 becomes 1.5.
    EXPECT_FLOAT_EQ(projection_after_hook(2.0f), 1.5f);
    // The file already held 1 before the first flip, so this flip to 0 is the one that shows a
    // changed value being saved.
    widescreen_toggle();
    EXPECT_EQ(read_data_file("widescreen"), "0\n");
}

TEST_F(WidescreenTest, SoftwareRendererNeverWidensButF2StillSaves) {
    g_gpu_path = 0;
    EXPECT_EQ(widescreen_setting(), 1);
    EXPECT_EQ(widescreen_enabled(), 0);
    EXPECT_FLOAT_EQ(projection_after_hook(2.0f), 2.0f);
    // This flips the stored setting from 1 to 0, not the effective state, which was already 0.
    widescreen_toggle();
    EXPECT_EQ(widescreen_setting(), 0);
    EXPECT_EQ(read_data_file("widescreen"), "0\n");
}

}  // namespace

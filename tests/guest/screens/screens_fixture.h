// The screen classes' tests' fixture: the frame core's recording fakes, with the member set-up's
// callees faked as their classes leave their objects (so that a whole scene can be constructed).
#pragma once
#include "tests/guest/frame_core/fc_fixture.h"

namespace screens_test {

inline constexpr u32 k_entry_table = 5;
// The corner icon's table (+8) and its RootObject's (+16).
inline constexpr u32 k_icon_table = 13, k_icon_root_table = 14;

class ScreensTest : public fc_test::FrameCoreTest {
protected:
    void SetUp() override;
};

}  // namespace screens_test

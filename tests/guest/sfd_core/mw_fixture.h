// The player-side fixture: the library initialised, the first half's functions answered the way
// its Parts describe them (handle check, creation steps, the SFD handle creation), and player
// handles built through the real creation.
#pragma once
#include "tests/guest/sfd_core/sfd_fixture.h"

namespace sfd_test {

class MwTest : public SfdTest {
public:
    void SetUp() override;
    // A creation parameter block (kind 1, 1 Mbit/s, 320 x 240, pool 3, buffering 1).
    u32 params(s32 composition = 17);
    // A created handle, or 0.
    u32 create(s32 composition = 17);
    u32 sfd_of(u32 player) { return MwPlayer::sfd.get(ctx(), player); }
    u32 sfd_made = 0;  // the last SFD handle the creation's fake made
};

}  // namespace sfd_test

// Fixture of the player tests: the shared Sofdec fixture, an initialised player library, and
// players built by hand in the library's slots.
#pragma once
#include <cstring>

#include "guest/sofdec_player/sofdec_player.h"
#include "tests/guest/sofdec_glue/sofdec_test.h"
#include "tests/guest/sofdec_player/player_functions.h"

namespace sofdec_test {

// The SFD initialisation record the fake SFD library was given.
extern u32 g_sfd_init_record[2];

class PlayerTest : public SofdecTest {
protected:
    void SetUp() override {
        SofdecTest::SetUp();
        memset(g_ram + mw_lib_state - 0x200, 0, MwLibState::size_of + 0x400);
        memset(g_ram + 0x0040F860, 0, 0x40);
        memset(g_ram + 0x0052B500, 0, 0x300);
    }
    // The initialisation block of the game's movie set-up, with the refresh rate given.
    u32 init_block(f32 hz, s32 a = 1, s32 b = 3) {
        u32 block = mem(32);
        st_f(ctx(), block, hz);
        st<s32>(ctx(), block + 4, a);
        st<s32>(ctx(), block + 8, b);
        return block;
    }
    // The creation block of the game's movies: stream mode 1, 320 x 240, 3 picture buffers.
    u32 create_params() {
        u32 q = mem(48);
        MwCreateParams::stream_mode.set(ctx(), q, 1);
        MwCreateParams::rate.set(ctx(), q, 16384 * 20);
        MwCreateParams::width.set(ctx(), q, 320);
        MwCreateParams::height.set(ctx(), q, 240);
        MwCreateParams::pictures.set(ctx(), q, 3);
        MwCreateParams::compo_mode.set(ctx(), q, 17);
        return q;
    }
    // Player slot i marked in use, with an SFD handle when one is given.
    u32 player(u32 i, u32 sfd = 0) {
        u32 p = mw_player(i);
        MwPlayer::used.set(ctx(), p, 1);
        MwPlayer::sfd.set(ctx(), p, sfd);
        return p;
    }
};

}  // namespace sofdec_test

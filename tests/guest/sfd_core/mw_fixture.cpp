// The player-side fixture.
#include "tests/guest/sfd_core/mw_fixture.h"

namespace sfd_test {

void MwTest::SetUp() {
    SfdTest::SetUp();
    st<u32>(ctx(), mw_sfd_ready, 1);
    st<u32>(ctx(), mw_init_count, 1);
    // The handle check: word +4 of a non-null handle.
    on(0x27D6B0, [](GuestContext* c) { ret(c, arg<0>(c) != 0 ? ld<u32>(c, arg<0>(c) + 4) : 0); });
    answer(0x279DD8, 1);
    // The SFD handle's buffers and the handle itself come from the work area.
    on(0x278E68, [this](GuestContext* c) {
        sfd_made = new_handle();
        SfdModuleSlot::work.set(c, sfd_slot(sfd_made, 1), sfd_made + SfdHandle::demux);
        u32 h = arg<0>(c);
        MwPlayer::ring_buffer.set(c, h, mem(0x10000));
        MwPlayer::ring_size.set(c, h, 0x10000);
        MwPlayer::name.set(c, h, mem(64));
        MwPlayer::name_size.set(c, h, 64);
        ret(c, sfd_made);
    });
    on(0x279970, [this](GuestContext* c) {
        u32 h = arg<0>(c);
        ret(c, new_sj(MwPlayer::ring_buffer.get(c, h), (u32)MwPlayer::ring_size.get(c, h)));
    });
    on(0x294CB8, [](GuestContext* c) {
        st<u32>(c, arg<2>(c), 0x33);
        ret(c, 0);
    });
    on(0x2786B0, [](GuestContext* c) {
        st<u32>(c, arg<1>(c), 0x4000);
        ret(c, 0);
    });
    answer(0x253020, 0x01E00000);  // the input stream handle
    answer(0x261A40, 0x01E10000);  // the seamless list
    // The conversion work, and the user-data ring's buffer in the modes that carry one.
    on(0x279E40, [this](GuestContext* c) {
        u32 h = arg<0>(c);
        MwPlayer::fx_work.set(c, h, mem(0x100));
        MwPlayer::fx_work_size.set(c, h, 0x100);
        if (mw_takes_user_ring(MwPlayer::composition_param.get(c, h))) {
            MwPlayer::compo_buffer.set(c, h, mem(131072));
            MwPlayer::compo_size.set(c, h, 131072);
        }
        ret(c, 0);
    });
    answer(0x27E5D0, 0x01E20000);  // the conversion object
    st<double>(ctx(), mw_flow_factor, 0.5);
}

u32 MwTest::params(s32 composition) {
    u32 p = mem(MwCreateParams::size_of);
    const s32 words[12] = {1, 1000000, 320, 240, 3, 1, 0, 0x20000, composition, 0, 0x44, 0x48};
    for (u32 i = 0; i < 12; ++i) st<s32>(ctx(), p + 4 * i, words[i]);
    return p;
}

u32 MwTest::create(s32 composition) { return run(ctx(), mwPlyCreateSofdec, params(composition)); }

}  // namespace sfd_test

// Fakes of the player tests beyond the shared ones: the video layer's size computations (as their
// descriptions give them), the SFD library's version check and initialisation, and the player's
// other half.
#include "tests/guest/sofdec_player/player_test.h"

namespace sofdec_test {

using namespace guest;

// Replaces guest functions that the player code calls, so that tests can run it alone. Some fakes
// compute sizes and picture geometry from the guest block they are given and store the results
// through guest pointers. The rest only log the call in g_calls and answer from g_results, which a
// test fills beforehand. install_more_fakes ties each fake to its guest address. The two words
// here are the parameter block's contents as fake_sfd_init saw them at the moment of the call.
u32 g_sfd_init_record[2];

namespace {

// Logs the low words of all eight argument registers, however many the callee takes, so the
// entries past its real arguments are leftovers.
void record(GuestContext* ctx, u32 address) {
    Call c{address, {}, arg_f<0>(ctx)};
    for (int i = 0; i < 8; ++i) c.a[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
    g_calls.push_back(c);
}
// The address is a template argument because a plain function pointer can't carry data: each
// instantiation logs, and looks up its result, under its own address.
template <u32 A>
void plain(GuestContext* ctx, u32) {
    record(ctx, A);
    // find, not operator[], so that a call without a set result adds no entry to g_results.
    auto it = g_results.find(A);
    ret(ctx, it == g_results.end() ? 0 : it->second);
}

// ---- The video layer's work sizes ---------------------------------------------------------------------
void fake_sizes(GuestContext* ctx, u32) {
    u32 b = arg<0>(ctx);
    // Whole units of 16384, with the fraction dropped, and a multiplier of at least 1. With
    // 4000000 at b + 4 and 0 at b + 20, k is 244 and m is 1, so v[0] is 499712 and, unless the
    // mode is 2, v[2] is 251904.
    s32 k = ld<s32>(ctx, b + 4) / 16384, m = ld<s32>(ctx, b + 20) < 1 ? 1 : ld<s32>(ctx, b + 20);
    s32 mode = ld<s32>(ctx, b);
    s32 v[6] = {k * m * 2048, 0, 0, 0, 0, 0};
    if (mode != 2) v[2] = k * 1024 + 2048;
    if (mode != 2 && mode != 3) v[3] = 24012, v[4] = 24332, v[5] = 33216;
    // Register 0 holds the block, so the six output pointers start at register 1.
    for (int i = 0; i < 6; ++i) st<s32>(ctx, (u32)ctx->gpr[k_arg_regs[i + 1]].lo, v[i]);
}
void fake_decoder_sizes(GuestContext* ctx, u32) {
    u32 b = arg<0>(ctx);
    s32 p1 = 0, p2 = 0;
    // A nonzero word at this address leaves both sizes 0.
    if (ld<s32>(ctx, 0x0040E228) == 0) {
        s32 w = ld<s32>(ctx, b + 8), h = ld<s32>(ctx, b + 12);
        // For 320 x 240 this is 345600 + 551184 = 896784. The multiplication by 9 comes before the
        // halving, so an odd area loses less.
        p1 = w * h * 9 / 2 + 551184;
        // Only whole 16 x 16 blocks count. At 320 x 240 there are 300, so each unit of the count
        // at b + 16 costs 300 * 1024 + 64 = 307264 when the word at b + 36 is 0 or 2, and 115264
        // otherwise.
        p2 = ld<s32>(ctx, b + 16) * ((w / 16) * (h / 16) * (ld<u32>(ctx, b + 36) == 2 || ld<u32>(ctx, b + 36) == 0 ? 1024 : 384) + 64);
    }
    st<s32>(ctx, arg<1>(ctx), p1);
    st<s32>(ctx, arg<2>(ctx), p2);
}
// fake_video_work adds the same 16384 and 1792 as literals, so a change here has to be made there
// too.
void fake_sfd_blocks(GuestContext* ctx, u32) {
    st<u32>(ctx, arg<1>(ctx), 16384);
    st<u32>(ctx, arg<2>(ctx), 1792);
    ret(ctx, 16384 + 1792);
}
void fake_256(GuestContext* ctx, u32) { ret(ctx, 256); }
void fake_geometry(GuestContext* ctx, u32) {
    u32 b = arg<0>(ctx);
    s32 w = ld<s32>(ctx, b + 8), h = ld<s32>(ctx, b + 12);
    st<s32>(ctx, arg<1>(ctx), w);
    st<s32>(ctx, arg<2>(ctx), h);
    // Half the width, rounded up to a multiple of 32: 320 gives 160, and 720 gives 384 rather than
    // 360.
    st<s32>(ctx, arg<3>(ctx), (w / 2 + 31) & ~31);
    st<s32>(ctx, arg<4>(ctx), h / 2);
}
void fake_format(GuestContext* ctx, u32) {
    u32 f = arg<0>(ctx);
    ret(ctx, f == 1 ? 1 : f == 0 || f == 2 ? 2 : 3);
}
void fake_video_work(GuestContext* ctx, u32) {
    u32 b = arg<0>(ctx);
    u32 s = 0;
    // The size functions store through guest addresses, so their results need room on the guest
    // stack; host locals would not do.
    Frame f(ctx, 64);
    u32 w = f.at(0);
    call(ctx, func_002786B0, 0u, b, w, w + 4, w + 8, w + 12, w + 16, w + 20);
    for (u32 i = 0; i < 6; ++i) s += ld<u32>(ctx, w + 4 * i);
    // Reuses the first two words, which is why the six sizes are summed before this call.
    call(ctx, func_002787E8, 0u, b, w, w + 4);
    // The constants add 20608 to the computed sizes.
    s += ld<u32>(ctx, w) + ld<u32>(ctx, w + 4) + 16384 + 1792 + 256 + 64 + 64 + 2048;
    ret(ctx, s);
}

// ---- The SFD library ---------------------------------------------------------------------------------------
void fake_version_check(GuestContext* ctx, u32) { ret(ctx, arg<1>(ctx) == 14072 ? 1 : 0); }
void fake_sfd_init(GuestContext* ctx, u32) {
    record(ctx, 0x00287798);
    // Copied now because a pointer kept in g_calls would show whatever the block holds when the
    // test looks.
    g_sfd_init_record[0] = ld<u32>(ctx, arg<0>(ctx));
    g_sfd_init_record[1] = ld<u32>(ctx, arg<0>(ctx) + 4);
    auto it = g_results.find(0x00287798);
    ret(ctx, it == g_results.end() ? 0 : it->second);
}

}  // namespace

// Adds to the end of the caller's list and leaves what is already there. In the plain rows the
// address stands twice, as key and as template argument; the two must agree, or calls are logged
// under the wrong address.
void install_more_fakes(SofdecTest*, std::vector<GuestFunctionRecord>& records) {
    const GuestFunctionRecord fakes[] = {
        {0x002786B0, 4, fake_sizes, "func_002786B0"},
        {0x002787E8, 4, fake_decoder_sizes, "func_002787E8"},
        {0x00278938, 4, fake_sfd_blocks, "func_00278938"},
        {0x00278958, 4, fake_256, "func_00278958"},
        {0x00278798, 4, fake_geometry, "func_00278798"},
        {0x002788E8, 4, fake_format, "func_002788E8"},
        {0x00278960, 4, fake_video_work, "func_00278960"},
        {0x00287788, 4, fake_version_check, "func_00287788"},
        {0x00287798, 4, fake_sfd_init, "func_00287798"},
        {0x002878D0, 4, plain<0x002878D0>, "func_002878D0"},
        {0x00280DB8, 4, plain<0x00280DB8>, "func_00280DB8"},
        {0x00280E90, 4, plain<0x00280E90>, "func_00280E90"},
        {0x00280F40, 4, plain<0x00280F40>, "func_00280F40"},
        {0x00280EF0, 4, plain<0x00280EF0>, "func_00280EF0"},
        {0x00280F90, 4, plain<0x00280F90>, "func_00280F90"},
        {0x00281CC8, 4, plain<0x00281CC8>, "func_00281CC8"},
        {0x00281E60, 4, plain<0x00281E60>, "func_00281E60"},
        {0x00281E08, 4, plain<0x00281E08>, "func_00281E08"},
        {0x00280880, 4, plain<0x00280880>, "func_00280880"},
        {0x002809B0, 4, plain<0x002809B0>, "func_002809B0"},
        {0x00280A10, 4, plain<0x00280A10>, "func_00280A10"},
        {0x00280A70, 4, plain<0x00280A70>, "func_00280A70"},
        {0x00282130, 4, plain<0x00282130>, "func_00282130"},
        {0x00282180, 4, plain<0x00282180>, "func_00282180"},
        {0x00283CD8, 4, plain<0x00283CD8>, "func_00283CD8"},
        {0x00283D68, 4, plain<0x00283D68>, "func_00283D68"},
        {0x00283DE0, 4, plain<0x00283DE0>, "func_00283DE0"},
        {0x00283E60, 4, plain<0x00283E60>, "func_00283E60"},
        {0x00285F50, 4, plain<0x00285F50>, "func_00285F50"},
        {0x00289DD0, 4, plain<0x00289DD0>, "func_00289DD0"},
        {0x00282370, 4, plain<0x00282370>, "func_00282370"},
        {0x00289F60, 4, plain<0x00289F60>, "func_00289F60"},
        {0x00289FF0, 4, plain<0x00289FF0>, "func_00289FF0"},
        {0x0028A1A8, 4, plain<0x0028A1A8>, "func_0028A1A8"},
        {0x0028A2C0, 4, plain<0x0028A2C0>, "func_0028A2C0"},
        {0x002904C0, 4, plain<0x002904C0>, "func_002904C0"},
        {0x002907A8, 4, plain<0x002907A8>, "func_002907A8"},
        {0x0028F730, 4, plain<0x0028F730>, "func_0028F730"},
        {0x0028F590, 4, plain<0x0028F590>, "func_0028F590"},
        {0x0028F5F0, 4, plain<0x0028F5F0>, "func_0028F5F0"},
        {0x00266A28, 4, plain<0x00266A28>, "func_00266A28"},
        {0x00266010, 4, plain<0x00266010>, "func_00266010"},
        {0x00267630, 4, plain<0x00267630>, "func_00267630"},
        {0x00266B28, 4, plain<0x00266B28>, "func_00266B28"},
        {0x00262428, 4, plain<0x00262428>, "func_00262428"},
        {0x00262360, 4, plain<0x00262360>, "func_00262360"},
        {0x00261BC8, 4, plain<0x00261BC8>, "func_00261BC8"},
        {0x00261E08, 4, plain<0x00261E08>, "func_00261E08"},
        {0x0024BEC0, 4, plain<0x0024BEC0>, "func_0024BEC0"},
        {0x0024B8D8, 4, plain<0x0024B8D8>, "func_0024B8D8"},
        {0x0024BAB8, 4, plain<0x0024BAB8>, "func_0024BAB8"},
        {0x00105E08, 4, plain<0x00105E08>, "func_00105E08"},
        {0x001061A0, 4, plain<0x001061A0>, "func_001061A0"},
        {0x001062D8, 4, plain<0x001062D8>, "func_001062D8"},
        {0x001063D8, 4, plain<0x001063D8>, "func_001063D8"},
    };
    records.insert(records.end(), std::begin(fakes), std::end(fakes));
}

}  // namespace sofdec_test

// The screens tests' fixture of screens_fixture.h.
#include "tests/guest/screens/screens_fixture.h"

#include "guest/screens/screens.h"

namespace screens_test {

using namespace guest;
using namespace fc_test;

namespace {
// The directional entry's constructor and the parameter constructors as the render-state classes
// leave them: a recording class table at +32, the colour at +0 and the vector at +48.
void fake_directional(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    st<u32>(ctx, arg<0>(ctx) + 32, class_table(k_entry_table));
}
void fake_param(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    u32 p = arg<0>(ctx);
    st128(ctx, p, ld128(ctx, arg<1>(ctx)));
    if (e != 0x002B3100) st128(ctx, p + 48, ld128(ctx, arg<2>(ctx)));
}
void fake_vector(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    for (u32 i = 0; i < 4; ++i) st_f(ctx, arg<0>(ctx) + 4 * i, ctx->fpr[12 + i]);
}
// The LayoutScreen constructor: the screen's node array at +560.
u32 g_layout_nodes;
void fake_layout(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    st<u32>(ctx, arg<0>(ctx) + 560, g_layout_nodes);
}
}  // namespace

void ScreensTest::SetUp() {
    FrameCoreTest::SetUp();
    for (u32 a : {0x00149480u, 0x001624B0u, 0x00162490u, 0x0016EE00u, 0x0016EBC0u, 0x00178910u, 0x002A36E0u,
                  0x002AB2A0u, 0x002A59A0u, 0x002A35D0u, 0x002AB090u, 0x002B30A0u, 0x00177FB0u, 0x0017EAB0u})
        fake(a, recording_fake);
    fake(0x001A1F30, fake_directional);
    for (u32 a : {0x002B3040u, 0x002B3100u, 0x002B3230u}) fake(a, fake_param);
    fake(0x0013E630, fake_vector);
    g_layout_nodes = mem(32);
    fake(0x00161C20, fake_layout);
    class_slots(KindParam::vt_kind0, k_entry_table);
    class_slots(KindParam::vt_kind1, k_entry_table);
    // The choice windows', the stage's and the corner icon's callees in the menu widgets, the
    // sprite control and the element library; the icon's tables are recording tables.
    for (u32 a : {0x002265B0u, 0x00224180u, 0x00228570u, 0x0022A4B0u, 0x002284F0u, 0x002284B0u, 0x00226380u,
                  0x00228060u, 0x00228DA0u, 0x00228FC0u, 0x0022ACB0u, 0x0017E420u, 0x00311680u, 0x00311800u,
                  0x00314420u, 0x00141AA0u, 0x0014E400u, 0x0014F940u, 0x00311A10u, 0x0014F8D0u, 0x0014E280u,
                  0x003118E0u, 0x00313AD0u, 0x00313E40u, 0x0015CEB0u, 0x0016DE00u, 0x003148C0u, 0x00313B30u,
                  0x0014E770u})
        fake(a, recording_fake);
    fake(0x00311810, [](GuestContext* ctx, u32 e) {
        recording_fake(ctx, e);
        ret(ctx, arg<0>(ctx));
    });
    class_slots(CornerIcon::vt_main, k_icon_table);
    class_slots(CornerIcon::vt_root, k_icon_root_table);
}

}  // namespace screens_test

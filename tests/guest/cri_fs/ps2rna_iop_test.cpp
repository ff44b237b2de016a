// PS2RNA's output query over the real IOP side: the IOP link binds to CRI's IOP server through
// the SDK's SIF RPC client, the real kernel and the runtime's "cri-adxi" server, and the query
// takes the server's answer as its output mode.
#include "audio/adxi_internal.h"
#include "tests/guest/sdk_kernel_sif/sif_fixture.h"

namespace sif_test {
namespace {

using namespace guest;

constexpr u32 k_link_server_id = 0x003FAE14;  // the server id word of the executable's data
constexpr u32 k_cri_adxi = 0x90000200;
constexpr u32 k_output_enable = 0x00403100, k_output_mode = 0x00403108;
constexpr u32 k_sif_rpc_init = 0x001120C0, k_link_bind = 0x0025E248, k_output_query = 0x00264A38;

class Ps2rnaIopTest : public SifTest {
protected:
    void SetUp() override {
        SifTest::SetUp();
        adxi_reset_for_test();
        run(k_sif_rpc_init, {0});
        st<u32>(ctx(), k_link_server_id, k_cri_adxi);
        ASSERT_EQ(run(k_link_bind), 1u);
    }
};

// The server answers the query (function 1024 + 12) with mode 0: the first output alone is on,
// and the guest has no unknown mode to replace.
TEST_F(Ps2rnaIopTest, TheOutputQueryGetsModeZeroFromTheServer) {
    st<u32>(ctx(), k_output_mode, 7);
    st<u32>(ctx(), k_output_enable + 4, 1);
    std::string log = captured([&] { run(k_output_query); });
    EXPECT_NE(log.find("fn 1036 (4 bytes in, 4 out) 0000BB80"), std::string::npos) << log;
    EXPECT_EQ(log.find("taken as 0"), std::string::npos) << log;
    EXPECT_EQ(ld<u32>(ctx(), k_output_mode), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_output_enable), 1u);
    EXPECT_EQ(ld<u32>(ctx(), k_output_enable + 4), 0u);
}

}  // namespace
}  // namespace sif_test

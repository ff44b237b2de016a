// main's hand-over to another executable: the stops, the argument vector set once, and the end
// of the program when the kernel does not take over.
#include "tests/guest/sdk_kernel/sdk_test.h"

namespace guest {
GUEST_DECLARE(func_00137600);
GUEST_DECLARE(func_00118B70);
GUEST_DECLARE(func_00118B30);
}  // namespace guest

namespace {

using namespace guest;
using namespace sdk_test;

void fake_stop(GuestContext* ctx, u32) { fprintf(stderr, "stop %08X\n", reg(ctx, RA)); }
void fake_output(GuestContext*, u32) {}

class HandOverTest : public SdkKernelTest {
protected:
    void SetUp() override {
        SdkKernelTest::SetUp();
        fake(0x00240F28, fake_stop, "sound client stop");
        fake(0x00137998, fake_stop, "pad end");
        fake(0x00300000, fake_output, "output");
        st<u32>(ctx(), 0x003D67E4, 0x00300000);  // the SDK printf's output routine
        st<u32>(ctx(), 0x003D6C20, 0x00600000);  // the kernel's argument buffer
        put_string(0x004186C0, "cdrom0:\\NEXT.ELF;1");
        put_string(0x004186E0, "-arg");
    }
};

TEST_F(HandOverTest, EndsTheProgramWhenTheKernelDoesNotTakeOver) {
    EXPECT_EXIT(call(ctx(), func_00137600, 0, 0x004186E0u), ::testing::ExitedWithCode(0),
                "stop 00137600\nstop 00137600\n(.|\n)*"
                "hand-over to cdrom0:\\\\NEXT.ELF;1 is not served: the program ends(.|\n)*Exit\\(0\\)");
}

TEST_F(HandOverTest, WithoutArgumentCountAndVectorAreZero) {
    EXPECT_EXIT(call(ctx(), func_00137600, 0, 0u), ::testing::ExitedWithCode(0),
                "syscall 0x6 \\(a0=00600040 a1=00000000 a2=00600004(.|\n)*is not served: the program ends");
}

TEST_F(HandOverTest, ArgumentBufferLayout) {
    // The byte copy as number 90's handler, the way the kernel patch's pair installs it.
    st<u32>(ctx(), 0x003D76D8, 90);
    st<u32>(ctx(), 0x003D76DC, 0x00118B30);
    fake(0x00118B30, func_00118B30, "func_00118B30", 0x30);
    put_string(0x00310000, "a1");
    put_string(0x00310010, "arg2");
    st<u32>(ctx(), 0x00310100, 0x00310000);
    st<u32>(ctx(), 0x00310104, 0x00310010);
    const u32 B = 0x00600000;
    EXPECT_EQ(call(ctx(), func_00118B70, 0, 0x004186C0u, 2u, 0x00310100u), B + 64);
    EXPECT_EQ(ld<u32>(ctx(), B), B + 64);
    EXPECT_EQ(get_string(B + 64), "cdrom0:\\NEXT.ELF;1");
    EXPECT_EQ(ld<u32>(ctx(), B + 4), B + 64 + 19);
    EXPECT_EQ(get_string(B + 64 + 19), "a1");
    EXPECT_EQ(ld<u32>(ctx(), B + 8), B + 64 + 22);
    EXPECT_EQ(get_string(B + 64 + 22), "arg2");
    EXPECT_EQ(ld<u32>(ctx(), B + 12), 0u);
    // More than 15 arguments: 15 are copied; a negative count copies none.
    for (u32 i = 0; i < 20; ++i) st<u32>(ctx(), 0x00310200 + 4 * i, 0x00310000);
    call(ctx(), func_00118B70, 0, 0x004186C0u, 20u, 0x00310200u);
    EXPECT_NE(ld<u32>(ctx(), B + 60), 0u);
    EXPECT_EQ(ld<u32>(ctx(), B + 64), 0x6F726463u);  // "cdro": sixteen slots end where the name starts
    st<u32>(ctx(), B + 4, 0);
    call(ctx(), func_00118B70, 0, 0x004186C0u, (u32)-1, 0u);
    EXPECT_EQ(ld<u32>(ctx(), B + 4), 0u);
}

}  // namespace

// The CMPS decoder: literals, references into the zero-filled window and into the bytes just
// written, the exact output size, and the block form with its cache write-back.
#include <cstring>
#include <string>
#include <vector>

#include "guest/object_lists/object_lists.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001735D0);
}  // namespace guest

// The C library's memset has no address in the table: a host stand-in reached by name.
namespace guest {
GUEST_UNLISTED(memset) {
    for (u32 i = 0; i < arg<2>(ctx); ++i) {
        poll(ctx);
        st<u8>(ctx, arg<0>(ctx) + i, (u8)arg<1>(ctx));
    }
    ret(ctx, arg<0>(ctx));
}
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

class Cmps : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        fake(0x0010F8E0, recording_fake);
        src = mem(64);
        dst = mem(64);
    }
    std::string decode(const std::vector<u8>& stream, s32 n) {
        for (u32 i = 0; i < 64; ++i) {
            st<u8>(ctx(), src + i, 0);
            st<u8>(ctx(), dst + i, 0xEE);
        }
        for (size_t i = 0; i < stream.size(); ++i) st<u8>(ctx(), src + (u32)i, stream[i]);
        run(ctx(), func_00173610, src, dst, (u32)n);
        std::string out;
        for (u32 i = 0; i < 64; ++i) out += (char)ld<u8>(ctx(), dst + i);
        return out.substr(0, out.find('\xEE'));
    }
    u32 src = 0, dst = 0;
};

TEST_F(Cmps, TheStreamDecodesToExactlyTheAskedSize) {
    struct Case {
        std::vector<u8> stream;
        s32 n;
        std::string out;
    };
    const Case cases[] = {
        {{0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, 8, "abcdefgh"},
        {{0x00, 0xEE, 0xF0}, 3, std::string(3, '\0')},
        {{0x01, 'A', 0xEE, 0xF5}, 9, std::string(9, 'A')},
        {{0x01, 'A', 0xEE, 0xF5}, 5, std::string(5, 'A')},  // the reference is cut at the size
        {{0x03, 'x', 'y', 0xEE, 0xF1, 0xFF}, 8, std::string("xyxyxy\0\0", 8)},
        {{0x01, 'A'}, 0, ""},
        {{0x01, 'A'}, -4, ""},
    };
    for (const Case& k : cases) EXPECT_EQ(decode(k.stream, k.n), k.out) << k.n;
    // Every decode clears the window first, 4113 bytes from 0x70001000.
    st<u8>(ctx(), 0x70001000 + 4112, 0x5A);
    decode({0x01, 'A'}, 0);
    EXPECT_EQ(ld<u8>(ctx(), 0x70001000 + 4112), 0);
    EXPECT_EQ(ld<u8>(ctx(), 0x70001000 + 4078), 0);
}

TEST_F(Cmps, TheBlockFormDecodesItsSizeAndWritesTheCacheBack) {
    u32 block = mem(32);
    for (u32 i = 0; i < 64; ++i) st<u8>(ctx(), dst + i, 0xEE);
    const u8 head[] = {'C', 'M', 'P', 'S', 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0x01, 'A', 0xEE, 0xF5};
    for (u32 i = 0; i < sizeof head; ++i) st<u8>(ctx(), block + i, head[i]);
    EXPECT_EQ(run(ctx(), func_001735D0, block, dst), 9u);
    EXPECT_EQ(ld<u8>(ctx(), dst + 8), 'A');
    EXPECT_EQ(ld<u8>(ctx(), dst + 9), 0xEE);
    ASSERT_EQ(count_of(0x0010F8E0), 1u);
    EXPECT_EQ(calls_to(0x0010F8E0)[0].a[0], 0u);
    st<u32>(ctx(), block + 8, 0);
    EXPECT_EQ(run(ctx(), func_001735D0, block, dst + 32), 0u);
    EXPECT_EQ(ld<u8>(ctx(), dst + 32), 0xEE);
}

}  // namespace

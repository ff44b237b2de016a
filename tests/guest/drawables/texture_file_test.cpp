// The texture file's load step with the CLUT alpha halving, its release and its destructors.
#include "tests/guest/drawables/drawables_fixture.h"

namespace {

using namespace guest;
using namespace drawables_test;

// What file_poll answers: nonzero while the read is still running. SetUp resets it because a
// global outlives the test that set it.
u32 g_reading;

void file_poll(GuestContext* ctx, u32) {
    note("poll");
    ret(ctx, g_reading);
}
// Leaves out the first argument and logs the next four. The fourth is read as signed, so it prints
// as -1 in the expected line.
void build(GuestContext* ctx, u32) {
    char line[64];
    snprintf(line, sizeof line, "build %X %X %d %u", arg<1>(ctx), arg<2>(ctx), arg<3, s32>(ctx), arg<4>(ctx));
    note(line);
}

class TextureFileTest : public DrawablesTest {
protected:
    void SetUp() override {
        DrawablesTest::SetUp();
        install({{0x00157250, 4, file_poll, "poll"}, recorder(0x00157110, "close"), {0x0014F0A0, 4, build, "build"},
                 recorder(0x00157590, "buffer_release"), recorder(0x0014F7E0, "packets"),
                 recorder(0x001575C0, "file_dtor"), recorder(0x0014F8D0, "image_dtor")});
        // The release is reached through this slot of the image table. The address is not among
        // the fakes installed above, so guest code runs there.
        st<u32>(ctx(), TextureFile::vt_image + 12, 0x00304EA0);
        g_reading = 0;
        tf = mem(96);
        buffer = mem(256);
        TextureFile::buffer.set(ctx(), tf, buffer);
    }
    u32 tf = 0, buffer = 0;
};

TEST_F(TextureFileTest, HalvesTheClutAlphaOnceTheReadIsDone) {
    // Only the top byte, the alpha, is halved, rounding down: 0xFF gives 0x7F, 0x80 gives 0x40 and
    // 1 gives 0. The lower 24 bits must not change.
    const u32 entries[][2] = {{0xFF112233, 0x7F112233}, {0x80445566, 0x40445566}, {0x01778899, 0x00778899},
                              {0x00ABCDEF, 0x00ABCDEF}, {0x02FFFFFF, 0x01FFFFFF}};
    st<u32>(ctx(), buffer + 24, 32);  // image size
    st<u16>(ctx(), buffer + 28, 48);  // header size
    st<u16>(ctx(), buffer + 30, 5);
    // The picture starts at buffer + 16, and the CLUT follows its header and image: 16 + 48 + 32 =
    // 96. Five colours take 20 bytes, so clut + 20 is the first word beyond them.
    const u32 clut = buffer + 16 + 48 + 32;
    for (u32 i = 0; i < 5; ++i) st<u32>(ctx(), clut + 4 * i, entries[i][0]);
    st<u32>(ctx(), clut + 20, 0xFF000000);  // past the colour count: stays
    TextureFile::halve_alpha.set(ctx(), tf, 1);
    // While the read is running the call returns 1 and must leave the colours alone, as the data
    // may not be complete.
    g_reading = 1;
    EXPECT_EQ(run(0x00304F70, tf, 0x99u), 1u);
    EXPECT_EQ(ld<u32>(ctx(), clut), 0xFF112233u);
    g_reading = 0;
    g_calls.clear();
    EXPECT_EQ(run(0x00304F70, tf, 0x99u), 0u);
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(ld<u32>(ctx(), clut + 4 * i), entries[i][1]) << i;
    EXPECT_EQ(ld<u32>(ctx(), clut + 20), 0xFF000000u);
    char line[48];
    snprintf(line, sizeof line, "build %X 99 -1 0", buffer);
    char close[32];
    snprintf(close, sizeof close, "close %X", tf + 64);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"poll", close, line}));
    EXPECT_EQ(TextureFile::built.get(ctx(), tf), 1);
    g_calls.clear();
    // The built flag has to stop a second pass, or the first alpha would be halved again, from
    // 0x7F to 0x3F.
    EXPECT_EQ(run(0x00304F70, tf, 0x99u), 0u);  // built: only the poll
    EXPECT_EQ(g_calls, std::vector<std::string>{"poll"});
    EXPECT_EQ(ld<u32>(ctx(), clut), 0x7F112233u);
}

TEST_F(TextureFileTest, NoClutOrNoPicture) {
    st<u16>(ctx(), buffer + 30, 0);
    // With a colour count of 0 there is nothing to halve. This word is where the CLUT would begin
    // if both sizes were 0, and its alpha would drop to 0x7F if it were touched.
    st<u32>(ctx(), buffer + 16, 0xFFFFFFFF);
    TextureFile::halve_alpha.set(ctx(), tf, 1);
    EXPECT_EQ(run(0x00304F70, tf, 0u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), buffer + 16), 0xFFFFFFFFu);
    EXPECT_EQ(TextureFile::built.get(ctx(), tf), 1);
    // A file never opened: nothing to build from, nothing built.
    u32 empty = mem(96);
    // The buffer pointer of this object was not set. The poll and the close still happen, but the
    // built flag stays 0 because no picture was made.
    g_calls.clear();
    EXPECT_EQ(run(0x00304F70, empty, 0u), 0u);
    EXPECT_EQ(g_calls.size(), 2u);  // the poll and the close
    EXPECT_EQ(TextureFile::built.get(ctx(), empty), 0);
}

TEST_F(TextureFileTest, ReleaseAndDestructorsInOrder) {
    TextureFile::built.set(ctx(), tf, 1);
    char a[32], b[32], c[32], d[32];
    snprintf(a, sizeof a, "buffer_release %X", tf + 64);
    snprintf(b, sizeof b, "packets %X", tf);
    snprintf(c, sizeof c, "file_dtor %X", tf + 64);
    snprintf(d, sizeof d, "image_dtor %X", tf);
    for (u32 flags : {0u, 1u}) {
        g_calls.clear();
        g_freed.clear();
        // The previous round freed the buffer and cleared the field, so it is set again to give
        // each round something to free.
        TextureFile::buffer.set(ctx(), tf, buffer);
        // Through the archive file part's thunk with flags 1, directly with 0.
        EXPECT_EQ(flags ? run(0x00305D50, tf + 64, 1u) : run(0x00304EE0, tf, 0u), tf);
        EXPECT_EQ(g_calls, (std::vector<std::string>{a, b, c, d}));
        // The buffer is freed in both rounds and the object only with flags 1, after its buffer.
        // The thunk is given tf + 64, so freeing tf shows that it moved back to the start of the
        // object.
        EXPECT_EQ(g_freed, flags ? (std::vector<u32>{buffer, tf}) : std::vector<u32>{buffer});
        EXPECT_EQ(TextureFile::built.get(ctx(), tf), 0);
        EXPECT_EQ(TextureFile::buffer.get(ctx(), tf), 0u);
        EXPECT_EQ(TextureFile::image_vtable.get(ctx(), tf), TextureFile::vt_image);
        EXPECT_EQ(TextureFile::file_vtable.get(ctx(), tf), TextureFile::vt_file);
    }
    // Null is returned unchanged even though the flags ask for a free.
    EXPECT_EQ(run(0x00304EE0, 0u, 1u), 0u);
}

}  // namespace

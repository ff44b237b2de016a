// Both halves of the player linked together: a frame taken from the SFD handle passes through the
// current-frame step of one half and the frame information and attribute copies of the other.
#include "tests/guest/sfd_core/sfd_fixture.h"

namespace sfd_test {
namespace {

// Joins a player to an SFD handle and replaces only the call that fetches a frame, so the copying
// between the two halves runs as real guest code. Tests queue guest frame addresses in the vector.
class WholePlayerTest : public SfdTest {
public:
    u32 h = 0, sfd = 0, frm = 0;
    std::vector<u32> frames;
    void SetUp() override {
        SfdTest::SetUp();
        h = mw_player(0);
        sfd = new_handle();
        MwPlayer::used.set(ctx(), h, 1);
        MwPlayer::sfd.set(ctx(), h, sfd);
        MwPlayer::pictures.set(ctx(), h, 3);
        MwPlayer::frame_sync.set(ctx(), h, 1);
        frm = mem(144);
        // The SFD handle hands out its frames in order.
        on(0x293338, [this](GuestContext* c) {
            u32 f = 0;
            if (!frames.empty()) {
                f = frames.front();
                frames.erase(frames.begin());
            }
            st<u32>(c, arg<1>(c), f);
        });
    }
    // Builds a guest frame record in which only structure, progressive flag and number vary; the
    // fixed values are the ones the test expects back.
    u32 frame(s32 structure, s8 progressive, s32 number) {
        u32 f = mem(136);
        SfdFrameRecord::width.set(ctx(), f, 320);
        SfdFrameRecord::height.set(ctx(), f, 240);
        SfdFrameRecord::buffer.set(ctx(), f, 0x01C00000);
        SfdFrameRecord::picture_type.set(ctx(), f, 2);  // a P picture
        SfdFrameRecord::header_number.set(ctx(), f, number);
        SfdFrameRecord::picture_structure.set(ctx(), f, structure);
        SfdFrameRecord::progressive.set(ctx(), f, progressive);
        return f;
    }
};

TEST_F(WholePlayerTest, TheCurrentFrameCarriesTheSfdFrameIntoThePlayerAndTheCallersRecord) {
    struct Case {
        s32 structure;
        s8 progressive;
        s32 type;
    } cases[] = {{1, 0, 2}, {3, 1, 0}, {3, 0, 2}};
    // Numbers run 41, 42, 43, so a value left over from the previous frame would be noticed. Of
    // the three cases only structure 3 with the progressive flag set gives frame type 0; clearing
    // the flag or using structure 1 gives 2.
    s32 number = 40;
    for (const Case& c : cases) {
        u32 f = frame(c.structure, c.progressive, ++number);
        frames = {f};
        run(ctx(), mwPlyGetCurFrm, h, frm);
        EXPECT_EQ(MwPlayer::frame.get(ctx(), h), f);
        EXPECT_EQ(MwFrameInfo::buffer.get(ctx(), frm), 0x01C00000u);
        EXPECT_EQ(MwFrameInfo::width.get(ctx(), frm), 320);
        EXPECT_EQ(MwFrameInfo::height.get(ctx(), frm), 240);
        EXPECT_EQ(MwFrameInfo::type.get(ctx(), frm), 2);
        EXPECT_EQ(MwFrameInfo::header.get(ctx(), frm), number);
        EXPECT_EQ(MwFrameInfo::frame_type.get(ctx(), frm), c.type) << c.structure;
        EXPECT_EQ(MwPlayer::frame_header.get(ctx(), h), number);
        EXPECT_EQ(MwPlayer::attr_a.get(ctx(), h), c.structure);
        EXPECT_EQ(MwPlayer::attr_c.get(ctx(), h), c.progressive);
    }
    // One frame was taken per case, and no step reported a message.
    EXPECT_EQ(MwPlayer::taken.get(ctx(), h), 3);
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace sfd_test

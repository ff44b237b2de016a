// Character select in widescreen on a select side fixture: the allocation patches, the strip's
// lay-out, placement and visibility of the added pieces, the path along the cursor graph, and
// the draw-list hand-over.
#include <set>
#include <vector>

#include "port/hooks.h"
#include "port/select_screen.h"
#include "tests/port/port_test.h"

namespace {

using namespace port_test;

constexpr u32 SIDE = 0x00680000;
// The element count is stored 12 bytes before the first piece, so the array starts 16 bytes into
// its block to leave room for that header.
constexpr u32 ARRAY = 0x00700010;
constexpr u32 ROOTS = 0x00720000, ROOT_CLASS = 0x00730000, PIECE_CLASS = 0x00731000;
constexpr u32 VIEW = 0x00732000, VIEW_CLASS = 0x00733000;
constexpr u32 NODES = 0x00740000, DRAW_RECORDS = 0x00760000;
constexpr u32 FRAMES_A = 0x00734000, FRAMES_B = 0x00734100, FRAME_TABLE = 0x00750000;
constexpr u32 GRAPH = 0x00735000, GRAPH_NODES = 0x00736000;
constexpr u32 FLAG_BYTE = 0x00737000;
// Made-up addresses for functions that the hooks reach through class tables in guest memory; SetUp
// installs a fake at each and writes the address into its table slot.
constexpr u32 FN_VISIBILITY = 0x00200000, FN_LAYOUT = 0x00200100, FN_INTO = 0x00200200, FN_OUT = 0x00200300,
              FN_VIEW_LIST = 0x00200400;

struct Call {
    std::string what;
    u32 a0, a1;
};
// One log shared by all the fakes, in call order, so tests can check positions in it as well as
// counts. Tests that run a hook several times clear it in between, because visibility and count
// read the whole log.
std::vector<Call> g_calls;
std::set<u32> g_ready_roots;
u32 g_cursor_start;

void record(const char* what, GuestContext* ctx) { g_calls.push_back({what, guest::reg(ctx, A0), guest::reg(ctx, A1)}); }
void fake_visibility(GuestContext* ctx, u32) { record("visibility", ctx); }
void fake_layout(GuestContext* ctx, u32) { record("layout", ctx); }
void fake_into(GuestContext* ctx, u32) { record("into", ctx); }
void fake_out(GuestContext* ctx, u32) { record("out", ctx); }
void fake_view_list(GuestContext* ctx, u32) {
    record("list", ctx);
    // The log has just grown by one entry, so each call returns a different non-zero value.
    guest::set_reg(ctx, V0, 0x9000 + (u32)g_calls.size());
}
void fake_mark_dirty(GuestContext* ctx, u32) { record("dirty", ctx); }
void fake_release_pair(GuestContext* ctx, u32) { record("release_pair", ctx); }
void fake_frame_step(GuestContext* ctx, u32) { record("frame_step", ctx); }
void fake_ready(GuestContext* ctx, u32) {
    record("ready", ctx);
    guest::set_reg(ctx, V0, g_ready_roots.count(guest::reg(ctx, A0)) ? 1 : 0);
}
void fake_cursor_move(GuestContext* ctx, u32) {
    record("cursor_move", ctx);
    // Returns the start handle whatever distance was asked for; the requested move is checked from
    // the log instead. From there fake_cursor_forward steps one handle at a time.
    guest::set_reg(ctx, V0, g_cursor_start);
}
void fake_cursor_forward(GuestContext* ctx, u32) {
    record("cursor_forward", ctx);
    guest::set_reg(ctx, V0, guest::reg(ctx, A1) + 1);
}

u32 piece(u32 i) { return ARRAY + 544 * i; }
u32 root(u32 i) { return ROOTS + 64 * i; }
u32 node(u32 i) { return NODES + 256 * i; }

class SelectTest : public PortTest {
protected:
    void SetUp() override {
        PortTest::SetUp();
        g_calls.clear();
        g_ready_roots.clear();
        g_cursor_start = 3;
        h.install({
            {FN_VISIBILITY, 4, fake_visibility, "visibility"},
            {FN_LAYOUT, 4, fake_layout, "layout"},
            {FN_INTO, 4, fake_into, "into"},
            {FN_OUT, 4, fake_out, "out"},
            {FN_VIEW_LIST, 4, fake_view_list, "view_list"},
            {0x002A1E20, 4, fake_mark_dirty, "node_mark_dirty"},
            {0x0014EE30, 4, fake_release_pair, "release_pair"},
            {0x0030D620, 4, fake_frame_step, "sprite_frame_step"},
            {0x001419B0, 4, fake_ready, "draw_entry_ready"},
            {0x0031EFD0, 4, fake_cursor_move, "cursor_move"},
            {0x0031F0B0, 4, fake_cursor_forward, "cursor_move_forward"},
        });
        make_side(SIDE, 90);
        // The hooks find these functions by following pointers: root + 16 leads to the root class
        // and its slot at + 28, piece + 80 to the piece class with its slots at + 12, + 20 and +
        // 24.
        put32(ROOT_CLASS + 28, FN_VISIBILITY);
        put32(PIECE_CLASS + 12, FN_LAYOUT);
        put32(PIECE_CLASS + 20, FN_INTO);
        put32(PIECE_CLASS + 24, FN_OUT);
        put32(VIEW + 176, VIEW_CLASS);
        put32(VIEW_CLASS + 80, FN_VIEW_LIST);
        put32(FRAMES_A + 24, FRAMES_B);
        put32(FRAMES_B, FRAME_TABLE);
        put32(FRAME_TABLE + 139 * 64 + 16, 0x139);
        put32(FRAME_TABLE + 140 * 64 + 16, 0x140);
        // The word at + 8 of a graph node picks the piece, counted from 25. With the path starting
        // at handle 3, handles 3, 4, 5 hold 0, 1, 2 and name pieces 25, 26, 27.
        for (u32 h = 0; h < 64; ++h) put32(GRAPH_NODES + 12 * h + 8, h - 3);  // node 3 names piece 25
        put32(GRAPH + 28, GRAPH_NODES);
        for (u32 i = 0; i < 90; ++i) {
            put32(piece(i) + 0, root(i));
            put32(root(i) + 16, ROOT_CLASS);
            put32(piece(i) + 4, node(i));
            put32(piece(i) + 16, DRAW_RECORDS + 64 * i);
            put32(piece(i) + 80, PIECE_CLASS);
        }
    }
    void make_side(u32 side, u32 count) {
        put8(side + 2, 1);
        put32(side + 16, ARRAY);
        // The hooks tell a widened side from an untouched one by this count: 90 gives the wide
        // path, 70 the 4:3 one.
        put32(ARRAY - 12, count);
        put32(side + 40, FLAG_BYTE);
        put32(side + 60, VIEW);
        put32(side + 64, FRAMES_A);
        put32(side + 72, GRAPH);
    }
    // Hidden flag last given to each piece's root (-1: untouched).
    std::vector<int> visibility() const {
        std::vector<int> v(90, -1);
        // Later entries overwrite earlier ones, so a piece that was first hidden and then placed
        // reads as shown.
        for (const Call& c : g_calls)
            if (c.what == "visibility" && c.a0 >= ROOTS && c.a0 < root(90)) v[(c.a0 - ROOTS) / 64] = (int)c.a1;
        return v;
    }
    int count(const char* what) const {
        int n = 0;
        for (const Call& c : g_calls) n += c.what == what;
        return n;
    }
    void run(void (*hook)(GuestContext*), f32 b, u32 side = SIDE) {
        guest::set_reg(ctx, A0, side);
        // $f12 carries the first float argument in the MIPS calling convention. $a1 and $a2 are
        // left as they are, so a test that needs them sets them before this call.
        ctx->fpr[12] = b;
        hook(ctx);
    }
};

TEST_F(SelectTest, AllocationPatchesWidenOnlyTheSelectSidesArray) {
    struct Case {
        void (*hook)(GuestContext*);
        u32 ra, a0, a3, t0;
        // The array's size is 70 * 544 + 16 = 38096 bytes and becomes 90 * 544 + 16 = 48976; the
        // count goes from 70 to 90 at a second call site. Each row that expects no change differs
        // from a matching row in one input, so caller, size and count must all fit.
        u32 want_a0, want_t0;
    } cases[] = {
        {csel_arg_patch_a, 0x0017B1D0, 38096, 0, 0, 48976, 0},
        {csel_arg_patch_a, 0x0017B1D8, 38096, 0, 0, 38096, 0},
        {csel_arg_patch_a, 0x0017B1D0, 38097, 0, 0, 38097, 0},
        {csel_arg_patch_b, 0x0017B1F8, 0, 544, 70, 0, 90},
        {csel_arg_patch_b, 0x0017B1F8, 0, 543, 70, 0, 70},
        {csel_arg_patch_b, 0x0017B1F8, 0, 544, 69, 0, 69},
        {csel_arg_patch_b, 0x0017B1D0, 0, 544, 70, 0, 70},
    };
    for (const Case& c : cases) {
        guest::set_reg(ctx, RA, c.ra);
        guest::set_reg(ctx, A0, c.a0);
        guest::set_reg(ctx, A3, c.a3);
        guest::set_reg(ctx, T0, c.t0);
        c.hook(ctx);
        EXPECT_EQ(guest::reg(ctx, A0), c.want_a0) << std::hex << c.ra;
        EXPECT_EQ(guest::reg(ctx, T0), c.want_t0) << std::hex << c.ra;
    }
    port_state_reset();
    setenv("KVORAN_WIDE_SELECT", "0", 1);
    guest::set_reg(ctx, RA, 0x0017B1D0);
    guest::set_reg(ctx, A0, 38096);
    csel_arg_patch_a(ctx);
    EXPECT_EQ(guest::reg(ctx, A0), 38096u);
}

// Without the wide array, the hook hides pieces 25 to 69, then walks twelve handles from 3 to 14
// and shows the piece each one names. Handle 5 is redirected to piece 44, so piece 27 stays hidden
// and 44 takes its place in slot 2.
TEST_F(SelectTest, FourThreeSideLaysTwelvePiecesAlongTheCursorGraph) {
    put32(ARRAY - 12, 70);
    put32(GRAPH_NODES + 12 * 5 + 8, 0xFFFFFFFF);  // negative: piece 44
    run(csel_side_hook, 0.25f);
    // The 45 hiding calls for pieces 25 to 69 come first, at indices 0 to 44, so the walk along
    // the graph starts at index 45.
    EXPECT_EQ(g_calls[45].what, "cursor_move");
    EXPECT_EQ((s32)g_calls[45].a1, -4);
    std::vector<int> v = visibility();
    for (u32 i = 25; i <= 69; ++i) {
        bool placed = (i >= 25 && i <= 26) || (i >= 28 && i <= 36) || i == 44;
        EXPECT_EQ(v[i], placed ? 0 : 1) << "piece " << i;
    }
    EXPECT_FLOAT_EQ(getf(node(25) + 192), 0.25f - 6.6000004f);
    // A slot's x is b - 6.6 + slot * 1.1, which depends on the position along the path and not on
    // the piece number.
    EXPECT_NEAR(getf(node(44) + 192), 0.25f - 6.6000004f + 2 * 1.1f, 1e-5);
    EXPECT_NEAR(getf(node(36) + 192), 0.25f - 6.6000004f + 11 * 1.1f, 1e-5);
    EXPECT_FLOAT_EQ(getf(node(36) + 196), -0.36666685f);
    EXPECT_EQ(get32(node(36) + 200), 0u);
    EXPECT_FLOAT_EQ(getf(node(36) + 204), 1.0f);
    EXPECT_EQ(get32(node(36) + 140) & 1, 1u);
    EXPECT_EQ(count("dirty"), 12);
    EXPECT_EQ(count("cursor_forward"), 12);
    EXPECT_EQ(v[70], -1);

    g_calls.clear();
    // The byte at side + 2 changes how far back the walk starts: 7 steps when it is 0, 4 when it
    // is 1.
    put8(SIDE + 2, 0);
    run(csel_side_hook, 20.0f);  // scrolled away: in 4:3 the path still shows
    EXPECT_EQ((s32)g_calls[45].a1, -7);
    EXPECT_EQ(visibility()[30], 0);
}

TEST_F(SelectTest, WideSideLaysTwentyTwoPiecesAndHidesTheScrolledEdge) {
    g_cursor_start = 0;  // slots -5 to 16 show pieces 25 to 46
    for (u32 h = 0; h < 64; ++h) put32(GRAPH_NODES + 12 * h + 8, h);
    run(csel_side_hook, 0.7f);
    // Five steps further back than the 4:3 start of -4, to make room for the five slots on the
    // left.
    EXPECT_EQ((s32)g_calls[45].a1, -9);
    std::vector<int> v = visibility();
    for (int i = -5; i <= 16; ++i) {
        u32 p = 25 + (u32)(i + 5);
        EXPECT_EQ(v[p], i < 0 ? 1 : 0) << "slot " << i;  // b > 0.5: the left five stay hidden
        EXPECT_NEAR(getf(node(p) + 192), 0.7f - 6.6000004f + (f32)i * 1.1f, 1e-5) << "slot " << i;
    }
    EXPECT_EQ(v[47], 1);
    g_calls.clear();
    run(csel_side_hook, -0.7f);
    v = visibility();
    EXPECT_EQ(v[25], 0);
    EXPECT_EQ(v[41], 0);
    // Slot 12 is piece 25 + 12 + 5 = 42, the first one hidden at the right; piece 41 in slot 11
    // still shows.
    EXPECT_EQ(v[42], 1);  // slot 12 and beyond need b >= -0.5
    g_calls.clear();
    run(csel_side_hook, 13.0f);
    v = visibility();
    for (u32 p = 25; p <= 46; ++p) EXPECT_EQ(v[p], 1) << "piece " << p;
}

TEST_F(SelectTest, AddedPiecesExtendBothRows) {
    run(csel_pieces_hook, 1.0f);
    std::vector<int> v = visibility();
    for (u32 i = 1; i <= 24; ++i) EXPECT_EQ(v[i], 0);
    for (u32 j = 0; j < 10; ++j) {
        EXPECT_EQ(v[70 + j], j <= 4 ? 1 : 0) << "lower " << j;  // scrolled right: the left ones hide
        EXPECT_EQ(v[80 + j], j <= 4 ? 1 : 0) << "upper " << j;
        // The game's columns are 0 to 11, so the ten added ones per row go either side: j 0 to 4
        // become -5 to -1, and j 5 to 9 become 12 to 16. With b = 1.0, j = 5 lands at 1.0 - 6.6 +
        // 13.2 = 7.6.
        s32 e = j <= 4 ? (s32)j - 5 : (s32)j + 7;
        EXPECT_FLOAT_EQ(getf(node(70 + j) + 192), 1.0f - 6.6000004f + (f32)e * 1.1f);
        EXPECT_FLOAT_EQ(getf(node(70 + j) + 196), -0.55000055f);
        EXPECT_FLOAT_EQ(getf(node(80 + j) + 196), 0.36666685f);
        EXPECT_FLOAT_EQ(getf(node(80 + j) + 200), (f32)e * 0.0001f - 0.01f);
    }
    EXPECT_EQ(count("dirty"), 20);

    g_calls.clear();
    run(csel_pieces_hook, -13.0f);
    v = visibility();
    for (u32 i = 1; i <= 24; ++i) EXPECT_EQ(v[i], 1);
    for (u32 i = 70; i < 90; ++i) EXPECT_EQ(v[i], 1);

    g_calls.clear();
    put32(ARRAY - 12, 70);  // not widened: nothing
    run(csel_pieces_hook, 1.0f);
    EXPECT_TRUE(g_calls.empty());
}

// The visibility hook remembers each side's flag in a table with room for eight sides, and the
// pieces hook later reads the remembered flag. A ninth side pushes out the first.
TEST_F(SelectTest, VisibilityFlagHidesTheSideAndNinthSideTakesTheFirstEntry) {
    put8(FLAG_BYTE, 1);
    u32 sides[9];
    for (u32 s = 0; s < 9; ++s) {
        sides[s] = SIDE + 0x100 * s;
        make_side(sides[s], 90);
        // Must follow make_side, which points each side at the shared FLAG_BYTE.
        if (s == 8) put32(sides[s] + 40, FLAG_BYTE + 1);  // its flag byte is 0
        guest::set_reg(ctx, A1, 0);
        guest::set_reg(ctx, A2, 0xFFFFFFFF);
        run(csel_visibility_hook, 0.0f, sides[s]);
    }
    std::vector<int> v = visibility();
    for (u32 i = 70; i < 90; ++i) EXPECT_EQ(v[i], 0);  // the last call, the ninth side's
    g_calls.clear();
    run(csel_pieces_hook, 0.0f, sides[1]);  // flag 1
    EXPECT_EQ(visibility()[10], 1);
    g_calls.clear();
    // The side's flag byte is still 1, but its remembered entry is gone, so piece 10 is shown.
    run(csel_pieces_hook, 0.0f, sides[0]);  // its entry went to the ninth side
    EXPECT_EQ(visibility()[10], 0);

    g_calls.clear();
    // The visibility hook acts only when the low byte of $a1 is 0 and $a2 is negative; this call
    // meets the first condition alone.
    guest::set_reg(ctx, A1, 0x100);  // low byte 0, but $a2 is not negative
    guest::set_reg(ctx, A2, 0);
    run(csel_visibility_hook, 0.0f, sides[2]);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(SelectTest, LayoutGivesTheAddedPiecesTheirFrames) {
    // The hook takes 64 bytes of guest stack for the four-float argument it passes to layout at +
    // 16. It must give the stack back and restore $a0 and $s0, since the game's code goes on using
    // them.
    u32 sp = 0x01FF8000;
    guest::set_reg(ctx, SP, sp);
    guest::set_reg(ctx, S0, 0x4444);
    run(csel_layout_hook, 0.0f);
    EXPECT_EQ(guest::reg(ctx, SP), sp);
    EXPECT_EQ(guest::reg(ctx, A0), SIDE);
    EXPECT_EQ(guest::reg(ctx, S0), 0x4444u);
    // Three calls for each of the 20 added pieces: layout, release_pair, frame_step.
    ASSERT_EQ(g_calls.size(), 60u);
    for (u32 k = 0; k < 20; ++k) {
        // Pieces 70 to 79 take frame block 139 and 80 to 89 take 140, found through side + 64,
        // FRAMES_A + 24 and FRAMES_B. The word at block + 16 must end up in the piece's draw
        // record.
        u32 p = piece(70 + k), block = FRAME_TABLE + (k < 10 ? 139 : 140) * 64;
        EXPECT_EQ(g_calls[3 * k].what, "layout");
        EXPECT_EQ(g_calls[3 * k].a0, p);
        EXPECT_EQ(g_calls[3 * k].a1, sp - 64 + 16);
        EXPECT_EQ(g_calls[3 * k + 1].what, "release_pair");
        EXPECT_EQ(g_calls[3 * k + 1].a0, block);
        EXPECT_EQ(g_calls[3 * k + 2].what, "frame_step");
        EXPECT_EQ(get32(p + 20), block);
        EXPECT_EQ(get32(DRAW_RECORDS + 64 * (70 + k) + 32), k < 10 ? 0x139u : 0x140u);
    }
    // The stack memory is not cleared when the hook returns, so the argument can still be read
    // below $sp.
    EXPECT_FLOAT_EQ(getf(sp - 64 + 16), 1.1f);
    EXPECT_FLOAT_EQ(getf(sp - 64 + 20), 0.18333371f);
    EXPECT_FLOAT_EQ(getf(sp - 64 + 28), 1.0f);
}

TEST_F(SelectTest, AddedPiecesGoIntoAndOutOfTheDrawLists) {
    // Only lower pieces 70, 72 and so on to 78 are marked ready. Their upper twins are not in the
    // set, yet are skipped too, so the lower piece's answer decides for the pair.
    for (u32 k = 0; k < 10; k += 2) g_ready_roots.insert(root(70 + k));
    testing::internal::CaptureStderr();
    guest::set_reg(ctx, A0, SIDE);
    csel_strip_hook_a(ctx);
    int into = count("into");
    EXPECT_EQ(into, 10);  // pieces 71, 73 ... and their twins
    for (const Call& c : g_calls) {
        if (c.what != "into") continue;
        u32 index = (c.a0 - ARRAY) / 544;
        EXPECT_TRUE(index >= 70 && index % 2 == 1) << "piece " << index;  // 71, 73 ... and 81, 83 ...
    }

    g_calls.clear();
    // This hook runs in the middle of a game function: it acts only for this return address with
    // the root of piece 1 in $a0, and takes the side from $s0. Both $a0 and $ra must survive its
    // guest calls.
    guest::set_reg(ctx, RA, 0x00177318);
    guest::set_reg(ctx, S0, SIDE);
    guest::set_reg(ctx, A0, root(1));
    csel_strip_hook_b(ctx);
    EXPECT_EQ(count("out"), 10);
    EXPECT_EQ(guest::reg(ctx, A0), root(1));
    EXPECT_EQ(guest::reg(ctx, RA), 0x00177318u);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("side 00680000: 20 new strip pieces into the draw lists"), std::string::npos) << log;
    EXPECT_NE(log.find("side 00680000: 20 new strip pieces out of the draw lists"), std::string::npos) << log;

    g_calls.clear();
    guest::set_reg(ctx, A0, root(2));  // another root, or another caller: nothing
    csel_strip_hook_b(ctx);
    guest::set_reg(ctx, A0, root(1));
    guest::set_reg(ctx, RA, 0);
    csel_strip_hook_b(ctx);
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace

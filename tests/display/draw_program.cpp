// A synthetic guest program that draws: at every vertical blank it sends one GIF packet by DMA
// (channel 2) into one of two frame buffers and then shows that one, as a game does, so that
// the picture shown is always a finished one. It holds the memory card, its first pad port is
// open from its start (the vertical blanks write the pad's blocks into its buffer), a second
// thread of it sleeps for ever, and where the run dumps the sound it starts the sound's output.
// The second executable's program is stuck after its first pictures. The scene is fixed except
// for one square that moves with the frame number, so that shots of it can be checked pixel by
// pixel: a background, a Gouraud triangle, two sprites under a depth test, a sprite blended over
// the others and a sprite textured from a 16 x 16 checker uploaded into local memory first.
#include <cstdlib>

#include "audio/audio.h"
#include "iop/pad.h"
#include "runtime/guest.h"
#include "tests/display/draw_program.h"

namespace guest {

GUEST_DECLARE(func_0010F260);  // SetGsCrt
GUEST_DECLARE(func_0010F340);  // AddIntcHandler
GUEST_DECLARE(func_0010F3A0);  // EnableIntc
GUEST_DECLARE(func_0010F460);  // CreateThread
GUEST_DECLARE(func_0010F480);  // StartThread
GUEST_DECLARE(func_0010F580);  // SleepThread
GUEST_DECLARE(func_0010F660);  // CreateSema
GUEST_DECLARE(func_0010F690);  // iSignalSema
GUEST_DECLARE(func_0010F6A0);  // WaitSema
GUEST_DECLARE(func_00132320);  // the memory card's information

namespace {

namespace DrawVars {
constexpr u32 base = 0x00400800;
constexpr Field<u32, 0x00> vblank_sema;
constexpr u32 params = base + 0x100;  // CreateSema's parameter block
constexpr u32 thread_params = base + 0x140;  // CreateThread's
}  // namespace DrawVars

constexpr u32 draw_packet = 0x00600000;
constexpr u32 GIF_CHCR = 0x1000A000, GIF_MADR = 0x1000A010, GIF_QWC = 0x1000A020;

// Quadwords of the packet being built.
struct DrawPacket {
    GuestContext* ctx;
    u32 at = draw_packet;
    void q(u64 lo, u64 hi) {
        st<u64>(ctx, at, lo);
        st<u64>(ctx, at + 8, hi);
        at += 16;
    }
    // A PACKED GIFtag whose one descriptor is A+D, for n register writes.
    void ad_tag(u32 n, bool eop) { q((u64)n | (u64)eop << 15 | (u64)1 << 60, 0xE); }
    void ad(u32 reg, u64 value) { q(value, reg); }
    // An A+D tag whose count is filled in by end_ad once the writes are in.
    u32 begin_ad() {
        u32 tag = at;
        q(0, 0xE);
        return tag;
    }
    void end_ad(u32 tag, bool eop) { st<u64>(ctx, tag, (u64)((at - tag) / 16 - 1) | (u64)eop << 15 | (u64)1 << 60); }
    u32 qwords() const { return (at - draw_packet) / 16; }
};

u64 xyz(u32 x, u32 y, u32 z) { return (u64)(x * 16) | (u64)(y * 16) << 16 | (u64)z << 32; }
u64 colour(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | (u64)a << 24; }

// The checker: 16 x 16 texels of PSMCT32 as IMAGE data into block 0x3800, 64 pixels wide.
void draw_program_texture(DrawPacket& p) {
    p.ad_tag(4, false);
    p.ad(0x50, (u64)0x3800 << 32 | (u64)1 << 48);  // BITBLTBUF: DBP, DBW 1, PSMCT32
    p.ad(0x51, 0);                                 // TRXPOS
    p.ad(0x52, 16 | (u64)16 << 32);                // TRXREG: 16 x 16
    p.ad(0x53, 0);                                 // TRXDIR: host to local
    p.q(64 | (u64)2 << 58, 0);                     // IMAGE, 64 quadwords
    for (u32 y = 0; y < 16; ++y) {
        poll(p.ctx);
        for (u32 x = 0; x < 16; x += 4) {
            poll(p.ctx);
            u32 t[4];
            for (u32 k = 0; k < 4; ++k) {  // no poll: four texels of a host word
                u32 tx = x + k;
                bool dark = ((tx / 4) + (y / 4)) & 1;
                t[k] = dark ? (u32)colour(40, 40 + tx * 8, 200, 0x80) : (u32)colour(250, 250 - y * 8, 60, 0x80);
            }
            p.q(t[0] | (u64)t[1] << 32, t[2] | (u64)t[3] << 32);
        }
    }
}

void draw_program_frame(GuestContext* ctx, u32 n) {
    DrawPacket p{ctx};
    if (n == 0) draw_program_texture(p);
    // Two buffers of 140 pages each at pages 0 and 140, the depth buffer after them.
    u32 fbp = (n & 1) ? 0x8C : 0;
    u32 tag = p.begin_ad();
    p.ad(0x4C, fbp | 10 << 16);                   // FRAME_1: FBW 10, PSMCT32
    p.ad(0x4E, 0x118);                            // ZBUF_1: PSMZ32
    p.ad(0x18, 0);                                // XYOFFSET_1
    p.ad(0x40, (u64)639 << 16 | (u64)447 << 48);  // SCISSOR_1
    p.ad(0x47, 1 << 16 | 1 << 17);                // TEST_1: ZTE, ZTST always
    // Background, clearing depth.
    p.ad(0x00, 6);
    p.ad(0x01, colour(30, 30, 60, 0x80));
    p.ad(0x05, xyz(0, 0, 0));
    p.ad(0x05, xyz(640, 448, 0));
    // Gouraud triangle.
    p.ad(0x00, 3 | 1 << 3);
    p.ad(0x01, colour(255, 0, 0, 0x80));
    p.ad(0x05, xyz(100, 50, 0));
    p.ad(0x01, colour(0, 255, 0, 0x80));
    p.ad(0x05, xyz(300, 50, 0));
    p.ad(0x01, colour(0, 0, 255, 0x80));
    p.ad(0x05, xyz(200, 250, 0));
    // Two sprites under greater-or-equal: the nearer, drawn first, keeps the overlap.
    p.ad(0x47, 1 << 16 | 2 << 17);                // ZTST greater or equal
    p.ad(0x00, 6);
    p.ad(0x01, colour(0, 200, 0, 0x80));
    p.ad(0x05, xyz(40, 280, 0x80000000));
    p.ad(0x05, xyz(140, 360, 0x80000000));
    p.ad(0x01, colour(200, 0, 200, 0x80));
    p.ad(0x05, xyz(100, 300, 0x40000000));
    p.ad(0x05, xyz(200, 380, 0x40000000));
    p.ad(0x47, 1 << 16 | 1 << 17);                // always again
    // Blended: (Cs - Cd) x As + Cd with As = 64, half and half.
    p.ad(0x42, 0x44);                             // ALPHA_1
    p.ad(0x00, 6 | 1 << 6);
    p.ad(0x01, colour(255, 255, 0, 64));
    p.ad(0x05, xyz(250, 150, 0));
    p.ad(0x05, xyz(450, 350, 0));
    // Textured, decal, UV coordinates: each texel 8 x 8 pixels.
    p.ad(0x06, 0x3800 | 1 << 14 | (u64)4 << 26 | (u64)4 << 30 | (u64)1 << 34 | (u64)1 << 35);  // TEX0_1
    p.ad(0x00, 6 | 1 << 4 | 1 << 8);
    p.ad(0x01, colour(128, 128, 128, 0x80));
    p.ad(0x03, 0);
    p.ad(0x05, xyz(480, 40, 0));
    p.ad(0x03, 16 * 16 | (u64)(16 * 16) << 16);
    p.ad(0x05, xyz(608, 168, 0));
    // The moving square.
    u32 x = 20 + (n % 64) * 4;
    p.ad(0x00, 6);
    p.ad(0x01, colour(255, 255, 255, 0x80));
    p.ad(0x05, xyz(x, 400, 0));
    p.ad(0x05, xyz(x + 32, 432, 0));
    p.end_ad(tag, true);

    st<u32>(ctx, GIF_MADR, draw_packet);
    st<u32>(ctx, GIF_QWC, p.qwords());
    st<u32>(ctx, GIF_CHCR, 0x101);  // from memory, start
    while (ld<u32>(ctx, GIF_CHCR) & 0x100) poll(ctx);

    st<u64>(ctx, 0x12000000, 1);                                      // PMODE: circuit 1
    st<u64>(ctx, 0x12000080, (u64)3 << 23 | (u64)2559 << 32 | (u64)447 << 44);  // DISPLAY1: 640 x 448
    st<u64>(ctx, 0x12000070, fbp | 10 << 9);                          // DISPFB1: the flip
}

}  // namespace

// The vertical-blank handler: lets the drawing loop go on.
GUEST_FUNCTION(0x00100500, 0x40, func_00100500) {
    call(ctx, func_0010F690, 0x00100510, DrawVars::vblank_sema.get(ctx, DrawVars::base));
}

// A thread that sleeps for ever once it has run, as most of a game's threads wait most of the
// time: its host thread waits for its turn while the program runs.
GUEST_FUNCTION(0x00100580, 0x20, func_00100580) { call(ctx, func_0010F580, 0x00100588); }

// The drawing loop, one picture per vertical blank: for ever, or, when $a0 is not 0, that many
// pictures, after which the game is stuck: it never draws again nor waits in the kernel, as a
// game caught in a loop of its own.
GUEST_FUNCTION(0x00100100, 0x200, func_00100100) {
    const u32 pictures = arg<0>(ctx);
    call(ctx, func_0010F260, 0x00100108, 1u, 2u, 1u);  // NTSC: 60 Hz
    // The first pad port over its buffer, as the pad library's open has the IOP's pad server do.
    pad_open_port(0, 0, fixtures::k_draw_program_pad_buffer);
    // The sound's output, where the run dumps it, as a game's sound driver's load starts it.
    if (getenv("KVORAN_AUDIO_DUMP")) audio_start();
    // The card, as a game asks for it at its start: the run holds it from then on.
    call(ctx, func_00132320, 0x00100110, 0u, 0u);
    u32 t = DrawVars::thread_params;
    st<u32>(ctx, t + 4, 0x00100580);
    st<u32>(ctx, t + 8, 0x00480000);  // its stack
    st<u32>(ctx, t + 12, 0x4000);
    st<u32>(ctx, t + 16, reg(ctx, GP));
    st<s32>(ctx, t + 20, 20);
    s32 sleeper = (s32)call(ctx, func_0010F460, 0x00100114, t);
    call(ctx, func_0010F480, 0x00100118, sleeper, 0u);
    u32 p = DrawVars::params;
    st<s32>(ctx, p + 4, 1000);
    st<s32>(ctx, p + 8, 0);
    u32 sema = call(ctx, func_0010F660, 0x0010011C, p);
    DrawVars::vblank_sema.set(ctx, DrawVars::base, sema);
    call(ctx, func_0010F340, 0x00100120, 2u, 0x00100500u, 0u, 0u);
    call(ctx, func_0010F3A0, 0x00100128, 2u);
    for (u32 n = 0;; ++n) {
        poll(ctx);
        if (pictures && n == pictures) {
            // The card's other socket, asked once: its log line tells that the game is stuck from here.
            call(ctx, func_00132320, 0x00100130, 1u, 0u);
            for (;;) poll(ctx);
        }
        draw_program_frame(ctx, n);
        call(ctx, func_0010F6A0, 0x00100140, sema);
    }
}

namespace {
// The start-up both entries share: $gp, the stack and the heap.
void draw_program_start(GuestContext* ctx) {
    set_reg(ctx, A0, 0x00408000);  // gp
    set_reg(ctx, A1, 0xFFFFFFFF);  // the stack at the top of memory
    set_reg(ctx, A2, 0x10000);
    u32 sp = syscall(ctx, 60, 0x00100014);
    set_reg(ctx, SP, sp);
    set_reg(ctx, GP, 0x00408000);
    set_reg(ctx, A0, 0x00500000);
    set_reg(ctx, A1, 0xFFFFFFFF);
    syscall(ctx, 61, 0x00100024);
}
}  // namespace

GUEST_FUNCTION(0x00100000, 0x40, entry) {
    draw_program_start(ctx);
    call(ctx, func_00100100, 0x00100030, 0u);
}

// The second executable's entry: the same program, stuck after its first pictures.
GUEST_FUNCTION(0x00100600, 0x40, func_00100600) {
    draw_program_start(ctx);
    call(ctx, func_00100100, 0x00100630, 30u);
}

}  // namespace guest

// The Japanese program's roll finale: one picture of the roll's package shown through a sprite
// owner of 64 additive records. The records' values ease in while a falling series runs along
// them, a stream chosen by the same index plays, then a centre record and four rings spread out
// and fade; the stream stops, the owner is released and the task ends.
#include "guest/frame_core/frame_core.h"
#include "guest/game_sound/game_sound.h"
#include "guest/libc/libc.h"
#include "guest/menu_objects/menu_objects.h"
#include "guest/root_object/clock_tree.h"
#include "guest/sprite_control/sprite_control.h"

namespace guest {

GUEST_DECLARE(func_0013A040);      // Task constructor (the same address in both releases)
GUEST_DECLARE(func_00139F30);      // Task destructor
GUEST_DECLARE(func_00139AB0);      // Task: end
GUEST_DECLARE(func_00139590);      // the SystemObject
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);  // TextureImage constructor
GUEST_DECLARE2(func_0014F0A0, 0x0014F0A0, 0x0014F9B0);  // texture from a TIM2 entry
GUEST_DECLARE2(func_001568A0, 0x001568A0, 0x001573F0);   // package: entry by type and index
GUEST_DECLARE2(func_0030FEE0, 0x0030FEE0, 0x00314D20);   // sprite owner constructor
GUEST_DECLARE2(func_0030FCB0, 0x0030FCB0, 0x00314BA0);   // sprite owner: picture and records
GUEST_DECLARE2(func_0014E930, 0x0014E930, 0x0014EB40);  // sprite record: additive blending
GUEST_DECLARE2(func_001B76E0, 0x001B76E0, 0x001B89E0);  // streams: request a file, the channel or -1
GUEST_DECLARE2(func_001B75B0, 0x001B75B0, 0x001B88B0);  // streams: volume
GUEST_DECLARE2(func_001B84F0, 0x001B84F0, 0x001B97F0);  // channel: play
GUEST_DECLARE2(func_001B8190, 0x001B8190, 0x001B9490);  // channel: ended
GUEST_DECLARE2(func_001B8300, 0x001B8300, 0x001B9600);  // channel: fade out
GUEST_DECLARE_JP(func_002DE310);   // the finale's destructor
GUEST_DECLARE_JP(func_002DE3D0);   // ring placement

namespace {

namespace RF = RollFinale;

constexpr u32 finale_static_record = 0x004B9218;
constexpr u32 finale_streams = 0x00506C18;  // s32 file index per picture index
constexpr u32 finale_records = 64;
constexpr u32 finale_texture_size = 64, finale_owner_size = 160;
// Sprite record slots (table at +8) and sprite owner slots (table at +0).
constexpr u32 rec_value = 84, rec_x = 124, rec_y = 128, rec_pair = 184;
constexpr u32 own_delete = 152, own_draw = 156, own_stop = 160, own_released = 164, own_mode = 168, own_step = 176,
              own_width = 116, own_height = 120;

u32 finale_record(GuestContext* ctx, u32 f, u32 i) { return SpriteOwner::record(ctx, RF::owner.get(ctx, f), i); }

void finale_owner_call(GuestContext* ctx, u32 f, u32 slot, u32 ra) {
    vcall(ctx, RF::owner.get(ctx, f), SpriteOwner::vtable.offset, slot, ra);
}

// A record of -1 reaches the owner as 0xFFFFFFFF. The records' mode is 1 after setup, 0 from step
// 0, 1 again when the values have eased in, and 0 once the wait in step 258 is over.
void finale_mode(GuestContext* ctx, u32 f, u32 mode, s32 record, u32 ra) {
    vcall(ctx, RF::owner.get(ctx, f), SpriteOwner::vtable.offset, own_mode, ra, mode, (u32)record);
}

void finale_record_float(GuestContext* ctx, u32 f, u32 i, u32 slot, f32 v, u32 ra) {
    vcall(ctx, finale_record(ctx, f, i), SpriteRecord::vtable.offset, slot, ra, v);
}

// A product written (float)(F x B): computed in double precision, then narrowed.
f32 finale_narrow(f64 factor, f32 b) { return (f32)(factor * (f64)b); }

// Record i gets the pair a + i*b and a + 4*i*b, so a is the start of the series and b its spread.
// With a = 4 and b = 0.1, record 10 gets 5 and 8; with b = 0 the 64 pairs are all equal to a.
void finale_values(GuestContext* ctx, u32 f, u32 ra) {
    f32 a = RF::a.get(ctx, f), b = RF::b.get(ctx, f);
    for (u32 i = 0; i < finale_records; ++i) {
        poll(ctx);
        f32 fi = cvt_s_w((s32)i);
        vcall(ctx, finale_record(ctx, f, i), SpriteRecord::vtable.offset, rec_pair, ra, fadd(a, fmul(fi, b)),
              fadd(a, fmul(fmul(4.0f, fi), b)));
    }
    finale_record_float(ctx, f, 0, rec_value, 1.0f, ra);
    for (u32 i = 1; i < finale_records; ++i) {
        poll(ctx);
        // The value falls evenly along the records: about 0.098 at record 1, 0.05 at record 32 and
        // 0.0016 at record 63. Record 0 stands apart with its 1.
        finale_record_float(ctx, f, i, rec_value, (f32)(0.1 * ((f64)(64 - i) * 0.015625)), ra);
    }
}

u32 finale_streams_manager(GuestContext* ctx, u32 ra) {
    return SystemObject::stream_manager.get(ctx, call(ctx, func_00139590, ra));
}

// The index must not be negative: -1 would read the word before the array, so callers test the
// channel first.
u32 finale_channel(GuestContext* ctx, u32 manager, s32 index) {
    return ld<u32>(ctx, StreamManager::channels.get(ctx, manager) + 4 * (u32)index);
}

void finale_all(GuestContext* ctx, u32 f, u32 mode, u32 ra) {
    for (u32 i = 0; i < finale_records; ++i) {
        poll(ctx);
        finale_mode(ctx, f, mode, (s32)i, ra);
    }
}

}  // namespace

GUEST_FUNCTION_JP(0x002DE2F0, 0x10, func_002DE2F0) { ret(ctx, finale_static_record); }
GUEST_FUNCTION_JP(0x002DE300, 0x10, func_002DE300) {}

// Works on a finale at whatever step it has reached: owner and texture are deleted only if still
// set, and step 0xFF01 clears both fields when it has deleted them itself. The owner was set up
// with the texture, so it goes first. The Task destructor is given 0, and the memory is freed here
// when the low 16 bits of flags are above zero.
GUEST_FUNCTION_JP(0x002DE310, 0xC0, func_002DE310) {
    u32 f = arg<0>(ctx), flags = arg<1>(ctx);
    if (f != 0) {
        Task::vtable.set(ctx, f, RollFinale::vt[0]);
        Task::vt_items.set(ctx, f, RollFinale::vt[1]);
        Task::vt_links.set(ctx, f, RollFinale::vt[2]);
        if (u32 owner = RF::owner.get(ctx, f)) vcall(ctx, owner, SpriteOwner::vtable.offset, own_delete, self, 1u);
        RF::owner.set(ctx, f, 0);
        if (u32 texture = RF::texture.get(ctx, f)) vcall(ctx, texture, 60, 8, self, 1u);
        RF::texture.set(ctx, f, 0);
        call(ctx, func_00139F30, self, f, 0u);
        if ((s16)flags > 0) call(ctx, func_001004B0, self, f);
    }
    ret(ctx, f);
}

// Record 0 on the centre, then rings of 8, 12, 16 and 20 records (records 57 to 63 stay).
GUEST_FUNCTION_JP(0x002DE3D0, 0x630, func_002DE3D0) {
    u32 f = arg<0>(ctx);
    f32 a = arg_f<0>(ctx), b = arg_f<1>(ctx);
    // Only value and mode are set for record 0; its position stays the centre that func_002DF0A0
    // gave it.
    finale_record_float(ctx, f, 0, rec_value, finale_narrow(0.4, b), self);
    finale_mode(ctx, f, 0, 0, self);
    struct Ring {
        u32 n;
        f32 radius;
        f64 value;
        u32 first;
    };
    // Each first index is the previous first plus the previous count: 1, 1 + 8 = 9, 9 + 12 = 21,
    // 21 + 16 = 37, ending at record 56. A changed count has to move the later rings and stay
    // within the 64 records.
    const Ring rings[4] = {{8, 6.0f, 0.2, 1}, {12, 12.0f, 0.1, 9}, {16, 18.0f, 0.075, 21}, {20, 24.0f, 0.05, 37}};
    for (const Ring& ring : rings) {
        poll(ctx);
        for (u32 k = 0; k < ring.n; ++k) {
            poll(ctx);
            u32 j = ring.first + k;
            f32 theta = fdiv(fmul(6.2831855f, cvt_s_w((s32)k)), cvt_s_w((s32)ring.n));
            // The comma expression reads the float result straight after its call, before a
            // further call can replace it.
            f32 c = (call(ctx, cosf, self, theta), ret_f_of(ctx));
            // Argument a scales the radius around the centre (-256, -32), and b scales the value.
            // In the ring of 12, k = 3 is a quarter turn, so with a = 1 record 12 lies near x =
            // -256 and y = -32 + 12 = -20.
            finale_record_float(ctx, f, j, rec_x, fadd(-256.0f, fmul(a, fmul(ring.radius, c))), self);
            f32 s = (call(ctx, sinf, self, theta), ret_f_of(ctx));
            finale_record_float(ctx, f, j, rec_y, fadd(-32.0f, fmul(a, fmul(ring.radius, s))), self);
            finale_record_float(ctx, f, j, rec_value, finale_narrow(ring.value, b), self);
            finale_mode(ctx, f, 0, (s32)j, self);
        }
    }
}

GUEST_FUNCTION_JP(0x002DEA00, 0x10, func_002DEA00) { st_f(ctx, arg<0>(ctx) + 228, arg_f<0>(ctx)); }

// Runs one step of the finale per call, in the order 0, 256, 257, 258, 259, 0xFF00, 0xFF01,
// 0xFF02. The fields a and b change their meaning on the way: start and spread of the series in
// step 256, a countdown in a during step 258, and ring scale and brightness factor in step 259.
// func_002DF0A0 must have run first, since the steps use its owner, texture and index.
GUEST_FUNCTION_JP(0x002DEA10, 0x690, func_002DEA10) {
    u32 f = arg<0>(ctx);
    f32 dt = ld_f(ctx, default_draw_step);
    u32 manager = finale_streams_manager(ctx, self);
    // Read before the switch, so the channel that step 0 requests is first seen by the next call.
    s32 channel = RF::channel.get(ctx, f);
    switch (Task::step.get(ctx, f)) {
    case 0: {
        RF::a.set(ctx, f, 4.0f);
        RF::b.set(ctx, f, 0.1f);
        RF::spread.set(ctx, f, 2.0f);
        u32 screen = RF::screen.get(ctx, f);
        for (u32 i = 0; i < finale_records; ++i) {
            poll(ctx);
            vcall(ctx, RF::owner.get(ctx, f), SpriteOwner::vtable.offset, own_draw, self, screen != 0 ? ld<u32>(ctx, screen + 672) : 0u);
            finale_mode(ctx, f, 0, (s32)i, self);
        }
        finale_mode(ctx, f, 0, -1, self);
        finale_values(ctx, f, self);
        // The picture index also picks the stream, so it must lie within this table.
        u32 file = ld<u32>(ctx, finale_streams + 4 * (u32)RF::index.get(ctx, f));
        RF::channel.set(ctx, f, (s32)call(ctx, func_001B76E0, self, manager, file));
        Task::step.set(ctx, f, 256);
        break;
    }
    case 256: {
        // With dt = 1, a closes a sixteenth of its distance to 1 per call (4, then 3.8125), while
        // b falls from 0.1 by 0.00225 and drops below zero on the 45th call. By then a is about
        // 1.16, which is why both are set to their end values below.
        RF::a.set(ctx, f, fadd(RF::a.get(ctx, f), fmul(fmul(fsub(1.0f, RF::a.get(ctx, f)), 0.0625f), dt)));
        RF::b.set(ctx, f, fsub(RF::b.get(ctx, f), fmul(0.00225f, dt)));
        if (RF::b.get(ctx, f) < 0.0f) {
            RF::a.set(ctx, f, 1.0f);
            RF::b.set(ctx, f, 0.0f);
            finale_all(ctx, f, 1, self);
            if (channel >= 0) {
                // The volume is set before play. Without a channel both calls are skipped and the
                // finale goes on silently.
                call(ctx, func_001B75B0, self, manager, (u32)channel, 1.0f);
                call(ctx, func_001B84F0, self, finale_channel(ctx, manager, channel), 0u, 0.0f);
            }
            Task::step.set(ctx, f, 257);
        }
        // Also runs in the call that ends the step, so the records take the exact end values a = 1
        // and b = 0.
        finale_values(ctx, f, self);
        break;
    }
    case 257:
        // The test for a negative channel comes first and keeps -1 away from the array; without a
        // stream the step ends at once.
        if (channel < 0 || call(ctx, func_001B8190, self, finale_channel(ctx, manager, channel)) != 0) {
            // From here a is a countdown: 120 calls at dt = 1.
            RF::a.set(ctx, f, 120.0f);
            Task::step.set(ctx, f, 258);
        }
        break;
    case 258:
        RF::a.set(ctx, f, fsub(RF::a.get(ctx, f), dt));
        if (RF::a.get(ctx, f) <= 0.0f) {
            finale_all(ctx, f, 0, self);
            RF::a.set(ctx, f, 0.0f);
            RF::b.set(ctx, f, 1.0f);
            // With a = 0 the rings start gathered on the centre at their full values.
            call(ctx, func_002DE3D0, self, f, 0.0f, 1.0f);
            Task::step.set(ctx, f, 259);
        }
        break;
    case 259:
        // At dt = 1 the spread takes about 200 calls: b runs from 1 to 0 while a grows to about 2,
        // which carries the outer ring to a radius near 48.
        RF::a.set(ctx, f, fadd(RF::a.get(ctx, f), fmul(0.01f, dt)));
        RF::b.set(ctx, f, fsub(RF::b.get(ctx, f), fmul(0.005f, dt)));
        if (RF::b.get(ctx, f) < 0.0f) {
            // Clamped before the placement below, so the last values are 0 and not negative.
            RF::b.set(ctx, f, 0.0f);
            Task::step.set(ctx, f, 0xFF00);
        }
        call(ctx, func_002DE3D0, self, f, RF::a.get(ctx, f), RF::b.get(ctx, f));
        break;
    case 0xFF00:
        finale_owner_call(ctx, f, own_stop, self);
        if (channel >= 0) {
            // The fade call takes the address of its float, so the 0 is put in guest stack memory.
            Frame fr(ctx, 0x10);
            st_f(ctx, fr.at(0), 0.0f);
            call(ctx, func_001B8300, self, finale_channel(ctx, manager, channel), fr.at(0));
        }
        Task::step.set(ctx, f, 0xFF01);
        break;
    case 0xFF01:
        // The owner may be deleted only once it reports itself released after the stop; until then
        // this step repeats and the texture stays too.
        if (vcall(ctx, RF::owner.get(ctx, f), SpriteOwner::vtable.offset, own_released, self) != 0) {
            vcall(ctx, RF::owner.get(ctx, f), SpriteOwner::vtable.offset, own_delete, self, 1u);
            RF::owner.set(ctx, f, 0);
            vcall(ctx, RF::texture.get(ctx, f), 60, 8, self, 1u);
            RF::texture.set(ctx, f, 0);
            call(ctx, func_00139AB0, self, f);
            Task::step.set(ctx, f, 0xFF02);
        }
        break;
    default:
        break;
    }
    // The owner is read again here because step 0xFF01 may just have deleted it and cleared the
    // field.
    if (u32 owner = RF::owner.get(ctx, f)) vcall(ctx, owner, SpriteOwner::vtable.offset, own_step, self, ld_f(ctx, default_draw_step));
}

GUEST_FUNCTION_JP(0x002DF0A0, 0x180, func_002DF0A0) {
    u32 f = arg<0>(ctx);
    s32 index = arg<1, s32>(ctx);
    RF::index.set(ctx, f, index);
    u32 texture = menu_objects_alloc(ctx, func_00100670, finale_texture_size, "roll finale texture", self);
    call(ctx, func_0014F940, self, texture);
    RF::texture.set(ctx, f, texture);
    // The package must be set beforehand. Only the low 16 bits of the index, taken as signed,
    // choose the entry, while the field keeps the full value.
    u32 picture = call(ctx, func_001568A0, self, RF::package.get(ctx, f), 4u, (u32)(s32)(s16)index);
    call(ctx, func_0014F0A0, self, texture, picture, RF::record.get(ctx, f), picture, 0u);
    u32 owner = menu_objects_alloc(ctx, func_00100670, finale_owner_size, "roll finale sprite owner", self);
    call(ctx, func_0030FEE0, self, owner);
    RF::owner.set(ctx, f, owner);
    call(ctx, func_0030FCB0, self, owner, texture, 0u, 0u, finale_records, 10000.0f);
    for (u32 i = 0; i < finale_records; ++i) {
        poll(ctx);
        // The 64 records start on one point, the same centre that func_002DE3D0 later spreads the
        // rings from.
        finale_record_float(ctx, f, i, rec_x, -256.0f, self);
        finale_record_float(ctx, f, i, rec_y, -32.0f, self);
        call(ctx, func_0014E930, self, finale_record(ctx, f, i));
        finale_mode(ctx, f, 1, (s32)i, self);
    }
    vcall(ctx, owner, SpriteOwner::vtable.offset, own_width, self, 256.0f);
    vcall(ctx, owner, SpriteOwner::vtable.offset, own_height, self, 224.0f);
}

// Entry for a call made with a pointer 4 bytes into the object: it takes the 4 off again, so
// 0x1004 becomes 0x1000, and jumps to the destructor with the other arguments unchanged. The next
// function does the same for offset 24.
GUEST_FUNCTION_JP(0x002E0790, 0x10, func_002E0790) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_002DE310);
}
GUEST_FUNCTION_JP(0x002E07A0, 0x10, func_002E07A0) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_002DE310);
}

}  // namespace guest

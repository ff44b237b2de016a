// The battle's effect set: three textured models loaded from six files, placed around the
// arena while a fight situation calls for them, faded in and out, hidden and shown by the
// clash event, and torn down with the battle.
#include "guest/battle_main/battle_main.h"

namespace guest {

GUEST_DECLARE_EU(func_00157510);  // ArchiveFile: open by index

namespace EffectSetConst {
// One speed per model, read at turn_speed + 4 * i.
constexpr u32 turn_speed = 0x004B78C8;  // three floats
// Passed on as an address, not loaded as a float like its neighbours.
constexpr u32 tilt = 0x004B78D8;
constexpr u32 freq_x = 0x004B78E0, amp_x = 0x004B78E8;
constexpr u32 freq_y = 0x004B78F0, amp_y = 0x004B78F8;
constexpr u32 freq_z = 0x004B7900, amp_z = 0x004B7908;
// The rates are multiplied by the frame step and move shade_request: rate_out raises it toward
// hidden, rate_in lowers it toward shown, and fade_min is its floor.
constexpr DataAddr rate_in{0x004B78B0, 0x004BE160}, rate_out{0x004B78B8, 0x004BE168}, fade_min{0x004B78C0, 0x004BE170};
// The pulse is pulse_0 + pulse_a * |sin(pulse_f * clock)|, so pulse_0 is its value at clock 0.
constexpr DataAddr pulse_f{0x004B7910, 0x004BE1C0}, pulse_a{0x004B7918, 0x004BE1C8}, pulse_0{0x004B7920, 0x004BE1D0};
// The six files are numbers 7 to 12. They alternate model data and texture: 7, 9 and 11 feed the
// models, 8, 10 and 12 their textures.
constexpr u32 first_file = 7;
}  // namespace EffectSetConst

// The set moves from load to build to hidden, then between hidden and shown. The last two share
// one handler, which takes the fade direction from the state and the battle step.
enum : u16 { effect_load = 0, effect_build = 10, effect_hidden = 20, effect_shown = 30 };

// The sine runs as a guest call and its result is picked up with ret_f_of, so no other call may
// come between the two.
static f32 effect_sinf(GuestContext* ctx, f32 x, u32 self) {
    call(ctx, sinf, self, x);
    return ret_f_of(ctx);
}

static void effect_store_vector(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    Vector4::x.set(ctx, at, x);
    Vector4::y.set(ctx, at, y);
    Vector4::z.set(ctx, at, z);
    Vector4::w.set(ctx, at, w);
}

// Poses the three models for clock t. Each gets a matrix built from p, q and an up vector,
// combined with a fixed tilt and a turn that grows with t, then a translation near p and a stretch
// that swings around 1 on each axis. The result overwrites the matrix of the model's node.
GUEST_FUNCTION_EU(0x002F67A0, 0x3F0, func_002F67A0) {
    using namespace EffectSetConst;
    u32 p = arg<0>(ctx), q = arg<1>(ctx);
    u32 models[3] = {arg<2>(ctx), arg<3>(ctx), arg<4>(ctx)};
    f32 t = arg_f<0>(ctx);
    Frame frame(ctx, 0x3D0);
    u32 look = frame.at(0x000), rx = frame.at(0x040), ry = frame.at(0x080), yx = frame.at(0x0C0);
    u32 m = frame.at(0x100), scale = frame.at(0x140), out = frame.at(0x180), up = frame.at(0x1C0);
    u32 angle = frame.at(0x1D0);
    // The stretch factors are shared by all three models. At t = 0 both sines are 0, so a and b
    // are 1, while the cosine is 1 and c starts at 1 + amp_x.
    f32 a = fadd(1.0f, fmul(ld_f(ctx, amp_z), effect_sinf(ctx, fmul(ld_f(ctx, freq_z), t), self)));
    f32 b = fadd(1.0f, fmul(ld_f(ctx, amp_y), effect_sinf(ctx, fmul(ld_f(ctx, freq_y), t), self)));
    call(ctx, cosf, self, fmul(ld_f(ctx, freq_x), t));
    f32 c = fadd(1.0f, fmul(ld_f(ctx, amp_x), ret_f_of(ctx)));
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        call(ctx, func_0013AEA0, self, look);
        effect_store_vector(ctx, up, 0.0f, -1.0f, 0.0f, 1.0f);
        call(ctx, func_00147BE0, self, look, p, q, up);
        call(ctx, func_0013AEA0, self, rx);
        call(ctx, func_00180B40, self, rx, tilt);
        call(ctx, func_0013AEA0, self, ry);
        // The angle goes through frame memory because func_0013AE00 takes its address. At t = 0 it
        // is pi for each model; after that the models drift apart by their own speeds.
        st_f(ctx, angle, fadd(3.1415927f, fmul(ld_f(ctx, turn_speed + 4 * i), t)));
        call(ctx, func_0013AE00, self, ry, angle);
        call(ctx, func_002ABB90, self, yx, ry, rx);
        call(ctx, func_002ABB90, self, m, yx, look);
        f32 fi = (f32)i;
        // Written after the matrix products, so it replaces whatever translation they left. Model
        // i is shifted by i on each axis: with p at (10, 0, 5), model 2 lands at (12, 2, 7).
        effect_store_vector(ctx, m + 48, fadd(Vector4::x.get(ctx, p), fi), fadd(Vector4::y.get(ctx, p), fi),
                            fadd(Vector4::z.get(ctx, p), fi), 1.0f);
        // The matrix lives in frame memory, so every element is zeroed before the diagonal is
        // filled in.
        for (u32 k = 0; k < 16; ++k) {
            poll(ctx);
            st_f(ctx, scale + 4 * k, 0.0f);
        }
        st_f(ctx, scale + Matrix4::element(0, 0), c);
        st_f(ctx, scale + Matrix4::element(1, 1), b);
        st_f(ctx, scale + Matrix4::element(2, 2), a);
        st_f(ctx, scale + Matrix4::element(3, 3), 1.0f);
        call(ctx, func_00106578, self, out, m, scale);
        // The second word of a model points to its node, whose first 64 bytes receive the matrix
        // as four 16-byte rows.
        u32 node = ld<u32>(ctx, models[i] + 4);
        call(ctx, func_002A1E20, self, node);
        for (u32 r = 0; r < 64; r += 16) {
            poll(ctx);
            st128(ctx, node + r, ld128(ctx, out + r));
        }
    }
}

// Poses with the current clock and advances it afterwards, so the first pose after a reset is the
// one for t = 0.
GUEST_FUNCTION_EU(0x002F6B90, 0x60, func_002F6B90) {
    u32 b = arg<0>(ctx);
    f32 step = arg_f<0>(ctx);
    call(ctx, func_002F67A0, self, b + BattleState::effect_origin, b + BattleState::effect_target,
         BattleState::effect_model.get(ctx, b), ld<u32>(ctx, b + 1504), ld<u32>(ctx, b + 1508),
         BattleState::effect_clock.get(ctx, b));
    BattleState::effect_clock.set(ctx, b, fadd(BattleState::effect_clock.get(ctx, b), step));
}

// ---- Life cycle -----------------------------------------------------------------------------------

static u32 effect_file(u32 b, u32 k) { return b + BattleState::effect_files + 20 * k; }
// The slot is 0 for a model that is not built and again after the teardown. Callers that can run
// at such times must test it.
static u32 effect_model(GuestContext* ctx, u32 b, u32 m) { return ld<u32>(ctx, BattleState::effect_model.addr(b) + 4 * m); }
// Even k holds model data and is released once the models are built; odd k holds texture data and
// stays until the teardown.
static u32 effect_buffer_addr(u32 b, u32 k) { return BattleState::effect_buffer.addr(b) + 4 * k; }
// The object through which a model hides: its part's draw object (vtable at +16).
static u32 effect_model_draw(GuestContext* ctx, u32 model) { return ld<u32>(ctx, ld<u32>(ctx, model) + EffectPart::draw); }
static u32 effect_camera_draw(GuestContext* ctx, u32 b) {
    return effect_list_root(ctx, BattleState::camera_holder.get(ctx, b));
}
// A hide of 1 takes the object off the display and 0 brings it back.
static void effect_hide(GuestContext* ctx, u32 o, u32 hide, u32 self) { vcall(ctx, o, 16, 28, self, hide); }

// Models that were never built (a battle that ends or hides the set early) are skipped.
static void effect_hide_all(GuestContext* ctx, u32 b, u32 hide, u32 self) {
    for (u32 m = 0; m < 3; ++m) {
        poll(ctx);
        u32 model = effect_model(ctx, b, m);
        if (model != 0) effect_hide(ctx, effect_model_draw(ctx, model), hide, self);
    }
    effect_hide(ctx, effect_camera_draw(ctx, b), hide, self);
}

// The Japanese release's colour reset of a display object: full white through its own table.
static void effect_colour_reset(GuestContext* ctx, u32 model, u32 self) {
    // The callee reads the colour through a pointer, so it has to lie in guest memory.
    Frame frame(ctx, 0x10);
    u32 colour = frame.at(0);
    effect_store_vector(ctx, colour, 1.0f, 1.0f, 1.0f, 1.0f);
    vcall(ctx, model, 12, 36, self, colour);
}

// Goes over both sides twice: first for a fighter whose func_002E9E10 value is 26, then for a
// nonzero answer from the gauge record. The gauges are asked only when neither fighter gave 26.
// The answer decides whether a shown effect set stays shown.
bool battle_any_fighter_down(GuestContext* ctx, u32 b, u32 self) {
    for (u32 side = 0; side < 2; ++side) {
        poll(ctx);
        u32 f = call(ctx, func_002EC510, self, battle_side(b, side), 0u);
        if (call(ctx, func_002E9E10, self, f) == 26) return true;
    }
    for (u32 side = 0; side < 2; ++side) {
        poll(ctx);
        u32 f = call(ctx, func_002EC510, self, battle_side(b, side), 0u);
        if (call(ctx, func_0031EB60, self, f + Fighter::gauge) != 0) return true;
    }
    return false;
}

GUEST_FUNCTION_EU(0x002F6BF0, 0xC0, func_002F6BF0) { ret(ctx, battle_any_fighter_down(ctx, arg<0>(ctx), self) ? 1 : 0); }

static void effect_load_files(GuestContext* ctx, u32 b, u32 self) {
    // The records are plain ArchiveFiles, whose slot +12 is their open by name: the file ids
    // given there would name no file and nothing would load. The archive file's open by index
    // takes them.
    for (u32 k = 0; k < 6; ++k) {
        poll(ctx);
        call(ctx, func_00157510, self, effect_file(b, k), EffectSetConst::first_file + k);
    }
    // Sizes are asked only after all six files are opened. Each read is started here but not
    // waited for: the build state polls for completion, so buffers and file records must stay in
    // place until then.
    for (u32 k = 0; k < 6; ++k) {
        poll(ctx);
        u32 size = vcall(ctx, effect_file(b, k), 16, 32, self);
        // The two kinds of data come from different allocators, but both are released through
        // func_00100430.
        u32 buffer = call(ctx, (k & 1) == 0 ? func_00100320 : func_00100530, self, size);
        if (buffer == 0) fatal(ctx, "battle effect set: no memory for file %u of %u bytes", EffectSetConst::first_file + k, size);
        st<u32>(ctx, effect_buffer_addr(b, k), buffer);
        vcall(ctx, effect_file(b, k), 16, 20, self, buffer, 0u, 0u);
    }
    BattleState::effect_state.set(ctx, b, effect_build);
}

static void effect_build_models(GuestContext* ctx, u32 b, u32 self) {
    bool busy = false;
    for (u32 k = 0; k < 6; ++k) {
        poll(ctx);
        if (vcall(ctx, effect_file(b, k), 16, 24, self) != 0) busy = true;
    }
    // The state stays at build, so the next call polls again. Nothing is built until all six reads
    // are done.
    if (busy) return;
    for (u32 m = 0; m < 3; ++m) {
        poll(ctx);
        // Model m takes buffer 2m and texture m takes buffer 2m + 1, so model 1 uses buffers 2 and
        // 3.
        u32 data = ld<u32>(ctx, effect_buffer_addr(b, 2 * m));
        call(ctx, func_0013FED0, self, data);
        u32 model = call(ctx, func_00100670, self, 768u);
        if (model == 0) fatal(ctx, "battle effect set: no memory for a 768-byte model");
        call(ctx, func_00150D60, self, model, 1u);
        st<u32>(ctx, BattleState::effect_model.addr(b) + 4 * m, model);
        vcall(ctx, model, 12, 12, self, data, 0u, 1u);
        u32 part = ld<u32>(ctx, model);
        st<u32>(ctx, ld<u32>(ctx, part + EffectPart::draw) + 4, 1);
        vcall(ctx, part, EffectPart::vtable, 48, self, 0x80u);
        vcall(ctx, part, EffectPart::vtable, 52, self, 0x8002u);
        // The teardown passes the same part and effect_link_object to func_001CA990 before it
        // destroys the model, so the two calls must stay paired.
        call(ctx, func_001CA9B0, self, part, (u32)effect_link_object);
    }
    for (u32 m = 0; m < 3; ++m) {
        poll(ctx);
        u32 texture = call(ctx, func_00100670, self, 64u);
        if (texture == 0) fatal(ctx, "battle effect set: no memory for a 64-byte texture");
        call(ctx, func_0014F940, self, texture);
        st<u32>(ctx, BattleState::effect_texture.addr(b) + 4 * m, texture);
        call(ctx, func_0014F0A0, self, texture, ld<u32>(ctx, effect_buffer_addr(b, 2 * m + 1)),
             BattleState::shared_object.get(ctx, b), (u32)-1, 0u);
        vcall(ctx, ld<u32>(ctx, effect_model(ctx, b, m)), EffectPart::vtable, 32, self, texture, 0u);
    }
    // The model data is no longer needed once all models are built. The slot is zeroed so that the
    // teardown does not release the same buffer twice.
    for (u32 m = 0; m < 3; ++m) {
        poll(ctx);
        call(ctx, func_00100430, self, ld<u32>(ctx, effect_buffer_addr(b, 2 * m)));
        st<u32>(ctx, effect_buffer_addr(b, 2 * m), 0);
    }
    for (u32 k = 0; k < 6; ++k) {
        poll(ctx);
        call(ctx, func_00157590, self, effect_file(b, k));
    }
    // From here on the fade runs and uses the models without null tests, so this state must only
    // be set once all three exist.
    BattleState::effect_state.set(ctx, b, effect_hidden);
    for (u32 m = 0; m < 3; ++m) {
        poll(ctx);
        u32 part = ld<u32>(ctx, effect_model(ctx, b, m));
        u32 count = EffectPart::element_count.get(ctx, part), table = EffectPart::elements.get(ctx, part);
        for (u32 j = 0; j < count; ++j) {
            poll(ctx);
            u32 e = ld<u32>(ctx, table + 4 * j);
            // The element table can have empty entries.
            if (e == 0) continue;
            call(ctx, func_00153C00, self, e, 0x40u);
            call(ctx, func_001EA6C0, self, e + 144);
            call(ctx, func_001EA380, self, e + 240);
        }
    }
}

// Moves shade_request, where 1 is fully hidden and lower values are more visible, then applies it
// to the models and the camera overlay. It relies on the build having finished.
static void effect_fade(GuestContext* ctx, u32 b, f32 step, bool jp, u32 self) {
    using namespace EffectSetConst;
    u16 s = BattleState::effect_state.get(ctx, b);
    // Even a shown set fades out while the battle is in any step other than 4.
    bool toward_hidden = s == effect_hidden || BattleState::step.get(ctx, b) != 4;
    f32 f = BattleState::shade_request.get(ctx, b);
    f = toward_hidden ? fadd(f, fmul(ld_f(ctx, rate_out), step)) : fsub(f, fmul(ld_f(ctx, rate_in), step));
    BattleState::shade_request.set(ctx, b, f);
    // A shade of 0.95 raised by 0.1 gives 1.05: it is stored as 1 and everything is hidden. A
    // hidden set climbs past 1 again on each call, so the hiding is simply repeated.
    if (f > 1.0f) {
        BattleState::shade_request.set(ctx, b, 1.0f);
        for (u32 m = 0; m < 3; ++m) {
            poll(ctx);
            u32 model = effect_model(ctx, b, m);
            effect_hide(ctx, effect_model_draw(ctx, model), 1, self);
            if (jp) effect_colour_reset(ctx, model, self);
            effect_hide(ctx, effect_camera_draw(ctx, b), 1, self);
        }
    } else {
        f32 w = fadd(ld_f(ctx, pulse_0),
                     fmul(ld_f(ctx, pulse_a), fabs_(effect_sinf(ctx, fmul(ld_f(ctx, pulse_f), BattleState::effect_clock.get(ctx, b)), self))));
        // A pulse of exactly 0 leaves the overlay's visibility and colour as they were.
        if (w != 0.0f) {
            effect_hide(ctx, effect_camera_draw(ctx, b), 0, self);
            u32 element = ScreenEffect::element.get(ctx, BattleState::camera_holder.get(ctx, b));
            call(ctx, func_00162CD0, self, element + TexturedElement::colour, w);
            vcall(ctx, element, Element2D::vtable.offset, 36, self);
        }
        Frame frame(ctx, 0x10);
        u32 colour = frame.at(0);
        for (u32 m = 0; m < 3; ++m) {
            poll(ctx);
            u32 model = effect_model(ctx, b, m);
            effect_hide(ctx, effect_model_draw(ctx, model), 0, self);
            // Alpha is the complement of the shade: a shade of 0.3 draws the models at 0.7.
            effect_store_vector(ctx, colour, 1.0f, 1.0f, 1.0f, fsub(1.0f, BattleState::shade_request.get(ctx, b)));
            vcall(ctx, model, 12, 36, self, colour);
        }
        // The floor is applied after drawing, so it sets where the next call's fade starts from.
        if (BattleState::shade_request.get(ctx, b) < ld_f(ctx, fade_min)) BattleState::shade_request.set(ctx, b, ld_f(ctx, fade_min));
    }
    // The set stays shown only while battle_any_fighter_down holds; otherwise the next call starts
    // fading it out.
    if (BattleState::effect_state.get(ctx, b) == effect_shown && !battle_any_fighter_down(ctx, b, self))
        BattleState::effect_state.set(ctx, b, effect_hidden);
    // The comparison is exact because the clamp above stores exactly 1. While the set is fully
    // hidden the models are not posed and the clock stands still.
    if (BattleState::shade_request.get(ctx, b) != 1.0f) call(ctx, func_002F6B90, self, b, step);
}

// The Japanese release also resets the display objects' colour when the set has faded out.
static void effect_sequence(GuestContext* ctx, u32 b, f32 step, bool jp, u32 self) {
    switch (BattleState::effect_state.get(ctx, b)) {
    case effect_load: return effect_load_files(ctx, b, self);
    case effect_build: return effect_build_models(ctx, b, self);
    case effect_hidden:
    case effect_shown: return effect_fade(ctx, b, step, jp, self);
    default: return;
    }
}

GUEST_FUNCTION_EU(0x002F6CB0, 0x6A0, func_002F6CB0) { effect_sequence(ctx, arg<0>(ctx), arg_f<0>(ctx), false, self); }
GUEST_FUNCTION_JP(0x002FB990, 0x6A0, func_002F6CB0) { effect_sequence(ctx, arg<0>(ctx), arg_f<0>(ctx), true, self); }

// Acts only from the hidden state: a set still loading or building is not pushed ahead, and
// repeated calls on a shown set do not restart its motion. The shade is kept, so the fade in
// starts from its current value.
GUEST_FUNCTION_EU(0x002F7460, 0x30, func_002F7460) {
    u32 b = arg<0>(ctx);
    if (BattleState::effect_state.get(ctx, b) != effect_hidden) return;
    BattleState::effect_state.set(ctx, b, effect_shown);
    BattleState::effect_clock.set(ctx, b, 0.0f);
}

// Changes visibility only. The state and shade stay, so a later fade call can bring the objects
// back.
GUEST_FUNCTION_EU(0x002F7350, 0x80, func_002F7350) { effect_hide_all(ctx, arg<0>(ctx), 1, self); }

// The end of the set for the clash event; the Japanese release then resets the three display
// objects' colour (models never built are skipped, as for the hiding).
static void effect_clash_end(GuestContext* ctx, u32 b, bool jp, u32 self) {
    // The state is set whatever it was before, unlike in func_002F7460, and the objects are shown
    // at once without waiting for the fade.
    BattleState::effect_state.set(ctx, b, effect_shown);
    BattleState::effect_clock.set(ctx, b, 0.0f);
    effect_hide_all(ctx, b, 0, self);
    if (!jp) return;
    for (u32 m = 0; m < 3; ++m) {
        poll(ctx);
        u32 model = effect_model(ctx, b, m);
        if (model != 0) effect_colour_reset(ctx, model, self);
    }
}

GUEST_FUNCTION_EU(0x002F73D0, 0x90, func_002F73D0) { effect_clash_end(ctx, arg<0>(ctx), false, self); }
GUEST_FUNCTION_JP(0x002FC0D0, 0x90, func_002F73D0) { effect_clash_end(ctx, arg<0>(ctx), true, self); }

// Unlinks the models while they still exist, then releases the buffers, then destroys models and
// textures. Zeroing each slot keeps a second call from destroying them again. effect_state is not
// reset, so the fade must not run afterwards until the set has been loaded anew.
GUEST_FUNCTION_EU(0x002F7490, 0xE0, func_002F7490) {
    u32 b = arg<0>(ctx);
    for (u32 m = 0; m < 3; ++m) {
        poll(ctx);
        u32 model = effect_model(ctx, b, m);
        if (model != 0) call(ctx, func_001CA990, self, ld<u32>(ctx, model), (u32)effect_link_object);
    }
    for (u32 k = 0; k < 6; ++k) {
        poll(ctx);
        // After a finished build only the odd slots, the texture data, still hold buffers; if the
        // set ends before that, the model data is released here too.
        call(ctx, func_00100430, self, ld<u32>(ctx, effect_buffer_addr(b, k)));
        st<u32>(ctx, effect_buffer_addr(b, k), 0);
    }
    for (u32 m = 0; m < 3; ++m) {
        poll(ctx);
        u32 model = effect_model(ctx, b, m);
        if (model != 0) vcall(ctx, model, 12, 8, self, 1u);
        st<u32>(ctx, BattleState::effect_model.addr(b) + 4 * m, 0);
        u32 texture = ld<u32>(ctx, BattleState::effect_texture.addr(b) + 4 * m);
        // A texture keeps its vtable pointer at +60, a model at +12, so the two destroy calls
        // differ only in that offset.
        if (texture != 0) vcall(ctx, texture, 60, 8, self, 1u);
        st<u32>(ctx, BattleState::effect_texture.addr(b) + 4 * m, 0);
    }
}

}  // namespace guest

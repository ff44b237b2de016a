// The life a fighter comes back with: a table entry by its round counter, its gauge, and any
// life below zero it had, never less than 30.0.
#include "guest/base_objects/gauge_record.h"
#include "guest/drawables/drawables.h"

namespace guest {

namespace {
constexpr u32 comeback_life_table = 0x004B7BB0;  // f32 per round counter
constexpr u32 comeback_life_gauge = 0x87B0;      // the Fighter's GaugeRecord
}  // namespace

GUEST_FUNCTION_EU(0x00307120, 0x100, func_00307120) {
    u32 rec = arg<0>(ctx) + comeback_life_gauge;
    u32 k = GaugeRecord::count.get(ctx, rec);
    f32 a = fmadd(10.0f, 54.0f, ld_f(ctx, comeback_life_table + 4 * k));
    call(ctx, func_0031E890, self, rec);
    f32 b = fmadd(20.0f, 28.0f, ret_f_of(ctx));
    call(ctx, func_0031EDC0, self, rec);
    f32 n = 0.0f;
    if (ret_f_of(ctx) < 0.0f) {
        call(ctx, func_0031EDC0, self, rec);
        n = ret_f_of(ctx);
    }
    f32 life = fadd(fadd(a, b), n);
    if (life < 30.0f) life = 30.0f;
    call(ctx, func_0031EDD0, self, rec, life);
}

}  // namespace guest

// The computer fighter's parameter sets: the clamping setters every ParameterSet field is assigned
// through, and the table of 49 pairs (one per fighter id), built once from constants on first use
// and copied out by id.
#include "guest/parameter_sets/parameter_sets.h"

namespace guest {

GUEST_DECLARE_EU(func_003B7000);
GUEST_DECLARE_EU(func_003B7040);
GUEST_DECLARE2(func_003B6520, 0x003B6520, 0x003BCB30);
GUEST_DECLARE2(func_003B6570, 0x003B6570, 0x003BCB80);
GUEST_DECLARE_EU(func_003C6EA0);
GUEST_DECLARE_EU(func_003C6EF0);

namespace {

constexpr u32 parameter_constant_tables = 0x004BD780;
constexpr u32 parameter_table_built = 0x0050038C;  // gp-29668
constexpr u32 pair_count = 49, pair_size = 2 * ParameterSet::size_of;

void store_unit(GuestContext* ctx, f32 v) {
    st_f(ctx, arg<0>(ctx), unit_rule(v));
    ret(ctx, arg<0>(ctx));
}
void store_non_negative(GuestContext* ctx, f32 v) {
    st_f(ctx, arg<0>(ctx), non_negative_rule(v));
    ret(ctx, arg<0>(ctx));
}

// The five kinds of pair the table holds, fields +0 to +36 of the first and the second record.
struct PairValues {
    f32 first[10], second[10];
};
constexpr PairValues k_pairs[5] = {
    {{40.0f, 0.7f, 0.3f, 0.7f, 0.7f, 0.6f, 0.5f, 0.9f, 0.6f, 0.5f}, {20.0f, 0.9f, 0.7f, 0.9f, 0.8f, 0.8f, 0.6f, 0.5f, 0.6f, 0.9f}},
    {{50.0f, 0.7f, 0.7f, 0.6f, 0.4f, 0.6f, 0.5f, 0.9f, 0.6f, 0.5f}, {30.0f, 0.7f, 0.7f, 0.8f, 0.2f, 0.8f, 0.6f, 0.5f, 0.6f, 0.9f}},
    {{25.0f, 0.7f, 0.6f, 0.7f, 0.7f, 0.7f, 0.5f, 0.9f, 0.6f, 0.5f}, {15.0f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.6f, 0.5f, 0.6f, 0.9f}},
    {{40.0f, 0.6f, 0.2f, 0.7f, 0.7f, 0.6f, 0.5f, 0.9f, 0.6f, 0.5f}, {20.0f, 0.8f, 0.3f, 0.9f, 0.8f, 0.8f, 0.6f, 0.5f, 0.6f, 0.9f}},
    {{40.0f, 0.7f, 0.3f, 0.7f, 0.6f, 0.6f, 0.5f, 0.9f, 0.6f, 0.5f}, {20.0f, 0.9f, 0.7f, 0.9f, 0.4f, 0.8f, 0.6f, 0.5f, 0.6f, 0.9f}},
};

u32 pair_kind(u32 id) {
    switch (id) {
    case 3: case 8: case 13: case 47: return 1;
    case 19: return 2;
    case 21: case 36: return 3;
    case 32: case 43: return 4;
    default: return 0;
    }
}

// The constants of record r of the table (2 * id, and 2 * id + 1 for the second of the pair).
const f32* record_values(u32 r) { return (r & 1) ? k_pairs[pair_kind(r / 2)].second : k_pairs[pair_kind(r / 2)].first; }

// Assigns a whole record field by field in offset order, each field through its rule's setter.
void assign_record(GuestContext* ctx, u32 to, u32 from, GuestFunction non_negative, GuestFunction unit, u32 ra) {
    for (u32 k = 0; k < ParameterSet::elements; ++k) {
        poll(ctx);
        call(ctx, k < ParameterSet::fractions_from ? non_negative : unit, ra, to + 4 * k, from + 4 * k);
    }
}

// Record r of the table (2 * id, and 2 * id + 1 for the second), built in the temporary: the unit
// fields from +36 down, then the others from +24 down; then assigned to the table.
void fill_record(GuestContext* ctx, u32 r, u32 temp, u32 ra) {
    const f32* v = record_values(r);
    for (u32 k = ParameterSet::elements; k-- > 0;) {
        poll(ctx);
        call(ctx, k >= ParameterSet::fractions_from ? func_003B7000 : func_003B7040, ra, temp + 4 * k, v[k]);
    }
    assign_record(ctx, parameter_constant_tables + ParameterSet::size_of * r, temp, func_003B6570, func_003B6520, ra);
}

// Record r of the table as the fill leaves it, written straight into the temporary with the
// rules of the setters the fill calls.
void build_record(GuestContext* ctx, u32 r, u32 temp) {
    const f32* v = record_values(r);
    for (u32 k = ParameterSet::elements; k-- > 0;) {
        poll(ctx);
        st_f(ctx, temp + 4 * k, k >= ParameterSet::fractions_from ? unit_rule(v[k]) : non_negative_rule(v[k]));
    }
}

bool pair_exists(u32 id) {
    // The table has 49 pairs: an id past them would copy what lies beyond it.
    if (id < pair_count) return true;
    static bool logged;
    if (!logged) log_line("guest", "parameter sets: fighter id %u has no pair; the records are left as they are", id);
    logged = true;
    return false;
}

// The record an inner entry of the builder resumes the fill at. Each lies within one record's
// steps, which write the same constants again, so the fill resumes at that record's start.
u32 resumed_record(u32 at) {
    if (at >= 0x7498 && at <= 0x74D0) return 50;  // pair 25's first record, in its copy
    if (at >= 0x74D4 && at <= 0x74F8) return 51;  // pair 25's second record, in its building
    if (at == 0xA50C) return 72;                  // pair 36's first record, at its copy
    return 0;
}

}  // namespace

GUEST_FUNCTION_EU(0x003B7000, 0x40, func_003B7000) { store_unit(ctx, arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x003B7040, 0x20, func_003B7040) { store_non_negative(ctx, arg_f<0>(ctx)); }
GUEST_FUNCTION2(0x003B6520, 0x50, 0x003BCB30, 0x50, func_003B6520) { store_unit(ctx, ld_f(ctx, arg<1>(ctx))); }
GUEST_FUNCTION2(0x003B6570, 0x30, 0x003BCB80, 0x30, func_003B6570) { store_non_negative(ctx, ld_f(ctx, arg<1>(ctx))); }
GUEST_FUNCTION_EU(0x003C6EA0, 0x50, func_003C6EA0) { store_unit(ctx, ld_f(ctx, arg<1>(ctx))); }
GUEST_FUNCTION_EU(0x003C6EF0, 0x30, func_003C6EF0) { store_non_negative(ctx, ld_f(ctx, arg<1>(ctx))); }

// func_003B8B70($a0 fighter id, $a1 first record, $a2 second record).
GUEST_FUNCTION_EU(0x003B8B70, 0xE330, func_003B8B70) {
    u32 id = arg<0>(ctx) & 0xFFFF, first = arg<1>(ctx), second = arg<2>(ctx);
    u32 from = entry != 0 ? resumed_record(entry - self) : 0;
    if (from != 0 || ld<s8>(ctx, parameter_table_built) == 0) {
        Frame f(ctx, 0x40);
        u32 temp = f.at(0x10);
        for (u32 r = from; r < 2 * pair_count; ++r) {
            poll(ctx);
            fill_record(ctx, r, temp, self);
        }
        st<u8>(ctx, parameter_table_built, 1);
    }
    if (!pair_exists(id)) return;
    u32 pair = parameter_constant_tables + pair_size * id;
    assign_record(ctx, first, pair, func_003C6EF0, func_003C6EA0, self);
    assign_record(ctx, second, pair + ParameterSet::size_of, func_003C6EF0, func_003C6EA0, self);
}
// The Japanese builder. Where its table and its built flag lie in the Japanese program is not
// known, so it keeps neither: it builds the two records of the id in its frame, as the table
// holds them, and copies them out through its setters, which keep the same rules as the
// European copy's.
GUEST_FUNCTION_JP(0x003BF290, 0xE330, func_003B8B70) {
    u32 id = arg<0>(ctx) & 0xFFFF, first = arg<1>(ctx), second = arg<2>(ctx);
    if (!pair_exists(id)) return;
    Frame f(ctx, 0x40);
    u32 temp = f.at(0x10);
    for (u32 n = 0; n < 2; ++n) {
        poll(ctx);
        build_record(ctx, 2 * id + n, temp);
        assign_record(ctx, n ? second : first, temp, func_003B6570, func_003B6520, self);
    }
}

GUEST_ENTRY_EU(0x003C0008, func_003B8B70);
GUEST_ENTRY_EU(0x003C001C, func_003B8B70);
GUEST_ENTRY_EU(0x003C0024, func_003B8B70);
GUEST_ENTRY_EU(0x003C002C, func_003B8B70);
GUEST_ENTRY_EU(0x003C0038, func_003B8B70);
GUEST_ENTRY_EU(0x003C003C, func_003B8B70);
GUEST_ENTRY_EU(0x003C0040, func_003B8B70);
GUEST_ENTRY_EU(0x003C0044, func_003B8B70);
GUEST_ENTRY_EU(0x003C005C, func_003B8B70);
GUEST_ENTRY_EU(0x003C0068, func_003B8B70);
GUEST_ENTRY_EU(0x003C307C, func_003B8B70);

}  // namespace guest

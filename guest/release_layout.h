// Guest data addresses of the two releases. The Japanese release is the same program built at
// other addresses: a guest data address that differs between them is a DataAddr, written with
// its European address alone where a range below moves it, or with both addresses where the
// description gives them. It reads as the selected release's address. An address that no range
// covers does not compile: give both addresses, or add the range its description gives.
#pragma once
#include "runtime/guest.h"

namespace guest {

// Ranges of European data addresses and the distance each moves in the Japanese release.
struct DataShift {
    u32 first, last;
    u32 distance;
};
inline constexpr DataShift k_data_shifts[] = {
    {0x003D6520, 0x003DA5FF, 0x6780},  // the SDK libraries' data words and tables
    {0x003E9A30, 0x0040C347, 0x6880},  // the CRI libraries' records, words, tables and buffers
    {0x004153C0, 0x00418FFF, 0x6A00},  // their read-only data (texts, tables)
    {0x004A9B80, 0x004AE5FF, 0x6840},  // the CRI libraries' texts and tables
    {0x005005D0, 0x00523FFF, 0x6E80},  // the zero-filled words of the game's subsystems
    {0x00524FD8, 0x00527C08, 0x6E80},  // the zero-filled words of the menus and saves
    {0x00415380, 0x0041539F, 0x6A00},  // the static identity matrix of the element library
    {0x0048FF00, 0x0048FF0F, 0x67A0},  // the layout views' default field of view
    {0x004945B0, 0x0049467F, 0x67A0},  // the layout library's case and state tables
    {0x004C87B0, 0x004C9227, 0x6900},  // vtables of the root object and the element library
    {0x004C9228, 0x004C923F, 0x6920},  // the GS memory block's vtable
    {0x004C9240, 0x004CD3BF, 0x6930},  // vtables of the texture, model and layout classes
    {0x004FF7D4, 0x004FF843, 0x6E00},  // small data of the element and layout libraries
    {0x004CD3C0, 0x004D8A28, 0x6930},  // vtables of the factory classes, their parts and members
    {0x004E05A0, 0x004E1FB8, 0x6A80},  // vtables of the single-part factory classes
    {0x004D8A90, 0x004D8EA0, 0x6930},  // vtables of the menu widget levels (their Japanese families)
};

// The end of the European program's zero-filled data area (exclusive): its data addresses lie
// below it, those above the last range too.
inline constexpr u32 k_european_data_end = 0x0053C100;

// Never defined: reaching it while a constant is evaluated is the compile error.
void european_data_address_outside_every_japanese_range();

consteval u32 japanese_data_address(u32 eu) {
    for (const DataShift& s : k_data_shifts)  // no poll: evaluated by the compiler
        if (eu >= s.first && eu <= s.last) return eu + s.distance;
    european_data_address_outside_every_japanese_range();
    return 0;
}

struct DataAddr {
    consteval DataAddr(u32 european) : eu(european), jp(japanese_data_address(european)) {}
    constexpr DataAddr(u32 european, u32 japanese) : eu(european), jp(japanese) {}
    KV_INLINE operator u32() const { return is_jp() ? jp : eu; }
    u32 eu, jp;
};

// A guest data address that the descriptions give for the European program alone, read by a body
// that both programs run: in the Japanese release its use ends in the fatal dump naming it, as a
// call into nothing does, instead of reading the European address there.
KV_INLINE u32 eu_data(GuestContext* ctx, u32 eu, const char* what) {
    if (is_jp()) fatal(ctx, "%s: the Japanese address of the guest data at 0x%08X is not known", what, eu);
    return eu;
}
// The value of type T at such an address.
template <class T>
KV_INLINE T eu_ld(GuestContext* ctx, u32 eu, const char* what) {
    return ld<T>(ctx, eu_data(ctx, eu, what));
}

}  // namespace guest

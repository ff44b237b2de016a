// The Japanese GameMode and ModeCompanion base: the services the modes' Japanese bodies call, the
// class tables the base destructors leave, the pairs of Japanese and European addresses the modes
// fixtures fake alike, and the checks of what those destructors do. One name, one address: the
// Japanese services are named jp_*, the European ones keep the names of each test.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <map>

#include "runtime/guest.h"
#include "runtime/memory.h"

namespace jp_game_mode {

// GameMode's own steps.
constexpr u32 jp_mode_ctor = 0x001EA470, jp_mode_overlays = 0x001EA190, jp_mode_event = 0x001E9B10,
              jp_mode_release = 0x001E8AF0, jp_mode_members = 0x001EA330, jp_overlay_release = 0x002D2240;
// The object holder and the holder ring.
constexpr u32 jp_holder_set = 0x001E8F20, jp_holder_release = 0x001E8EB0, jp_holder_poll = 0x001E8E20,
              jp_holder_reset = 0x001E8FB0, jp_ring_store = 0x001E8CC0, jp_ring_reset = 0x001E8D80,
              jp_ring_poll = 0x001E8C20, jp_ring_release = 0x001E8C30;
// The mode's sounds through its fighter.
constexpr u32 jp_sound_at = 0x001E9AC0, jp_sound = 0x001E9A90;
// ModeCompanion: the base constructor, the anchor-point pass and counts, the entry destructor.
constexpr u32 jp_companion_ctor = 0x001EA3D0, jp_companion_points = 0x001E9CA0, jp_point_count = 0x001EA790,
              jp_point_count_follow = 0x001EA7A0, jp_companion_entry_dtor = 0x001E9840;
// The game heap's release, at one address in both releases.
constexpr u32 heap_free = 0x001004B0;

// The class tables the base destructors put back.
constexpr u32 jp_vt_game_mode = 0x004D7270, jp_vt_overlay = 0x004D71D8, jp_vt_companion = 0x004D7220,
              jp_vt_companion_table = 0x004D7208;

// Japanese callees and the European addresses a fixture's side effects and answers know them by,
// faked by every fixture that maps the Japanese release onto its European fakes.
inline const std::map<u32, u32> jp_shared_callees = {
    {jp_mode_ctor, 0x001E87D0},       {jp_mode_event, 0x001E8090}, {jp_mode_release, 0x001E7100},
    {jp_mode_overlays, 0x001E85F0},   {jp_mode_members, 0x001E86F0}, {jp_overlay_release, 0x002CEF60},
    {jp_sound_at, 0x001E8040},        {jp_sound, 0x001E8010},
    {0x002AF080, 0x002AC130},  // identity matrix
    {0x002AFDD0, 0x002ACE80},  // vector times matrix
    {0x0031EAB0, 0x00319D70},  // the slot's sphere
    {0x0031EAA0, 0x00319D60},  // the slot's shape
    {0x0031CDA0, 0x00318060},  // take a slot
    {0x0023F320, 0x0023C3F0},  // the impact burst
    {0x001953A0, 0x00194460},  // random number
};

// The words the Japanese GameMode destructor leaves in the mode at `mode`: its class table at +132
// and the overlay table in both overlays.
inline void expect_jp_mode_tables(GuestContext* c, u32 mode) {
    EXPECT_EQ(ld<u32>(c, mode + 132), jp_vt_game_mode);
    EXPECT_EQ(ld<u32>(c, mode + 48), jp_vt_overlay);
    EXPECT_EQ(ld<u32>(c, mode + 112), jp_vt_overlay);
}

// The Japanese GameMode destructor's work: the tables, the member clean-up once, both overlays
// released and `frees` heap frees. `count(fn)` is the number of calls to the fake at fn.
template <class Count>
void expect_jp_mode_destroyed(GuestContext* c, u32 mode, Count count, std::size_t frees) {
    expect_jp_mode_tables(c, mode);
    EXPECT_EQ(count(jp_mode_members), 1u);
    EXPECT_EQ(count(jp_overlay_release), 2u);
    EXPECT_EQ(count(heap_free), frees);
}

// The Japanese ModeCompanion base destructor's work on the companion at `comp`: its two class tables
// and the entry array deleted with the Japanese entry destructor; `array_deletes` are the calls to
// the array-delete fake.
template <class Calls>
void expect_jp_companion_destroyed(GuestContext* c, u32 comp, const Calls& array_deletes) {
    EXPECT_EQ(ld<u32>(c, comp + 20), jp_vt_companion);
    EXPECT_EQ(ld<u32>(c, comp + 16), jp_vt_companion_table);
    ASSERT_FALSE(array_deletes.empty());
    EXPECT_EQ(array_deletes[0].a[1], jp_companion_entry_dtor);
}

}  // namespace jp_game_mode

// The duel script task: the battle's scripted sequence of a match's two fighters. Five archive
// files chosen from the fighters' ids, five timeline scripts side by side and a list of sound
// cues, moved through its state word by the battle (play, stop) and by its own step.
#include "guest/frame_core/frame_core.h"
#include "guest/particle_emitters/particle_emitters.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

GUEST_DECLARE_EU(func_00321910);  // BaseObject base part
GUEST_DECLARE_EU(func_003217E0);  // slot index array
GUEST_DECLARE_EU(func_00321630);  // acquire a resource slot
GUEST_DECLARE_EU(func_00321440);  // advance the slots' loading
GUEST_DECLARE_EU(func_00321A60);  // a slot's loaded data
GUEST_DECLARE_EU(func_00321680);  // release the slots
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // attach package data
GUEST_DECLARE_EU(func_0022C610);  // TimelineScriptHolder constructor
GUEST_DECLARE_EU(func_0022C3F0);  // holder reset
GUEST_DECLARE_EU(func_0022BE40);  // holder context
GUEST_DECLARE_EU(func_0022B8A0);  // relocate a script block
GUEST_DECLARE_EU(func_0022C190);  // create the holder's player
GUEST_DECLARE_EU(func_0022BF30);  // start a holder
GUEST_DECLARE_EU(func_0022BD20);  // stop tracks
GUEST_DECLARE_EU(func_0022BB60);  // tracks stopped
GUEST_DECLARE_EU(func_0022BED0);  // end kind-2 tracks
GUEST_DECLARE_EU(func_0022BE50);  // kind-2 tracks ended
GUEST_DECLARE_EU(func_003136A0);  // cue list set-up
GUEST_DECLARE_EU(func_00313680);  // cue list rewind and pause
GUEST_DECLARE_EU(func_00313460);  // cue list step
GUEST_DECLARE_EU(func_001B5E20);  // stop a sound bank
GUEST_DECLARE2(func_0017BFE0, 0x0017BFE0, 0x0017CEE0);  // fold a character id
GUEST_DECLARE_EU(func_0035C810);  // per-variant resource id
GUEST_DECLARE2(func_00139590, 0x00139590, 0x00139590);  // the system object
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE(func_0013A470);  // add a child task
GUEST_DECLARE(func_00139AB0);  // end a task
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE_EU(func_001CB660);

namespace {

namespace DuelScriptTask {
constexpr Field<u32, 60> packages;
constexpr Field<u8, 64> byte64;
constexpr u32 holders = 68, contexts = 88;
constexpr Field<u32, 108> cues;
constexpr Field<u32, 112> context_word;
constexpr Field<u32, 116> word116;
constexpr Field<u32, 120> sound_bank;
constexpr Field<u32, 124> fighter_a;
constexpr Field<u32, 128> fighter_b;
constexpr u32 scripts = 5;
constexpr u16 priority = 1536;
constexpr u32 vt = 0x004CDD80, vt_items = 0x004CDD88, vt_links = 0x004CDD94;
// States of the step word.
constexpr u16 set_up = 0, loading = 1, ready = 255, play = 256, playing = 257, stop = 512, stopping = 513,
              end_scripts = 0xFF00, wait_scripts = 0xFF01, wait_tasks = 0xFF02;
}  // namespace DuelScriptTask

namespace ScriptPackageSet {
constexpr Field<u32, 0> indices;
constexpr Field<u32, 8> vtable;
constexpr u32 views = 12;
constexpr u32 size = 32;
constexpr u32 vt = 0x004CDDD0, vt_base = 0x004DE600;
constexpr u32 slot_destroy = 8, slot_release = 12, slot_poll = 16;
}  // namespace ScriptPackageSet

// The view of a loaded package: an ArchiveFile with the package table.
namespace ScriptPackageView {
constexpr u32 size = 36;
constexpr Field<u32, 16> vtable;
constexpr Field<u32, 20> entry_offsets;
constexpr Field<u32, 24> base;
}  // namespace ScriptPackageView

namespace ScriptContext {
constexpr Field<u32, 0> package;
constexpr Field<u32, 4> word;
constexpr Field<u32, 8> word8;
constexpr u32 size = 12;
}  // namespace ScriptContext

namespace ScriptHolder {
constexpr Field<u32, 0> task;
constexpr u32 size = 108;
constexpr u32 vptr = 40, slot_destroy = 8;
}  // namespace ScriptHolder

namespace CueList {
constexpr Field<u32, 4> bank;
constexpr u32 size = 56;
}  // namespace CueList

namespace D = DuelScriptTask;
namespace S = ScriptPackageSet;

constexpr u32 duel_cue_table = 0x003E8930;
constexpr u32 duel_script_file = 13208;
constexpr u32 duel_fighter_file = 1043, duel_fighter_script_file = 12990;


u32 duel_holder(GuestContext* ctx, u32 obj, u32 i) { return ld<u32>(ctx, obj + D::holders + 4 * i); }
u32 duel_context(GuestContext* ctx, u32 obj, u32 i) { return ld<u32>(ctx, obj + D::contexts + 4 * i); }

// Every holder answers non-zero from the query, asked in order up to the first 0.
bool duel_all(GuestContext* ctx, u32 obj, GuestFunction query, bool with_tracks, u32 ra) {
    for (u32 i = 0; i < D::scripts; ++i) {
        poll(ctx);
        u32 h = duel_holder(ctx, obj, i);
        u32 answer = with_tracks ? call(ctx, query, ra, h, -2) : call(ctx, query, ra, h);
        if (answer == 0) return false;
    }
    return true;
}

// The holders, the contexts, the cue list and the package set, each freed and forgotten.
void duel_release_members(GuestContext* ctx, u32 obj, u32 ra) {
    for (u32 i = 0; i < D::scripts; ++i) {
        poll(ctx);
        if (u32 h = duel_holder(ctx, obj, i)) vcall(ctx, h, ScriptHolder::vptr, ScriptHolder::slot_destroy, ra, 1u);
        st<u32>(ctx, obj + D::holders + 4 * i, 0);
        if (u32 c = duel_context(ctx, obj, i)) {
            ScriptContext::package.set(ctx, c, 0);
            ScriptContext::word.set(ctx, c, 0);
            ScriptContext::word8.set(ctx, c, 0);
            call(ctx, func_001004B0, ra, c);
        }
        st<u32>(ctx, obj + D::contexts + 4 * i, 0);
    }
    if (u32 list = D::cues.get(ctx, obj)) {
        // The stop parameter the driver is sent is not given for this stop: 0.
        if (u32 bank = CueList::bank.get(ctx, list)) call(ctx, func_001B5E20, ra, bank, 0u);
        call(ctx, func_001004B0, ra, list);
    }
    D::cues.set(ctx, obj, 0);
    if (u32 set = D::packages.get(ctx, obj)) vcall(ctx, set, S::vtable.offset, S::slot_destroy, ra, 1u);
    D::packages.set(ctx, obj, 0);
}

// The five files: the scripts' package, then each fighter's two files.
void duel_acquire_files(GuestContext* ctx, u32 obj, u32 set, u32 ra) {
    u32 a = call(ctx, func_0017BFE0, ra, D::fighter_a.get(ctx, obj));
    u32 b = call(ctx, func_0017BFE0, ra, D::fighter_b.get(ctx, obj));
    u32 files[5] = {duel_script_file, duel_fighter_file + a, duel_fighter_file + b, 0, 0};
    files[3] = call(ctx, func_0035C810, ra, duel_fighter_script_file + 5 * a);
    files[4] = call(ctx, func_0035C810, ra, duel_fighter_script_file + 5 * b);
    for (u32 i = 0; i < 5; ++i) {
        poll(ctx);
        call(ctx, func_00321630, ra, set, files[i], i, 0u);
    }
}

// Once the files are loaded: a context and a holder per script, then the cue list, paused.
void duel_build_scripts(GuestContext* ctx, u32 obj, u32 set, u32 ra) {
    u32 view0 = ld<u32>(ctx, set + S::views);
    // The scripts are read through the first view: without one there is nothing to play.
    if (KV_UNLIKELY(view0 == 0)) fatal(ctx, "func_001CB8C0: the script package has no view");
    for (u32 i = 0; i < D::scripts; ++i) {
        poll(ctx);
        u32 c = pe_alloc_checked(ctx, func_00100670, ScriptContext::size, ra, "func_001CB8C0");
        ScriptContext::package.set(ctx, c, 0);
        ScriptContext::word.set(ctx, c, 0);
        ScriptContext::word8.set(ctx, c, 0);
        st<u32>(ctx, obj + D::contexts + 4 * i, c);
        ScriptContext::package.set(ctx, c, ld<u32>(ctx, set + S::views + 4 * i));
        ScriptContext::word.set(ctx, c, D::context_word.get(ctx, obj));
        u32 h = pe_alloc_checked(ctx, func_00100670, ScriptHolder::size, ra, "func_001CB8C0");
        call(ctx, func_0022C610, ra, h, 1u);
        st<u32>(ctx, obj + D::holders + 4 * i, h);
        u32 layout = ld<u32>(ctx, call(ctx, func_00139590, ra) + 8);
        call(ctx, func_0022C3F0, ra, h, layout != 0 ? layout + 672 : 0u);
        call(ctx, func_0022BE40, ra, h, c);
        u32 offsets = ScriptPackageView::entry_offsets.get(ctx, view0);
        u32 block = ScriptPackageView::base.get(ctx, view0) + ld<u32>(ctx, offsets + 4 * (i + 1));
        call(ctx, func_0022B8A0, ra, block);
        call(ctx, func_0022C190, ra, h, block);
        call(ctx, func_0013A470, ra, obj, ScriptHolder::task.get(ctx, h));
    }
    u32 list = pe_alloc_checked(ctx, func_00100670, CueList::size, ra, "func_001CB8C0");
    CueList::bank.set(ctx, list, 0);
    D::cues.set(ctx, obj, list);
    call(ctx, func_003136A0, ra, list, D::sound_bank.get(ctx, obj), duel_cue_table);
    call(ctx, func_00313680, ra, list, 1u);
}

}  // namespace

GUEST_FUNCTION_EU(0x001CBF40, 0x90, func_001CBF40) {
    u32 obj = arg<0>(ctx);
    call(ctx, func_0013A040, self, obj, (u32)D::priority);
    Task::vtable.set(ctx, obj, D::vt);
    Task::vt_items.set(ctx, obj, D::vt_items);
    Task::vt_links.set(ctx, obj, D::vt_links);
    D::packages.set(ctx, obj, 0);
    for (u32 at = D::holders; at <= D::word116.offset + 4; at += 4) {
        poll(ctx);
        st<u32>(ctx, obj + at, 0);
    }
    D::byte64.set(ctx, obj, 0);
    ret(ctx, obj);
}

GUEST_FUNCTION_EU(0x001CBF30, 0x10, func_001CBF30) {
    u32 obj = arg<0>(ctx);
    D::context_word.set(ctx, obj, arg<1>(ctx));
    D::word116.set(ctx, obj, arg<2>(ctx));
    D::sound_bank.set(ctx, obj, arg<3>(ctx));
}

GUEST_FUNCTION_EU(0x001CBF10, 0x20, func_001CBF10) {
    u32 obj = arg<0>(ctx);
    D::fighter_a.set(ctx, obj, arg<1>(ctx) & 0xFFFF);
    D::fighter_b.set(ctx, obj, arg<2>(ctx) & 0xFFFF);
}

GUEST_FUNCTION_EU(0x001CB8C0, 0x5E0, func_001CB8C0) {
    u32 obj = arg<0>(ctx);
    f32 f = ld_f(ctx, default_draw_step);
    u16 s = Task::step.get(ctx, obj);
    u32 h0 = duel_holder(ctx, obj, 0);
    switch (s) {
    case D::set_up: {
        call(ctx, func_00100300, self, 1u);
        u32 set = pe_alloc_checked(ctx, func_00100670, S::size, self, "func_001CB8C0");
        call(ctx, func_00321910, self, set);
        S::vtable.set(ctx, set, S::vt);
        for (u32 i = 0; i < D::scripts; ++i) st<u32>(ctx, set + S::views + 4 * i, 0);  // no poll: five words
        D::packages.set(ctx, obj, set);
        call(ctx, func_003217E0, self, set, 5u);
        duel_acquire_files(ctx, obj, set, self);
        Task::step.set(ctx, obj, D::loading);
    }
        [[fallthrough]];
    case D::loading: {
        u32 set = D::packages.get(ctx, obj);
        if (vcall(ctx, set, S::vtable.offset, S::slot_poll, self) != 0) break;
        duel_build_scripts(ctx, obj, set, self);
        Task::step.set(ctx, obj, D::ready);
        break;
    }
    case D::play:
        for (u32 i = 0; i < D::scripts; ++i) {
            poll(ctx);
            call(ctx, func_0022BF30, self, duel_holder(ctx, obj, i));
        }
        call(ctx, func_00313680, self, D::cues.get(ctx, obj), 0u);
        call(ctx, func_00100300, self, 0u);
        Task::step.set(ctx, obj, D::playing);
        break;
    case D::stop:
        for (u32 i = 0; i < D::scripts; ++i) {
            poll(ctx);
            call(ctx, func_0022BD20, self, duel_holder(ctx, obj, i), -2);
        }
        Task::step.set(ctx, obj, D::stopping);
        [[fallthrough]];
    case D::stopping:
        // Without a first holder the stop does not wait on the scripts.
        if (h0 != 0 && !duel_all(ctx, obj, func_0022BB60, true, self)) break;
        Task::step.set(ctx, obj, D::end_scripts);
        [[fallthrough]];
    case D::end_scripts:
        if (h0 != 0) {
            for (u32 i = 0; i < D::scripts; ++i) {
                poll(ctx);
                call(ctx, func_0022BED0, self, duel_holder(ctx, obj, i));
            }
        }
        Task::step.set(ctx, obj, D::wait_scripts);
        [[fallthrough]];
    case D::wait_scripts:
        if (h0 != 0) {
            if (!duel_all(ctx, obj, func_0022BE50, false, self)) break;
            for (u32 i = 0; i < D::scripts; ++i) {
                poll(ctx);
                Task::step.set(ctx, ScriptHolder::task.get(ctx, duel_holder(ctx, obj, i)), 4);
            }
        }
        Task::step.set(ctx, obj, D::wait_tasks);
        [[fallthrough]];
    case D::wait_tasks: {
        if (h0 != 0) {
            bool ended = true;
            for (u32 i = 0; i < D::scripts && ended; ++i) {
                poll(ctx);
                ended = Task::state.get(ctx, ScriptHolder::task.get(ctx, duel_holder(ctx, obj, i))) == Task::ended;
            }
            if (!ended) break;
        }
        duel_release_members(ctx, obj, self);
        call(ctx, func_00139AB0, self, obj);
        break;
    }
    default:
        break;
    }
    if (u32 list = D::cues.get(ctx, obj)) call(ctx, func_00313460, self, list, f);
}

GUEST_FUNCTION_EU(0x001CB8B0, 0x10, func_001CB8B0) { ret(ctx, (s16)Task::step.get(ctx, arg<0>(ctx)) == 255 ? 1 : 0); }

GUEST_FUNCTION_EU(0x001CB830, 0x80, func_001CB830) {
    u32 obj = arg<0>(ctx);
    bool done = Task::step.get(ctx, obj) == D::playing && duel_holder(ctx, obj, 0) != 0 &&
                duel_all(ctx, obj, func_0022BB60, true, self);
    ret(ctx, done ? 1 : 0);
}

GUEST_FUNCTION_EU(0x001CB660, 0x140, func_001CB660) {
    u32 obj = arg<0>(ctx), flags = arg<1>(ctx);
    Task::vtable.set(ctx, obj, D::vt);
    Task::vt_items.set(ctx, obj, D::vt_items);
    Task::vt_links.set(ctx, obj, D::vt_links);
    duel_release_members(ctx, obj, self);
    call(ctx, func_00139F30, self, obj, 0u);
    object_free_by_flags(ctx, obj, flags, self);
    ret(ctx, obj);
}

// The destructor entries of the item-container and link tables.
GUEST_FUNCTION_EU(0x001CC130, 0x10, func_001CC130) {
    set_reg(ctx, A0, arg<0>(ctx) - Task::items_part);
    jump(ctx, func_001CB660);
}
GUEST_FUNCTION_EU(0x001CC140, 0x10, func_001CC140) {
    set_reg(ctx, A0, arg<0>(ctx) - Task::links_part);
    jump(ctx, func_001CB660);
}

GUEST_FUNCTION_EU(0x001CBFD0, 0xE0, func_001CBFD0) {
    u32 set = arg<0>(ctx);
    if (call(ctx, func_00321440, self, set) != 0) {
        ret(ctx, 1);
        return;
    }
    for (u32 i = 0; i < D::scripts; ++i) {
        poll(ctx);
        if (ld<u32>(ctx, set + S::views + 4 * i) != 0) continue;
        u32 view = call(ctx, func_00100670, self, ScriptPackageView::size);
        if (view != 0) {
            u32 data = call(ctx, func_00321A60, self, ld<u32>(ctx, S::indices.get(ctx, set) + 4 * i));
            call(ctx, func_00157630, self, view);
            ScriptPackageView::vtable.set(ctx, view, ResourcePackage::vt_package);
            call(ctx, func_001569F0, self, view, data);
        }
        st<u32>(ctx, set + S::views + 4 * i, view);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x001CC0B0, 0x80, func_001CC0B0) {
    u32 set = arg<0>(ctx);
    for (u32 i = 0; i < D::scripts; ++i) {
        poll(ctx);
        u32 at = set + S::views + 4 * i;
        if (u32 view = ld<u32>(ctx, at)) {
            vcall(ctx, view, ScriptPackageView::vtable.offset, 8, self, 1u);
            st<u32>(ctx, at, 0);
        }
    }
    call(ctx, func_00321680, self, set);
}

GUEST_FUNCTION_EU(0x001CB7A0, 0x90, func_001CB7A0) {
    u32 set = arg<0>(ctx), flags = arg<1>(ctx);
    S::vtable.set(ctx, set, S::vt);
    vcall(ctx, set, S::vtable.offset, S::slot_release, self);
    S::vtable.set(ctx, set, S::vt_base);
    vcall(ctx, set, S::vtable.offset, S::slot_release, self);
    object_free_by_flags(ctx, set, flags, self);
    ret(ctx, set);
}

GUEST_FUNCTION_EU(0x001CBEA0, 0x70, func_001CBEA0) {
    u32 obj = arg<0>(ctx), flags = arg<1>(ctx);
    S::vtable.set(ctx, obj, S::vt_base);
    vcall(ctx, obj, S::vtable.offset, S::slot_release, self);
    object_free_by_flags(ctx, obj, flags, self);
    ret(ctx, obj);
}

// Two functions of the same object file that nothing calls.
GUEST_FUNCTION_EU(0x001CB640, 0x10, func_001CB640) { ret(ctx, 0x004A8CD0); }
GUEST_FUNCTION_EU(0x001CB650, 0x10, func_001CB650) {}

}  // namespace guest

// The cell layout's test fixture, over the element library's: an archive of hand-built files
// behind fake file objects (the ResourcePackage vtable and the ArchiveFile calls), a stubbed
// scan-line timer, fakes of the task scheduler and the engine calls, and classes whose every
// vtable slot is a recording fake of its own (class n, slot s at k_slots + 0x1000 n + s).
#pragma once
#include <map>
#include <set>
#include <vector>

#include "guest/layout/layout.h"
#include "tests/guest/element2d/e2d_test.h"

namespace guest {
GUEST_DECLARE_EU(func_00164EE0);
GUEST_DECLARE_EU(func_00165F10);
GUEST_DECLARE_EU(func_001689D0);
GUEST_DECLARE_EU(func_001688A0);
GUEST_DECLARE_EU(func_00164390);
GUEST_DECLARE_EU(func_00164400);
GUEST_DECLARE_EU(func_001644A0);
GUEST_DECLARE2(func_00163040, 0x00163040, 0x00163C40);
GUEST_DECLARE_EU(func_00168AA0);
GUEST_DECLARE_EU(func_0016B540);
GUEST_DECLARE_EU(func_0016B410);
GUEST_DECLARE_EU(func_0016B4A0);
GUEST_DECLARE_EU(func_0016AAE0);
GUEST_DECLARE_EU(func_00167590);
GUEST_DECLARE_EU(func_0016C130);
GUEST_DECLARE_EU(func_0016BAE0);
GUEST_DECLARE_EU(func_0016C020);
GUEST_DECLARE_EU(func_0016C200);
GUEST_DECLARE_EU(func_0016BA30);
GUEST_DECLARE2(func_00163DF0, 0x00163DF0, 0x001649F0);
GUEST_DECLARE_EU(func_00168280);
GUEST_DECLARE_EU(func_00167F00);
GUEST_DECLARE_EU(func_001685F0);
GUEST_DECLARE_EU(func_00167980);
GUEST_DECLARE_EU(func_00167CE0);
GUEST_DECLARE_EU(func_00163AE0);
GUEST_DECLARE_EU(func_00164B90);
GUEST_DECLARE_EU(func_00164660);
GUEST_DECLARE_EU(func_0016D830);
GUEST_DECLARE_EU(func_0016DBE0);
GUEST_DECLARE_EU(func_0016D4F0);
GUEST_DECLARE_EU(func_0016DC20);
GUEST_DECLARE_EU(func_0016DDB0);
GUEST_DECLARE_EU(func_0016DD50);
GUEST_DECLARE_EU(func_0016DCE0);
GUEST_DECLARE_EU(func_0016DCC0);
GUEST_DECLARE_EU(func_0016DCD0);
GUEST_DECLARE_EU(func_0016DE70);
GUEST_DECLARE_EU(func_0016D610);
GUEST_DECLARE_EU(func_0016E340);
GUEST_DECLARE_EU(func_0016E620);
GUEST_DECLARE_EU(func_0016DFD0);
GUEST_DECLARE_EU(func_0016EBC0);
GUEST_DECLARE_EU(func_0016E740);
GUEST_DECLARE_EU(func_00165FD0);
GUEST_DECLARE_EU(func_001674E0);
GUEST_DECLARE_EU(func_00166410);
GUEST_DECLARE_EU(func_00166760);
GUEST_DECLARE_EU(func_00166AC0);
GUEST_DECLARE_EU(func_00169290);
GUEST_DECLARE_EU(func_0016C500);
GUEST_DECLARE_EU(func_0016C4A0);
GUEST_DECLARE_EU(func_0016D3E0);
GUEST_DECLARE_EU(func_0016B870);
GUEST_DECLARE_EU(func_0016E8B0);
GUEST_DECLARE_EU(func_0016EE90);
GUEST_DECLARE_EU(func_00166670);
GUEST_DECLARE_EU(func_00166E60);
GUEST_DECLARE_EU(func_00166D40);
GUEST_DECLARE_EU(func_001696A0);
}  // namespace guest

namespace cell_test {

using namespace guest;
using e2d_test::Call;
using e2d_test::g_calls;
using e2d_test::g_heap;
using e2d_test::g_returns;

inline constexpr u32 k_slots = 0x00740000;      // class n's slot s: k_slots + 0x1000 n + s
inline constexpr u32 k_class_vtables = 0x00770000;  // class n's vtable: + 0x400 n
inline constexpr u32 k_scheduler = 0x00780000;  // its word +8 is the root task
inline constexpr u32 k_root_task = 0x00780100;

// The archive: file index -> bytes. A package file is {"PKG", u16 count at +4, count + 1 u32
// offsets from +8, relative to the file}.
extern std::map<u32, std::vector<u8>> g_files;
extern std::vector<u32> g_timer;  // what the scan-line timer answers, in turn (then 0)
extern u32 g_busy_polls;          // busy answers of a file object's query before it answers 0
extern std::set<u32> g_refused;
extern u32 g_source_busy;  // busy answers of the PackageSource's poll before it answers 0   // block sizes the game heap refuses

std::vector<u8> package_file(const std::vector<std::vector<u8>>& entries);

// The elements the model element's build of model_file_a leaves.
inline constexpr u32 k_model_elements[2] = {0x00607000, 0x00608000};

// Classes of the fixture: 0 the layout's Task vtable, 1 the cells, 5 the element groups (guest
// vtable 0x4CD2E0), 6 the marker node, 7 the model element, 8 the mesh drawable; the others are
// the tests' own.
class CellTest : public e2d_test::ElementTest {
protected:
    void SetUp() override;
    // Class n's vtable (every slot its own fake); the address of slot s of class n.
    u32 class_vtable(u32 n);
    static u32 slot(u32 n, u32 s) { return k_slots + 0x1000 * n + s; }
    // The calls made to slot s of class n.
    std::vector<Call> slot_calls(u32 n, u32 s) const { return calls_to(slot(n, s)); }
    // Writes `bytes` into guest memory at `at`.
    void put(u32 at, const std::vector<u8>& bytes);
    // A constructed-looking CellLayout at `l`: every own field cleared, preset index 0xFFFF.
    void empty_layout(u32 l);
    // Model file A (archive file 5) read for the layout `l`, whose model element's build leaves
    // the two elements k_model_elements with their test packets at +240; the next call of
    // func_00166760 builds it.
    void model_file_a(u32 l);
};

// Little-endian builders of the hand-made files.
void put_u16(std::vector<u8>& v, u32 at, u16 x);
void put_u32(std::vector<u8>& v, u32 at, u32 x);
void put_f32(std::vector<u8>& v, u32 at, f32 x);

}  // namespace cell_test

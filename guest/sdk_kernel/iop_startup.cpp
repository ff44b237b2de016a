// The game's one-time bring-up of the IOP side, run from its system bring-up glue while the
// engine initialises: RPC set-up, CD library, IOP reboot and sync, IOP heap, client resets,
// DVD mode, the disc-type line and a small resident object; two deleting destructors beside it.
#include "guest/sdk_kernel/sdk_kernel.h"

namespace guest {

namespace {
constexpr DataAddr iop_startup_separator = 0x00415690;  // printed before and after each group of lines
constexpr DataAddr iop_startup_opening = 0x004156C0;
constexpr DataAddr iop_startup_closing = 0x00415710;
constexpr DataAddr iop_startup_iop_image = 0x004156F0;   // the IOP image's name
constexpr DataAddr iop_startup_disc_types = 0x00415520;  // the first disc-type text ("cannot be read")
constexpr DataAddr iop_startup_class_table{0x004C8770, 0x004CF070};  // of the resident object
constexpr DataAddr iop_startup_resident{0x0050008C, 0x00506F0C};  // word holding the resident object's address

// The text of each disc type the CD library reports, as an offset from the first text.
struct IopStartupDiscText {
    u32 type;
    u32 offset;
};
constexpr IopStartupDiscText iop_startup_disc_texts[] = {
    {0x00, 0x130},  // no disc
    {0x01, 0x118},  // detecting
    {0xFD, 0x100},  // audio CD
    {0xFE, 0x0E0},  // DVD video
    {0x11, 0x0B0},  // PlayStation CD with audio tracks
    {0x10, 0x090},  // PlayStation CD
    {0x13, 0x060},  // PlayStation 2 CD with audio tracks
    {0x12, 0x040},  // PlayStation 2 CD
    {0x14, 0x020},  // PlayStation 2 DVD
    {0xFF, 0x000},  // a disc that cannot be read
};
constexpr u32 iop_startup_other_disc = 0x150;

void iop_startup_print(GuestContext* ctx, u32 ra, u32 text) { call(ctx, printf, ra, text); }
}  // namespace

// Print the disc type; returns it.
GUEST_FUNCTION(0x00101F50, 0x180, func_00101F50) {
    u32 type = call(ctx, func_00123BE0, self);
    u32 offset = iop_startup_other_disc;
    for (const IopStartupDiscText& t : iop_startup_disc_texts)  // no poll: host data
        if (t.type == type) offset = t.offset;
    iop_startup_print(ctx, self, iop_startup_disc_types + offset);
    ret(ctx, type);
}

// The IOP start-up. The reboot and sync loops have no delay and no limit, as the game has them.
GUEST_FUNCTION(0x001020D0, 0x110, func_001020D0) {
    iop_startup_print(ctx, self, iop_startup_separator);
    iop_startup_print(ctx, self, iop_startup_opening);
    iop_startup_print(ctx, self, iop_startup_separator);
    call(ctx, func_001120C0, self, 0u);
    call(ctx, func_00123250, self, 0u);
    call(ctx, sceCdMmode, self, 2u);
    while (call(ctx, sceSifRebootIop, self, iop_startup_iop_image) == 0) poll(ctx);
    while (call(ctx, sceSifSyncIop, self) == 0) poll(ctx);
    call(ctx, func_001120C0, self, 0u);
    call(ctx, sceSifInitIopHeap, self);
    call(ctx, func_00116F48, self);
    call(ctx, func_00113A78, self);
    call(ctx, func_00123250, self, 0u);
    call(ctx, sceCdMmode, self, 2u);
    call(ctx, func_00123728, self, 0u);
    call(ctx, func_00101F50, self);
    iop_startup_print(ctx, self, iop_startup_separator);
    iop_startup_print(ctx, self, iop_startup_closing);
    iop_startup_print(ctx, self, iop_startup_separator);
    u32 object = call(ctx, func_00100670, self, 4u);
    if (object) st<u32>(ctx, object, iop_startup_class_table);
    st<u32>(ctx, iop_startup_resident, object);
}

// Deleting destructor of the resident object's class: $a0 object or 0, $a1 deletion flag.
GUEST_FUNCTION(0x00101F00, 0x50, func_00101F00) {
    u32 object = arg<0>(ctx);
    if (object) {
        st<u32>(ctx, object, iop_startup_class_table);
        if ((s16)arg<1>(ctx) > 0) call(ctx, func_001004B0, self, object);
    }
    ret(ctx, object);
}

// Deleting destructor of a class holding an engine pointer array at +4: a non-zero flag
// releases the array's storage, a positive one the object too.
GUEST_FUNCTION(0x001021E0, 0x60, func_001021E0) {
    u32 object = arg<0>(ctx), flag = arg<1>(ctx);
    if (object) {
        if (flag != 0) call(ctx, func_002AB240, self, object + 4, 0u);
        if ((s16)flag > 0) call(ctx, func_001004B0, self, object);
    }
    ret(ctx, object);
}

}  // namespace guest

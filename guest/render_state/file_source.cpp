// FileSource and FileOpener: a file read through ADXF by a name of its own (or, in subclasses, as
// a file of a partition), whose size is learnt once by opening it through a short-lived opener.
#include "guest/render_state/render_state.h"

namespace guest {

GUEST_FUNCTION_EU(0x002AD620, 0x70, func_002AD620) {
    u32 source = arg<0>(ctx), name = arg<1>(ctx);
    FileSource::name.set(ctx, source, 0);
    FileSource::table.set(ctx, source, rs_file_source_table);
    FileSource::size.set(ctx, source, -1);
    if (name != 0) {
        u32 bytes = call(ctx, strlen, self, name) + 1;
        u32 copy = rs_alloc_checked(ctx, func_00100530, bytes, self, "func_002AD620");
        FileSource::name.set(ctx, source, copy);
        call(ctx, strcpy, self, copy, name);
    }
    ret(ctx, source);
}

GUEST_FUNCTION_EU(0x002AD5C0, 0x60, func_002AD5C0) {
    u32 source = arg<0>(ctx), flags = arg<1>(ctx);
    if (source != 0) {
        FileSource::table.set(ctx, source, rs_file_source_table);
        call(ctx, func_00100430, self, FileSource::name.get(ctx, source));
        rs_free_by_flags(ctx, source, flags, self);
    }
    ret(ctx, source);
}

GUEST_FUNCTION_EU(0x002AD5B0, 0x10, func_002AD5B0) { ret(ctx, FileSource::name.get(ctx, arg<0>(ctx))); }

// Size: cached, or learnt by opening the file once (by name, or as a partition file).
GUEST_FUNCTION_EU(0x002AD4D0, 0xE0, func_002AD4D0) {
    u32 source = arg<0>(ctx);
    s32 cached = FileSource::size.get(ctx, source);
    if (cached >= 0) return ret(ctx, (u32)cached);
    s32 kind = (s32)vcall(ctx, source, FileSource::table.offset, FileSource::slot_kind, self);
    if (kind != 0 && kind != 1) fatal(ctx, "func_002AD4D0: file source %08X of kind %d has no opener", source, kind);
    u32 block = rs_alloc_checked(ctx, func_00100670, FileOpener::size_of, self, "func_002AD4D0");
    call(ctx, kind == 1 ? func_0029D980 : func_0029DE20, self, block, source);
    u32 size = vcall(ctx, block, FileOpener::table.offset, FileOpener::slot_size, self);
    FileSource::size.set(ctx, source, (s32)size);
    vcall(ctx, block, FileOpener::table.offset, 0x08, self, 1u);  // closes the file
    ret(ctx, size);
}

GUEST_FUNCTION_EU(0x002AD6E0, 0x20, func_002AD6E0) {
    FileOpener::table.set(ctx, arg<0>(ctx), rs_file_opener_table);
    ret(ctx, arg<0>(ctx));
}

GUEST_FUNCTION_EU(0x002AD690, 0x50, func_002AD690) {
    rs_destroy(ctx, FileOpener::table.offset, rs_file_opener_table, nullptr, self);
}

}  // namespace guest

// The texture file: a TextureImage built from the TIM2 picture its own archive file part reads,
// with the CLUT's alpha halved on request.
#include "guest/drawables/drawables.h"

namespace guest {

// Load step: 1 while the read runs, 0 once the texture is built.
GUEST_FUNCTION_EU(0x00304F70, 0x110, func_00304F70) {
    u32 tf = arg<0>(ctx);
    u32 picture = arg<1>(ctx);
    if (call(ctx, func_00157250, self, tf + TextureFile::file) != 0) {
        ret(ctx, 1);
        return;
    }
    if (TextureFile::built.get(ctx, tf) != 0) {
        ret(ctx, 0);
        return;
    }
    call(ctx, func_00157110, self, tf + TextureFile::file);
    u32 buffer = TextureFile::buffer.get(ctx, tf);
    if (buffer == 0) {
        // A file never opened leaves no picture to build from.
        static bool logged = false;
        if (!logged) log_line("guest", "texture file %08X: no picture was read; nothing built", tf);
        logged = true;
        ret(ctx, 0);
        return;
    }
    u32 colours = ld<u16>(ctx, buffer + 30);
    if (TextureFile::halve_alpha.get(ctx, tf) != 0 && colours != 0) {
        u32 clut = buffer + 16 + ld<u16>(ctx, buffer + 28) + ld<u32>(ctx, buffer + 24);
        for (u32 i = 0; i < colours; ++i) {
            poll(ctx);
            u32 w = ld<u32>(ctx, clut + 4 * i);
            u32 a = w >> 24;
            if (a != 0) st<u32>(ctx, clut + 4 * i, (w & 0x00FFFFFFu) | ((a >> 1) << 24));
        }
    }
    call(ctx, func_0014F0A0, self, tf, buffer, picture, (u32)-1, 0u);
    TextureFile::built.set(ctx, tf, 1);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00304EA0, 0x40, func_00304EA0) {
    u32 tf = arg<0>(ctx);
    TextureFile::built.set(ctx, tf, 0);
    call(ctx, func_00157590, self, tf + TextureFile::file);
    call(ctx, func_0014F7E0, self, tf + TextureFile::image);
    call(ctx, func_001004B0, self, TextureFile::buffer.get(ctx, tf));
    TextureFile::buffer.set(ctx, tf, 0);
}

GUEST_FUNCTION_EU(0x00304EE0, 0x90, func_00304EE0) {
    u32 tf = arg<0>(ctx);
    u32 flags = arg<1>(ctx);
    if (tf != 0) {
        TextureFile::image_vtable.set(ctx, tf, TextureFile::vt_image);
        TextureFile::file_vtable.set(ctx, tf, TextureFile::vt_file);
        vcall(ctx, tf, 60, TextureFile::slot_release, self);
        call(ctx, func_001575C0, self, tf + TextureFile::file, 0u);
        call(ctx, func_0014F8D0, self, tf + TextureFile::image, 0u);
        if (drawables_frees(flags)) call(ctx, func_001004B0, self, tf);
    }
    ret(ctx, tf);
}

// The destructor entered through the archive file part.
GUEST_FUNCTION_EU(0x00305D50, 0x10, func_00305D50) {
    set_reg(ctx, A0, arg<0>(ctx) - TextureFile::file);
    jump(ctx, func_00304EE0);
}

}  // namespace guest

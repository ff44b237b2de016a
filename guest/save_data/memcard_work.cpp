// The memory-card request layer: the flows hand one request at a time to the card client and ask
// once a frame whether it has finished, never waiting; the finished request's result becomes a
// request state and an error class the flows show as a status message.
#include "guest/save_data/save_data.h"

namespace guest {

namespace {

constexpr DataAddr memcard_icon_magic{0x004B29D8, 0x004B9220};
constexpr DataAddr memcard_icon_colours{0x00411F50, 0x004188F0};
constexpr DataAddr memcard_title_breaks{0x00411F90, 0x00418930};
// The three card modules, each with the line printed when its load fails.
constexpr DataAddr memcard_module_paths[3] = {{0x004B29E0, 0x004B9230}, {0x004B2A20, 0x004B9270},
                                              {0x004B2A60, 0x004B92B0}};
constexpr DataAddr memcard_module_failures[3] = {{0x004B2A00, 0x004B9250}, {0x004B2A40, 0x004B9290},
                                                 {0x004B2A80, 0x004B92D0}};

// The error class a finished request's error number (the low 16 bits of its result) sets; -1
// keeps the class the request was sent with, -2 counts the request as a success.
s32 memcard_error_class(u16 number) {
    switch (number) {
    case 0: return -2;
    case 0x9003: return 24;
    case 13: case 0x9004: case 0x8004: case 0x8003: return -1;
    case 134: return 7;
    case 47: return 6;
    case 0x9001: return 9;
    case 0x9002: case 90: return 10;
    case 23: case 28: case 17: return 13;
    case 19: return 12;
    case 111: case 22: case 20: case 0x8001: case 91: case 0x8002: case 16: return 11;
    case 2: return 8;
    default: return -2;
    }
}

// An accepted request runs with the class that stands should its failure be unclassified.
void memcard_sent(GuestContext* ctx, u32 work, u32 result, s32 preset) {
    if (result != 0) {
        ret(ctx, 0);
        return;
    }
    MemcardWork::error_class.set(ctx, work, preset);
    MemcardWork::state.set(ctx, work, MemcardWork::running);
    ret(ctx, 1);
}

// Copies a guest text into a field, cut to the field.
void memcard_copy_text(GuestContext* ctx, u32 to, u32 from, u32 field) {
    for (u32 i = 0; i + 1 < field; ++i) {
        poll(ctx);
        u8 c = ld<u8>(ctx, from + i);
        if (c == 0) return;
        st<u8>(ctx, to + i, c);
    }
}

void memcard_copy_words(GuestContext* ctx, u32 to, u32 from, u32 words) {
    for (u32 i = 0; i < words; ++i) {
        poll(ctx);
        st<u32>(ctx, to + 4 * i, ld<u32>(ctx, from + 4 * i));
    }
}

}  // namespace

GUEST_FUNCTION2(0x002DCC50, 0x1C0, 0x002E1280, 0x1C0, func_002DCC50) {
    u32 work = arg<0>(ctx);
    s32 done = (s32)call(ctx, func_00130F18, self, work + 1128, work + 1132);
    if (done == 0) {
        ret(ctx, 1);
        return;
    }
    if (done == 1) {
        MemcardWork::state.set(ctx, work, MemcardWork::failed);
        s32 cls = memcard_error_class((u16)MemcardWork::result.get(ctx, work));
        if (cls == -2) {
            MemcardWork::state.set(ctx, work, MemcardWork::succeeded);
        } else if (cls >= 0) {
            MemcardWork::error_class.set(ctx, work, cls);
        }
    }
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x002DCE10, 0x50, 0x002E1440, 0x50, func_002DCE10) {
    u32 work = arg<0>(ctx);
    memcard_sent(ctx, work, call(ctx, func_0012FFE8, self, MemcardWork::socket.get(ctx, work)), 5);
}

GUEST_FUNCTION2(0x002DCE60, 0x50, 0x002E1490, 0x50, func_002DCE60) {
    u32 work = arg<0>(ctx);
    memcard_sent(ctx, work, call(ctx, func_00130838, self, MemcardWork::socket.get(ctx, work), arg<1>(ctx), 0u), 0);
}

GUEST_FUNCTION2(0x002DCEB0, 0x40, 0x002E14E0, 0x40, func_002DCEB0) {
    u32 work = arg<0>(ctx);
    memcard_sent(ctx, work, call(ctx, func_00130768, self, MemcardWork::socket.get(ctx, work), arg<1>(ctx)), 2);
}

GUEST_FUNCTION2(0x002DCEF0, 0x60, 0x002E1520, 0x60, func_002DCEF0) {
    u32 work = arg<0>(ctx);
    MemcardWork::listed_size.set(ctx, work, 0);
    MemcardWork::listed_name.set(ctx, work, 0);
    u32 r = call(ctx, func_00130660, self, MemcardWork::socket.get(ctx, work), arg<1>(ctx), 0u, 1u,
                 work + MemcardWork::listed_entry, work + 1124);
    memcard_sent(ctx, work, r, 0);
}

GUEST_FUNCTION2(0x002DCF50, 0x50, 0x002E1580, 0x50, func_002DCF50) {
    u32 work = arg<0>(ctx);
    MemcardWork::card_type.set(ctx, work, 0);
    MemcardWork::formatted.set(ctx, work, 0);
    MemcardWork::free_space.set(ctx, work, 0);
    memcard_sent(ctx, work, call(ctx, func_001300E8, self, MemcardWork::socket.get(ctx, work), work + 1108), 0);
}

GUEST_FUNCTION2(0x002DCFA0, 0x50, 0x002E15D0, 0x50, func_002DCFA0) {
    u32 work = arg<0>(ctx);
    call(ctx, func_002DCC50, self, work);
    if (MemcardWork::socket.get(ctx, work) != -1) {
        call(ctx, func_0012FEA8, self, MemcardWork::socket.get(ctx, work));
        MemcardWork::socket.set(ctx, work, -1);
    }
    MemcardWork::state.set(ctx, work, MemcardWork::closed);
}

GUEST_FUNCTION2(0x002DCFF0, 0x170, 0x002E1620, 0x170, func_002DCFF0) {
    u32 d = arg<0>(ctx), title = arg<1>(ctx), list = arg<2>(ctx), copy = arg<3>(ctx);
    u32 erase = arg<4>(ctx), dir = arg<5>(ctx), colour = arg<6>(ctx), ambient = arg<7>(ctx);
    for (u32 i = 0; i < SaveIconDescriptor::size; i += 4) {
        poll(ctx);
        st<u32>(ctx, d + i, 0);
    }
    memcard_copy_text(ctx, d + SaveIconDescriptor::magic, memcard_icon_magic, 5);
    u32 variant = ld<u16>(ctx, variant_index);
    SaveIconDescriptor::second_line.set(ctx, d, (u16)ld<u32>(ctx, memcard_title_breaks + 4 * variant));
    SaveIconDescriptor::transparency.set(ctx, d, 0x60);
    memcard_copy_words(ctx, d + SaveIconDescriptor::colours, memcard_icon_colours, 16);
    memcard_copy_text(ctx, d + SaveIconDescriptor::title, title, 68);
    memcard_copy_text(ctx, d + SaveIconDescriptor::list_icon, list, 64);
    memcard_copy_text(ctx, d + SaveIconDescriptor::copy_icon, copy, 64);
    memcard_copy_text(ctx, d + SaveIconDescriptor::delete_icon, erase, 64);
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        memcard_copy_words(ctx, d + SaveIconDescriptor::light_dirs + 16 * i, dir, 4);
        memcard_copy_words(ctx, d + SaveIconDescriptor::light_colours + 16 * i, colour, 4);
    }
    memcard_copy_words(ctx, d + SaveIconDescriptor::ambient, ambient, 4);
}

// A failed open is left in the socket word, where the client's socket test refuses every request.
GUEST_FUNCTION2(0x002DD160, 0x50, 0x002E1790, 0x50, func_002DD160) {
    u32 work = arg<0>(ctx);
    MemcardWork::socket_params.set(ctx, work, 2);
    MemcardWork::socket_param1.set(ctx, work, 2);
    MemcardWork::socket_param2.set(ctx, work, 0);
    MemcardWork::socket.set(ctx, work, (s32)call(ctx, func_0012FE10, self, work + 964));
    MemcardWork::state.set(ctx, work, MemcardWork::open);
}

GUEST_FUNCTION2(0x002DD1B0, 0xA0, 0x002E17E0, 0xA0, func_002DD1B0) {
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        if ((s32)call(ctx, func_001177B8, self, (u32)memcard_module_paths[i], 0u, 0u) < 0)
            call(ctx, printf, self, (u32)memcard_module_failures[i]);
    }
    call(ctx, func_0012ED40, self);
    call(ctx, func_0012FC08, self, 0u);
}

}  // namespace guest

// The guest program's C++ run-time support: construction and destruction of object arrays, the
// walk of the static constructor list, and the exit-time destructor chain. Destructors are
// called with the flag -1: destroy in place, never release.
#include "guest/release_layout.h"
#include "port/hooks.h"

namespace guest {

namespace {

// The destructor chain's head: the most recently registered record, 0 when empty.
constexpr DataAddr cxx_chain_head{0x005005C8, 0x00507448};

// The static constructor list (end exclusive), and the pair of addresses passed on with it.
constexpr DataAddr cxx_ctor_list{0x004C86C0, 0x004CEFC0}, cxx_ctor_list_end{0x004C8770, 0x004CF070};
constexpr DataAddr cxx_ctor_pair_a{0x004EFA70, 0x004F6670}, cxx_ctor_pair_b{0x004FF748, 0x00506504};

// The 16-byte header in front of an array built by func_00102580.
namespace ArrayHeader {
constexpr Field<u32, 0x0> element_size;
constexpr Field<u32, 0x4> count;
constexpr Field<u32, 0x8> destructor;
}  // namespace ArrayHeader

// {next, destructor, object}: one registration on the destructor chain.
namespace DestructorRecord {
constexpr Field<u32, 0x0> next;
constexpr Field<u32, 0x4> destructor;
constexpr Field<u32, 0x8> object;
}  // namespace DestructorRecord

constexpr u32 CXX_DESTROY_IN_PLACE = 0xFFFFFFFFu;  // the flag -1

}  // namespace

GUEST_DECLARE(func_00100430);  // the game heap's array release

// func_00102580($a0 block, $a1 constructor, $a2 destructor, $a3 element size, $t0 count): writes
// the header {element size, count, destructor} into the block's first 16 bytes (the word at +12
// is left alone), constructs the elements after it in ascending order with constructor(element,
// 1), and returns block + 16; a null block does nothing and returns 0. A null constructor
// constructs nothing rather than calling address 0.
GUEST_FUNCTION(0x00102580, 0x100, func_00102580) {
    csel_arg_patch_b(ctx);
    u32 block = arg<0>(ctx), ctor = arg<1>(ctx), dtor = arg<2>(ctx), size = arg<3>(ctx), count = arg<4>(ctx);
    if (block == 0) {
        ret(ctx, 0);
        return;
    }
    ArrayHeader::element_size.set(ctx, block, size);
    ArrayHeader::count.set(ctx, block, count);
    ArrayHeader::destructor.set(ctx, block, dtor);
    u32 first = block + 16;
    if (ctor) {
        for (u32 i = 0; i < count; ++i) {
            poll(ctx);
            call_ptr(ctx, ctor, self, first + i * size, 1u);
        }
    }
    ret(ctx, first);
}

// func_001022C0($a0 first element, $a1 non-zero to destroy the elements): with a non-zero array,
// calls the header's destructor on every element from the last to the first with -1 (when the
// header names one), then releases the block, header included, through the game heap's array
// release func_00100430.
GUEST_FUNCTION(0x001022C0, 0xA0, func_001022C0) {
    u32 first = arg<0>(ctx), destroy = arg<1>(ctx);
    if (first == 0) return;
    u32 block = first - 16;
    if (destroy) {
        u32 size = ArrayHeader::element_size.get(ctx, block);
        u32 count = ArrayHeader::count.get(ctx, block);
        u32 dtor = ArrayHeader::destructor.get(ctx, block);
        if (dtor) {
            u32 element = first + size * count;
            for (u32 left = count; left > 0; --left) {
                poll(ctx);
                element -= size;
                call_ptr(ctx, dtor, self, element, CXX_DESTROY_IN_PLACE);
            }
        }
    }
    call(ctx, func_00100430, self, block);
}

// func_00102360($a0 array, $a1 destructor, $a2 element size, $a3 count): destroys the elements
// from the last to the first, destructor(element, -1), in its 80-byte frame.
GUEST_FUNCTION(0x00102360, 0x70, func_00102360) {
    u32 array = arg<0>(ctx), dtor = arg<1>(ctx), size = arg<2>(ctx), count = arg<3>(ctx);
    if (count == 0) return;
    Frame f(ctx, 80);
    f.save128(S0, 0);
    f.save128(S1, 16);
    f.save128(S2, 32);
    f.save128(S3, 48);
    f.save(RA, 64);
    u32 element = array + size * count;
    set_reg(ctx, S3, dtor);
    set_reg(ctx, S2, size);
    for (;;) {
        poll(ctx);
        element -= size;
        set_reg(ctx, S0, element);
        set_reg(ctx, S1, count);
        call_ptr(ctx, dtor, 0x001023A0, element, CXX_DESTROY_IN_PLACE);
        if (--count == 0) break;
    }
}

// func_001023D0($a0 array, $a1 constructor, $a2 destructor, $a3 element size, $t0 count):
// constructs the elements of a static array in place, first to last, constructor(element, 1).
// The destructor is only for its clean-up path, which a completed construction never takes.
GUEST_FUNCTION(0x001023D0, 0x100, func_001023D0) {
    u32 array = arg<0>(ctx), ctor = arg<1>(ctx), size = arg<3>(ctx), count = arg<4>(ctx);
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        call_ptr(ctx, ctor, self, array + i * size, 1u);
    }
}

// func_001042E0($a0, $a1): nothing, $v0 = 0.
GUEST_FUNCTION(0x001042E0, 0x8, func_001042E0) { ret(ctx, 0); }

// func_00102A80($a0 first entry, $a1 end, $a2, $a3): a computed call to each word from the first
// entry up to the end, in order (return address 0x102ABC), then func_001042E0($a2, $a3).
GUEST_FUNCTION(0x00102A80, 0x80, func_00102A80) {
    u32 at = arg<0>(ctx), end = arg<1>(ctx), second = arg<2>(ctx), second_end = arg<3>(ctx);
    Frame f(ctx, 80);
    f.save128(S0, 0);
    f.save128(S1, 16);
    f.save128(S2, 32);
    f.save128(S3, 48);
    f.save(RA, 64);
    set_reg(ctx, S1, second);
    set_reg(ctx, S2, second_end);
    set_reg(ctx, S3, end);
    if (at < end) {
        for (;;) {
            poll(ctx);
            set_reg(ctx, S0, at);
            call_ptr(ctx, ld<u32>(ctx, at), 0x00102ABC);
            at += 4;
            if (at >= end) break;
        }
    }
    call(ctx, func_001042E0, self, second, second_end);
}

// func_00102280: runs the static initialisers of the constructor list.
GUEST_FUNCTION(0x00102280, 0x40, func_00102280) {
    Frame f(ctx, 16);
    f.save(RA, 0);
    call(ctx, func_00102A80, self, cxx_ctor_list, cxx_ctor_list_end, cxx_ctor_pair_a, cxx_ctor_pair_b);
}

// func_00102A50($a0 object, $a1 destructor, $a2 record): puts the record at the head of the
// destructor chain and returns the object.
GUEST_FUNCTION(0x00102A50, 0x24, func_00102A50) {
    u32 object = arg<0>(ctx), dtor = arg<1>(ctx), record = arg<2>(ctx);
    u32 head = cxx_chain_head;
    DestructorRecord::next.set(ctx, record, ld<u32>(ctx, head));
    DestructorRecord::destructor.set(ctx, record, dtor);
    DestructorRecord::object.set(ctx, record, object);
    st<u32>(ctx, head, record);
    ret(ctx, object);
}

// func_001029F0: while the chain is not empty, takes its newest record off (before the call, so
// that a destructor registering another record has it run in the same pass) and calls
// destructor(object, -1) (return address 0x102A24).
GUEST_FUNCTION(0x001029F0, 0x60, func_001029F0) {
    Frame f(ctx, 16);
    f.save(RA, 0);
    u32 head = cxx_chain_head;
    for (u32 record = ld<u32>(ctx, head); record; record = ld<u32>(ctx, head)) {
        poll(ctx);
        st<u32>(ctx, head, DestructorRecord::next.get(ctx, record));
        call_ptr(ctx, DestructorRecord::destructor.get(ctx, record), 0x00102A24,
                 DestructorRecord::object.get(ctx, record), CXX_DESTROY_IN_PLACE);
    }
}

// func_00102260: runs the destructor chain.
GUEST_FUNCTION(0x00102260, 0x20, func_00102260) {
    Frame f(ctx, 16);
    f.save(RA, 0);
    call(ctx, func_001029F0, self);
}

}  // namespace guest

// The three-element package widget: it loads its package, builds three textures and three
// composite elements from it, poses them every frame with a spin and a pulse, and closes them
// before it releases everything.
#include "guest/libc/libc.h"
#include "guest/sprite_control/sprite_control.h"

namespace guest {

GUEST_DECLARE(func_001004B0);     // release a heap block
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_001022C0);     // array delete
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_00106578);  // matrix product
GUEST_DECLARE(func_0013AE00);  // rotate about y
GUEST_DECLARE2(func_0013FED0, 0x0013FED0, 0x001400B0);  // relocate a data block
GUEST_DECLARE2(func_00147BE0, 0x00147BE0, 0x00147DE0);  // look-at matrix
GUEST_DECLARE2(func_0014F2D0, 0x0014F2D0, 0x0014FC00);  // TextureImage from a TIM2 picture
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE_EU(func_00180B40);  // rotate about x
GUEST_DECLARE2(func_001CA9B0, 0x001CA9B0, 0x001CC2E0);  // append to a pointer list
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // mark a node dirty
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE_EU(func_003121E0);  // the pose
GUEST_DECLARE_EU(func_00312660);  // release

namespace {

constexpr u32 trio_file = 2240;
// These are guest addresses, not host functions. The array construction and the array delete each
// receive them, so each kind of part must be deleted with the destructor it was built with.
constexpr u32 trio_texture_ctor = 0x0014F940, trio_texture_dtor = 0x0014F8D0, trio_element_ctor = 0x00150D60,
              trio_element_dtor = 0x00150E60;
constexpr u32 trio_global = 0x0053BB10;
// These are addresses of tuning values in guest data, read afresh at every pose. trio_weights is
// three consecutive floats, one spin rate per element; trio_theta is handed over by address; the
// other six are a rate and an amplitude for each axis of the pulse.
constexpr u32 trio_weights = 0x004B78C8, trio_theta = 0x004B78D8, trio_wx = 0x004B78E0, trio_ax = 0x004B78E8,
              trio_wy = 0x004B78F0, trio_ay = 0x004B78F8, trio_wz = 0x004B7900, trio_az = 0x004B7908;
// The step goes from 0 to 1 to 255, and from 255 or 256 a nonzero closing leads through 0xFF00 and
// 0xFF01 to 0xFF02. The values -1 and 0xFF02 match no branch of the step, so it does nothing in
// them.
constexpr s32 trio_posing = 256, trio_built = 255, trio_close = 0xFF00, trio_wait = 0xFF01, trio_released = 0xFF02;

bool g_trio_alloc_logged = false;

// Callers check that the elements pointer is not zero first; with a zero base this would still
// give a plausible-looking small address.
u32 trio_element(GuestContext* ctx, u32 trio, u32 k) { return ElementTrio::elements.get(ctx, trio) + ElementTrio::element_size * k; }
u32 trio_list(GuestContext* ctx, u32 element) { return ld<u32>(ctx, element); }

// Logs the first failure of the run only, whichever trio it comes from. A failed load is retried
// every step and would otherwise write a line each time.
void trio_no_memory(u32 bytes) {
    if (g_trio_alloc_logged) return;
    g_trio_alloc_logged = true;
    log_line("guest", "element trio: no memory for %u bytes; the parts that need them are left out", bytes);
}

// The package's table: slot +8 delete, +12 open, +20 read, +24 reading, +28 finish, +32 size.
u32 trio_package_slot(GuestContext* ctx, u32 package, u32 slot, u32 self) {
    return vcall(ctx, package, ResourcePackage::vtable.offset, slot, self);
}

// True while any element has not finished its closing.
bool trio_elements_busy(GuestContext* ctx, u32 trio, u32 self) {
    // With no elements there is nothing to wait for, so a trio whose element allocation failed can
    // still close.
    if (ElementTrio::elements.get(ctx, trio) == 0) return false;
    for (u32 k = 0; k < 3; ++k) {
        poll(ctx);
        if (vcall(ctx, trio_list(ctx, trio_element(ctx, trio, k)), 276, 28, self) == 0) return true;
    }
    return false;
}

// Every pointer is zeroed after its release, because the other functions take zero to mean that
// the part is absent. The state is left alone: after a failed load it is still 0, which is what
// makes the next step start the load again.
void trio_release(GuestContext* ctx, u32 trio, u32 self) {
    u32 package = ElementTrio::package.get(ctx, trio);
    if (package != 0) vcall(ctx, package, ResourcePackage::vtable.offset, 8, self, 1u);
    ElementTrio::package.set(ctx, trio, 0);
    call(ctx, func_001004B0, self, ElementTrio::image.get(ctx, trio));
    ElementTrio::image.set(ctx, trio, 0);
    call(ctx, func_001022C0, self, ElementTrio::textures.get(ctx, trio), trio_texture_dtor);
    ElementTrio::textures.set(ctx, trio, 0);
    call(ctx, func_001022C0, self, ElementTrio::elements.get(ctx, trio), trio_element_dtor);
    ElementTrio::elements.set(ctx, trio, 0);
}

// Three textures and three elements from the package read; a part whose memory cannot be had is
// left out with every step that uses it.
void trio_build(GuestContext* ctx, u32 trio, u32 self) {
    // The offset table holds six entries relative to base: 0 to 2 are the pictures, 3 to 5 the
    // element data. Both fields are zero when the package is created, so this may run only after
    // the read has ended and the finish slot was called.
    u32 package = ElementTrio::package.get(ctx, trio);
    u32 base = ResourcePackage::base.get(ctx, package), offsets = ResourcePackage::offsets.get(ctx, package);
    u32 block = call(ctx, func_00100530, self, 208u);
    u32 textures = 0;
    if (block != 0) textures = call(ctx, func_00102580, self, block, trio_texture_ctor, trio_texture_dtor, TextureImage::size, 3u);
    if (textures == 0) trio_no_memory(208);
    // Stored even when it is 0, so that the release and the loop below both see that there are no
    // textures.
    ElementTrio::textures.set(ctx, trio, textures);
    for (u32 k = 0; textures != 0 && k < 3; ++k) {
        poll(ctx);
        call(ctx, func_0014F2D0, self, textures + TextureImage::size * k, base + ld<u32>(ctx, offsets + 4 * k),
             ElementTrio::picture.get(ctx, trio), (u32)-1, 0u);
    }
    block = call(ctx, func_00100530, self, 2320u);
    u32 elements = 0;
    if (block != 0) {
        elements = call(ctx, func_00102580, self, block, trio_element_ctor, trio_element_dtor, ElementTrio::element_size, 3u);
    }
    if (elements == 0) trio_no_memory(2320);
    ElementTrio::elements.set(ctx, trio, elements);
    for (u32 k = 0; elements != 0 && k < 3; ++k) {
        poll(ctx);
        // Element data follows the three pictures in the table: element 1 takes entry 4, at
        // offsets + 16.
        u32 data = base + ld<u32>(ctx, offsets + 4 * (k + 3));
        // The block is relocated where it lies, and must be before the element is given the same
        // address on the next lines.
        call(ctx, func_0013FED0, self, data);
        u32 e = trio_element(ctx, trio, k);
        vcall(ctx, e, 12, 12, self, data, 0u, 1u);
        u32 list = trio_list(ctx, e);
        st<u32>(ctx, ld<u32>(ctx, list + 256) + 4, 1);
        vcall(ctx, list, 276, 48, self, 128u);
        vcall(ctx, list, 276, 52, self, 0x8002u);
        call(ctx, func_001CA9B0, self, list, trio_global);
        // Element k wears texture k. If the textures could not be allocated it gets 0 instead, and
        // the element is still built.
        vcall(ctx, list, 276, 32, self, textures != 0 ? textures + TextureImage::size * k : 0u, 0u);
    }
}

}  // namespace

// State -1 keeps the step idle until func_003128E0 sets it to 0. The picture, parameter and pose
// are not set here; they come from func_003128E0 and func_003127F0.
GUEST_FUNCTION_EU(0x00312D70, 0x30, func_00312D70) {
    u32 trio = arg<0>(ctx);
    ElementTrio::package.set(ctx, trio, 0);
    ElementTrio::image.set(ctx, trio, 0);
    ElementTrio::textures.set(ctx, trio, 0);
    ElementTrio::elements.set(ctx, trio, 0);
    ElementTrio::state.set(ctx, trio, -1);
    ElementTrio::closing.set(ctx, trio, 0);
    ret(ctx, trio);
}

// Arms the load. Call it only while the trio holds nothing, since state 0 stores a new package and
// image over the old pointers without releasing them.
GUEST_FUNCTION_EU(0x003128E0, 0x10, func_003128E0) {
    ElementTrio::picture.set(ctx, arg<0>(ctx), arg<1>(ctx));
    ElementTrio::state.set(ctx, arg<0>(ctx), 0);
}

// The states are tested in ascending order against a local copy. Where a branch updates that copy
// as well as the field, the next state runs in the same call; where it sets only the field, the
// next state waits for the next step.
GUEST_FUNCTION_EU(0x003128F0, 0x480, func_003128F0) {
    u32 trio = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    s32 state = ElementTrio::state.get(ctx, trio);
    if (state == 0) {
        u32 package = call(ctx, func_00100670, self, ResourcePackage::size_of);
        if (package == 0) {
            trio_no_memory(ResourcePackage::size_of);
            return;  // tried again next step
        }
        call(ctx, func_00157630, self, package);
        // The package's table goes in after the base constructor has run, and before the open,
        // size and read slots are called through it.
        ResourcePackage::vtable.set(ctx, package, ResourcePackage::vt_package);
        ResourcePackage::offsets.set(ctx, package, 0);
        ResourcePackage::base.set(ctx, package, 0);
        ResourcePackage::types.set(ctx, package, 0);
        ResourcePackage::count.set(ctx, package, 0);
        ResourcePackage::flags.set(ctx, package, 0);
        // Stored before anything else can fail, so that trio_release below can find the package
        // and delete it.
        ElementTrio::package.set(ctx, trio, package);
        vcall(ctx, package, ResourcePackage::vtable.offset, 12, self, trio_file);
        // The size is asked for only after the open, and decides how large the image buffer must
        // be.
        u32 size = trio_package_slot(ctx, package, 32, self);
        u32 image = call(ctx, func_00100530, self, size);
        ElementTrio::image.set(ctx, trio, image);
        if (image == 0) {
            trio_no_memory(size);
            trio_release(ctx, trio, self);
            return;  // the load starts again next step
        }
        vcall(ctx, package, ResourcePackage::vtable.offset, 20, self, image, 0u, 0u);
        ElementTrio::state.set(ctx, trio, 1);
        state = 1;
    }
    if (state == 1) {
        u32 package = ElementTrio::package.get(ctx, trio);
        if (package != 0) {
            // Nonzero means the read is still running; the state stays 1 and the question is put
            // again next step.
            if (trio_package_slot(ctx, package, 24, self) != 0) return;
            trio_package_slot(ctx, package, 28, self);
        }
        trio_build(ctx, trio, self);
        ElementTrio::state.set(ctx, trio, trio_built);
        state = trio_built;
    }
    if (state == trio_built) {
        // Only the field changes, so the closing itself begins on the next step.
        if (ElementTrio::closing.get(ctx, trio) != 0) ElementTrio::state.set(ctx, trio, trio_close);
        return;
    }
    if (state == trio_posing) {
        if (ElementTrio::closing.get(ctx, trio) != 0) {
            ElementTrio::state.set(ctx, trio, trio_close);
            return;
        }
        // Time advances even when there are no elements to pose.
        f32 t = fadd(ElementTrio::time.get(ctx, trio), dt);
        ElementTrio::time.set(ctx, trio, t);
        u32 pose = ElementTrio::pose.get(ctx, trio);
        if (ElementTrio::elements.get(ctx, trio) == 0) return;
        // The pose block holds the position at +16 and the target at +32.
        call(ctx, func_003121E0, self, trio, pose + 16, pose + 32, trio_element(ctx, trio, 0), trio_element(ctx, trio, 1),
             trio_element(ctx, trio, 2), t);
        return;
    }
    if (state == trio_close) {
        for (u32 k = 0; ElementTrio::elements.get(ctx, trio) != 0 && k < 3; ++k) {
            poll(ctx);
            // Starts each element's closing with the parameter that func_003127F0 stored earlier.
            vcall(ctx, trio_element(ctx, trio, k), 12, 28, self, (u32)ElementTrio::parameter.get(ctx, trio));
        }
        ElementTrio::state.set(ctx, trio, trio_wait);
        state = trio_wait;
    }
    if (state == trio_wait) {
        // Nothing is released until all three elements report that they are done. Without elements
        // the release follows in the same call.
        if (trio_elements_busy(ctx, trio, self)) return;
        trio_release(ctx, trio, self);
        ElementTrio::state.set(ctx, trio, trio_released);
    }
}

// Keeps the address of the pose block, not its contents, so the block must stay valid while the
// trio is posing. If the elements are not built yet, the values are only stored and slot 24 is not
// called for them later.
GUEST_FUNCTION_EU(0x003127F0, 0x80, func_003127F0) {
    u32 trio = arg<0>(ctx);
    s32 parameter = arg<1, s32>(ctx);
    ElementTrio::parameter.set(ctx, trio, parameter);
    ElementTrio::pose.set(ctx, trio, arg<2>(ctx));
    for (u32 k = 0; ElementTrio::elements.get(ctx, trio) != 0 && k < 3; ++k) {
        poll(ctx);
        vcall(ctx, trio_element(ctx, trio, k), 12, 24, self, (u32)parameter, 0u);
    }
}

// Returns 1 while the package is being read, and 0 when there is no package or the read has ended.
// It is more than a query: in the last case it also calls the finish slot.
GUEST_FUNCTION_EU(0x00312870, 0x70, func_00312870) {
    u32 package = ElementTrio::package.get(ctx, arg<0>(ctx));
    if (package == 0) return ret(ctx, 0);
    if (trio_package_slot(ctx, package, 24, self) != 0) return ret(ctx, 1);
    trio_package_slot(ctx, package, 28, self);
    ret(ctx, 0);
}

// Returns 1 once every element has finished closing, and also when there are no elements.
GUEST_FUNCTION_EU(0x00312760, 0x90, func_00312760) { ret(ctx, trio_elements_busy(ctx, arg<0>(ctx), self) ? 0 : 1); }

// Hands the argument on to the object at +256 of each element's list, the one whose word at +4
// trio_build sets to 1.
GUEST_FUNCTION_EU(0x003126E0, 0x80, func_003126E0) {
    u32 trio = arg<0>(ctx);
    u32 a = arg<1>(ctx);
    for (u32 k = 0; ElementTrio::elements.get(ctx, trio) != 0 && k < 3; ++k) {
        poll(ctx);
        u32 root = ld<u32>(ctx, trio_list(ctx, trio_element(ctx, trio, k)) + 256);
        vcall(ctx, root, 16, 28, self, a);
    }
}

// Releases at once, without the wait for the elements that the step makes, and leaves the state as
// it was.
GUEST_FUNCTION_EU(0x00312660, 0x80, func_00312660) { trio_release(ctx, arg<0>(ctx), self); }

// The pose: each element looks along position-to-target, spins about y, pulses in scale and
// takes its own size factor.
GUEST_FUNCTION_EU(0x003121E0, 0x480, func_003121E0) {
    u32 position = arg<1>(ctx), target = arg<2>(ctx);
    u32 e[3] = {arg<3>(ctx), arg<4>(ctx), arg<5>(ctx)};
    f32 t = arg_f<0>(ctx);
    Frame f(ctx, 0x180);
    u32 l = f.at(0x10), rx = f.at(0x50), ry = f.at(0x90), m = f.at(0xD0), s = f.at(0x110), up = f.at(0x150),
        angle = f.at(0x160);
    for (u32 k = 0; k < 3; ++k) {
        poll(ctx);
        call(ctx, func_002AC130, self, l);
        st_f(ctx, up, 0.0f);
        // The up vector points along negative y.
        st_f(ctx, up + 4, -1.0f);
        st_f(ctx, up + 8, 0.0f);
        st_f(ctx, up + 12, 1.0f);
        call(ctx, func_00147BE0, self, l, position, target, up);
        call(ctx, func_002AC130, self, rx);
        call(ctx, func_00180B40, self, rx, trio_theta);
        call(ctx, func_002AC130, self, ry);
        // The spin starts at half a turn and grows with the element's own weight: with a weight of
        // 0.5, t = 2 gives pi + 1 radians.
        st_f(ctx, angle, fadd(3.14159274f, fmul(ld_f(ctx, trio_weights + 4 * k), t)));
        call(ctx, func_0013AE00, self, ry, angle);
        call(ctx, func_002ABB90, self, m, ry, rx);
        call(ctx, func_002ABB90, self, m, m, l);
        f32 kf = cvt_s_w((s32)k);
        // Replaces whatever translation the products left. Element k is shifted by k on all three
        // axes: from position (10, 20, 30), element 2 stands at (12, 22, 32).
        st_f(ctx, m + 48, fadd(ld_f(ctx, position), kf));
        st_f(ctx, m + 52, fadd(ld_f(ctx, position + 4), kf));
        st_f(ctx, m + 56, fadd(ld_f(ctx, position + 8), kf));
        st_f(ctx, m + 60, 1.0f);
        call(ctx, func_002AC130, self, s);
        call(ctx, cosf, self, fmul(ld_f(ctx, trio_wx), t));
        // Offsets 0, 20 and 40 are the diagonal of the matrix. X follows a cosine and y and z a
        // sine, so at t = 0 x is scaled by 1 plus its amplitude while y and z are at 1.
        st_f(ctx, s, fadd(1.0f, fmul(ld_f(ctx, trio_ax), ret_f_of(ctx))));
        call(ctx, sinf, self, fmul(ld_f(ctx, trio_wy), t));
        st_f(ctx, s + 20, fadd(1.0f, fmul(ld_f(ctx, trio_ay), ret_f_of(ctx))));
        call(ctx, sinf, self, fmul(ld_f(ctx, trio_wz), t));
        st_f(ctx, s + 40, fadd(1.0f, fmul(ld_f(ctx, trio_az), ret_f_of(ctx))));
        call(ctx, func_00106578, self, m, m, s);
        // Element 1 keeps its size, so it needs no second product. For the others the factor
        // multiplies the pulse: 1.1 becomes 1.43 for element 0 and 0.99 for element 2.
        if (k != 1) {
            f32 factor = k == 0 ? 1.3f : 0.9f;
            call(ctx, func_002AC130, self, s);
            st_f(ctx, s, factor);
            st_f(ctx, s + 20, factor);
            st_f(ctx, s + 40, factor);
            call(ctx, func_00106578, self, m, m, s);
        }
        u32 node = ld<u32>(ctx, e[k] + 4);
        call(ctx, func_002A1E20, self, node);
        // Copies the 64-byte matrix to the start of the node, 16 bytes at a time.
        for (u32 i = 0; i < 64; i += 16) {  // no poll: four rows
            st128(ctx, node + i, ld128(ctx, m + i));
        }
    }
}

}  // namespace guest

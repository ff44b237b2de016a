// The category pool's start, its per-frame loading of pictures and packages, the picture reader,
// the attach that builds its textures and registers its draw part, the teardown, and the pool
// family's small virtual operations and adjusting entries.
#include "guest/object_lists/object_lists.h"

namespace guest {

// A pool is started, loaded, attached and torn down here. func_00171FD0 builds the group table and
// the picture and texture arrays, then either reads its data before it returns or leaves that to
// func_00171CF0, which advances by the step word on each call. Both ways share the picture reader
// and pool_loading_picture_done, and the pictures field serves them as the index of the next
// picture and the number finished. Attach turns the read buffers into textures once per start, and
// func_00171710 takes everything down and clears the fields for another start.
GUEST_DECLARE_EU(func_001F1620);  // package part initialisation
GUEST_DECLARE_EU(func_001F13E0);  // first package loader start
GUEST_DECLARE_EU(func_001F1300);  // second package loader start
GUEST_DECLARE_EU(func_001F1010);  // one loader step
GUEST_DECLARE_EU(func_001F1230);  // the loaders within a frame's budget
GUEST_DECLARE_EU(func_001F14C0);  // package release
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_001022C0);     // array delete
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);  // TextureImage constructor
GUEST_DECLARE2(func_0014F8D0, 0x0014F8D0, 0x00150410);  // TextureImage destructor
GUEST_DECLARE2(func_0014F2D0, 0x0014F2D0, 0x0014FC00);  // texture build
GUEST_DECLARE_JP(func_0014F4A0);  // the Japanese texture build with a quarter and a stride flag
GUEST_DECLARE_JP(func_0014F220);  // the Japanese texture operation with a flag
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // texture support record constructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // its packets
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE_EU(func_0022AC70);  // a data block of the system object
GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE_EU(func_0013A4F0);  // start a top-level task
GUEST_DECLARE_EU(func_0013AA20);  // the task scheduler list
GUEST_DECLARE(func_0013A470);  // add a child task
GUEST_DECLARE(func_00139AB0);  // end a task
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // node mark dirty

namespace {
constexpr u32 pool_loading_system_picture = 1488;  // the system object's data block 3 stands for it
constexpr u32 pool_loading_archive_size = 20;
constexpr u32 pool_loading_archive_vtable = 16;
constexpr u32 pool_loading_support_size = 32;
constexpr u32 pool_loading_support_vtable = 28;
constexpr u32 pool_loading_root_vtable = 176 + 144;
constexpr u32 pool_loading_static_record = 0x00495030;
// ArchiveFile slots.
constexpr u32 archive_delete = 8, archive_open = 12, archive_read = 20, archive_poll = 24, archive_done = 28,
              archive_size = 32;
}  // namespace

// The file must not be 0 here, since its vtable word is read at once; the callers test it first.
static u32 pool_loading_archive_call(GuestContext* ctx, u32 file, u32 slot, u32 ra, u32 a1 = 0, u32 a2 = 0,
                                     u32 a3 = 0) {
    return vcall(ctx, file, pool_loading_archive_vtable, slot, ra, a1, a2, a3);
}

// The system object's data block 3, or 0 when its first word is 0.
static u32 pool_loading_system_block(GuestContext* ctx, u32 ra) {
    // The reader stores this address as a picture's buffer, and the teardown asks for it again to
    // tell that borrowed block from the buffers it must free.
    u32 first = ld<u32>(ctx, call(ctx, func_00139590, ra));
    return first != 0 ? call(ctx, func_0022AC70, ra, first, 3u) : 0;
}

// The read of a picture has finished: its release call, the file deleted, the picture counted.
static void pool_loading_picture_done(GuestContext* ctx, u32 pool, u32 ra) {
    // A pool without a file object still counts the picture, so the loading moves on instead of
    // waiting for a read that was not begun.
    u32 file = CategoryPool::file.get(ctx, pool);
    if (file != 0) {
        pool_loading_archive_call(ctx, file, archive_done, ra);
        pool_loading_archive_call(ctx, file, archive_delete, ra, 1u);
    }
    // Cleared together with the delete, so that the teardown does not delete the file a second
    // time.
    CategoryPool::file.set(ctx, pool, 0);
    CategoryPool::pictures.set(ctx, pool, (u16)(CategoryPool::pictures.get(ctx, pool) + 1));
}

// Begins the read of one picture and returns without waiting for it. The caller polls the file and
// then calls pool_loading_picture_done, which moves the index on.
GUEST_FUNCTION_EU(0x00171BD0, 0x120, func_00171BD0) {
    u32 pool = arg<0>(ctx);
    u32 file = call(ctx, func_00100670, self, pool_loading_archive_size);
    if (file != 0) call(ctx, func_00157630, self, file);
    CategoryPool::file.set(ctx, pool, file);
    // The count of finished pictures is the index of the next one. With one picture done, i is 1,
    // the id comes from record + 8 and the buffer address goes to buffers + 4.
    u32 i = CategoryPool::pictures.get(ctx, pool);
    u32 rec = id_range_record(CategoryPool::category.get(ctx, pool));
    u32 id = ld<u32>(ctx, rec + IdRangeRecord::picture_ids + 4 * i);
    u32 buffers = CategoryPool::buffers.get(ctx, pool);
    u32 word = buffers + 4 * i;
    // Without a buffer block there is nowhere to keep the picture: it counts as read.
    if (buffers == 0) return;
    // This picture needs no read: the word points at memory the system object owns, and the file
    // object made above stays unopened until the picture is counted.
    if (id == pool_loading_system_picture) {
        st<u32>(ctx, word, pool_loading_system_block(ctx, self));
        return;
    }
    if (file == 0) return;
    // The file is opened before its size is asked, and the size sets the buffer. The buffer's
    // address goes into the pool's word before the read begins, so attach and teardown can find
    // it.
    pool_loading_archive_call(ctx, file, archive_open, self, id);
    u32 size = pool_loading_archive_call(ctx, file, archive_size, self);
    u32 buffer = call(ctx, func_00100530, self, size);
    st<u32>(ctx, word, buffer);
    pool_loading_archive_call(ctx, file, archive_read, self, buffer, 0u, 0u);
}

// The Japanese start builds 80-byte textures over the Japanese records (the European size: its
// Japanese neighbours lie in another order). Its element constructors and destructors have no
// known Japanese address, so it names them where it would pass them.
GUEST_FUNCTION2(0x00171FD0, 0x310, 0x00172CF0, 0x310, func_00171FD0) {
    u32 pool = arg<0>(ctx), category = arg<1>(ctx), groups = arg<2>(ctx), parent = arg<3>(ctx), at_once = arg<4>(ctx);
    // The category is stored first because the reader, the step and the attach all find their id
    // range record through it.
    CategoryPool::category.set(ctx, pool, category);
    call(ctx, func_001F1620, self, pool + CategoryPool::package, 64u);
    u32 count = groups & 0xFFFF;
    CategoryPool::group_count.set(ctx, pool, (u16)count);
    // The block is 16 bytes larger than the records, so 5 groups ask for 96 bytes. The pool keeps
    // the address that the array construction returns, not the block's, and the teardown passes
    // that same address to the array delete.
    u32 block = call(ctx, func_00100530, self, count * PoolGroup::size + 16);
    u32 table = 0;
    if (block != 0) {
        u32 ctor = eu_data(ctx, 0x001722E0u, "the pool group constructor");
        u32 dtor = eu_data(ctx, 0x001719A0u, "the pool group destructor");
        table = call(ctx, func_00102580, self, block, ctor, dtor, PoolGroup::size, count);
    }
    CategoryPool::groups.set(ctx, pool, table);
    u32 rec = id_range_record(category);
    u32 n = IdRangeRecord::picture_count.get(ctx, rec);
    // Zero in both words tells the attach, the reader and the teardown that there is nothing to
    // build, fill or free.
    if (n == 0) {
        CategoryPool::buffers.set(ctx, pool, 0);
        CategoryPool::textures.set(ctx, pool, 0);
    } else {
        u32 buffers = call(ctx, func_00100530, self, n * 4);
        CategoryPool::buffers.set(ctx, pool, buffers);
        const u32 texture_size = rel(64u, 80u);
        // Two textures take 2 * 64 + 16 = 144 bytes in the European layout and 2 * 80 + 16 = 176
        // in the Japanese.
        u32 tex_block = call(ctx, func_00100530, self, n * texture_size + 16);
        u32 textures = 0;
        if (tex_block != 0) {
            u32 ctor = eu_data(ctx, 0x0014F940u, "the TextureImage constructor");
            u32 dtor = eu_data(ctx, 0x0014F8D0u, "the TextureImage destructor");
            textures = call(ctx, func_00102580, self, tex_block, ctor, dtor, texture_size, n);
        }
        CategoryPool::textures.set(ctx, pool, textures);
        // The reader leaves a word untouched when it has no file object, so a 0 put here means
        // that the picture has no data.
        for (u32 i = 0; buffers != 0 && i < n; ++i) {
            poll(ctx);
            st<u32>(ctx, buffers + 4 * i, 0);
        }
    }
    // The pool is itself the task: without a parent it joins the scheduler's list, otherwise it
    // becomes the parent's child.
    if (parent == 0) {
        call(ctx, func_0013A4F0, self, call(ctx, func_0013AA20, self), pool);
    } else {
        call(ctx, func_0013A470, self, parent, pool);
    }
    // The defaults describe a pool that has nothing to load and is running. Only a start in the
    // background with at least one picture changes them, to loading 1 and step 0.
    CategoryPool::loading.set(ctx, pool, 0);
    CategoryPool::step.set(ctx, pool, CategoryPool::running);
    CategoryPool::pictures.set(ctx, pool, 0);
    if (at_once == 0) {
        if (n != 0) {
            CategoryPool::loading.set(ctx, pool, 1);
            CategoryPool::step.set(ctx, pool, 0);
        }
    } else {
        // Reads the pictures one after another and waits for each. The loop ends even when no file
        // object could be made, because pool_loading_picture_done raises the count regardless.
        while (CategoryPool::pictures.get(ctx, pool) < n) {
            poll(ctx);
            call(ctx, func_00171BD0, self, pool);
            u32 file = CategoryPool::file.get(ctx, pool);
            while (file != 0 && pool_loading_archive_call(ctx, file, archive_poll, self) != 0) poll(ctx);
            pool_loading_picture_done(ctx, pool, self);
        }
        // The at-once way loads the first package only; the second is requested by step 4 of
        // func_00171CF0.
        u32 first = IdRangeRecord::first_package.get(ctx, rec);
        if (first != 0) {
            call(ctx, func_001F13E0, self, pool + CategoryPool::package, first);
            while (call(ctx, func_001F1010, self, pool + CategoryPool::package) != 0) poll(ctx);
        }
    }
    // The root node is initialised on either way, before a background load has finished. Clearing
    // attached afterwards permits one attach for this start.
    vcall(ctx, pool + CategoryPool::root, PoolObject::vtable, PoolObject::slot_init, self);
    CategoryPool::attached.set(ctx, pool, 0);
}

// Each call carries out one step and leaves the next for a later call. With two pictures and both
// packages the step word goes 0, 1, 0, 1, 2, 3, 4, 5 and then 100, staying at 1, 3 or 5 for as
// long as the read or the loader is busy.
GUEST_FUNCTION_EU(0x00171CF0, 0x2E0, func_00171CF0) {
    u32 pool = arg<0>(ctx);
    u32 rec = id_range_record(CategoryPool::category.get(ctx, pool));
    u32 package = pool + CategoryPool::package;
    switch (CategoryPool::step.get(ctx, pool)) {
    case CategoryPool::running:
        object_lists_step_busy_groups(ctx, pool, self);
        break;
    case 0:
        call(ctx, func_00171BD0, self, pool);
        CategoryPool::step.set(ctx, pool, 1);
        break;
    case 1: {
        u32 file = CategoryPool::file.get(ctx, pool);
        // A nonzero poll means the read is still under way. No file object counts as finished.
        if (file != 0 && pool_loading_archive_call(ctx, file, archive_poll, self) != 0) break;
        pool_loading_picture_done(ctx, pool, self);
        // The count has just been raised: with 2 pictures, a count of 1 goes back to step 0 for
        // the next read and a count of 2 goes on to the packages.
        CategoryPool::step.set(ctx, pool,
                               CategoryPool::pictures.get(ctx, pool) < IdRangeRecord::picture_count.get(ctx, rec) ? 0 : 2);
        break;
    }
    case 2: {
        u32 id = IdRangeRecord::first_package.get(ctx, rec);
        // No first package skips the wait in step 3 but still lets step 4 look for a second one.
        if (id == 0) {
            CategoryPool::step.set(ctx, pool, 4);
            break;
        }
        call(ctx, func_001F13E0, self, package, id);
        CategoryPool::step.set(ctx, pool, 3);
        break;
    }
    case 3:
        // The loader answers 0 when no work is left, and the step stays here until then.
        if (call(ctx, func_001F1230, self, package) == 0) CategoryPool::step.set(ctx, pool, 4);
        break;
    case 4: {
        u32 id = IdRangeRecord::second_package.get(ctx, rec);
        // The loading flag falls in the same call that sets the running step, here and in step 5,
        // so a caller that sees 0 from func_00171BC0 finds the pool past its loading.
        if (id == 0) {
            CategoryPool::step.set(ctx, pool, CategoryPool::running);
            CategoryPool::loading.set(ctx, pool, 0);
            break;
        }
        call(ctx, func_001F1300, self, package, id);
        CategoryPool::step.set(ctx, pool, 5);
        break;
    }
    case 5:
        if (call(ctx, func_001F1230, self, package) == 0) {
            CategoryPool::step.set(ctx, pool, CategoryPool::running);
            CategoryPool::loading.set(ctx, pool, 0);
        }
        break;
    default:
        // A step value outside the known ones ends the pool's task.
        call(ctx, func_00139AB0, self, pool);
        break;
    }
}

// Steps 1 to 3 of attach, the same in both programs: once per start, the texture support record,
// the draw part registered with its owner.
static bool pool_loading_attach_begin(GuestContext* ctx, u32 pool, u32 support, u32 owner, u32 ra) {
    // A repeated attach returns false, and the callers then build no textures. The start and the
    // teardown clear the mark.
    if (CategoryPool::attached.get(ctx, pool) != 0) return false;
    CategoryPool::attached.set(ctx, pool, 1);
    // A record given by the caller is borrowed: the ownership byte stays 0 and the teardown only
    // forgets the address. A record made below is the pool's own and is deleted there.
    if (support != 0) {
        CategoryPool::texture_support.set(ctx, pool, support);
        CategoryPool::owns_texture_support.set(ctx, pool, 0);
    } else if (IdRangeRecord::picture_count.get(ctx, id_range_record(CategoryPool::category.get(ctx, pool))) == 0) {
        CategoryPool::owns_texture_support.set(ctx, pool, 0);
    } else {
        u32 record = call(ctx, func_00100670, ra, pool_loading_support_size);
        if (record != 0) {
            call(ctx, func_0014FE60, ra, record);
            CategoryPool::texture_support.set(ctx, pool, record);
            call(ctx, func_0014FCE0, ra, record, 256u, 256u, 0u, 1u);
            CategoryPool::owns_texture_support.set(ctx, pool, 1);
        } else {
            CategoryPool::texture_support.set(ctx, pool, 0);
        }
    }
    u32 part = pool + CategoryPool::draw_part;
    // The part has a single next link and so can stand in only one owner's list; it leaves the old
    // owner before the new one adds it.
    if (CategoryPool::draw_owner.get(ctx, pool) != 0) vcall(ctx, part, 12, PoolOwner::slot_detach, ra);
    if (owner == 0) owner = default_draw_owner;
    vcall(ctx, owner, PoolOwner::vtable.offset, PoolOwner::slot_add_child, ra, part);
    return true;
}

GUEST_FUNCTION_EU(0x00171A40, 0x180, func_00171A40) {
    u32 pool = arg<0>(ctx);
    if (!pool_loading_attach_begin(ctx, pool, arg<3>(ctx), arg<4>(ctx), self)) return;
    u32 textures = CategoryPool::textures.get(ctx, pool);
    // Textures are built for the pictures finished so far, each from the buffer word of the same
    // index. Texture 2 lies at textures + 128.
    for (u32 i = 0; textures != 0 && i < CategoryPool::pictures.get(ctx, pool); ++i) {
        poll(ctx);
        u32 texture = textures + 64 * i;
        call(ctx, func_0014F2D0, self, texture, ld<u32>(ctx, CategoryPool::buffers.get(ctx, pool) + 4 * i),
             CategoryPool::texture_support.get(ctx, pool), texture, 0u);
    }
}

// The Japanese flag test: kept unless twice the picture's size exceeds the canvas packet's.
static u32 pool_loading_jp_flag(GuestContext* ctx, u32 pool, u32 width, u32 height, u32 flag) {
    // The canvas size is read through the support record, which must be set by now. For a canvas
    // of 512 by 256, a picture of 256 by 128 doubles to exactly that size and keeps the flag,
    // while a width of 257 gives 514 and turns it into 0.
    u32 canvas = ld<u32>(ctx, CategoryPool::texture_support.get(ctx, pool));
    if (2 * width > ld<u32>(ctx, canvas + 8) || 2 * height > ld<u32>(ctx, canvas + 12)) return 0;
    return flag;
}

GUEST_FUNCTION_JP(0x00172710, 0x180, func_00171A40) {
    u32 pool = arg<0>(ctx), flag = arg<2>(ctx);
    if (!pool_loading_attach_begin(ctx, pool, arg<3>(ctx), arg<4>(ctx), self)) return;
    u32 textures = CategoryPool::textures.get(ctx, pool);
    for (u32 i = 0; textures != 0 && i < CategoryPool::pictures.get(ctx, pool); ++i) {
        poll(ctx);
        u32 picture = ld<u32>(ctx, CategoryPool::buffers.get(ctx, pool) + 4 * i);
        // A word still at 0 has no picture data to take the size from, so its texture is left
        // unbuilt.
        if (picture == 0) continue;
        u32 texture = textures + 80 * i;
        // The size comes from the picture's own header, because the texture has not been built
        // yet.
        u32 f = pool_loading_jp_flag(ctx, pool, ld<u16>(ctx, picture + 36), ld<u16>(ctx, picture + 38), flag);
        // The attach gives no stride flag ($t1): 0, as the European attach's build gets.
        call(ctx, func_0014F4A0, self, texture, picture, CategoryPool::texture_support.get(ctx, pool), texture, f, 0u);
    }
}

// The European program does nothing in this operation; only the Japanese one applies a flag to
// built textures.
GUEST_FUNCTION_EU(0x00171A30, 0x10, func_00171A30) {}

// Applies a new flag to textures that already exist, so the sizes come from the texture records
// and not from the pictures. It needs the support record that attach sets, since both the flag
// test and the call read through it.
GUEST_FUNCTION_JP(0x00172650, 0xC0, func_00171A30) {
    u32 pool = arg<0>(ctx), flag = arg<1>(ctx);
    u32 textures = CategoryPool::textures.get(ctx, pool);
    for (u32 i = 0; textures != 0 && i < CategoryPool::pictures.get(ctx, pool); ++i) {
        poll(ctx);
        u32 texture = textures + 80 * i;
        u32 f = pool_loading_jp_flag(ctx, pool, ld<u16>(ctx, texture + 52), ld<u16>(ctx, texture + 54), flag);
        call(ctx, func_0014F220, self, texture, f, ld<u32>(ctx, CategoryPool::texture_support.get(ctx, pool)), textures);
    }
}

GUEST_FUNCTION_EU(0x00171BC0, 0x10, func_00171BC0) { ret(ctx, CategoryPool::loading.get(ctx, arg<0>(ctx))); }

// Takes the pool down in the order its parts depend on each other, with the pad callback out of
// the engine's list until the end.
GUEST_FUNCTION_EU(0x00171710, 0x120, func_00171710) {
    u32 pool = arg<0>(ctx);
    u32 cb = object_lists_take_pad_callback(ctx, self);
    // The task ends first, before the memory its step works on is given back.
    call(ctx, func_00139AB0, self, pool);
    u32 support = CategoryPool::texture_support.get(ctx, pool);
    if (CategoryPool::owns_texture_support.get(ctx, pool) != 0 && support != 0)
        vcall(ctx, support, pool_loading_support_vtable, 8, self, 1u);
    CategoryPool::texture_support.set(ctx, pool, 0);
    CategoryPool::owns_texture_support.set(ctx, pool, 0);
    u32 textures = CategoryPool::textures.get(ctx, pool);
    if (textures != 0) {
        call(ctx, func_001022C0, self, textures, 1u);
        CategoryPool::textures.set(ctx, pool, 0);
        u32 buffers = CategoryPool::buffers.get(ctx, pool);
        if (buffers != 0) {
            for (u32 i = 0; i < CategoryPool::pictures.get(ctx, pool); ++i) {
                poll(ctx);
                u32 word = buffers + 4 * i;
                u32 buffer = ld<u32>(ctx, word);
                // The system object's block is not the pool's to free; other buffers came from the
                // heap in func_00171BD0.
                if (buffer != pool_loading_system_block(ctx, self)) call(ctx, func_001004B0, self, buffer);
                st<u32>(ctx, word, 0);
            }
            call(ctx, func_001004B0, self, buffers);
            CategoryPool::buffers.set(ctx, pool, 0);
        }
    }
    u32 groups = CategoryPool::groups.get(ctx, pool);
    if (groups != 0) {
        // The groups were built with func_001719A0 as their destructor, which deletes the object
        // arrays. They go before the package is released, because their objects may have been
        // handed the package part.
        call(ctx, func_001022C0, self, groups, 1u);
        CategoryPool::groups.set(ctx, pool, 0);
    }
    CategoryPool::group_count.set(ctx, pool, 0);
    call(ctx, func_001F14C0, self, pool + CategoryPool::package);
    u32 part = pool + CategoryPool::draw_part;
    u32 owner = CategoryPool::draw_owner.get(ctx, pool);
    // Takes the draw part out of its owner's singly linked child list. A part at the head makes
    // its successor the first child; otherwise the walk stops at the child in front, so A, part, B
    // becomes A, B.
    if (owner != 0) {
        u32 next = CategoryPool::draw_next.get(ctx, pool);
        u32 c = PoolOwner::child.get(ctx, owner);
        if (c == part) {
            PoolOwner::child.set(ctx, owner, next);
        } else {
            while (c != 0 && ld<u32>(ctx, c + 4) != part) {
                poll(ctx);
                c = ld<u32>(ctx, c + 4);
            }
            // Reaching the end without meeting the part leaves the list as it is.
            if (c != 0) st<u32>(ctx, c + 4, next);
        }
    }
    CategoryPool::draw_next.set(ctx, pool, 0);
    CategoryPool::draw_owner.set(ctx, pool, 0);
    u32 file = CategoryPool::file.get(ctx, pool);
    if (file != 0) pool_loading_archive_call(ctx, file, archive_delete, self, 1u);
    CategoryPool::file.set(ctx, pool, 0);
    // The value is 105, beyond the table's 104 records, so the pool's id range record must not be
    // looked up until a start sets a category again.
    CategoryPool::category.set(ctx, pool, ObjectRegistry::no_category);
    CategoryPool::pictures.set(ctx, pool, 0);
    CategoryPool::attached.set(ctx, pool, 0);
    vcall(ctx, pool + CategoryPool::root, PoolObject::vtable, PoolObject::slot_body, self);
    // Put back only if it was taken out above; 0 means it was not in the list.
    if (cb != 0) object_lists_restore_pad_callback(ctx, cb, self);
}

// ---- Small virtual operations and adjusting entries ------------------------------------------------
GUEST_FUNCTION_EU(0x00172530, 0x10, func_00172530) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00172640, 0x10, func_00172640) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00172630, 0x10, func_00172630) {}
GUEST_FUNCTION_EU(0x00172650, 0x10, func_00172650) { ret(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x00172620, 0x10, func_00172620) { ret(ctx, pool_loading_static_record); }

// Passes the package on only when the third argument is 0 and otherwise drops the call.
// func_00172570 does the same for a texture.
GUEST_FUNCTION_EU(0x00172540, 0x30, func_00172540) {
    if (arg<2>(ctx) == 0) vcall(ctx, arg<0>(ctx), PoolObject::vtable, PoolObject::slot_package, self, arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x00172570, 0x30, func_00172570) {
    if (arg<2>(ctx) == 0) vcall(ctx, arg<0>(ctx), PoolObject::vtable, PoolObject::slot_texture, self, arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x001725A0, 0x10, func_001725A0) {
    u32 o = arg<0>(ctx);
    st<u32>(ctx, o + 340, arg<1>(ctx));
    st<u16>(ctx, o + 346, (u16)arg<2>(ctx));
}

// Gives the node a transform without rotation or scale: three rows of an identity matrix made on
// the stack, and the vector as the fourth row. All 16 bytes of the vector are copied, its last
// component included.
GUEST_FUNCTION_EU(0x001725B0, 0x70, func_001725B0) {
    u32 node = arg<0>(ctx), v = arg<1>(ctx);
    Frame f(ctx, 0x50);
    u32 m = f.at(0);
    call(ctx, func_002AC130, self, m);
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        st128(ctx, node + 16 * i, ld128(ctx, m + 16 * i));
    }
    st128(ctx, node + 48, ld128(ctx, v));
    // The node is marked dirty only after all four rows are in place.
    call(ctx, func_002A1E20, self, node);
}

// Entries from the pool's secondary vtables: the object address lowered by the part's offset.
static void pool_loading_adjust(GuestContext* ctx, u32 delta) { set_reg(ctx, A0, arg<0>(ctx) - delta); }

// The first three entries lower the address by 4, 24 or 60 and jump to the same function, which
// thus sees the same pool address whichever part the call came through. The jump keeps the other
// arguments, such as the flags, as they were.
GUEST_FUNCTION_EU(0x00172660, 0x10, func_00172660) {
    pool_loading_adjust(ctx, 4);
    jump(ctx, func_0016FBD0);
}
GUEST_FUNCTION_EU(0x00172670, 0x10, func_00172670) {
    pool_loading_adjust(ctx, 24);
    jump(ctx, func_0016FBD0);
}
GUEST_FUNCTION_EU(0x00172680, 0x10, func_00172680) {
    pool_loading_adjust(ctx, CategoryPool::draw_part);
    jump(ctx, func_0016FBD0);
}
// The target returns its argument, so the result is the address of the pool that holds the package
// part.
GUEST_FUNCTION_EU(0x00172690, 0x10, func_00172690) {
    pool_loading_adjust(ctx, CategoryPool::package);
    jump(ctx, func_00172650);
}
// Here the object is the pool's root node, whose draw part lies 160 bytes in, and the target is
// that node's destructor.
GUEST_FUNCTION_EU(0x001726A0, 0x10, func_001726A0) {
    pool_loading_adjust(ctx, 160);
    jump(ctx, func_001709D0);
}

}  // namespace guest

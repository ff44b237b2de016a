// The script scene list: scenes kept in a fixed pool of list nodes, each a timeline-script block
// with the package entries its tracks draw on, and the started script holder built from one.
#include "guest/menu_objects/menu_objects.h"
#include "guest/text_archive/text_archive.h"

namespace guest {

namespace {

// A scene's records back to the heap.
void scenes_free(GuestContext* ctx, u32 r, u32 self) {
    if (u32 owned = ScriptScene::owned.get(ctx, r)) vcall(ctx, owned, 16, 8, self, 1u);
    ScriptScene::owned.set(ctx, r, 0);
    // The binding's third word points at the resources array, so the binding is cleared and freed
    // before the array.
    if (u32 s = ScriptScene::binding.get(ctx, r)) {
        for (u32 i = 0; i < ScriptScene::binding_size; i += 4) st<u32>(ctx, s + i, 0);  // no poll: three words
        call(ctx, func_001004B0, self, s);
    }
    ScriptScene::binding.set(ctx, r, 0);
    call(ctx, func_00100430, self, ScriptScene::resources.get(ctx, r));
    ScriptScene::resources.set(ctx, r, 0);
    // The script block came from the caller of func_002DC180, so it is only forgotten here, not
    // freed.
    ScriptScene::script.set(ctx, r, 0);
    call(ctx, func_001004B0, self, r);
}

}  // namespace

GUEST_FUNCTION_EU(0x002DC670, 0x30, func_002DC670) {
    u32 obj = arg<0>(ctx);
    ScriptSceneList::list.set(ctx, obj, 0);
    // Allocates list and pool; the field is 0 until that has succeeded.
    call(ctx, func_002DC480, self, obj, arg<1>(ctx));
    ret(ctx, obj);
}

// The pool is one block of capacity nodes, linked later into a ring through the sentinel inside
// the list object. An empty list is the sentinel pointing at itself both ways, so inserting and
// walking need no null tests. A node's value stays unset until a scene takes the node.
GUEST_FUNCTION_EU(0x002DC480, 0xE0, func_002DC480) {
    u32 obj = arg<0>(ctx), capacity = arg<1>(ctx);
    u32 l = menu_objects_alloc(ctx, func_00100670, PooledList::size, "script scene list", self);
    u32 pool = menu_objects_alloc(ctx, func_00100530, capacity * PooledListNode::size, "script scene pool", self);
    PooledList::pool.set(ctx, l, pool);
    PooledList::capacity.set(ctx, l, capacity);
    PooledList::count.set(ctx, l, 0);
    for (u32 i = 0; i < capacity; ++i) {
        poll(ctx);
        u32 node = pool + PooledListNode::size * i;
        PooledListNode::in_use.set(ctx, node, 0);
        PooledListNode::prev.set(ctx, node, 0);
        PooledListNode::next.set(ctx, node, 0);
    }
    u32 sentinel = l + PooledList::sentinel;
    PooledListNode::in_use.set(ctx, sentinel, 1);
    PooledListNode::prev.set(ctx, sentinel, sentinel);
    PooledListNode::next.set(ctx, sentinel, sentinel);
    PooledListNode::value.set(ctx, sentinel, 0);  // read by a holder asked for a scene past the count
    ScriptSceneList::list.set(ctx, obj, l);
}

// Builds a scene and appends it. The result is the old count, which is also the scene's index for
// func_002DC380, because new nodes go to the tail. When the pool is full it is count - 1, the
// index of the last scene already there.
GUEST_FUNCTION_EU(0x002DC180, 0x200, func_002DC180) {
    u32 obj = arg<0>(ctx), script = arg<1>(ctx), package = arg<2>(ctx), word = arg<3>(ctx), numbers = arg<4>(ctx);
    u32 n = 0;
    // The list of entry numbers ends at the first negative one: 3, 7, -1 gives n = 2 and an array
    // of 8 bytes.
    while (ld<s32>(ctx, numbers + 4 * n) >= 0) {
        poll(ctx);
        ++n;
    }
    u32 array = menu_objects_alloc(ctx, func_00100530, n * 4, "script scene resources", self);
    Frame f(ctx, 0x40);
    u32 view = f.at(0x10);
    package_view_build(ctx, view, ResourcePackage::vt_package, self);
    call(ctx, func_001569F0, self, view, package);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 number = ld<u32>(ctx, numbers + 4 * i);
        // Stores the entry's address, base plus offset, and not a copy, so the package data must
        // stay in place as long as the scene is used. The view's fields are read before the calls
        // below take it down.
        st<u32>(ctx, array + 4 * i, ld<u32>(ctx, view + 24) + ld<u32>(ctx, ld<u32>(ctx, view + 20) + 4 * number));
    }
    call(ctx, func_00156AD0, self, view);
    call(ctx, func_001575C0, self, view, 0u);

    u32 r = menu_objects_alloc(ctx, func_00100670, ScriptScene::size, "script scene", self);
    ScriptScene::owned.set(ctx, r, 0);
    ScriptScene::script.set(ctx, r, script);
    ScriptScene::resources.set(ctx, r, array);
    u32 s = menu_objects_alloc(ctx, func_00100670, ScriptScene::binding_size, "script resource binding", self);
    st<u32>(ctx, s, 0);
    st<u32>(ctx, s + 4, 0);
    st<u32>(ctx, s + 8, 0);
    ScriptScene::binding.set(ctx, r, s);
    st<u32>(ctx, s + 8, array);
    st<u32>(ctx, s + 4, word);

    u32 l = ScriptSceneList::list.get(ctx, obj);
    u32 count = PooledList::count.get(ctx, l), capacity = PooledList::capacity.get(ctx, l);
    u32 node = 0;
    // Takes the first free node in pool order, which need not follow list order; the loop is
    // skipped when the pool is full.
    for (u32 i = 0; count != capacity && i < capacity && node == 0; ++i) {
        poll(ctx);
        u32 at = PooledList::pool.get(ctx, l) + PooledListNode::size * i;
        if (PooledListNode::in_use.get(ctx, at) == 0) node = at;
    }
    if (node == 0) {
        // A full pool leaves the scene out; its records would stay allocated and unreferenced.
        scenes_free(ctx, r, self);
        ret(ctx, count - 1);
        return;
    }
    // In an empty list last is the sentinel itself, and the same four writes still close the ring.
    // The link after last has to be read before last's next is overwritten, so that write comes at
    // the end.
    u32 sentinel = l + PooledList::sentinel, last = PooledListNode::prev.get(ctx, sentinel);
    PooledListNode::in_use.set(ctx, node, 1);
    PooledListNode::prev.set(ctx, node, last);
    PooledListNode::next.set(ctx, node, PooledListNode::next.get(ctx, last));
    PooledListNode::prev.set(ctx, PooledListNode::next.get(ctx, last), node);
    PooledListNode::next.set(ctx, last, node);
    PooledList::count.set(ctx, l, count + 1);
    PooledListNode::value.set(ctx, node, r);
    ret(ctx, count);
}

GUEST_FUNCTION_EU(0x002DC380, 0x100, func_002DC380) {
    u32 obj = arg<0>(ctx), index = arg<1>(ctx);
    u32 holder = menu_objects_alloc(ctx, func_00100670, 108, "script holder", self);
    call(ctx, func_0022C610, self, holder, 1u);
    u32 l = ScriptSceneList::list.get(ctx, obj), sentinel = l + PooledList::sentinel;
    u32 node = PooledListNode::next.get(ctx, sentinel);
    // Index 0 is the first node. An index at or past the count stops on the sentinel, whose value
    // of 0 leads to the branch without a script.
    for (u32 i = 0; i != index && node != sentinel; ++i) {
        poll(ctx);
        node = PooledListNode::next.get(ctx, node);
    }
    u32 scene = PooledListNode::value.get(ctx, node);
    u32 current = ld<u32>(ctx, call(ctx, func_00139590, self) + 8);
    // The holder gets this link before the scene is tested, so a holder returned without a script
    // has it too.
    call(ctx, func_0022C3F0, self, holder, current != 0 ? current + 672 : 0u);
    if (scene == 0) {
        static bool logged;
        if (!logged) log_line("guest", "script scene list 0x%08X: no scene %u; the holder gets no script", obj, index);
        logged = true;
        ret(ctx, holder);
        return;
    }
    // Binding and script both go in before the final call on the holder. They still belong to the
    // scene, and func_002DC560 frees the binding.
    call(ctx, func_0022BE40, self, holder, ScriptScene::binding.get(ctx, scene));
    call(ctx, func_0022C190, self, holder, ScriptScene::script.get(ctx, scene));
    call(ctx, func_0022BF30, self, holder);
    ret(ctx, holder);
}

// Frees the scenes and then the pool in one piece, so the walk can still read a node's next after
// its scene is gone. The object itself is not freed. With the list field at 0 a second call does
// nothing, and func_002DC480 must run before scenes are added again.
GUEST_FUNCTION_EU(0x002DC560, 0x110, func_002DC560) {
    u32 obj = arg<0>(ctx), l = ScriptSceneList::list.get(ctx, obj);
    if (l != 0) {
        u32 sentinel = l + PooledList::sentinel;
        for (u32 node = PooledListNode::next.get(ctx, sentinel); node != sentinel; node = PooledListNode::next.get(ctx, node)) {
            poll(ctx);
            if (u32 r = PooledListNode::value.get(ctx, node)) scenes_free(ctx, r, self);
            PooledListNode::value.set(ctx, node, 0);
        }
        call(ctx, func_00100430, self, PooledList::pool.get(ctx, l));
        call(ctx, func_001004B0, self, l);
    }
    ScriptSceneList::list.set(ctx, obj, 0);
}

}  // namespace guest

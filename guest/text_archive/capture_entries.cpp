// The adjusting entry points of the screen-capture sprites and the screen effect: each turns the
// address of a part (the pair part, the +208 part, a RootObject or the effect's element-list and
// vertex-stream parts, through their delta words) into the object's, and goes on in the method.
#include "guest/text_archive/text_archive.h"

namespace guest {

// Corrects the object argument of a call that arrives with the address of an inner part, then
// passes control to the method written for the whole object. The pair and +208 parts lie at fixed
// distances, so a subtraction is enough; the other parts go through ta_from_part with the position
// of a delta word and the part's own offset. No state is kept between calls. One method can have
// several entries, one for each part it is reached from: func_0015DF00 has three, from the
// RootObject, the +208 part and the pair part of FrameSprite.
GUEST_DECLARE2(func_0014BBB0, 0x0014BBB0, 0x0014BDB0);
GUEST_DECLARE2(func_0014BC10, 0x0014BC10, 0x0014BE10);
GUEST_DECLARE2(func_0014DAD0, 0x0014DAD0, 0x0014DCE0);
GUEST_DECLARE2(func_0014DB30, 0x0014DB30, 0x0014DD40);
GUEST_DECLARE2(func_0014FEF0, 0x0014FEF0, 0x00150A40);
GUEST_DECLARE_EU(func_0015D650);
GUEST_DECLARE_EU(func_0015D680);
GUEST_DECLARE_EU(func_0015D6C0);
GUEST_DECLARE_EU(func_0015DB30);
GUEST_DECLARE_EU(func_0015DC60);
GUEST_DECLARE_EU(func_0015DEA0);
GUEST_DECLARE_EU(func_0015DF00);
GUEST_DECLARE_EU(func_0015E060);
GUEST_DECLARE_EU(func_0015E450);
GUEST_DECLARE_EU(func_0015E4A0);
GUEST_DECLARE_EU(func_0015E550);
GUEST_DECLARE_EU(func_0015E690);
GUEST_DECLARE_EU(func_0015E710);
GUEST_DECLARE_EU(func_0015E790);
GUEST_DECLARE_EU(func_0015E7F0);
GUEST_DECLARE_EU(func_0015EE40);
GUEST_DECLARE_EU(func_0015EE90);

namespace {
// The delta position is 20 for the RootObject of all three classes used here; the offset differs
// by class, so an entry has to pass the own_root of the class whose method it enters.
u32 capture_root(GuestContext* ctx, u32 part, u32 offset) { return ta_from_part(ctx, part, 20, offset); }
// list_delta and own_list describe the same part and must stay together; mixing them with the node
// constants would read the wrong word.
u32 capture_list(GuestContext* ctx, u32 part) { return ta_from_part(ctx, part, ScreenEffect::list_delta, ScreenEffect::own_list); }
u32 capture_node(GuestContext* ctx, u32 part) { return ta_from_part(ctx, part, ScreenEffect::node_delta, ScreenEffect::own_node); }
}  // namespace

GUEST_FUNCTION_EU(0x0015F090, 0x10, func_0015F090) { ta_enter(ctx, capture_root(ctx, arg<0>(ctx), FrameSprite::own_root), func_0014DAD0); }
GUEST_FUNCTION_EU(0x0015F0A0, 0x10, func_0015F0A0) { ta_enter(ctx, capture_root(ctx, arg<0>(ctx), FrameSprite::own_root), func_0014DB30); }
GUEST_FUNCTION_EU(0x0015F0B0, 0x10, func_0015F0B0) { ta_enter(ctx, capture_root(ctx, arg<0>(ctx), FrameSprite::own_root), func_0015E060); }
// func_0015DF00 is the destructor and may free the address it is given, so it needs the start of
// the sprite, not the part.
GUEST_FUNCTION_EU(0x0015F0C0, 0x10, func_0015F0C0) { ta_enter(ctx, capture_root(ctx, arg<0>(ctx), FrameSprite::own_root), func_0015DF00); }
// A fixed distance, with no delta word read: a part at 0x10D0 gives 0x10D0 - 0xD0 = 0x1000, the
// start of the sprite.
GUEST_FUNCTION_EU(0x0015F0D0, 0x10, func_0015F0D0) { ta_enter(ctx, arg<0>(ctx) - FrameSprite::part208, func_0015E690); }
// The part address must not be zero: the subtraction would turn it into a non-zero address that
// passes the null test in func_0015DF00.
GUEST_FUNCTION_EU(0x0015F0E0, 0x10, func_0015F0E0) { ta_enter(ctx, arg<0>(ctx) - FrameSprite::part208, func_0015DF00); }
// The rectangle setters, release and set-up write fields of the sprite element as well as the
// pair's, which is why they take the whole sprite.
GUEST_FUNCTION_EU(0x0015F0F0, 0x10, func_0015F0F0) { ta_enter(ctx, arg<0>(ctx) - FrameSprite::pair, func_0015E790); }
GUEST_FUNCTION_EU(0x0015F100, 0x10, func_0015F100) { ta_enter(ctx, arg<0>(ctx) - FrameSprite::pair, func_0015E710); }
GUEST_FUNCTION_EU(0x0015F110, 0x10, func_0015F110) { ta_enter(ctx, arg<0>(ctx) - FrameSprite::pair, func_0015E060); }
GUEST_FUNCTION_EU(0x0015F120, 0x10, func_0015F120) { ta_enter(ctx, arg<0>(ctx) - FrameSprite::pair, func_0015E7F0); }
GUEST_FUNCTION_EU(0x0015F130, 0x10, func_0015F130) { ta_enter(ctx, arg<0>(ctx) - FrameSprite::pair, func_0015DF00); }
// From here the offsets are those of KeyframedFrameSprite; its own_root and pair must not be
// exchanged with the FrameSprite constants above.
GUEST_FUNCTION_EU(0x0015F140, 0x10, func_0015F140) { ta_enter(ctx, capture_root(ctx, arg<0>(ctx), KeyframedFrameSprite::own_root), func_0014BBB0); }
GUEST_FUNCTION_EU(0x0015F150, 0x10, func_0015F150) { ta_enter(ctx, capture_root(ctx, arg<0>(ctx), KeyframedFrameSprite::own_root), func_0014BC10); }
GUEST_FUNCTION_EU(0x0015F160, 0x10, func_0015F160) { ta_enter(ctx, capture_root(ctx, arg<0>(ctx), KeyframedFrameSprite::own_root), func_0015EE40); }
GUEST_FUNCTION_EU(0x0015F170, 0x10, func_0015F170) { ta_enter(ctx, capture_root(ctx, arg<0>(ctx), KeyframedFrameSprite::own_root), func_0015EE90); }
GUEST_FUNCTION_EU(0x0015F180, 0x10, func_0015F180) { ta_enter(ctx, arg<0>(ctx) - KeyframedFrameSprite::pair, func_0015E4A0); }
GUEST_FUNCTION_EU(0x0015F190, 0x10, func_0015F190) { ta_enter(ctx, arg<0>(ctx) - KeyframedFrameSprite::pair, func_0015E450); }
GUEST_FUNCTION_EU(0x0015F1A0, 0x10, func_0015F1A0) { ta_enter(ctx, arg<0>(ctx) - KeyframedFrameSprite::pair, func_0015EE40); }
GUEST_FUNCTION_EU(0x0015F1B0, 0x10, func_0015F1B0) { ta_enter(ctx, arg<0>(ctx) - KeyframedFrameSprite::pair, func_0015E550); }
GUEST_FUNCTION_EU(0x0015F1C0, 0x10, func_0015F1C0) { ta_enter(ctx, arg<0>(ctx) - KeyframedFrameSprite::pair, func_0015EE90); }
// From the effect's RootObject to its element-list part, which the query takes.
GUEST_FUNCTION_EU(0x0015F1D0, 0x10, func_0015F1D0) { ta_enter(ctx, capture_root(ctx, arg<0>(ctx), ScreenEffect::own_root) + ScreenEffect::own_list, func_0014FEF0); }
// This method and the next are also entered from the element-list part below; both routes have to
// arrive at the same effect address.
GUEST_FUNCTION_EU(0x0015F1E0, 0x10, func_0015F1E0) { ta_enter(ctx, capture_root(ctx, arg<0>(ctx), ScreenEffect::own_root), func_0015DEA0); }
GUEST_FUNCTION_EU(0x0015F1F0, 0x10, func_0015F1F0) { ta_enter(ctx, capture_root(ctx, arg<0>(ctx), ScreenEffect::own_root), func_0015D6C0); }
// The colour get returns its result through a record: the object is its second argument.
GUEST_FUNCTION_EU(0x0015F200, 0x10, func_0015F200) {
    // The corrected address replaces the part in A1, and the record address stays in the first
    // argument where the caller put it.
    set_reg(ctx, A1, capture_list(ctx, arg<1>(ctx)));
    jump(ctx, func_0015D650);
}
GUEST_FUNCTION_EU(0x0015F210, 0x10, func_0015F210) { ta_enter(ctx, capture_list(ctx, arg<0>(ctx)), func_0015D680); }
GUEST_FUNCTION_EU(0x0015F220, 0x10, func_0015F220) { ta_enter(ctx, capture_list(ctx, arg<0>(ctx)), func_0015DC60); }
GUEST_FUNCTION_EU(0x0015F230, 0x10, func_0015F230) { ta_enter(ctx, capture_list(ctx, arg<0>(ctx)), func_0015DEA0); }
GUEST_FUNCTION_EU(0x0015F240, 0x10, func_0015F240) { ta_enter(ctx, capture_list(ctx, arg<0>(ctx)), func_0015D6C0); }
// The vertex-stream part has its own delta position, so it goes through capture_node even where
// the target, as in the next entry, is shared with the list part.
GUEST_FUNCTION_EU(0x0015F250, 0x10, func_0015F250) { ta_enter(ctx, capture_node(ctx, arg<0>(ctx)), func_0015DB30); }
GUEST_FUNCTION_EU(0x0015F260, 0x10, func_0015F260) { ta_enter(ctx, capture_node(ctx, arg<0>(ctx)), func_0015D6C0); }

}  // namespace guest

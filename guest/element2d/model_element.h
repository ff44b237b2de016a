// ModelElement: an ElementList that carries a skinned model: a VertexStream node the root bones
// hang under, a skeleton of bone records (the root object area's NamedNodes) and a
// PoseAnimationPlayer that poses it; the player's captured pose.
#pragma once
#include "guest/element2d/element_list.h"
#include "guest/release_layout.h"
#include "guest/root_object/root_object.h"
#include "guest/text_archive/animation_set.h"

namespace guest {

namespace ModelElement {
constexpr u32 stream = 288;         // the VertexStream part (a Node)
constexpr u32 stream_vtable = 432;  // in it, at part + 144
constexpr u32 model_vector = 512;   // 16 bytes inside the VertexStream part
constexpr u32 blend_packet = 608;   // the part's BlendStatePacket
constexpr u32 player = 704;         // the PoseAnimationPlayer part
constexpr u32 player_vtable = 760;
constexpr u32 root_position = 880;  // Vector4: the root bone at the previous pose update
constexpr Field<u16, 896> root_bone;  // 0xFFFF: no root motion
constexpr Field<u16, 898> bone_count;
constexpr Field<u32, 900> bones;  // the bone array, 288 bytes a bone
constexpr Field<u8, 904> height_blend;
constexpr Field<u32, 908> parent;  // the node's parent while in a scene
constexpr u32 root_offset = 912;
constexpr u32 bone_size = 288;
constexpr u32 max_bones = 105;  // the inverse bind table of the model build
inline constexpr DataAddr vt_model = 0x004C93F0;
inline constexpr DataAddr vt_model_stream = 0x004C9438;
inline constexpr DataAddr vt_model_player = 0x004C9458;
inline constexpr DataAddr vt_model_root = 0x004C9488;
}  // namespace ModelElement

// A class level on the model element: its four tables (the element list's at +276, the vertex
// stream part's, the player part's and the RootObject's) and the RootObject's adjustment from
// where that level's complete object keeps it, as the constructors and destructors of the classes
// built on the element store them.
struct ModelElementTables {
    u32 main, stream, player, root;
};
KV_INLINE void model_element_level_install(GuestContext* ctx, u32 o, const ModelElementTables& t, u32 root_at) {
    ElementList::vtable.set(ctx, o, t.main);
    u32 root = ElementList::root.get(ctx, o);
    RootObject::vtable.set(ctx, root, t.root);
    st<u32>(ctx, o + ModelElement::stream_vtable, t.stream);
    st<u32>(ctx, o + ModelElement::player_vtable, t.player);
    RootObject::adjust.set(ctx, root, (s32)(o + root_at - root));
}

// The element's own four tables back in place, with its RootObject's adjustment, as its
// destructor begins and as the destructors of the classes built on it reach its level.
KV_INLINE void model_element_level(GuestContext* ctx, u32 element) {
    model_element_level_install(ctx, element,
                                {ModelElement::vt_model, ModelElement::vt_model_stream, ModelElement::vt_model_player,
                                 ModelElement::vt_model_root},
                                ModelElement::root_offset);
}

// The model element's player part: an AnimationMixer (whose fields are the base's) with the
// captured pose and the pose transition.
namespace PoseAnimationPlayer {
constexpr Field<u32, 152> pose;  // the PoseEntry array
constexpr Field<f32, 156> transition;
constexpr Field<f32, 160> transition_elapsed;
inline constexpr DataAddr vt_pose_player = 0x004C9540;
}  // namespace PoseAnimationPlayer

namespace PoseEntry {
constexpr u32 rotation = 0, translation = 16, scale = 32;
constexpr u32 size = 48;
}  // namespace PoseEntry

// The bone entry of an AnimationSet: its three tracks (0 = none; a track without keys counts as
// none).
namespace AnimationBoneEntry {
constexpr Field<u32, 0> rotation;
constexpr Field<u32, 4> translation;
constexpr Field<u32, 8> scale;
constexpr u32 size = 16;
}  // namespace AnimationBoneEntry
namespace AnimationTrack {
constexpr Field<u16, 8> key_count;
}  // namespace AnimationTrack

// The skeleton block of a model's data and its 112-byte bone entries.
namespace SkeletonData {
constexpr Field<u16, 0> count;
constexpr Field<u32, 4> bones;
}  // namespace SkeletonData
namespace BoneData {
constexpr u32 rest = 0;
constexpr Field<u16, 64> parent;  // 0xFFFF: under the model element's node
constexpr u32 name = 70;
constexpr u32 size = 112;
}  // namespace BoneData

}  // namespace guest

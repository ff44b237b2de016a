// The disc's class tables and tables of code addresses below 0x4D0000 (disc_class_tables.h).
#include "tests/roads/disc_class_tables.h"

namespace road_disc {

namespace {

// The stream buffers' interface, one table per kind of buffer (memory, ring, chunk list): the CRI
// modules that hand data to each other through a buffer call these slots of its handle's table.
const SlotSet k_sj_interface_slots = {
    "SjInterface",
    {
        {12, "the destroy the buffer's owners call"},
        {16, "the identity getter, by which Sofdec's set-up func_002859A0 tells the kinds apart"},
        {20, "the reset the buffer's owners call"},
        {24, "the get chunk of every producer (line 0) and consumer (line 1)"},
        {28, "the unget chunk a consumer gives the rest of a chunk back with"},
        {32, "the put chunk a producer and a consumer hand the used part on with"},
        {36, "the bytes in line the stream layers ask"},
    },
};

// The cvFs device interface: cvFs checks its arguments and forwards each call on an open handle
// to the device's function in its slot (a slot the device lacks is 0, and cvFs reports it).
const SlotSet k_cvfs_device_slots = {
    "cvFs device",
    {
        {0, "the server pass cvFs's server call forwards"},
        {4, "the error-function entry cvFs's error call-back registration forwards"},
        {8, "the file size cvFs's size query forwards"},
        {16, "the open cvFsOpen forwards"},
        {20, "the close cvFs's close forwards"},
        {24, "the seek cvFs's seek forwards"},
        {28, "the tell cvFs's tell forwards"},
        {32, "the read request cvFs's read forwards"},
        {40, "the stop transfer cvFs's stop forwards"},
        {44, "the status cvFs's status query forwards"},
        {48, "the sector length cvFs's query forwards"},
        {56, "the transfer count cvFs's query forwards"},
        {96, "the option function 1 cvFs's option call forwards"},
    },
};

// The calls a 2D element's owners make of it, which each element class answers with its own
// method.
const SlotSet k_element_owner_slots = {
    "2D element owner",
    {
        {8, "deleting destructor"},
        {20, "the reset, which owners call right after construction"},
        {36, "draw update, after a change of position, size or colour"},
        {40, "show in the current scene (puts it on the screen)"},
        {44, "removal request (takes it off the screen)"},
        {112, "show in a given layer"},
    },
};

}  // namespace

// Appends to both of the caller's vectors without clearing them, so entries already there stay. A
// span divided by 4 gives the number of words, and the last slot is the span less 4. The braces
// follow the field order of ClassTable: address, span, name, sets, own slots, then the optional
// reason, parts and unreached slots. Only the addresses of the slot sets are stored, so the sets
// must outlive the vectors, which their static storage ensures. The entries are grouped by subject
// and are not strictly sorted by address.
void lower_class_tables(std::vector<ClassTable>& classes, std::vector<CodeTable>& code) {
    // ---- The interface tables of the CRI modules' devices and buffers ----
    classes.push_back({0x003FBA58, 100, "the DVD device's cvFs interface", {&k_cvfs_device_slots},
        {
             {64, "the name query cvFs's name operation func_0025B390 forwards"},
             {68, "the device query cvFs's func_0025B438 forwards, without arguments"},
        }});
    // The shared set carries what both devices answer, and the own list only what is named for
    // this one: +52 here, +64 and +68 for the DVD device. A slot goes into the shared set only if
    // both tables hold a function there. The span of 100 bytes ends with the option function at
    // +96.
    classes.push_back({0x00401680, 100, "the memory file device's cvFs interface", {&k_cvfs_device_slots},
        {
             {52, "the sector length set cvFsSetSctLen forwards"},
        }});
    // The three buffer kinds differ only in address here. Their 40 bytes are ten words, and the
    // last one, +36, is the bytes-in-line query that closes the shared set. A slot added to that
    // set is claimed for all three kinds at once.
    classes.push_back({0x00406450, 40, "the memory buffer's SjInterface", {&k_sj_interface_slots}, {}});
    classes.push_back({0x00406938, 40, "the ring buffer's SjInterface", {&k_sj_interface_slots}, {}});
    classes.push_back({0x0040A970, 40, "the chunk-list buffer's SjInterface", {&k_sj_interface_slots}, {}});

    // ---- The class tables ----
    classes.push_back({0x004C87B0, 24, "BucketNode",
        {},
        {
             {8, "the deletion with 1 the camera screen's destructor makes of the drum menu's background node"},
             {16, "func_002A34A0, the update (kept by the classes over it)"},
             {20, "func_002A32D0, the draw (kept by the classes over it)"},
        }});
    // The system task table's (+12 of the table): the SystemObject's destructor deletes its members
    // through their tables' +8.
    classes.push_back({0x004C87D8, 12, "SystemTaskTable",
        {},
        {
             {8, "the deletion with 1 the SystemObject's destructor func_001395A0 makes of its task table"},
        }});
    // The task base's table is a live task's only while its destructor runs: the destructor restores
    // it and ends a task still started or active, which calls the end's two slots through it.
    classes.push_back({0x004C87F0, 80, "Task",
        {},
        {
             {64, "the task's end, second call, which the task destructor func_00139F30 makes through this table"},
             {76, "the task's end, first call, which the task destructor func_00139F30 makes through this table"},
        }});
    // The table is three words long, so +8 is its last slot. The +24 in the text cannot be an
    // offset into this table, which ends at +12.
    classes.push_back({0x004C88E8, 12, "ItemMenu",
        {},
        {
             {8, "func_0013C360, its destroy (through its table at +24)"},
        }});
    // Because the store wraps, a value read back through +8 can differ from the one handed to +12:
    // 3.5 lies above pi and comes back as about -2.78 (3.5 - 2 pi).
    classes.push_back({0x004C8900, 16, "Angle",
        {},
        {
             {8, "the value read ($f0)"},
             {12, "the value stored ($f12, wrapped into [-pi, pi])"},
        }});
    // The slot +44 stands both in the task set and in the own list. The set tells who calls it,
    // the own entry which function answers it for this class. With 80 bytes the table ends at +76,
    // the last slot of the task set, so the class has no slots beyond a task's.
    classes.push_back({0x004C8910, 80, "ItemMenuTask",
        {&k_task_slots},
        {
             {44, "func_0013BBE0, its destructor (the Task's deleting slot)"},
        }});
    // This table begins where the ItemMenuTask's ends (0x004C8910 + 80) and ends where the
    // SaveFlow's begins (0x004C8960 + 80 = 0x004C89B0). A span one word too long on either side
    // would take in a word of the next class.
    classes.push_back({0x004C8960, 80, "FlowTask",
        {&k_task_slots}, {}});
    // The task's slots fill the table up to +76, and the words from +80 to +104 are the subclass's
    // addition. Of these +100 and +104 are named, and +104 is the last word of the 108 bytes.
    classes.push_back({0x004C89B0, 108, "the flow's SaveFlow subclass",
        {&k_task_slots},
        {
             {44, "the deletion the flow makes with 1"},
             {100, "which the save-data state calls right after storing the tables"},
             {104, "called when the object finishes and first in its destructor"},
        }});
    classes.push_back({0x004C8A30, 80, "PadTask",
        {&k_task_slots}, {}});
    // The release hook at +12 is listed here and not in k_root_part_slots, so the other RootObject
    // entries that take the set make no statement about their +12.
    classes.push_back({0x004C8A90, 36, "RootObject part",
        {&k_root_part_slots},
        {
             {12, "the release hook every destructor of a root calls"},
        }});
    // Two ways out of the tree are kept apart: +16 cuts the node from its parent, while +20
    // removes the node and lets its children stay in the tree. Swapping them would change what
    // happens to a subtree.
    classes.push_back({0x004C8AE0, 24, "ClockNode",
        {},
        {
             {12, "attach a child (parent, child)"},
             {16, "detach from the parent"},
             {20, "remove from the tree keeping the children"},
        }});
    // The slot +16 serves both the building of a skeleton and the frame walk. The update works
    // from the parent's transform, so a parent has to be up to date before its children are.
    classes.push_back({0x004C8B00, 20, "BoneRecord",
        {},
        {
             {8, "the deleting destructor a node's destruction calls on each child still under it"},
             {16, "the transform update the skeleton builders make of each bone under its parent's transform and the node walk makes every frame"},
        }});
    // Slots that are used as a group carry the same text, and the meaning follows from the
    // position: +12 is x, +16 is y, +20 is the depth, +24 the width and +28 the height. The text
    // sprite's build asks for the last two after the first three.
    classes.push_back({0x004C8B20, 32, "MotionState",
        {},
        {
             {8, "which the installation of the motion defaults calls last"},
             {12, "the window layout record's table (0x4C8B20, also the MotionRect's MotionState part) +12, +16, +20, the x, y and depth the text sprite's build asks for"},
             {16, "the window layout record's table (0x4C8B20, also the MotionRect's MotionState part) +12, +16, +20, the x, y and depth the text sprite's build asks for"},
             {20, "the window layout record's table (0x4C8B20, also the MotionRect's MotionState part) +12, +16, +20, the x, y and depth the text sprite's build asks for"},
             {24, "the window layout record's table +24 and +28, the width and the height the text sprite's build asks for last"},
             {28, "the window layout record's table +24 and +28, the width and the height the text sprite's build asks for last"},
        }});
    // The span of 40 bytes also takes in +12 and +28, which are not listed. An unlisted slot
    // within a span is only counted as part of the table, with no caller or method stated for it.
    classes.push_back({0x004C8B50, 40, "GlyphSource",
        {},
        {
             {8, "the glyph index of its code"},
             {16, "the set-up to a glyph (code, small flag)"},
             {20, "the width"},
             {24, "the height"},
             {32, "the second-table query"},
             {36, "the glyph image"},
        }});
    // The window keeps its text element's table inside its own, 8 bytes in, so a slot +N of the
    // part is the window's +(8 + N). The part's deletion at +8 is therefore the window's +16, the
    // show in a layer at +112 is +120, and the readiness at +132 is +140. The window's own slots
    // begin after that, at +148. The nullptr fills the `unnamed` field, which has to be given to
    // reach the parts behind it.
    classes.push_back({0x004C8B80, 188, "TextWindow",
        {},
        {
             {148, "the line break the text-code handler calls"},
             {152, "the text-code handler the typing calls"},
             {156, "the deletion with 1 its owners make"},
             {160, "the first call of the text window's destructor"},
             {164, "which the fighter reaction's set-up calls with 0 on its text"},
             {172, "the show with a draw context its owners make"},
             {176, "the hide its owners make"},
             {180, "the message selection"},
             {184, "the refresh its owners call after setting its text and every frame"},
        },
        nullptr,
        {
          {8, "TextWindow's text element part", {&k_element_base_slots, &k_sprite_element_slots}, {
                   {8, "the deleting destructor from the part at +16"},
                   {116, "the canvas clear, which the text sprite's build makes last"},
                   {120, "the canvas placement at a float position"},
                   {124, "the canvas fill rectangle"},
                   {128, "the line break the text drawing func_001467C0 calls at code 1, which the window extends"},
                   {132, "the readiness its owners ask"},
          }},
        }});
    // This is an entry of its own and not a part of the one above, because it lies outside the
    // window's table: 0x004C8B80 + 188 is 0x004C8C3C, and this table starts one word later.
    classes.push_back({0x004C8C40, 36, "TextWindow's RootObject",
        {&k_root_part_slots}, {}});
    // The two sets leave +8 open, so the deletion is named here. The queries at +136 and +140
    // follow the element slots, and the 144 bytes end exactly at 0x004C8D00, where the RootObject
    // table of the same class begins.
    classes.push_back({0x004C8C70, 144, "IconSprite",
        {&k_element_base_slots, &k_sprite_element_slots},
        {
             {8, "the deleting destructor (flags 1 destroy and free)"},
             {136, "the query before the window's draw request"},
             {140, "the ready query"},
        }});
    // The draw step at +20 comes on top of the shared set, whose +32 is the gate the draw code
    // asks first: a non-zero answer there means that nothing is drawn.
    classes.push_back({0x004C8D00, 36, "IconSprite's RootObject",
        {&k_root_part_slots},
        {
             {20, "the draw step"},
        }});
    // The 28 bytes end at +24, so the table could not hold the +28 and +32 of the 2D element set.
    // That is why it stands for no set and names its release for itself.
    classes.push_back({0x004C8D30, 28, "TextElement",
        {},
        {
             {24, "the release its destructor calls first"},
        }});
    // Three tables follow each other here without a gap: this one ends at 0x004C8E30, where the
    // StatePacket part begins, and that one's 20 bytes end at 0x004C8E44, where the RootObject
    // part begins. They are kept as three entries because the offsets start again at 0 in each.
    classes.push_back({0x004C8E10, 32, "ElementLayer",
        {},
        {
             {12, "which its destructor and the views' teardowns call first on the layer"},
             {20, "which the draw pass's stop calls"},
             {28, "which the draw pass's frame draw calls with the target list"},
        }});
    // The arrangement is the one the other state packets use: the change notification at +12 and
    // the send or draw at +16. Here +8 and +16 name functions that lead on to the destructor and
    // the draw.
    classes.push_back({0x004C8E30, 20, "ElementLayer's StatePacket part",
        {},
        {
             {8, "func_0014ED70, to the destructor"},
             {12, "the packet family's change notification"},
             {16, "func_0014ED50, to the draw"},
        }});
    classes.push_back({0x004C8E44, 36, "RootObject part",
        {&k_root_part_slots}, {}});
    // At 52 bytes the table is too short for the sprite element's +112, so only the base set
    // applies, and the update, show and removal are listed one by one at the offsets the sprite
    // set also uses. The last word, +48, belongs to the strip elements.
    classes.push_back({0x004C8ED0, 52, "ColourStripElement",
        {&k_element_base_slots},
        {
             {8, "its destructor"},
             {36, "the update after a change of its data, its vertex update"},
             {40, "the show in the current scene"},
             {44, "the removal request"},
             {48, "called with a scene's element part"},
        }});
    // Begins right behind the strip element's table (0x004C8ED0 + 52 = 0x004C8F04). The same step
    // leads from the textured strip's table to its RootObject table.
    classes.push_back({0x004C8F04, 36, "ColourStripElement's RootObject",
        {&k_root_part_slots}, {}});
    classes.push_back({0x004C8F30, 52, "TexturedStripElement",
        {&k_element_base_slots},
        {
             {8, "its destructor"},
             {36, "the update after a change of its data, its vertex update"},
             {40, "the show in the current scene"},
             {44, "the removal request"},
             {48, "called with a scene's element part"},
        }});
    classes.push_back({0x004C8F64, 36, "TexturedStripElement's RootObject",
        {&k_root_part_slots}, {}});
    // The owners' set already holds the deletion at +8 and reaches to +112, the last word of the
    // 116 bytes, so nothing remains for the own list. The quad sprite and the sprite element are
    // described in the same way, and each of the three has its RootObject table directly behind
    // it.
    classes.push_back({0x004C8F90, 116, "rectangle element",
        {&k_element_base_slots, &k_element_owner_slots}, {}});
    classes.push_back({0x004C9004, 36, "RootObject part",
        {&k_root_part_slots}, {}});
    classes.push_back({0x004C9030, 116, "quad sprite element",
        {&k_element_base_slots, &k_element_owner_slots}, {}});
    classes.push_back({0x004C90A4, 36, "quad sprite element's RootObject",
        {&k_root_part_slots}, {}});
    classes.push_back({0x004C90D0, 116, "sprite element",
        {&k_element_base_slots, &k_element_owner_slots}, {}});
    classes.push_back({0x004C9144, 36, "RootObject part",
        {&k_root_part_slots}, {}});
    // Two entries bear this name with different addresses, so the address and not the name tells
    // them apart. The release at +24 comes after the class's own detach; a destructor level
    // therefore reaches it once the element is off its layer.
    classes.push_back({0x004C9170, 28, "the element base classes'",
        {},
        {
             {24, "which their destructor levels call after the class's own detach"},
        }});
    classes.push_back({0x004C91D0, 28, "the element base classes'",
        {},
        {
             {24, "which their destructor levels call after the class's own detach"},
        }});
    classes.push_back({0x004C9228, 12, "GsMemoryBlock",
        {},
        {
             {8, "func_0014EDC0, its deleting destructor (a merged block)"},
        }});
    // The order in the destructor matters: +12 runs while the image's memory is still there, and
    // the memory goes only afterwards. The upload at +16 needs a packet chain from its caller.
    classes.push_back({0x004C9240, 20, "TextureImage",
        {},
        {
             {8, "the deletion with 1 the glow filter's destructor makes of its work image"},
             {12, "which its destructor calls before the memory goes"},
             {16, "func_0014EE90, the upload its users call with their packet chain"},
        }});
    classes.push_back({0x004C9258, 12, "TextureArea",
        {},
        {
             {8, "func_0014FDC0, its deleting destructor (both areas destroyed)"},
        }});
    // The slots +24 and +28 are a pair that must be given the same draw group: the first is called
    // only on a model that is in no scene, the second only on one that is in a scene. The slot +12
    // has to wait until the model data is relocated.
    classes.push_back({0x004C9330, 40, "StaticModelElement",
        {},
        {
             {8, "the deletion with 1 the battle's effect-set teardown makes of each model"},
             {12, "called with (model data, 0, 1) once the data is relocated"},
             {20, "the release its destructor calls first"},
             {24, "which the battle's attach of its effect models calls with a draw group and 0 while a model is not in a scene"},
             {28, "which the battle's detach of its components calls on each effect model in a scene with the draw group it was added to (step 4, the counterpart of +24)"},
             {36, "which the build and the effect fade call with a colour vector"},
        }});
    // Only 32 bytes long, so the hide at +28 is its last word. The draw gate at +32 of the shared
    // RootObject set would lie outside the table, and the set is not used for that reason.
    classes.push_back({0x004C935C, 32, "StaticModelElement's RootObject part",
        {},
        {
             {28, "the hide (1) and show (0) of the effect fade"},
        }});
    // The calls at +32, +48 and +52 prepare the list for drawing (textures, then the settings
    // after the build), while +28 is the question the battle's readiness puts to it. The last word
    // of the 56 bytes is +52.
    classes.push_back({0x004C9380, 56, "StaticModelElement's ElementList part",
        {},
        {
             {28, "the ready query the battle's readiness asks of each effect model's list"},
             {32, "called with (texture k, k)"},
             {48, "called with 0x80 after the build"},
             {52, "called with the render modes 0x8000 and 0x8002"},
        }});
    // For a sorted draw the preparation at +12 comes before the draw at +20, and the transform
    // that both rely on comes from +16 in the node walk. The slot +24 is the first call of the
    // draw update, so it precedes that update's other work on the chain.
    classes.push_back({0x004C93C8, 28, "StaticModelElement's VertexStream part",
        {},
        {
             {8, "the deletion of a list member"},
             {12, "the preparation before a sorted draw"},
             {16, "the transform update the node walk makes"},
             {20, "the draw the bucket draw makes"},
             {24, "which the draw update calls first with the chain"},
        }});
    // The hook at +12 runs before any destruction starts, so it still finds the element's members
    // whole. Work that needs them belongs there and not in a later step of the destructor.
    classes.push_back({0x004C93F0, 16, "ModelElement",
        {},
        {
             {12, "which its destructor calls before anything else is destroyed"},
        }});
    // This is the list's own short table of 16 bytes. The list inside a StaticModelElement has a
    // table of 56 bytes, so the ready query and the settings named there cannot be looked up
    // through this one.
    classes.push_back({0x004C94B0, 16, "ElementList",
        {},
        {
             {12, "which its destructor calls first"},
        }});
    classes.push_back({0x004C9520, 28, "MaterialRecord",
        {},
        {
             {8, "the deleting destructor the record release calls with 1"},
             {24, "the draw of the record the model's draw update makes (record, chain)"},
        }});
    classes.push_back({0x004C95B0, 28, "TextSprite",
        {},
        {
             {24, "the release its destructor level calls"},
        }});
    // The package uses the slot positions of the ArchiveFile. It answers +8, +12 and +24 with
    // functions of its own and keeps the file's start of the read, close and size at +20, +28 and
    // +32. Mind +12: here it takes a file index, while the ArchiveFile's +12 takes a name. A load
    // goes through the open, the start at +20 and then the step at +24, which answers 1 as long as
    // the read runs.
    classes.push_back({0x004C96B0, 36, "ResourcePackage",
        {},
        {
             {8, "func_0013D060, its deleting destructor (the view reset, the archive file's destructor, then freed)"},
             {12, "func_00157510, the open by index (its callers pass file indices)"},
             {20, "the archive file's start of the read"},
             {24, "func_00156B00, its finish-load step (1 while a read is in progress)"},
             {28, "the archive file's close"},
             {32, "the archive file's size"},
        }});
    classes.push_back({0x004C96E0, 80, "ArchiveReader",
        {&k_task_slots}, {}});
    // These six positions are what the package classes build on: the ResourcePackage and the
    // PackageSource keep some of the functions in place and replace others. The table starts where
    // the ArchiveReader's 80 bytes end (0x004C96E0 + 80).
    classes.push_back({0x004C9730, 36, "ArchiveFile",
        {},
        {
             {8, "deleting destructor"},
             {12, "open by name"},
             {20, "start the read"},
             {24, "still reading"},
             {28, "close"},
             {32, "size"},
        }});
    // The hook at +12 is called with the model's tables in place, so it is the model's version
    // that runs, even when a derived object is being destroyed.
    classes.push_back({0x004C9760, 16, "CharacterModel",
        {},
        {
             {12, "the release hook its destructor calls with the model's tables"},
        }});
    classes.push_back({0x004C9848, 12, "PackageElementSet",
        {},
        {
             {8, "the deletion with 1 the character model's teardown makes of its texture object"},
        }});
    // The bracketed words in the name tell which packet the entry was taken from; the ghost
    // overlay's TEST part is sent through the same slot +16. The slots match the BlendStatePart's,
    // so code that sends one kind of packet can send the other.
    classes.push_back({0x004C98B0, 20, "TestStatePart (the RenderTargetTestState's second TEST packet)",
        {},
        {
             {12, "the change notification"},
             {16, "the send, which the RenderTargetTestState's end makes of its second TEST packet and the ghost overlay's alpha pass of its TEST part"},
        }});
    classes.push_back({0x004C98D0, 20, "BlendStatePart",
        {},
        {
             {12, "the change notification of the normal blending preset"},
             {16, "the send the ghost overlay's alpha pass and the drawables' draws make with the packet context"},
        }});
    classes.push_back({0x004C98F0, 80, "ModelPartLoader",
        {&k_task_slots},
        {
             {44, "the destructor"},
        }});
    // The two calls with 0 belong to opposite steps: +16 is made by the display attachment and +20
    // by the battle's detach. The slot +28 takes the address of a colour and not its values, so
    // the colour must be in memory when the call is made.
    classes.push_back({0x004C99B0, 32, "ScreenEffect",
        {},
        {
             {8, "the deletion the battle's teardown makes of its text overlay with 1"},
             {12, "the release hook its destructor calls first"},
             {16, "which the display attachment calls with 0"},
             {20, "which the battle's detach of its components calls with 0"},
             {28, "which the sprite's creator and the flash set-up call with the address of a colour"},
        }});
    classes.push_back({0x004C99D4, 36, "ScreenEffect 's RootObject part",
        {&k_root_part_slots}, {}});
    // Directly behind the RootObject part (0x004C99D4 + 36 = 0x004C99F8). The ready query stands
    // at +28, as in the StaticModelElement's list part, so the battle's readiness asks both kinds
    // of list in the same way.
    classes.push_back({0x004C99F8, 32, "ScreenEffect's ElementList part",
        {},
        {
             {28, "the ready query the battle's readiness asks of the text overlay's list"},
        }});
    // A second table of the same name stands at 0x004CA98C with the same four slots, but its draw
    // at +20 is the fade holder's. The model node's users find the preparation, update, draw and
    // release at the same offsets in both.
    classes.push_back({0x004C9A40, 32, "the overlay's and the fade layer's model node",
        {},
        {
             {12, "the preparation before a sorted draw (the draw matrix)"},
             {16, "the update from the parent"},
             {20, "the draw the view's draw step makes (list, matrix)"},
             {28, "the release of bound items"},
        }});
    // Only the base set is taken, and +36, +40 and +44 are named with the callers that reach them
    // on this class. The sprite set's +20 and +112 lie within the 152 bytes too, but the entry
    // makes no statement about them. The slot +148 is the last word.
    classes.push_back({0x004C9AE0, 152, "FrameSprite",
        {&k_element_base_slots},
        {
             {8, "the deleting destructor"},
             {36, "the draw update after a change"},
             {40, "the show in the current scene the clash counter phase makes of the event's display object"},
             {44, "the removal request the clash event's stop makes of its screen element (takes it off the screen)"},
             {144, "which its creator calls with 1"},
             {148, "which the screen set-up calls with four floats"},
        }});
    classes.push_back({0x004C9B7C, 36, "FrameSprite's RootObject part",
        {&k_root_part_slots}, {}});
    classes.push_back({0x004C9BA0, 20, "FrameTexturePair",
        {},
        {
             {16, "the release its destructor and the frame sprite's destructor call on the pair"},
        }});
    // The slots +8, +12, +16 and +20 are those of the view part that the LayoutScreen and the
    // LayoutView carry 16 bytes into their tables. Here the view is the whole object, so its
    // offsets count from the start of the table.
    classes.push_back({0x004C9C10, 24, "FlatLayoutView",
        {},
        {
             {8, "the deletion with 1"},
             {12, "the issue its owner group's walk calls"},
             {16, "called on the view before it is attached"},
             {20, "func_002A0830, the draw target's release, the create's pair"},
        }});
    classes.push_back({0x004C9D10, 16, "the cell base classes'",
        {},
        {
             {12, "the release hook their destructor levels call"},
        }});
    // The view part's table lies in the middle of the screen's: its +8, +12, +16 and +20 are the
    // screen's +24, +28, +32 and +36, between the screen's own +12 and +40. The `at` of 16 counts
    // bytes into the table and has nothing to do with the -192 in the destructor's text. The draw
    // start at +40 must come before the nodes are drawn, and +52 recomputes the projection.
    classes.push_back({0x004C9D80, 56, "LayoutScreen",
        {},
        {
             {8, "the deletion its owners make with 1"},
             {12, "the view matrix rebuild the view aim calls"},
             {40, "the camera's draw start, which the draw step calls before its nodes"},
             {44, "the projection set-up"},
             {52, "which recomputes the projection"},
        },
        nullptr,
        {
          {16, "LayoutScreen's view part", {}, {
                   {8, "func_001628A0 (-192), the LayoutScreen destructor"},
                   {12, "the issue slot"},
                   {16, "called before the view is opened"},
                   {20, "func_002A0830, the draw target's release"},
          }},
        }});
    // The node part begins exactly where the screen's 56 bytes end (0x004C9D80 + 56), so it is a
    // separate entry with offsets from 0. In the CameraScreen the node part also stands 56 bytes
    // in, but there the class's table goes on behind it and the part is listed inside.
    classes.push_back({0x004C9DB8, 24, "LayoutScreen's element-list node part",
        {},
        {
             {8, "func_001628B0 (-928), the LayoutScreen destructor"},
             {16, "func_002A34A0, the BucketNode's update (kept)"},
             {20, "func_002A32D0, the BucketNode's draw (kept)"},
        }});
    // The layout is the LayoutScreen's, slot for slot, with the view part again at 16 and its +20
    // at the table's +36. The view aim writes the position and angles first and calls +12
    // afterwards, since the rebuild reads what was written.
    classes.push_back({0x004C9DD0, 56, "LayoutView",
        {},
        {
             {8, "the deletion with 1 the battle's teardown makes of its LayoutScreen and its view"},
             {12, "which the view aim calls after writing the position and angles"},
             {40, "the camera's draw start (view, target), which the draw step calls before its nodes"},
             {44, "func_002A0E50, the engine view's camera set-up (the projection)"},
             {52, "which recomputes the projection"},
        },
        nullptr,
        {
          {16, "LayoutView's view part", {}, {
                   {8, "func_00162880 (-192), the LayoutView destructor"},
                   {12, "the issue slot"},
                   {16, "called before the view is opened"},
                   {20, "func_002A0830, the draw target's release"},
          }},
        }});
    // The task's slots end at +76, and the Node part's table begins right behind them at 80, so
    // its update at +16 is the owner's +96. The methods named for the layout start at +140. Two of
    // them belong together: the nodes handed to +168 once the scene is built are the ones +176
    // gets when the preview leaves. The slot +160 is called with the layout owner's own tables
    // already back, so a version in a derived class is not reached there.
    classes.push_back({0x004C9E10, 196, "LayoutOwner",
        {&k_task_slots},
        {
             {44, "the deletion the preview makes with 1"},
             {140, "which the preview's set-up calls with (23, 1, 0)"},
             {148, "the preset application the placed model makes of its preset object with the preset index"},
             {152, "which the placed model calls on each copy of its preset object with the leader and 0, 0"},
             {156, "the busy query the preview, the menu and the placed model wait on"},
             {160, "the method the scene layout's destructor calls once the layout owner's tables are back"},
             {164, "the readiness the preview's end waits on"},
             {168, "which the preview calls with its view's two nodes once the scene is built, and the placed model on the copies"},
             {172, "the enter the placed model makes of its preset object with the two scene parts"},
             {176, "which the preview's leave calls with the same two nodes"},
             {180, "which the placed model's static pose calls with a flag on the preset object and its copies"},
             {188, "the colour the placed model hands its preset object and copies (four floats)"},
             {192, "which the preview calls each frame with the frame time"},
        },
        nullptr,
        {
          {80, "LayoutOwner's Node part", {}, {
                   {16, "the update the scene root's walk calls once the preview has hung the layout under it"},
          }},
        }});
    // The release at +16 is the last call of the destructors, after the kind's own work, and the
    // ready query at +36 is the last word of the 40 bytes. The kind objects keep that query, so a
    // change to it reaches each of them.
    classes.push_back({0x004CA270, 40, "the kind objects' base",
        {},
        {
             {16, "the release its destructors call last"},
             {36, "its own ready query, which the kind objects keep"},
        }});
    // The five slots with the same text stand at the offsets of the archive file's open, start,
    // still-reading, close and size. The release at +40 is an addition that the 36-byte file and
    // package tables have no room for.
    classes.push_back({0x004CA2A0, 44, "CellDataPackage",
        {},
        {
             {8, "the deletion the grid pass makes with 1"},
             {12, "CellDataPackage +12, +20, +24, +28, +32"},
             {20, "CellDataPackage +12, +20, +24, +28, +32"},
             {24, "CellDataPackage +12, +20, +24, +28, +32"},
             {28, "CellDataPackage +12, +20, +24, +28, +32"},
             {32, "CellDataPackage +12, +20, +24, +28, +32"},
             {40, "the release its destructor calls"},
        }});
    // The Node part begins at 36, so its update at +16 is the cell's +52. The colour broadcast
    // gives +96 the address of the alpha, whereas the groups take the value itself in $f12; the
    // two calls cannot be exchanged. Attach and detach also differ: +200 needs the two scene parts
    // and the layout's node, +204 only the two scene parts. The ready query at +24 answers 0 for
    // not ready, and the layout asks it of every cell.
    classes.push_back({0x004CA3A0, 208, "LayoutCell",
        {},
        {
             {12, "the release hook its destructor calls first"},
             {24, "the ready query the layout's ready query asks of every cell (0 = not ready"},
             {28, "which the layout's visibility setter and the visibility pass call with the hidden value"},
             {88, "which the visibility pass calls with the near/far flags it gives the cell's mesh drawable's draw entries through their lists' broadcast"},
             {92, "which the layout's colour broadcast calls"},
             {96, "which the colour broadcast calls with the address of the alpha (where the groups get their +112 with the alpha in $f12)"},
             {100, "the build from an entry"},
             {196, "the set-source call the grid pass makes with 0, 0, 0 for a cell without an entry"},
             {200, "which the layout's attach calls with the two scene parts and the layout's node ($a1 A, $a2 B, $a3 the node)"},
             {204, "which the layout's detach calls with the two scene parts (A in $a1)"},
        },
        nullptr,
        {
          {36, "LayoutCell's Node part", {}, {
                   {16, "the update from the parent"},
          }},
        }});
    classes.push_back({0x004CA480, 16, "the cell base classes'",
        {},
        {
             {12, "the release hook their destructor levels call"},
        }});
    // A mixture of two tables: the open at +12 is the ResourcePackage's and so takes an index,
    // while the read start and the close are the ArchiveFile's. The start asks +32 for the size
    // when a whole file is read, so the size has to be known by then.
    classes.push_back({0x004CA4F0, 36, "PackageSource",
        {},
        {
             {8, "the deleting destructor"},
             {12, "the open by index it keeps from the ResourcePackage"},
             {20, "the read start it keeps from the ArchiveFile"},
             {24, "the poll the cells call"},
             {28, "the close it keeps from the ArchiveFile"},
             {32, "the size the read start asks for a whole-file read"},
        }});
    // The record set's table starts 12 bytes in, so its slots +8 to +68 are the item's +20 to +80,
    // and the item's further methods follow from +96. The offsets in the part are those of the
    // RecordObjectSet's entry, except that +24 is not listed here. The waiting calls differ in
    // their end: the scene asks +96 until the answer is 0, while +112 is a ready query.
    classes.push_back({0x004CA5C0, 116, "RecordSceneItem",
        {},
        {
             {8, "the deletion with 1 its scene makes"},
             {96, "which the scripted scene asks until it answers 0 (its set-up's wait for the layout object, its main phase's step 3)"},
             {100, "which its destructor calls before it takes the object apart"},
             {104, "called when its scene has finished and by its release"},
             {112, "the ready query the scripted scene's exit asks of its layout object"},
        },
        nullptr,
        {
          {12, "RecordSceneItem's record set part", {}, {
                   {8, "the attach pass, the set's"},
                   {12, "the detach pass, the set's"},
                   {16, "the elements-released query, the set's"},
                   {20, "the deleting destructor, the set's"},
                   {28, "the actor table's release, the set's as the looping scene's set has it"},
                   {32, "the unload"},
                   {36, "the reset, the set's as the looping scene's set has it"},
                   {40, "the package file read, the set's"},
                   {44, "the package load, the set's"},
                   {48, "the loading query"},
                   {52, "the play step with the frame time"},
                   {56, "the start, the set's"},
                   {60, "the stop, the set's"},
                   {64, "the start hook and the stop's gate, as the looping scene's set has it"},
                   {68, "the release query"},
          }},
        }});
    // Only the deletion at +8 is the class's own. The other five slots keep the rectangle
    // element's functions, so a change to the rectangle element also changes this class. They are
    // written out one by one because the owners' set would name the deletion as well.
    classes.push_back({0x004CA640, 116, "RecordSceneElement",
        {&k_element_base_slots},
        {
             {8, "the deleting destructor"},
             {20, "the rectangle element's the reset, which owners call right after construction, which the class does not replace"},
             {36, "the rectangle element's draw update, after a change of position, size or colour, which the class does not replace"},
             {40, "the rectangle element's show in the current scene (puts it on the screen), which the class does not replace"},
             {44, "the rectangle element's removal request (takes it off the screen), which the class does not replace"},
             {112, "the rectangle element's show in a given layer, which the class does not replace"},
        }});
    classes.push_back({0x004CA6D8, 12, "ObjectListHandle",
        {},
        {
             {8, "the deletion with 1 the drum menu's release makes"},
        }});
    // The horizontal and vertical cursors have the same four slots and differ in the keys +12
    // reads: LEFT and RIGHT here, UP and DOWN there. A menu can therefore drive either one through
    // the same offsets, with +8 telling whether an entry may be selected.
    classes.push_back({0x004CA6F0, 24, "the horizontal cursor",
        {},
        {
             {8, "the selectable test"},
             {12, "the per-frame input (LEFT backward, RIGHT forward)"},
             {16, "set the current entry"},
             {20, "the current entry"},
        }});
    classes.push_back({0x004CA710, 24, "the vertical cursor",
        {},
        {
             {8, "the selectable test"},
             {12, "the per-frame input (UP backward, DOWN forward)"},
             {16, "set the current entry"},
             {20, "the current entry"},
        }});
    // The two waiting queries have opposite senses. The battle's set-up waits until +28 answers 0,
    // while a 0 from +32 keeps the record set waiting. The detach at +16 has to come before a new
    // attach, so that the owner never hangs under two parents, and the release at +36 is the first
    // thing the destructors call.
    classes.push_back({0x004CA730, 40, "PoolOwner",
        {},
        {
             {8, "the deletion the record set makes of the registry list it made (with 1)"},
             {12, "add a child DrawPart (the pools' attach registers there)"},
             {16, "detach from the parent before a new attach"},
             {20, "the DrawPart release hook"},
             {24, "which the mode manager's set-up calls on its request list right after building it"},
             {28, "which the battle's set-up and the mode manager's busy query wait on until it answers 0"},
             {32, "which the record set's release query asks of its registry lists (0 keeps it waiting)"},
             {36, "the release its destructors call first"},
        }});
    // Its table ends where the CategoryPool's begins (+32): the release is its +24, which its
    // destructor calls, and no slot +36 beside the PoolOwner's.
    classes.push_back({0x004CA810, 32, "SinglePoolOwner (the cell layout's marker node, the placed model's request stub)",
        {},
        {
             {8, "the deletion with 1 the cell layout makes of a marker node without markers"},
             {12, "add a child DrawPart"},
             {16, "the detach its attach makes when it already has a parent"},
             {20, "the DrawPart release hook"},
             {24, "the release of its pool, which its destructor calls first with its own table"},
        }});
    classes.push_back({0x004CA790, 12, "the default factory class",
        {},
        {
             {8, "the deleting destructor"},
        }});
    // This table lies 24 bytes behind the start of the factory class's (0x004CA790 + 24 =
    // 0x004CA7A8), which explains the two numberings in the text: the DrawPart's +24 is the
    // class's +48, the initialisation, and its +28 is the class's +52, the first call of the
    // destructors.
    classes.push_back({0x004CA7A8, 32, "the default factory class's DrawPart table",
        {},
        {
             {8, "its deleting destructor"},
             {24, "the default factory class +48 (initialisation after construction) and +52 (the destructors' first call)"},
             {28, "the default factory class +48 (initialisation after construction) and +52 (the destructors' first call)"},
        }});
    // The pool's own methods begin at +120, beyond the 80 bytes of a task, and end at +160, the
    // last word of the 164. The answers are read differently: any non-zero value from +124 means
    // that a pool is still busy, while a zero from +140 stops the query over all pools. A request
    // goes out through +148, and +160 tells whether the pool takes its id.
    classes.push_back({0x004CA830, 164, "CategoryPool",
        {&k_task_slots},
        {
             {44, "the owner's release with 1"},
             {120, "the start the registration calls"},
             {124, "the owners' question whether any pool is still busy (non-zero counts)"},
             {128, "the owner's attach (byte, mode, texture record, owner)"},
             {136, "which the destructor calls first"},
             {140, "the all-pools query's question (zero stops it)"},
             {144, "the object lists' {type id, count} pairs by range"},
             {148, "the requests (id, two words, source)"},
             {152, "the broadcast with one value the registry sends to every pool of an owner (the record set's stop with its draw owner)"},
             {160, "the requests' question whether the pool takes an id"},
        }});
    // The display attachment calls +16 with the scene part, and +24 is its counterpart in the
    // battle's detach. The ready test at +32 is the last word of the 36 bytes.
    classes.push_back({0x004CA8E0, 36, "ScreenFadeHolder",
        {},
        {
             {8, "the deleting destructor"},
             {12, "which its destructor calls first"},
             {16, "which the battle's display attachment calls with the scene part"},
             {24, "which the battle's detach of its components calls"},
             {32, "the ready test of the battle's components"},
        }});
    // In this table +8 is the show and +12 the hide, and there is no deletion; code that treats +8
    // as a deleting destructor, as in most tables here, must not be used on it. Both functions
    // lead to the holder's own show and hide.
    classes.push_back({0x004CA910, 16, "the fade layer's fade",
        {},
        {
             {8, "its show: func_00173510, the entry to the holder's show func_001726B0"},
             {12, "its hide: func_00173500, the entry to the holder's hide func_00172750"},
        }});
    classes.push_back({0x004CA920, 36, "ScreenFadeHolder 's RootObject part",
        {&k_root_part_slots}, {}});
    // The other three slots do the same work as in the overlay's node; +20 is the holder's draw,
    // which draws the fade's element only while its list is shown.
    classes.push_back({0x004CA98C, 32, "the overlay's and the fade layer's model node",
        {},
        {
             {12, "the preparation before a sorted draw (the draw matrix)"},
             {16, "the update from the parent"},
             {20, "the draw: func_00172A40, the holder's (the fade's element drawn while its list is shown)"},
             {28, "the release of bound items"},
        }});
    // As in the fade layer's fade, +8 shows and +12 hides. The fade panel's table at 0x004CAF30
    // names the same two functions, so changing one of them affects both.
    classes.push_back({0x004CA9B0, 16, "ScreenFade",
        {},
        {
             {8, "func_001730B0, show"},
             {12, "func_001734B0, hide"},
        }});
    // Two tables lie inside this one. The text part at 8 puts its +128 at +136, and the layout box
    // at 192 puts its +28 at +220 and its +148 at +340. The change notifications are listed for
    // the whole class, at +288 to +304, which is the box's +96 to +112 (192 + 96 = 288), one each
    // for x, y, depth, width and height. The state hooks depend on the text's state: +368 also
    // runs in state 30, +372 in state 10 and +380 in state 22 once bit 0 is set.
    classes.push_back({0x004CAC20, 408, "CentredBoxedText",
        {},
        {
             {148, "the line break the text window's typing calls at code 1 and when a glyph does not fit on the line"},
             {152, "the text-code handler the typing calls with each code"},
             {156, "the release with 1 the sprite handle's destruction makes"},
             {160, "the first call of its destructor"},
             {164, "which the sprite handle calls with 1 after its set-up and with 0 before a new message, as it sets its quad's hidden byte"},
             {176, "the close request of the sprite handle's teardown"},
             {180, "the message selection its set-up makes with message 0"},
             {288, "CentredBoxedText's layout box +96 to +112, the notifications of a change of x, y, depth, width or height (no function is given for them)"},
             {292, "CentredBoxedText's layout box +96 to +112, the notifications of a change of x, y, depth, width or height (no function is given for them)"},
             {296, "CentredBoxedText's layout box +96 to +112, the notifications of a change of x, y, depth, width or height (no function is given for them)"},
             {300, "CentredBoxedText's layout box +96 to +112, the notifications of a change of x, y, depth, width or height (no function is given for them)"},
             {304, "CentredBoxedText's layout box +96 to +112, the notifications of a change of x, y, depth, width or height (no function is given for them)"},
             {348, "the set-up the sprite library calls with a rectangle and a word"},
             {368, "called first by its set-up (and every frame in state 30)"},
             {372, "the state hook its per-frame update calls every frame of state 10, after the typing start"},
             {380, "the state hook its per-frame update calls every frame of state 22 once bit 0 of +504 is set"},
             {388, "called after the set-up and every frame"},
             {392, "which the sprite handle's per-frame step calls with 1.0 in $f12"},
             {404, "the finished query the sprite handle's teardown waits on"},
        },
        nullptr,
        {
          {8, "CentredBoxedText's text part", {&k_element_base_slots, &k_sprite_element_slots}, {
                   {8, "the deleting destructor from the text part"},
                   {116, "the canvas clear, which the text sprite's build makes last (the text window's slot list names +116 the canvas clear)"},
                   {120, "the canvas placement at a float position (the text display's call with the cursor)"},
                   {124, "the canvas fill rectangle (the placement's and the message end's call)"},
                   {128, "the line break the text drawing func_001467C0 calls at code 1"},
          }},
          {192, "CentredBoxedText's layout box", {}, {
                   {28, "which the box set-ups call with 2"},
                   {32, "the set-target operation"},
                   {64, "the first installer of the default motion functions"},
                   {68, "the second installer"},
                   {72, "the third installer"},
                   {76, "the fourth installer"},
                   {80, "the fifth installer"},
                   {144, "the per-frame update with the time step"},
                   {148, "the motion step"},
          }},
        }});
    // The class adds two slots behind the task's 80 bytes: the start values at +80 and the member
    // release at +84. The SelectSceneBase has its own table of the same length with the release at
    // the same offset.
    classes.push_back({0x004CAE10, 88, "SelectScene",
        {&k_task_slots},
        {
             {44, "the deletion its mode makes with 1"},
             {80, "which the battle loop calls with the mode word, the two initial values and the extra word"},
             {84, "the member release"},
        }});
    // The VU constant block's rebuild makes the same call at +12 on the two colour parameters and
    // on the KindParam, so the block can be filled without knowing the kind. The new value at +16
    // exists for the colours alone: the KindParam's 16 bytes end at +12.
    classes.push_back({0x004CAE70, 20, "the second colour parameter",
        {},
        {
             {8, "its destructor"},
             {12, "the apply the VU constant block's rebuild calls with the block"},
             {16, "the new value (presets)"},
        }});
    classes.push_back({0x004CAE90, 16, "KindParam",
        {},
        {
             {12, "the apply the VU constant block's rebuild calls with the block"},
        }});
    classes.push_back({0x004CAEB0, 20, "the first colour parameter",
        {},
        {
             {8, "its destructor"},
             {12, "the apply the VU constant block's rebuild calls with the block"},
             {16, "the new value (presets and the frame step's colour)"},
        }});
    // Both parts lie inside the 88 bytes. The view part at 16 gives the screen's +28, +32 and +36,
    // and the node part at 56 gives +72 and +76; the screen's own +80 and +84 come right behind.
    // The view aim writes the position, angles and forward direction before it calls +12. Before
    // the looping scene tears its view down, +84 has to answer non-zero.
    classes.push_back({0x004CAED0, 88, "CameraScreen",
        {},
        {
             {8, "the deletion its owners make with 1"},
             {12, "which the view aim calls after writing the position, angles and forward direction"},
             {40, "the camera's draw start, which the draw step calls before its nodes"},
             {44, "the projection set-up"},
             {52, "which recomputes the projection"},
             {80, "CameraScreen +80, which the drum menu's fade start asks with 1 and 0 for the two words it hands to the 3D scene's +168 (the LayoutScreen's +80"},
             {84, "which the looping scene waits on (non-zero) before it tears down the view it drew into"},
        },
        nullptr,
        {
          {16, "CameraScreen's view part", {}, {
                   {12, "the issue slot"},
                   {16, "called before the view is opened"},
                   {20, "func_002A0830, the draw target's release"},
          }},
          {56, "CameraScreen's element-list node part", {}, {
                   {16, "func_002A34A0, the BucketNode's update (kept)"},
                   {20, "func_002A32D0, the BucketNode's draw (kept)"},
          }},
        }});
    classes.push_back({0x004CAF30, 16, "the fade panel's ScreenFade",
        {},
        {
             {8, "show: func_001730B0, the ScreenFade's, kept"},
             {12, "hide: func_001734B0, the ScreenFade's, kept"},
        }});
    // Described like the RecordSceneElement: the deletion is its own and the other five named
    // slots remain the rectangle element's. The table begins where the fade panel's ScreenFade
    // ends (0x004CAF30 + 16) and is followed at once by its RootObject table.
    classes.push_back({0x004CAF40, 116, "FadeElement",
        {&k_element_base_slots},
        {
             {8, "the deleting destructor"},
             {20, "the rectangle element's the reset, which owners call right after construction, which the class does not replace"},
             {36, "the rectangle element's draw update, after a change of position, size or colour, which the class does not replace"},
             {40, "the rectangle element's show in the current scene (puts it on the screen), which the class does not replace"},
             {44, "the rectangle element's removal request (takes it off the screen), which the class does not replace"},
             {112, "the rectangle element's show in a given layer, which the class does not replace"},
        }});
    classes.push_back({0x004CAFB4, 36, "FadeElement's RootObject",
        {&k_root_part_slots}, {}});
    // The slot +8 is no deletion here. It gets the flags word of the object, and the select
    // afterwards relies on bit 0, so an implementation has to leave that bit in the state the
    // select expects. The mode menu's result record below works under the same condition.
    classes.push_back({0x004CAFE0, 12, "the follow-up's result object",
        {},
        {
             {8, "called with its flags word on an accepted entry (the select relies on bit 0 afterwards)"},
        }});
    classes.push_back({0x004CAFF0, 12, "the mode menu's result record",
        {},
        {
             {8, "called on the menu's choice with the record's flags word (the select relies on bit 0 afterwards"},
        }});
    classes.push_back({0x004CB000, 80, "SlotDataLoader",
        {&k_task_slots},
        {
             {44, "the deletion the select's member release makes with 1"},
        }});
    // The scene starts the holder through +24 and then asks +16. The follow-up's holder has the
    // same two slots, and its +16 answers 0 once it is loaded, so 0 is the good answer and not a
    // failure.
    classes.push_back({0x004CB050, 28, "the select's ResourceHolder",
        {},
        {
             {8, "the deletion with 1"},
             {16, "the query the scene waits on (0"},
             {24, "the start the scene makes with its packet record"},
        }});
    // The two calls come at opposite ends of a round: +8 when the select finishes with its result,
    // and +12 before the select is opened again after a battle that was not left for the title.
    classes.push_back({0x004CB070, 16, "SelectionResult",
        {},
        {
             {8, "which the select calls on its result when it finishes"},
             {12, "which the battle loop calls on its result before it opens the select again (a battle left without the exit to the title)"},
        }});
    // While the base's destructor runs, the base's tables are in place, so the call through +84
    // reaches the release of the base and not that of the SelectScene, whose part of the object is
    // already gone.
    classes.push_back({0x004CB080, 88, "SelectSceneBase",
        {},
        {
             {84, "the member release the base's destructor calls with the base's tables in place"},
        }});
    classes.push_back({0x004CB0E0, 80, "FollowUpSelect",
        {&k_task_slots},
        {
             {44, "the deletion the select makes with 1 once it has ended"},
        }});
    classes.push_back({0x004CB130, 28, "the follow-up's ResourceHolder",
        {},
        {
             {8, "func_0017CEE0, the deleting destructor of the class 0x4CB130"},
             {12, "its release"},
             {16, "which answers 0 once loaded"},
             {24, "its start with the packet record"},
        }});
    // The menu can be deleted through three pointers: through the task at +44, through the item
    // container at the table's +16 (8 + 8) and through the link at +28 (20 + 8). Both parts lie
    // below the task's first named slot, +44, so none of the offsets collide.
    classes.push_back({0x004CB150, 80, "ModeMenu",
        {&k_task_slots},
        {
             {44, "the deletion the select makes with 1 once the menu has ended"},
        },
        nullptr,
        {
          {8, "ModeMenu's item container part", {}, {
                   {8, "the deletion through that part"},
          }},
          {20, "ModeMenu's link part", {}, {
                   {8, "the deletion through that part"},
          }},
        }});
    // The body at +76 is called with the RenderStateObject's own tables in place, so each
    // destructor step gets this class's version. The offset is also that of a task's end, but the
    // class does not stand for a task.
    classes.push_back({0x004CB220, 80, "RenderStateObject",
        {},
        {
             {76, "the body its destructor steps call with the RenderStateObject's tables"},
        }});
    // The offsets are not in the order of the calls: the unload at +32 comes before +28, both in
    // the reset and before a set is deleted or reused. The slot +64 has two uses. At the start its
    // answer is ignored; at the stop a 0 leaves the set started and stops nothing. The
    // RecordSceneItem carries this table as a part.
    classes.push_back({0x004CD1B0, 72, "RecordObjectSet",
        {},
        {
             {8, "the attach pass"},
             {12, "the detach pass"},
             {16, "the elements-released query"},
             {20, "the deleting destructor"},
             {24, "which its destructor calls first"},
             {28, "RecordObjectSet +28, called after +32"},
             {32, "RecordObjectSet +32, called before +28 by the reset and by the owners before a set is deleted or reused"},
             {36, "which func_0019A1F0 calls first"},
             {40, "the package file read"},
             {44, "the package load"},
             {48, "the loading query"},
             {52, "the play step"},
             {56, "the start"},
             {60, "the stop: the function named for the slot"},
             {64, "the start hook (its answer unused) and the stop's gate (0 leaves the set started and stops nothing)"},
             {68, "the release query"},
        }});
    classes.push_back({0x004CD268, 12, "ActorCueTable",
        {},
        {
             {8, "the deletion the set's table release makes with 1"},
        }});
    classes.push_back({0x004CD3C0, 80, "ScriptedScene",
        {&k_task_slots},
        {
             {44, "the deletion its owner makes with 1"},
        }});
    // Lies directly behind the ScriptedScene's table (0x004CD3C0 + 80 = 0x004CD410). Compared with
    // the ClockNode's entry it also names the deletion at +8, and its destructor uses +20, the
    // removal from the tree.
    classes.push_back({0x004CD410, 24, "ScriptedScene's clock node",
        {},
        {
             {8, "the deletion"},
             {12, "attach a child"},
             {16, "detach from the parent"},
             {20, "remove from the tree (its destructor's call)"},
        }});
    classes.push_back({0x004CD430, 12, "ListNode",
        {},
        {
             {8, "the deletion with 1 through which the scene's reader and its end delete a node"},
        }});
    // The three sets and the own list fill the range from +112 to +180 between them, and only +44
    // is named twice, by the task set and for the owner that deletes the list. The menu widget's
    // item creation at +180 is the last word of the 184 bytes. An owner polls +120 until the list
    // has finished, then reads the choice, and deletes the list once it has closed. A closing
    // through +160 takes no choice.
    classes.push_back({0x004CD450, 184, "the screens' list widget (ScreenListWidget, over the mode-menu widget)",
        {&k_task_slots, &k_menu_widget_slots, &k_widget_layout_slots},
        {
             {44, "the deletion with 1 its owner makes once the list has closed"},
             {120, "the finished query its owners poll before reading the choice"},
             {128, "with which its owner places it (a pointer to a position vector)"},
             {132, "the position vector its update reads"},
             {136, "which the sizing step calls with the size it computes"},
             {160, "the start of its closing that the screens call without arguments (no choice taken)"},
             {172, "the item column's offsets by value (result record, widget), which the item list's highlight adds to the margins"},
        }});
    // The slot +52 is called once by a derived destructor and once more by the root destructor
    // with the root's tables in place. The second call therefore reaches the root's version, and
    // each version has to deal only with its own level.
    classes.push_back({0x004CD7D0, 56, "FactoryObject",
        {},
        {
             {52, "the destructors' first call, which the root destructor makes once more with the root's tables"},
        }});
    classes.push_back({0x004CD850, 16, "SoundBank",
        {},
        {
             {8, "the deletion with 1 the character list's member release makes of its bank"},
             {12, "func_001B6510, the initialisation with a voice slot count"},
        }});
    // The task set claims +44 for each class that lists it, and the last field takes that claim
    // back for this one, so the disc may hold a 0 there. The nullptr and the empty braces before
    // it fill `unnamed` and `parts`, which have to be given to reach `unreached`. This is the only
    // entry in the function that uses the field.
    classes.push_back({0x004CD870, 80, "SoundLayerTask",
        {&k_task_slots}, {}, nullptr, {},
        {
             {44, "the deletion: the sound layer's task lives for the program, and the SystemObject's destructor, "
                  "which deletes its other members, leaves it (+24) alone"},
        }});
    classes.push_back({0x004CD8D0, 12, "the stream channel",
        {},
        {
             {8, "func_001B7B20, its deleting destructor"},
        }});
    // The event's table and the side tables are separate although both name one release at +12.
    // They lie end to end (0x004CD900 + 16 = 0x004CD910), so the spans must not be widened.
    classes.push_back({0x004CD900, 16, "the clash event's own file table",
        {},
        {
             {12, "the release of its slots its destructor calls first"},
        }});
    classes.push_back({0x004CD910, 16, "the clash event's side file tables",
        {},
        {
             {12, "the release of their slots"},
        }});
    classes.push_back({0x004CD920, 12, "ClashResourceHolder",
        {},
        {
             {8, "the deletion with 1 the event's clear step makes of its holder"},
        }});
    // The offsets are those of the RecordObjectSet, which lets the record set's start and stop
    // call the event like a set: +8 attaches, +12 detaches, and the reset calls +32 before +28.
    // The table ends at +64, the start hook and stop's gate, so there is no release query at +68
    // as the RecordObjectSet has.
    classes.push_back({0x004CD930, 68, "ClashEvent",
        {},
        {
             {8, "NovaburstEvent +8 and ClashEvent +8, the attach pass the record set's start calls"},
             {12, "NovaburstEvent +12 and ClashEvent +12, the detach pass the record set's stop calls"},
             {24, "the release hook the base destructor calls first with its own table"},
             {28, "ClashEvent (its base's table) +28, which the reset calls after +32"},
             {32, "which the reset calls first"},
             {36, "which the stop step calls with the event"},
             {64, "the start hook and the stop's gate its step asks"},
        }});
    // The two slots follow each other in time: +16 is called on the frame the event's scene ends,
    // and the wind-down then asks +20 every frame until the answer is no longer 0. Only after that
    // may the meter be deleted through +8.
    classes.push_back({0x004CD980, 24, "ClashMeter",
        {},
        {
             {8, "the deletion with 1 the event's clear step makes of its meter"},
             {16, "which the event's display step calls with no argument on the frame its scene ends"},
             {20, "which the event's wind-down asks each frame until it answers non-zero"},
        }});
    classes.push_back({0x004CDC78, 12, "NameTable",
        {},
        {
             {8, "the deletion with 1 the ViewTask's destructor makes of its name table"},
        }});
    // The same argument node can be read as an integer through +12 or as a float through +16, and
    // the screen command that reads it picks the slot for the type it needs.
    classes.push_back({0x004CDC90, 20, "IntNode",
        {},
        {
             {8, "the deletion with 1 its list makes"},
             {12, "the integer the screen commands read of an argument"},
             {16, "the float the screen commands read of an argument"},
        }});
    classes.push_back({0x004CDD80, 80, "DuelScriptTask",
        {&k_task_slots},
        {
             {44, "the deletion the battle makes once it ended"},
        }});
    // The names at +8 and +12 stand for different things: the destroy ends the object itself, the
    // release only gives up what it holds. The table begins right behind the DuelScriptTask's 80
    // bytes.
    classes.push_back({0x004CDDD0, 20, "ScriptPackageSet",
        {},
        {
             {8, "destroy: func_001CB7A0"},
             {12, "release: func_001CC0B0"},
             {16, "poll: func_001CBFD0"},
        }});
    // ---- The jump tables, case tables and other tables of code addresses ----
    code.push_back({0x003D6F00, 16, "the kernel set-up's search pairs (a number and the function that serves it)"});
    code.push_back({0x003E87C0, 8, "the node stream's word table by list id, which the node reader reads"});
    // The 236 bytes are 59 words. The read-back has a table of the same size of its own, so a
    // change to the upload cases leaves the read-back cases as they are.
    code.push_back({0x00415B00, 236, "the GS image transfer's upload cases by the format's pixel size"});
    code.push_back({0x00415D10, 236, "the GS image transfer's read-back cases by the format's pixel size"});
    // The 292 bytes are 73 words, one for each character from '0' to 'x': the index is the
    // character less 48, so 'd' (100) uses word 52 and 'x' (120) the last one, 72.
    code.push_back({0x00416480, 292, "the SDK formatter's conversion table by character from '0'"});
    code.push_back({0x00418400, 52, "the memory-card request jump table by request code"});
    // Eight words for eight results. As the first result is -1, the index is the result plus 1: -1
    // uses word 0 and 6 uses word 7.
    code.push_back({0x00418920, 32, "the selection state's result table (results -1 to 6)"});
    code.push_back({0x00418950, 72, "the top-level flow's jump table by state"});
    // Both groups of cases, press timing and hold time, stand in this one run of 24 words, so they
    // are covered by one entry.
    code.push_back({0x004189B0, 96, "the frame core's button timing cases by slot: the press timing, then the hold time"});
    code.push_back({0x004945B0, 116, "the layout kind factory's case table by preset"});
    // The four tables by mode have six words each, and eight bytes lie between the end of one and
    // the start of the next (0x00495750 + 24 = 0x00495768). That is why they are four entries and
    // not one run.
    code.push_back({0x00495750, 24, "the select's follow-up table by mode"});
    code.push_back({0x00495770, 24, "the select's slide-out table by mode"});
    code.push_back({0x00495790, 24, "the select's style table by mode"});
    code.push_back({0x004957B0, 24, "the select's slide-in table by mode"});
    code.push_back({0x004958E0, 32, "the scripted scene's set-up phase's step table"});
    code.push_back({0x004A8290, 124, "the clash event's per-state refresh table"});
    code.push_back({0x004A8340, 36, "the mash phase's jump table by sub-state"});
    // Seven words for the sub-states 8 to 14, so the index is the sub-state less 8. Sub-state 8 is
    // also the last word of the first-pass table below, and thus has a case in both passes.
    code.push_back({0x004A8370, 28, "the clash counter phase's second-pass jump table (sub-states 8 to 14)"});
    code.push_back({0x004A8390, 36, "the clash counter phase's first-pass jump table (sub-states 0 to 8)"});
    // Four words for the scenes 40 to 43, with the index being the scene less 40: scene 42 uses
    // word 2.
    code.push_back({0x004A8530, 16, "the clash scene start's stage placement by scene (40 to 43)"});
    code.push_back({0x004A8550, 176, "the clash scene start's table by scene"});
    // The two tables of the cue handler share the codes without overlap: 15 words for 0 to 14 in
    // the entry below, and 17 words here for 15 to 31. Code 15 uses word 0 of this one.
    code.push_back({0x004A86B0, 68, "the clash cue handler's jump table of codes 15 to 31"});
    code.push_back({0x004A8700, 60, "the clash cue handler's first jump table (codes 0 to 14)"});
    code.push_back({0x004A8740, 40, "the clash event's clip-set table by stage"});
    code.push_back({0x004A8770, 28, "the clash event start's second variant table"});
    code.push_back({0x004A8790, 28, "the clash event start's first variant table"});
    code.push_back({0x004A87B0, 32, "the shared file table's start-read cases by kind"});
    code.push_back({0x004A87D0, 32, "the side file table's start-read cases by kind"});
    code.push_back({0x004A8F70, 196, "the mode factory's case table by mode id"});
    // The 36 bytes are nine words, one for each element of the nine-slice layout.
    code.push_back({0x004A9180, 36, "the nine-slice layout's case table by element"});
    code.push_back({0x004A9290, 32, "the title's jump table by the last menu result"});
    code.push_back({0x004A9350, 140, "the move codes' command classes (the jump table of func_0023C250 by code)"});
    // The command table and the skip table both have ten words and are indexed by the same command
    // word, so a command has its place in both: one word for carrying it out, one for skipping it.
    code.push_back({0x004A9870, 40, "the slide show's command table by command word"});
    code.push_back({0x004A98A0, 40, "the slide show's skip table by command word"});
    code.push_back({0x004AB9D0, 20, "the end-of-input check by mode"});
    code.push_back({0x004AC860, 40, "the drive layer's stop dispatch by state"});
    code.push_back({0x004AC890, 40, "the drive layer's second stop dispatch by state"});
    code.push_back({0x004ACD50, 40, "the device poll by state"});
    code.push_back({0x004AD160, 40, "the second device poll by state"});
    // The four dispatches have the same seven words' length and the same index, the ADXT state,
    // but each is a table of its own, 0x20 apart. A state that gets a new case needs one in each
    // dispatch where it matters.
    code.push_back({0x004B2060, 28, "the stream wrapper's first status dispatch by ADXT state"});
    code.push_back({0x004B2080, 28, "the stream wrapper's second status dispatch by ADXT state"});
    code.push_back({0x004B20A0, 28, "the stream wrapper's third status dispatch by ADXT state"});
    code.push_back({0x004B20C0, 28, "the stream wrapper's fourth status dispatch by ADXT state"});
    code.push_back({0x004B2690, 32, "the pad state step's cases by pad state"});
    code.push_back({0x004B27B0, 32, "the stage bonuses' jump table by flag group"});
    // Six words for the results -1 to 4, again indexed by the result plus 1, so the -1 of a list
    // left without a result has a case of its own in word 0.
    code.push_back({0x004B2830, 24, "the options main list's result jump (results -1 to 4)"});
    // Eleven words for the states 9 to 19, so the index is the state less 9 and state 19 uses word
    // 10. The group request's class test below covers the same states.
    code.push_back({0x004B7180, 44, "the fighter step's state timer table (states 9 to 19)"});
    code.push_back({0x004B71E0, 80, "the reaction table by reaction code (the request blocks of func_002E7070)"});
    code.push_back({0x004B7250, 44, "the group request's class test (states 9 to 19)"});
    // One word longer than the group request's test because it starts at state 8: twelve words for
    // 8 to 19, with the index being the state less 8. The same state thus stands one word further
    // on here.
    code.push_back({0x004B7280, 48, "the group handling's class test (states 8 to 19)"});
    code.push_back({0x004B72C0, 28, "the ending sequence's phase table"});
    code.push_back({0x004B72E0, 32, "the battle's step table"});
    // A single word, so the table has just one case, and its 4 bytes are the smallest span in this
    // list.
    code.push_back({0x004B7350, 4, "the event script's signal-if test table by code"});
    // The 324 bytes are 81 words. A span counted in opcodes instead of bytes would cover only a
    // quarter of the table.
    code.push_back({0x004B7370, 324, "the event-script opcode table"});
    // 62 words for the states 0 to 61. State 62 and above do not come through this table: the
    // decision sends them to the controller's +8, as k_fighter_controller_slots describes.
    code.push_back({0x004B7520, 248, "the controller decision's case table by state (func_002FF190)"});
    // Eleven words like the state timer table, but for the states 8 to 18, so the index is the
    // state less 8 and state 19 lies outside.
    code.push_back({0x004B7620, 44, "the pad's group-release test (states 8 to 18)"});
    code.push_back({0x004B7D70, 36, "the computer controller's kind-weighted decision's jump table"});
    code.push_back({0x004B84D0, 28, "the clash event frame's jump table by state"});
    // The 176 bytes give 44 words, indexed by character. The jump goes through the word itself, so
    // the table is listed here as code addresses and not as data.
    code.push_back({0x004B8600, 176, "the clear unlocks' jump table by character"});
    code.push_back({0x004BBDD0, 64, "the character list's exit cases by owner"});
}

}  // namespace road_disc

// A fighter's event scripts: the relocated script file, its set of tables, the runner that a
// Fighter embeds at +34464, one command and what running it returns.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace EventScriptFile {
constexpr u32 magic_value = 0x20060426;
constexpr Field<u32, 0> magic;
constexpr Field<u32, 8> set;          // an offset in the file, its address once relocated
constexpr Field<u32, 12> relocated;
}  // namespace EventScriptFile

namespace EventScriptSet {
constexpr Field<u16, 4> list_count;
constexpr Field<u16, 6> command_count;
constexpr Field<u32, 8> commands;      // one word per command
constexpr Field<u32, 12> extra;
constexpr Field<u32, 16> move_scripts;   // u16 per move number
constexpr Field<u32, 20> state_scripts;  // u16 per state code
constexpr Field<u32, 24> list;           // 8-byte CommandEntry records, by code
}  // namespace EventScriptSet

namespace EventScriptRunner {
constexpr Field<u32, 0> set;        // 0: detached
constexpr Field<f32, 4> position;   // in frames
constexpr Field<u16, 8> index;
constexpr Field<u16, 10> last_opcode;
constexpr Field<u16, 12> state_code;
constexpr Field<u8, 14> repeated;
constexpr Field<u32, 16> vtable;
constexpr u32 slot_run = 12;
constexpr u32 vt_runner = 0x004DD080;
constexpr u32 size = 20;
}  // namespace EventScriptRunner

namespace EventCommand {
constexpr Field<u16, 0> frame;
constexpr Field<u16, 2> opcode;
constexpr Field<u16, 6> level;      // the first command of a move script
constexpr Field<u16, 8> follow_up;
constexpr u16 end = 1, repeat = 2, stop = 3;
}  // namespace EventCommand

namespace EventCommandResult {
constexpr Field<u8, 0> jump;
constexpr Field<u16, 2> jump_frame;
constexpr Field<u8, 4> restart;
constexpr Field<u8, 5> hold;
constexpr Field<u8, 6> signal;
constexpr Field<u8, 7> signal_flag;
constexpr Field<u16, 8> signal_value;
constexpr u32 size = 10;
}  // namespace EventCommandResult

namespace EventStepResult {
constexpr Field<u8, 0> signalled;
constexpr Field<u8, 1> kind;        // 1: the signal flag was 0
constexpr Field<u16, 2> value;
constexpr Field<u8, 4> looped;
}  // namespace EventStepResult

// The 8-byte entry of a fighter's command list.
namespace CommandEntry {
constexpr Field<u16, 0> code;
constexpr Field<u16, 2> state;
constexpr Field<u16, 4> kind;          // 0: a move script, else a state script
constexpr Field<u16, 6> requirement;   // the Aurix level needed, plus 1
constexpr u32 size = 8;
}  // namespace CommandEntry

}  // namespace guest

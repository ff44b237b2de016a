// The ADXT handle's per-pass steps (state dispatch, header decoding, output start, drain and
// end), its loop, link and read-end traps, the stall watchdog, and the table of ADX block
// decoder records through which the ADX core expands every block: what their files share.
//
// The Japanese program holds these functions 0x2F50 higher and their data moved by the ranges
// of guest/release_layout.h; one body serves both.
#pragma once
#include "guest/cri_adx_stream/cri_adx_stream.h"
#include "guest/cri_fs/cri_fs.h"
#include "guest/cri_fs/seamless_list.h"
#include "guest/libc/libc.h"
#include "guest/release_layout.h"

namespace guest {

// ---- Data --------------------------------------------------------------------------------------
constexpr DataAddr adx_block_decoders = 0x003FA1B8;
constexpr DataAddr adx_odd_burst = 0x003FA1B0;      // set when a two-channel expansion gives an odd count
constexpr DataAddr adxt_decinfo_callback = 0x003FA1A0;
constexpr DataAddr adxt_diag_channels = 0x003FA1A4;  // diagnostics nothing reads
constexpr DataAddr adxt_diag_bytes = 0x003FA1A8;
constexpr DataAddr adxt_diag_queued = 0x003FA1AC;
constexpr DataAddr adx_tick_counter = 0x003EDBF8;
constexpr DataAddr adxt_end_jump_table = 0x004AB9D0;  // five entries of the end-of-input check
constexpr DataAddr adxt_null_handle_text = 0x004AB9E8;
constexpr DataAddr adxt_channels_text = 0x004AB990;
constexpr DataAddr adxt_loop_short_text = 0x004AB960;

// ---- Sj buffers ------------------------------------------------------------------------------
// A slot of an Sj buffer's interface table, called with the buffer in $a0.
template <class... A>
KV_INLINE u32 adxt_sj(GuestContext* ctx, u32 sj, u32 slot, u32 ra, A... args) {
    return vcall(ctx, sj, 0, slot, ra, args...);
}

// ---- The ADX core (the critical section, the error report, filters and block expanders,
// header probes and the sound-output wrappers) -------------------------------------------------
GUEST_DECLARE2(func_00243F00, 0x00243F00, 0x00246E50);  // level meter: sample rate
GUEST_DECLARE2(func_00247970, 0x00247970, 0x0024A8C0);  // enter the ADX critical section
GUEST_DECLARE2(func_00247988, 0x00247988, 0x0024A8D8);  // leave it
GUEST_DECLARE2(func_002479A0, 0x002479A0, 0x0024A8F0);  // empty lock stub
GUEST_DECLARE2(func_002479A8, 0x002479A8, 0x0024A8F8);  // empty unlock stub
GUEST_DECLARE2(func_002479B0, 0x002479B0, 0x0024A900);  // prediction coefficients (cutoff, rate, out, out)
GUEST_DECLARE2(func_00247B10, 0x00247B10, 0x0024AA60);  // find an ADX header start
GUEST_DECLARE2(func_002483E8, 0x002483E8, 0x0024B338);  // recognise an end block
GUEST_DECLARE2(func_002484A0, 0x002484A0, 0x0024B3F0);  // one-channel block expander
GUEST_DECLARE2(func_00248D90, 0x00248D90, 0x0024BCE0);  // two-channel block expander
GUEST_DECLARE2(func_00248E98, 0x00248E98, 0x0024BDE8);  // error report (text)
GUEST_DECLARE2(func_00248EF0, 0x00248EF0, 0x0024BE40);  // error report (two texts)
GUEST_DECLARE2(func_00249068, 0x00249068, 0x0024BFB8);  // two numbers into a text
GUEST_DECLARE2(func_0024EBE8, 0x0024EBE8, 0x00251B38);  // sound output: play flag
GUEST_DECLARE2(func_0024EC00, 0x0024EC00, 0x00251B50);  // sound output: switch
GUEST_DECLARE2(func_0024EC30, 0x0024EC30, 0x00251B80);  // sound output: queued samples
GUEST_DECLARE2(func_0024EC48, 0x0024EC48, 0x00251B98);  // sound output: free samples
GUEST_DECLARE2(func_0024ECC8, 0x0024ECC8, 0x00251C18);  // sound output: channels
GUEST_DECLARE2(func_0024ECE0, 0x0024ECE0, 0x00251C30);  // sound output: sample rate
GUEST_DECLARE2(func_0024ED40, 0x0024ED40, 0x00251C90);  // sound output: bits per sample
GUEST_DECLARE2(func_0024EE28, 0x0024EE28, 0x00251D78);  // sound output: total samples
GUEST_DECLARE2(func_0024EE38, 0x0024EE38, 0x00251D88);  // sound output: header decoder state

// ---- The stream decoder ------------------------------------------------------------------------
GUEST_DECLARE2(func_0024F130, 0x0024F130, 0x00252080);  // status: 1 header, 2 decoding, 3 finished, 4 error
GUEST_DECLARE2(func_0024F188, 0x0024F188, 0x002520D8);  // samples per pass
GUEST_DECLARE2(func_0024F1C8, 0x0024F1C8, 0x00252118);  // input complete
GUEST_DECLARE2(func_0024F1F8, 0x0024F1F8, 0x00252148);  // start
GUEST_DECLARE2(func_0024F228, 0x0024F228, 0x00252178);  // stop
GUEST_DECLARE2(func_0024FCF0, 0x0024FCF0, 0x00252C40);  // one decoding pass
GUEST_DECLARE2(func_00250090, 0x00250090, 0x00252FE0);  // samples decoded since the start
GUEST_DECLARE2(func_002500B0, 0x002500B0, 0x00253000);  // sample position
GUEST_DECLARE2(func_002501D0, 0x002501D0, 0x00253120);  // trap function and argument
GUEST_DECLARE2(func_002501E0, 0x002501E0, 0x00253130);  // trap position
GUEST_DECLARE2(func_002501F0, 0x002501F0, 0x00253140);  // samples since the trap
GUEST_DECLARE2(func_00250200, 0x00250200, 0x00253150);  // byte position
GUEST_DECLARE2(func_002504C8, 0x002504C8, 0x00253418);  // decoder + 88
GUEST_DECLARE2(func_002504E8, 0x002504E8, 0x00253438);  // restore the predictor state of the loop start
GUEST_DECLARE2(func_00250210, 0x00250210, 0x00253160);  // output mode
GUEST_DECLARE2(func_00250228, 0x00250228, 0x00253178);  // sample rate
GUEST_DECLARE2(func_00250240, 0x00250240, 0x00253190);  // channels
GUEST_DECLARE2(func_00250258, 0x00250258, 0x002531A8);  // bits per sample
GUEST_DECLARE2(func_00250270, 0x00250270, 0x002531C0);  // samples per block
GUEST_DECLARE2(func_002502A0, 0x002502A0, 0x002531F0);  // total samples
GUEST_DECLARE2(func_002502D0, 0x002502D0, 0x00253220);  // loop number
GUEST_DECLARE2(func_00250300, 0x00250300, 0x00253250);  // loop start sample
GUEST_DECLARE2(func_00250318, 0x00250318, 0x00253268);  // loop start byte
GUEST_DECLARE2(func_00250348, 0x00250348, 0x00253298);  // loop end sample
GUEST_DECLARE2(func_00250360, 0x00250360, 0x002532B0);  // loop end byte

// ---- The stream file layer -----------------------------------------------------------------
GUEST_DECLARE2(func_002533C0, 0x002533C0, 0x00256310);  // status: 2 reading, 3 read to the end, 4 error
GUEST_DECLARE2(func_00253400, 0x00253400, 0x00256350);  // next read sector
GUEST_DECLARE2(func_002534F0, 0x002534F0, 0x00256440);  // restart the reading
GUEST_DECLARE2(func_00253690, 0x00253690, 0x002565E0);  // stop and wait
GUEST_DECLARE2(func_00253710, 0x00253710, 0x00256660);  // read-end call-back
GUEST_DECLARE2(func_00253770, 0x00253770, 0x002566C0);  // read end sector
GUEST_DECLARE2(func_002544F0, 0x002544F0, 0x00257440);  // byte +2

// ---- The handle core -------------------------------------------------------------------------
GUEST_DECLARE2(func_00255608, 0x00255608, 0x00258558);  // stop
GUEST_DECLARE2(func_002556F8, 0x002556F8, 0x00258648);  // status
GUEST_DECLARE2(func_00255F58, 0x00255F58, 0x00258EA8);  // channels
GUEST_DECLARE2(func_002560F0, 0x002560F0, 0x00259040);  // pan of a channel
GUEST_DECLARE2(func_00256410, 0x00256410, 0x00259360);  // volume
GUEST_DECLARE2(func_002552B0, 0x002552B0, 0x00258200);  // the common start
GUEST_DECLARE2(func_002553A0, 0x002553A0, 0x002582F0);  // re-open a file range
GUEST_DECLARE2(func_002574E8, 0x002574E8, 0x0025A438);  // empty stubs
GUEST_DECLARE2(func_002574F0, 0x002574F0, 0x0025A440);
GUEST_DECLARE2(func_002577E0, 0x002577E0, 0x0025A730);  // link switch
GUEST_DECLARE2(func_00258548, 0x00258548, 0x0025B498);  // the loop-start trap

// ---- CRI file system, sound output and stream buffers ----------------------------------------
GUEST_DECLARE_EU(func_002683C8);  // split a chunk
GUEST_DECLARE_EU(func_00261F30);  // seamless list status
GUEST_DECLARE_EU(func_00265558);  // sound output: byte +91

// ---- This area -----------------------------------------------------------------------------
GUEST_DECLARE2(adxt_stat_decinfo, 0x00258B78, 0x0025BAC8);
GUEST_DECLARE2(adxt_trap_entry, 0x00258600, 0x0025B550);
GUEST_DECLARE2(adxt_ExecHndl, 0x00259868, 0x0025C7B8);
GUEST_DECLARE2(EftBurst_End, 0x00259CE0, 0x0025CC30);
GUEST_DECLARE2(func_00258FA0, 0x00258FA0, 0x0025BEF0);
GUEST_DECLARE2(func_00259118, 0x00259118, 0x0025C068);
GUEST_DECLARE2(func_002591D0, 0x002591D0, 0x0025C120);
GUEST_DECLARE2(func_002593D8, 0x002593D8, 0x0025C328);
GUEST_DECLARE2(func_002597A0, 0x002597A0, 0x0025C6F0);
GUEST_DECLARE2(func_00259720, 0x00259720, 0x0025C670);
GUEST_DECLARE2(func_00259968, 0x00259968, 0x0025C8B8);
GUEST_DECLARE2(func_00258828, 0x00258828, 0x0025B778);
GUEST_DECLARE2(func_00258890, 0x00258890, 0x0025B7E0);
GUEST_DECLARE2(func_00258798, 0x00258798, 0x0025B6E8);
GUEST_DECLARE2(func_002593E0, 0x002593E0, 0x0025C330);
GUEST_DECLARE2(func_00259CF0, 0x00259CF0, 0x0025CC40);

}  // namespace guest

namespace guest {

// The channel count of a stream bounded to the handle's two output buffers: a damaged count is
// logged once and taken as 2, rather than reading buffers past the handle's two slots.
KV_INLINE s32 adxt_output_channels(s32 n) {
    if (KV_LIKELY(n <= 2)) return n;
    static u32 told;
    if (!told++) log_line("adx", "ADXT: channel count %d beyond the handle's two output buffers; 2 are used", n);
    return 2;
}

// An Sj chunk of silence: up to `bytes` of free space taken from an output buffer, cleared and
// given to its data line. `chunk` is an SjChunk in guest memory.
void adxt_silence_chunk(GuestContext* ctx, u32 sj, u32 chunk, u32 bytes, u32 ra);

}  // namespace guest

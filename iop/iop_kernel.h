// The host replacements of the IOP kernel libraries that interpreted modules import, found by
// module name and export number.
#pragma once
#include "iop/iop_cpu.h"

struct IopModule;

struct IopExport {
    const char* module;
    u64 number;
    IopHostFunction function;
};

extern const IopExport g_iop_exports[];
extern const u32 g_iop_export_count;

// The replacement for an import; null when the table has none.
IopHostFunction iop_find_export(const char* module, u32 number);

// The formatter behind printf and Kprintf: one "iop-tty" line.
void iop_tty_format(IopContext* ctx, u32 format_address);

// sysmem, loadcore, stdio, intrman
void iop_sysmem_alloc_sys_memory(IopContext* ctx);
void iop_sysmem_free_sys_memory(IopContext* ctx);
void iop_sysmem_query_max_free_mem_size(IopContext* ctx);
void iop_stdio_printf(IopContext* ctx);
void iop_loadcore_register_library_entries(IopContext* ctx);
void iop_intrman_cpu_suspend_intr(IopContext* ctx);
void iop_intrman_cpu_resume_intr(IopContext* ctx);

// thbase, thsemap, timrman, vblank (the IOP threads)
void iop_thbase_create_thread(IopContext* ctx);
void iop_thbase_delete_thread(IopContext* ctx);
void iop_thbase_start_thread(IopContext* ctx);
void iop_thbase_terminate_thread(IopContext* ctx);
void iop_thbase_get_thread_id(IopContext* ctx);
void iop_thbase_sleep_thread(IopContext* ctx);
void iop_thbase_wakeup_thread(IopContext* ctx);
void iop_thbase_iwakeup_thread(IopContext* ctx);
void iop_thbase_delay_thread(IopContext* ctx);
void iop_thbase_usec_to_sysclock(IopContext* ctx);
void iop_thsemap_create_sema(IopContext* ctx);
void iop_thsemap_delete_sema(IopContext* ctx);
void iop_thsemap_signal_sema(IopContext* ctx);
void iop_thsemap_isignal_sema(IopContext* ctx);
void iop_thsemap_wait_sema(IopContext* ctx);
void iop_thsemap_poll_sema(IopContext* ctx);
void iop_timrman_alloc_hard_timer(IopContext* ctx);
void iop_timrman_free_hard_timer(IopContext* ctx);
void iop_timrman_get_timer_counter(IopContext* ctx);
void iop_timrman_set_timer_handler(IopContext* ctx);
void iop_timrman_setup_hard_timer(IopContext* ctx);
void iop_timrman_start_hard_timer(IopContext* ctx);
void iop_timrman_stop_hard_timer(IopContext* ctx);
void iop_vblank_wait_vblank_end(IopContext* ctx);
void iop_sifcmd_rpc_loop(IopContext* ctx);

// sifman, sifcmd
void iop_sifman_init(IopContext* ctx);
void iop_sifman_check_init(IopContext* ctx);
void iop_sifcmd_init_rpc(IopContext* ctx);
void iop_sifcmd_bind_rpc(IopContext* ctx);
void iop_sifcmd_call_rpc(IopContext* ctx);
void iop_sifcmd_register_rpc(IopContext* ctx);
void iop_sifcmd_check_stat_rpc(IopContext* ctx);
void iop_sifcmd_set_rpc_queue(IopContext* ctx);
void iop_sifcmd_remove_rpc(IopContext* ctx);
void iop_sifcmd_remove_rpc_queue(IopContext* ctx);

// ioman, cdvdman
void iop_ioman_open(IopContext* ctx);
void iop_ioman_close(IopContext* ctx);
void iop_ioman_read(IopContext* ctx);
void iop_ioman_lseek(IopContext* ctx);
void iop_cdvdman_read(IopContext* ctx);
void iop_cdvdman_get_error(IopContext* ctx);
void iop_cdvdman_sync(IopContext* ctx);

// libsd
void iop_libsd_init(IopContext* ctx);
void iop_libsd_set_param(IopContext* ctx);
void iop_libsd_get_param(IopContext* ctx);
void iop_libsd_set_switch(IopContext* ctx);
void iop_libsd_get_switch(IopContext* ctx);
void iop_libsd_set_addr(IopContext* ctx);
void iop_libsd_get_addr(IopContext* ctx);
void iop_libsd_set_core_attr(IopContext* ctx);
void iop_libsd_get_core_attr(IopContext* ctx);
void iop_libsd_voice_trans(IopContext* ctx);
void iop_libsd_block_trans(IopContext* ctx);
void iop_libsd_voice_trans_status(IopContext* ctx);
void iop_libsd_block_trans_status(IopContext* ctx);
void iop_libsd_set_effect_attr(IopContext* ctx);
void iop_libsd_get_effect_attr(IopContext* ctx);
void iop_libsd_clear_effect_work_area(IopContext* ctx);
void iop_libsd_set_trans_intr_handler(IopContext* ctx);
void iop_libsd_set_spu2_intr_handler(IopContext* ctx);

// What the RPC loop finds for a request: the module server's function and receive buffer.
struct IopModuleServer {
    u32 server_data;
    u32 id;
    u32 function;
    u32 buffer;
    u32 queue_data;
    u32 bound;           // the guest's calls to the id come to this record
    u32 awaiting_start;  // registered by a module whose start still runs
};
// The server record the guest's calls to this id are bound to, when it has this queue data; null
// otherwise: the RPC loop of another record of the id, such as one of a module that did not stay
// resident, finds no call of its own.
const IopModuleServer* iop_find_module_server(u32 id, u32 queue_data);
// The start of a module has ended (irx_load): the servers its start registered are bound to the
// guest's calls if it stays resident, and never if it gave up.
void iop_module_start_ended(const IopModule* module);

// Forgets file handles, bound clients and module servers.
void iop_libs_reset();

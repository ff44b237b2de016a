// The memory card as a host folder: the operations of the SDK's memory-card client, each
// working on the caller's registers and guest memory, and the request hand-over.
#pragma once
#include <stddef.h>

#include "runtime/context.h"

inline constexpr u32 MEMCARD_NO_ENTRY = 0x81010002;  // missing, or the operation failed
// Create found the entry already there: the card's own code for it (the host's EEXIST, 17, in its
// low bits, as its other codes carry theirs), which the save flow reads as its folder being there
// already and goes on in it.
inline constexpr u32 MEMCARD_EXISTS = 0x81010011;
inline constexpr u32 MEMCARD_NO_CARD = 0x81010013;   // the slot holds no card

void memcard_get_info(GuestContext* ctx);
void memcard_ok_a(GuestContext* ctx);
void memcard_ok_b(GuestContext* ctx);
void memcard_ok_c(GuestContext* ctx);
void memcard_stat(GuestContext* ctx);
void memcard_read(GuestContext* ctx);
void memcard_write(GuestContext* ctx);
void memcard_create(GuestContext* ctx);
void memcard_delete(GuestContext* ctx);
void memcard_chdir(GuestContext* ctx);
void memcard_list(GuestContext* ctx);
void memcard_rename(GuestContext* ctx);

// Stands at the client's request hand-overs: logs the request block and signals the
// semaphore the client's dispatcher waits on.
void memcard_request_done(GuestContext* ctx);

// Sets the card folder up once (KVORAN_MEMCARD, else memcard1 in the data folder) and takes
// its lock for the life of the process; when another kvoran holds it, the card is absent.
void memcard_init();
// The host path of a card path (absolute, or relative to the current directory): 0, or -1
// when the path is refused (it would not name an entry inside the card folder).
int memcard_path(const char* card_path, char* host, size_t size);
// Forgets the folder, its lock, the current directory and the socket counters (tests).
void memcard_reset();

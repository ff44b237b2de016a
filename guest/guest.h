// The guest program: the game's EE program as guest functions, one folder per area of it
// (guest/README.md), over the runtime and the host replacements of the devices and the port
// features. The build gathers every folder's functions into both releases' guest function
// tables, which start-up installs.
#pragma once
#include "runtime/functions.h"

extern const GuestTableSet g_kvoran_guest_tables;

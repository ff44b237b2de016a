// Stands in for the port features until they are built: nothing is recorded, so nothing is told.
#include "port/poison.h"

void freed_block_report(const char*, u32) {}

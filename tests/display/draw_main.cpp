// Entry of the drawing test build of the port executable: the drawing program's tables.
#include "runtime/functions.h"
#include "runtime/startup.h"

extern const GuestTableSet g_drawgame_guest_tables;

int main(int argc, char** argv) {
    set_guest_tables(&g_drawgame_guest_tables);
    return program_main(argc, argv);
}

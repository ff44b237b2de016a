// The disc's class tables and tables of code addresses from 0x4D0000 on (disc_class_tables.h).
#include "tests/roads/disc_class_tables.h"

namespace road_disc {

void upper_class_tables(std::vector<ClassTable>& classes, std::vector<CodeTable>& code) {
    (void)classes;
    (void)code;
}

}  // namespace road_disc

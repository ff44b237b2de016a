// The disc's class tables and tables of code addresses below 0x4D0000 (disc_class_tables.h).
#include "tests/roads/disc_class_tables.h"

namespace road_disc {

void lower_class_tables(std::vector<ClassTable>& classes, std::vector<CodeTable>& code) {
    (void)classes;
    (void)code;
}

}  // namespace road_disc

// The CD library's file search result (32 bytes): the fields the CRI file system uses.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace CdFileRecord {
constexpr Field<u32, 0> sector;
constexpr Field<u32, 4> size;
}  // namespace CdFileRecord

}  // namespace guest

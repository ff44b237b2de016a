#include "tests/guest/common_object/co26_fixture.h"

#include "tests/guest/sdk_kernel_sif/sif_fixture.h"

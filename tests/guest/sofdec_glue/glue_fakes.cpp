// The glue tests need no fakes beyond the shared ones.
#include "tests/guest/sofdec_glue/sofdec_test.h"

namespace sofdec_test {
void install_more_fakes(SofdecTest*, std::vector<GuestFunctionRecord>&) {}
}  // namespace sofdec_test

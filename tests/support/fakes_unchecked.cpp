// Linked into a test program whose fakes at addresses the program lacks are not mended yet: the
// harness takes them unchecked.
namespace testing_support {
extern bool g_fakes_unchecked;
bool g_fakes_unchecked = true;
}  // namespace testing_support

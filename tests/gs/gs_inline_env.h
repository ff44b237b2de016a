#pragma once
// The file KVORAN_FRAME_LOG names in the inline GS tests.
const char* gs_test_frame_log_path();

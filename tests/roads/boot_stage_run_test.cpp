// The stage run, drum entry 0, as a player plays it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/roads/boot_run.h"

namespace {

using namespace boot_run;

// Scratch: a run with presses from the environment, its trace's end printed.
TEST_F(Boot, StageRunExplore) {
    const char* presses = getenv("SR_PRESSES");
    const char* blanks_env = getenv("SR_BLANKS");
    const unsigned blanks = blanks_env ? (unsigned)atoi(blanks_env) : 3000;
    std::string script = answer_script();
    for (unsigned v = k_player_start_from; v <= k_player_start_to; v += 60) script += "," + std::to_string(v) + ":START:8";
    for (unsigned v = k_player_confirm_at; v <= k_player_confirm_at + 180; v += 60) script += "," + std::to_string(v) + ":CROSS:10";
    if (presses) script += std::string(",") + presses;
    if (getenv("SR_TRIP")) {
        unsigned a = 0, b = 0, c = 0;
        sscanf(getenv("SR_TRIP"), "%u,%u,%u", &a, &b, &c);
        script += trip_presses({a, b, c});
    }
    const BootRun r = run(blanks, "--press " + script, 0, std::string("KVORAN_RAM_DUMP=1 ") + (getenv("SR_ENV") ? getenv("SR_ENV") : ""),
                          getenv("SR_SHOTS") ? getenv("SR_SHOTS") : "");
    const std::vector<Traced> trace = trace_of(r.output);
    printf("status %d, %zu traced\n", r.status, trace.size());
    for (size_t i = trace.size() > 60 ? trace.size() - 60 : 0; i < trace.size(); ++i)
        printf("  %u t%d %s\n", trace[i].vblank, trace[i].thread, trace[i].name.c_str());
    printf("%s\n", from_fatal(r.output).substr(0, 4000).c_str());
}

}  // namespace

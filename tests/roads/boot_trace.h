// The trace of a run of the port executable, as the boot tests read it: one line for each guest
// function the first time it runs, with the vertical blank and the EE thread.
#pragma once
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace boot_trace {

// A run's output file whole ("" when there is none).
inline std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A run's output from its fatal dump on, or whole when it has none: what a failed check shows.
inline std::string from_fatal(const std::string& output) {
    const size_t at = output.find("*** FATAL");
    return output.substr(at == std::string::npos ? 0 : at);
}

struct Traced {
    unsigned vblank;
    int thread;
    std::string name;
};

inline std::vector<Traced> trace_of(const std::string& output) {
    std::vector<Traced> out;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        unsigned v = 0;
        int thread = 0;
        char address[16], name[128];
        if (sscanf(line.c_str(), "[trace %u] t%d %15s %127s", &v, &thread, address, name) == 4)
            out.push_back({v, thread, name});
    }
    return out;
}

}  // namespace boot_trace

// The tests of the build's tools: a source tree of their own under a temporary root, the tool run
// over it as the build runs it, and what it said.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/temp_files.h"

namespace tool_test {

struct Result {
    int status;
    std::string errors;
    std::string output;
};

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = testing_support::temp_prefix() + "root";
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root + "/guest/area");
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(root);
    }

    // Writes the files, at their paths under the root.
    void write(const std::map<std::string, std::string>& files) {
        for (const auto& [path, text] : files) {
            std::filesystem::create_directories(std::filesystem::path(root + "/" + path).parent_path());
            std::ofstream(root + "/" + path) << text;
        }
    }
    // Runs the command line with its messages and its output kept under the root.
    Result run_tool(const std::string& command) {
        std::string err = root + "/errors.txt", out = root + "/said.txt";
        int status = system((command + " 2>" + err + " >" + out).c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(err), read(out)};
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Whether one line of the messages starts with the place and holds the text.
    static bool says(const std::string& errors, const std::string& place, const std::string& text) {
        std::istringstream lines(errors);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(place, 0) == 0 && line.find(text) != std::string::npos) return true;
        return false;
    }
    std::string at(const std::string& path, int line) { return root + "/" + path + ":" + std::to_string(line) + ": "; }

    std::string root;
};

}  // namespace tool_test

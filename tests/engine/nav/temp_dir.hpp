/*
 * Gives a test a scratch directory named after the process and the running test, so test processes
 * running side by side do not collide, plus helpers that read and write files as raw bytes.
 */
#pragma once
// A fresh folder per test, removed afterwards; and whole-file reads and writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace navtest {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("eng-nav-" + std::to_string(::getpid()) + "-" +
                (info ? std::string(info->test_suite_name()) + "." + info->name() : "x"));
        // A recycled process id can meet the leftovers of a killed run, so the folder is emptied
        // before use.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the process.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace navtest

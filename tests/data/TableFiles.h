#pragma once

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A temporary resource directory with a csv/ folder, made the only search path while the
// test runs, and a capture of the log lines written meanwhile.
class TableFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path() /
                ("velloran_tables_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "csv");
        m_savedPaths = engine::Files::instance().searchPaths();
        engine::Files::instance().setSearchPaths({m_dir});
        logLines().clear();
        engine::setLogSink(&TableFiles::capture);
    }

    void TearDown() override {
        engine::setLogSink(nullptr);
        engine::Files::instance().setSearchPaths(m_savedPaths);
        std::filesystem::remove_all(m_dir);
    }

    // Writes csv/<name> with exactly these bytes.
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(m_dir / "csv" / name, std::ios::binary);
        out << bytes;
    }

    // A .dat file: the count, then one little-endian 16-bit unit per entry.
    void writeDat(const std::string& name, std::int32_t count,
                  const std::vector<std::uint16_t>& units) const {
        std::string bytes;
        const auto u = static_cast<std::uint32_t>(count);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>(u >> shift & 0xFF));
        }
        for (std::uint16_t unit : units) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        write(name, bytes);
    }

    // Code units of a text whose characters are all below 256.
    static std::vector<std::uint16_t> units(const std::string& text, std::uint16_t high = 0) {
        std::vector<std::uint16_t> out;
        for (unsigned char c : text) {
            out.push_back(static_cast<std::uint16_t>(high << 8 | c));
        }
        return out;
    }

    static std::vector<std::string>& logLines() {
        static std::vector<std::string> lines;
        return lines;
    }

private:
    static void capture(engine::LogLevel, std::string_view, std::string_view message) {
        logLines().emplace_back(message);
    }

    std::filesystem::path m_dir;
    std::vector<std::filesystem::path> m_savedPaths;
};

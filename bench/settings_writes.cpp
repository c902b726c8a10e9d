// 10,000 integer settings writes, each confirmed before the next: the engine's settings
// store against a plain text file rewritten with write-and-rename on every change (what a
// simple store does to stay crash-safe). Both keep 32 keys, as many as the game stores.
//
//   bench_settings_writes --benchmark_counters_tabular=true
//
// writes/s is the rate of confirmed writes in wall-clock time. Files go to the system's temporary
// directory; set VELLORAN_BENCH_DIR to measure another disk.

#include "engine/storage/Settings.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kWrites = 10'000;
constexpr int kKeys = 32;

fs::path benchDirectory(const char* name) {
    const char* chosen = std::getenv("VELLORAN_BENCH_DIR");
    fs::path dir = (chosen != nullptr ? fs::path(chosen) : fs::temp_directory_path()) /
                   ("velloran-bench-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::vector<std::string> keyNames() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) {
        keys.push_back("savechapter" + std::to_string(i) + "_unlock_section");
    }
    return keys;
}

// The naive store: every value in memory, the whole set written to a temporary file,
// flushed to the disk and renamed over the old file on each change.
class RewriteStore {
public:
    RewriteStore(fs::path file, bool sync) : m_file(std::move(file)), m_sync(sync) {}

    bool setInt(const std::string& key, int value) {
        m_values[key] = value;
        std::string text;
        for (const auto& [name, stored] : m_values) {
            text += name;
            text += '=';
            text += std::to_string(stored);
            text += '\n';
        }
        std::string temporary = m_file.string() + ".tmp";
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
            return false;
        }
        bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        bool synced = !m_sync || ::fsync(fd) == 0;
        bool closed = ::close(fd) == 0;
        return written && synced && closed && ::rename(temporary.c_str(), m_file.c_str()) == 0;
    }

private:
    fs::path m_file;
    bool m_sync;
    std::map<std::string, int> m_values;
};

template <class Store> void writeAll(benchmark::State& state, Store& store) {
    const std::vector<std::string> keys = keyNames();
    for (auto _ : state) {
        for (int i = 0; i < kWrites; ++i) {
            if (!store.setInt(keys[static_cast<std::size_t>(i % kKeys)], i)) {
                state.SkipWithError("a write failed");
                return;
            }
        }
    }
    state.counters["writes/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kWrites, benchmark::Counter::kIsRate);
}

void settingsStore(benchmark::State& state, engine::Settings::Durability durability,
                   const char* name) {
    fs::path dir = benchDirectory(name);
    {
        engine::Settings store;
        if (!store.open(dir / "settings.db", durability)) {
            state.SkipWithError("the settings store did not open");
            return;
        }
        writeAll(state, store);
    }
    fs::remove_all(dir);
}

// Survives a kill of the process (the game's setting).
void BM_SettingsStore(benchmark::State& state) {
    settingsStore(state, engine::Settings::Durability::ProcessCrash, "store");
}

// Also survives a loss of power: an fsync per write, like the rewriting store.
void BM_SettingsStorePowerLoss(benchmark::State& state) {
    settingsStore(state, engine::Settings::Durability::PowerLoss, "store-sync");
}

void rewriteStore(benchmark::State& state, bool sync, const char* name) {
    fs::path dir = benchDirectory(name);
    RewriteStore store(dir / "settings.txt", sync);
    writeAll(state, store);
    fs::remove_all(dir);
}

void BM_RewriteAndRenameFsync(benchmark::State& state) {
    rewriteStore(state, true, "rewrite-sync");
}

void BM_RewriteAndRenameNoFsync(benchmark::State& state) {
    rewriteStore(state, false, "rewrite");
}

} // namespace

BENCHMARK(BM_SettingsStore)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SettingsStorePowerLoss)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RewriteAndRenameFsync)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RewriteAndRenameNoFsync)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

BENCHMARK_MAIN();

// The settings store opening whatever file lies in its place.
//
// Input: the bytes of the database file.
//
// Promises checked: a file the store refuses is left as it was; a damaged file is set aside
// with its bytes kept and an empty store takes its place; on any store that opens, a
// confirmed write reads back after the store is closed and opened again.

#include "FuzzSupport.h"
#include "engine/storage/Settings.h"

#include <fstream>
#include <iterator>

namespace {

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path dir = fuzz::scratch() / "store";
    const std::filesystem::path file = dir / "settings.db";
    std::filesystem::remove_all(dir);
    fuzz::writeFile(file, bytes);

    engine::Settings store;
    if (!store.open(file, engine::Settings::Durability::ProcessCrash,
                    engine::Settings::OnDamage::SetAside)) {
        fuzz::require(!store.lastError().empty(), "a refusal says why");
        fuzz::require(store.setAsideFile().empty(), "a refused file is not set aside");
        fuzz::require(bytesOf(file) == bytes, "a refused file is left as it was");
        return 0;
    }
    if (!store.setAsideFile().empty()) {
        fuzz::require(bytesOf(store.setAsideFile()) == bytes, "a file set aside keeps its bytes");
        fuzz::require(store.entries().empty(), "an empty store takes the damaged one's place");
    }
    (void)store.entries();
    (void)store.getString("save_unlock_chapter_list");
    fuzz::require(store.setInt("Coin_Save", 14000), "an open store takes a write");
    fuzz::require(store.setString("save_rewarded_treasure_list", "3|7"),
                  "an open store takes a write");
    store.close();

    engine::Settings reopened;
    fuzz::require(reopened.open(file), "a store that took writes opens again");
    fuzz::require(reopened.getInt("Coin_Save", 0) == 14000 &&
                      reopened.getString("save_rewarded_treasure_list") == "3|7",
                  "a confirmed write reads back");
    return 0;
}

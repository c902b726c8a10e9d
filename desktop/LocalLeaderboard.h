#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// The leaderboard service of the simulated host: a fixed field of rivals and the player,
// one board per identifier, answered in the host's entry format
// "id,name,avatar,score,rank" (top entries joined by "|", best first).
//
// The player appears once a score has been committed; a board keeps the player's best
// score. Avatars are "downloaded" by writing a small picture "<last part>.png" into the
// avatar directory the first time an entry is handed out.
class LocalLeaderboard {
public:
    static constexpr int kTopCount = 10;

    struct Entry {
        std::string id;
        std::string name;
        std::string avatar;
        int score = 0;
    };

    explicit LocalLeaderboard(std::string playerName = "You");

    // Where avatar pictures go (the game's writable directory); nothing is written while
    // it is empty.
    void setAvatarDirectory(std::filesystem::path directory);

    void commit(std::string_view board, int score);
    // Up to kTopCount entries; empty never (the rivals are always there).
    [[nodiscard]] std::string top(std::string_view board);
    // The player's entry, or empty before the first commit to the board.
    [[nodiscard]] std::string mine(std::string_view board);

private:
    struct Ranked {
        Entry entry;
        int rank = 0;
        bool isPlayer = false;
    };
    [[nodiscard]] std::vector<Ranked> ranking(std::string_view board) const;
    [[nodiscard]] std::string format(const Ranked& ranked);
    void writeAvatar(const Entry& entry);

    std::vector<Entry> m_rivals;
    Entry m_player;
    std::map<std::string, int, std::less<>> m_playerScores; // by board
    std::filesystem::path m_avatarDirectory;
};

} // namespace desktop

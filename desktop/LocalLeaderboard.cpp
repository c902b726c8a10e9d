/*
 * Answers leaderboard requests from memory, with twelve built-in rivals and the best score the
 * player has committed to the board. top() and mine() both have ranking() build a fresh sorted
 * list, then pass the entries they hand out to format(), which tries to write the entry's picture
 * before it returns the text. Scores last as long as the object, so setAvatarDirectory() has to
 * come before the first request that should leave a picture.
 */
#include "desktop/LocalLeaderboard.h"

#include "engine/render/Framebuffer.h"
#include "engine/render/PngWriter.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace desktop {

namespace {

constexpr int kAvatarSize = 64;

// The last part of an avatar reference, which names its picture.
std::string avatarStem(std::string_view avatar) {
    std::size_t slash = avatar.rfind('/');
    return std::string(slash == std::string_view::npos ? avatar : avatar.substr(slash + 1));
}

} // namespace

LocalLeaderboard::LocalLeaderboard(std::string playerName) {
    const char* names[] = {"Mira",  "Tobias", "Lena", "Kofi",  "Yuki", "Arjun",
                           "Sofia", "Mateo",  "Ines", "Oskar", "Hana", "Pavel"};
    int score = 420;
    int index = 1;
    for (const char* name : names) {
        m_rivals.push_back({"rival" + std::to_string(index), name,
                            "https://avatars.velloran.local/rival" + std::to_string(index), score});
        // The step down cycles through 30, 35 and 25, so the scores run 420, 390, 355, 330 and so
        // on down to 85, with no ties among rivals.
        score -= 25 + 5 * (index % 3);
        ++index;
    }
    m_player = {"player", std::move(playerName), "https://avatars.velloran.local/player", 0};
}

void LocalLeaderboard::setAvatarDirectory(std::filesystem::path directory) {
    m_avatarDirectory = std::move(directory);
}

void LocalLeaderboard::commit(std::string_view board, int score) {
    auto found = m_playerScores.find(board);
    if (found == m_playerScores.end()) {
        m_playerScores.emplace(std::string(board), score);
    } else {
        // Committing 100 and then 80 leaves 100. The first commit is stored as it is, with no
        // comparison against 0.
        found->second = std::max(found->second, score);
    }
}

std::vector<LocalLeaderboard::Ranked> LocalLeaderboard::ranking(std::string_view board) const {
    std::vector<Ranked> out;
    for (const Entry& rival : m_rivals) {
        out.push_back({rival});
    }
    if (auto player = m_playerScores.find(board); player != m_playerScores.end()) {
        // m_player serves every board and keeps its score of 0; the board's score goes into this
        // copy.
        Ranked me{m_player, 0, true};
        me.entry.score = player->second;
        out.push_back(std::move(me));
    }
    // Rivals keep their order among equals; the player ranks below rivals of equal score.
    std::stable_sort(out.begin(), out.end(), [](const Ranked& a, const Ranked& b) {
        return a.entry.score > b.entry.score;
    });
    // Equal scores get different ranks: a player with 150 ties the tenth rival, takes rank 11 and
    // stays out of top(), while 151 gives rank 10.
    int rank = 1;
    for (Ranked& ranked : out) {
        ranked.rank = rank++;
    }
    return out;
}

std::string LocalLeaderboard::format(const Ranked& ranked) {
    writeAvatar(ranked.entry);
    return ranked.entry.id + "," + ranked.entry.name + "," + ranked.entry.avatar + "," +
           std::to_string(ranked.entry.score) + "," + std::to_string(ranked.rank);
}

std::string LocalLeaderboard::top(std::string_view board) {
    std::string out;
    auto ranked = ranking(board);
    for (std::size_t i = 0; i < ranked.size() && i < kTopCount; ++i) {
        if (!out.empty()) {
            out += '|';
        }
        out += format(ranked[i]);
    }
    return out;
}

std::string LocalLeaderboard::mine(std::string_view board) {
    for (const Ranked& ranked : ranking(board)) {
        if (ranked.isPlayer) {
            return format(ranked);
        }
    }
    return {};
}

void LocalLeaderboard::writeAvatar(const Entry& entry) {
    if (m_avatarDirectory.empty()) {
        return;
    }
    std::filesystem::path file = m_avatarDirectory / (avatarStem(entry.avatar) + ".png");
    std::error_code error;
    // The error_code overload doesn't throw on a failed check; it yields false and the drawing
    // goes ahead.
    if (std::filesystem::exists(file, error)) {
        return;
    }
    // A disc in a colour of the entry's own, on a transparent square.
    std::uint32_t hash = 2166136261u;
    for (char c : entry.id) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    engine::Framebuffer picture(kAvatarSize, kAvatarSize);
    const float centre = kAvatarSize / 2.0f;
    for (int y = 0; y < kAvatarSize; ++y) {
        for (int x = 0; x < kAvatarSize; ++x) {
            float dx = x + 0.5f - centre;
            float dy = y + 0.5f - centre;
            // Measured from pixel centres with radius 32: pixel (0, 31) gives 992.5, within 1024,
            // and is painted; the corner (0, 0) gives 1984.5 and isn't.
            if (dx * dx + dy * dy <= centre * centre) {
                picture.row(y)[x] = engine::Framebuffer::premultiply(
                    static_cast<std::uint8_t>(80 + hash % 160),
                    static_cast<std::uint8_t>(80 + (hash >> 8) % 160),
                    static_cast<std::uint8_t>(80 + (hash >> 16) % 160), 255);
            }
        }
    }
    (void)engine::writePng(picture, file);
}

} // namespace desktop

// The game killed without warning (SIGKILL) at random moments of a scripted session, during
// the day's rewards, a purchase, an undo and a win, then started again on what it left.
//
// The session runs in a child process and reports every commit of the settings store (with
// the store as it stands after it) through a pipe. A reference run gives the list of states
// the store passes through. After each kill, the store must open undamaged and hold exactly
// the state after the last commit the child reported or the one after it (that commit may
// have landed before its report): nothing the game confirmed is lost, nothing is half done.
// The reference run also shows that each reward and each win is one commit, so no restart
// can find gold paid without its mark, which would pay it again.

#include "GameSession.h"
#include "Player.h"
#include "engine/storage/Settings.h"
#include "tests/desktop/DesktopTestSupport.h"

#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kLevels = 3;
constexpr int kKillsPerMoment = 3;
const char* const kMoments[] = {"reward", "purchase", "undo", "win"};

using Store = std::map<std::string, std::string>; // key -> "type value"

Store currentStore() {
    Store store;
    for (const engine::Settings::Entry& entry : engine::Settings::instance().entries()) {
        store[entry.key] = std::string(engine::settingsTypeName(entry.type)) + " " + entry.value;
    }
    return store;
}

// One commit as the child reports it: its moment and the store after it, one line each.
struct Commit {
    std::string moment;
    Store store;
};

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c == '\n' ? std::string("\\n") : c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    return out;
}

std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            out += text[++i] == 'n' ? '\n' : text[i];
        } else {
            out += text[i];
        }
    }
    return out;
}

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ::_exit(5);
        }
        done += static_cast<std::size_t>(n);
    }
}

std::string record(const std::string& moment, const Store& store) {
    std::string text = "commit " + (moment.empty() ? std::string("-") : moment) + "\n";
    for (const auto& [key, value] : store) {
        text += escaped(key) + "\t" + escaped(value) + "\n";
    }
    return text + "end\n";
}

// The complete records of the stream; a record cut by the kill is dropped.
std::vector<Commit> parse(const std::string& stream) {
    std::vector<Commit> commits;
    std::istringstream in(stream);
    std::optional<Commit> open;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("commit ", 0) == 0) {
            open = Commit{line.substr(7) == "-" ? "" : line.substr(7), {}};
        } else if (line == "end" && open) {
            commits.push_back(std::move(*open));
            open.reset();
        } else if (open) {
            const std::size_t tab = line.find('\t');
            open->store[unescaped(line.substr(0, tab))] = unescaped(line.substr(tab + 1));
        }
    }
    return commits;
}

// The session: the day's rewards on a first launch, then the first levels, won.
[[noreturn]] void playSession(const std::filesystem::path& data, int out) {
    std::string moment;
    engine::Settings::instance().setCommitListener(
        [&] { writeAll(out, record(moment, currentStore())); });
    GameSession session(data);
    Player player(session);
    player.onMoment = [&](const char* name) { moment = name; };
    std::string error;
    if (!session.ok() || !player.reachMap(error)) {
        std::fprintf(stderr, "session: %s\n", error.c_str());
        ::_exit(3);
    }
    for (int level = 0; level < kLevels; ++level) {
        const std::optional<Player::Level> played = player.playCurrentLevel(error);
        if (!played || !played->won) {
            std::fprintf(stderr, "session: level not won: %s\n", error.c_str());
            ::_exit(4);
        }
    }
    ::_exit(0);
}

// What the store holds when the game starts again: opened as the game opens it, damaged
// files set aside. Reported as one record, moment "damaged" when it was set aside.
[[noreturn]] void reopen(const std::filesystem::path& data, int out) {
    engine::Settings& settings = engine::Settings::instance();
    const bool opened = settings.open(data / desktop::GameRun::kStoreFile,
                                      engine::Settings::Durability::ProcessCrash,
                                      engine::Settings::OnDamage::SetAside);
    const bool damaged = !opened || !settings.setAsideFile().empty();
    writeAll(out, record(damaged ? "damaged" : "opened", currentStore()));
    settings.close();
    // And the game starts on it.
    GameSession session(data);
    Player player(session);
    std::string error;
    ::_exit(session.ok() && player.reachMap(error) ? 0 : 6);
}

struct Child {
    pid_t pid = -1;
    int from = -1;
};

template <class Body> Child start(Body body) {
    int ends[2];
    if (::pipe(ends) != 0) {
        return {};
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        body(ends[1]);
    }
    ::close(ends[1]);
    return {pid, ends[0]};
}

// Reads the child's reports; with `killAt`, kills it `delayMicros` after the report of
// that commit arrived, then reads what was written before it died.
std::string collect(const Child& child, int& status, int killAt = -1, int delayMicros = 0) {
    std::string stream;
    char buffer[65536];
    int commits = 0;
    bool killed = false;
    for (ssize_t n; (n = ::read(child.from, buffer, sizeof buffer)) > 0;) {
        for (ssize_t i = 0; i < n; ++i) {
            // A record ends with "end\n"; count them as they come.
            stream += buffer[i];
            if (buffer[i] == '\n' && stream.size() >= 4 &&
                stream.compare(stream.size() - 4, 4, "end\n") == 0) {
                ++commits;
            }
        }
        if (!killed && killAt >= 0 && commits >= killAt) {
            ::usleep(static_cast<useconds_t>(delayMicros));
            ::kill(child.pid, SIGKILL);
            killed = true;
        }
    }
    ::close(child.from);
    ::waitpid(child.pid, &status, 0);
    return stream;
}

std::string difference(const Store& a, const Store& b) {
    std::string text;
    for (const auto& [key, value] : a) {
        const auto other = b.find(key);
        if (other == b.end() || other->second != value) {
            text += "  " + key + ": " + value + " / " +
                    (other == b.end() ? std::string("(none)") : other->second) + "\n";
        }
    }
    for (const auto& [key, value] : b) {
        if (!a.count(key)) {
            text += "  " + key + ": (none) / " + value + "\n";
        }
    }
    return text;
}

// A stored number or flag (true is 1), or `otherwise` when the key is missing.
int storedNumber(const Store& store, const std::string& key, int otherwise) {
    const auto found = store.find(key);
    if (found == store.end()) {
        return otherwise;
    }
    const std::string value = found->second.substr(found->second.find(' ') + 1);
    return value == "true" ? 1 : value == "false" ? 0 : std::stoi(value);
}

std::string valueOf(const Store& store, const std::string& key) {
    const auto found = store.find(key);
    return found == store.end() ? std::string() : found->second;
}

TEST(Crash, KillsDuringRewardsPurchasesUndosAndWinsLoseNothingConfirmedAndHalveNothing) {
    // The reference: the whole session, every state the store passes through.
    desktop::testing::TemporaryDirectory reference;
    int status = 0;
    const std::vector<Commit> states =
        parse(collect(start([&](int out) { playSession(reference.path(), out); }), status));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the session did not run through, status " << status;
    std::map<std::string, std::vector<int>> byMoment; // 1-based commit numbers
    for (std::size_t i = 0; i < states.size(); ++i) {
        byMoment[states[i].moment].push_back(static_cast<int>(i) + 1);
    }
    for (const char* moment : kMoments) {
        ASSERT_FALSE(byMoment[moment].empty()) << "the session commits nothing during " << moment;
    }

    // Each reward and each win lands as one commit: its gold and its mark together.
    for (std::size_t i = 1; i < states.size(); ++i) {
        const Store& before = states[i - 1].store;
        const Store& after = states[i].store;
        const int gold =
            storedNumber(after, "Coin_Save", 15000) - storedNumber(before, "Coin_Save", 15000);
        if (storedNumber(before, "save_signin_reward", 1) == 1 &&
            storedNumber(after, "save_signin_reward", 1) == 0) {
            bool paid = false;
            for (const char* reward :
                 {"Coin_Save", "save_wildpoker", "save_ticket", "save_reduce_time"}) {
                paid = paid || valueOf(before, reward) != valueOf(after, reward);
            }
            EXPECT_TRUE(paid) << "commit " << i + 1
                              << " marks the sign-in taken without its reward:\n"
                              << difference(before, after);
        }
        if (storedNumber(after, "save_complete_times", 0) >
            storedNumber(before, "save_complete_times", 0)) {
            EXPECT_GT(gold, 0) << "commit " << i + 1 << " counts a win without its gold:\n"
                               << difference(before, after);
        }
    }

    const unsigned seed = std::random_device{}();
    std::printf("crash test seed %u, %zu commits in the session\n", seed, states.size());
    std::mt19937 random(seed);
    int kills = 0;
    for (const char* moment : kMoments) {
        const std::vector<int>& commits = byMoment[moment];
        for (int k = 0; k < kKillsPerMoment; ++k) {
            const int killAt =
                commits[std::uniform_int_distribution<std::size_t>(0, commits.size() - 1)(random)];
            const int delay = std::uniform_int_distribution<int>(0, 3000)(random);
            SCOPED_TRACE(std::string(moment) + ": killed " + std::to_string(delay) +
                         " us after commit " + std::to_string(killAt));
            desktop::testing::TemporaryDirectory data;
            const std::vector<Commit> reported = parse(collect(
                start([&](int out) { playSession(data.path(), out); }), status, killAt, delay));
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "the session ended before the kill, status " << status;
            ++kills;
            const std::size_t last = reported.size();
            ASSERT_GE(last, static_cast<std::size_t>(killAt));
            for (std::size_t i = 0; i < last; ++i) {
                ASSERT_EQ(reported[i].store, states[i].store)
                    << "the session replays differently from commit " << i + 1 << ":\n"
                    << difference(reported[i].store, states[i].store);
            }

            const std::vector<Commit> restarted =
                parse(collect(start([&](int out) { reopen(data.path(), out); }), status));
            ASSERT_EQ(restarted.size(), 1u);
            EXPECT_EQ(restarted[0].moment, "opened") << "the store was damaged by the kill";
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "the game did not start again, status " << status;
            const Store& found = restarted[0].store;
            const bool confirmed = last > 0 && found == states[last - 1].store;
            const bool next = last < states.size() && found == states[last].store;
            EXPECT_TRUE(confirmed || next)
                << "after commit " << last << " was reported the store holds neither it nor the "
                << "next one; against the confirmed one:\n"
                << difference(found, last > 0 ? states[last - 1].store : Store{});
        }
    }
    EXPECT_EQ(kills, 4 * kKillsPerMoment);
}

} // namespace

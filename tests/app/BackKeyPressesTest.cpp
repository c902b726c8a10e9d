/*
 * Runs tables of timed back-key reports through a counter that merges the two sources which may
 * announce the same press. Each case feeds its reports in order to one fresh BackKeyPresses,
 * because an answer depends on the reports before it.
 */
#include "app/BackKeyPresses.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Source = BackKeyPresses::Source;

struct Report {
    Source source;
    double seconds;
    bool newPress;
};

struct Case {
    const char* what;
    std::vector<Report> reports;
};

} // namespace

TEST(BackKeyPressesTest, APressReportedByBothSourcesCountsOnce) {
    // An echo must come from the other source, soon after the press, and it uses that press up. In
    // the third case the host at 1.02 echoes 1.0, so the host at 1.1 is new and the listener at
    // 1.12 echoes that one. A gap of 0.26 s is already too long.
    const Case cases[] = {
        {"the key listener, then the host in the same frame",
         {{Source::KeyListener, 1.0, true}, {Source::Host, 1.0, false}}},
        {"the host first, the key listener a frame later",
         {{Source::Host, 1.0, true}, {Source::KeyListener, 1.0 + 1.0 / 60, false}}},
        {"each press has one echo: a third report is a new press",
         {{Source::KeyListener, 1.0, true},
          {Source::Host, 1.02, false},
          {Source::Host, 1.1, true},
          {Source::KeyListener, 1.12, false}}},
        {"one source alone never loses a press, however quick",
         {{Source::KeyListener, 1.0, true},
          {Source::KeyListener, 1.01, true},
          {Source::KeyListener, 1.02, true}}},
        {"the other source after the echo time is a new press",
         {{Source::KeyListener, 1.0, true}, {Source::Host, 1.0 + 0.26, true}}},
        {"a clock that went back (a new director) is no echo",
         {{Source::KeyListener, 5.0, true}, {Source::Host, 0.1, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackKeyPresses presses;
        for (std::size_t i = 0; i < c.reports.size(); ++i) {
            const Report& report = c.reports[i];
            EXPECT_EQ(presses.isNewPress(report.source, report.seconds), report.newPress)
                << "report " << i;
        }
    }
}

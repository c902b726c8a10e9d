/*
 * Checks the leaderboard dialog from both ends: what it asks of the host, and what it shows from
 * the cached answers. The tests put a top list and an own entry into the RankUtil cache, open the
 * dialog, which fills its list from that cache, and then inspect rows, texts and recorded calls.
 * Host answers arriving later change only the cache; a successful login callback makes an open
 * dialog request again and refill. The cache therefore has to be set before the dialog is created
 * or that callback is sent.
 */
#include "dialogs/RankDialog.h"

#include "app/UiHelpers.h"
#include "engine/graphics/ClippingNode.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/PngWriter.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "platform/RankCallbacks.h"
#include "platform/RankUtil.h"
#include "tests/map/MapFixture.h"

#include <algorithm>

namespace {

using engine::HostValue;

// The real rank dialog over the real map, with the shipped layout and texts, and a host that
// records the leaderboard calls without answering.
class RankDialogTest : public MapTest {
protected:
    // The base set-up goes first because the lines after it build on its directory and host. The
    // writable directory lies inside the test's own folder, so an avatar file is found there only
    // if the test has written it.
    void SetUp() override {
        MapTest::SetUp();
        engine::Files::instance().setWritableDirectory(m_dir / "writable");
        recordHost(RankUtil::kRankClass, "commit", "(Ljava/lang/String;IZZ)V");
        recordHost(RankUtil::kRankClass, "getAllPlayerScore", "(Ljava/lang/String;)V");
        recordHost(RankUtil::kRankClass, "getMyScore", "(Ljava/lang/String;)V");
        recordHost(RankUtil::kRankClass, "loginRankCallback", "()V");
        // This call returns a boolean, so it gets a fixed answer; the leaderboard calls above
        // return nothing and are merely recorded.
        recordHost(AdvUtil::kAdvertisementClass, "isRewardAdvLoad", "()Z", HostValue(false));
        unlockChapters(1);
        // Four levels at three stars each give the 12 that the submitted score and the fallback
        // for the own score are compared with.
        winLevels(1, 4, 3); // 12 stars
    }

    // Entries are separated by "|" and hold id, name, avatar address, score and rank, separated by
    // commas. "a,Ann,,40,1" is Ann without an avatar, with 40 stars at rank 1. `top` may hold many
    // entries, `mine` holds one, and an empty string means nothing is cached.
    static void cache(const std::string& top, const std::string& mine) {
        RankUtil::setGoogleTop10(RankUtil::kLeaderboardId, top);
        RankUtil::setMyGoogleRank(RankUtil::kLeaderboardId, mine);
    }

    // Opens the dialog with the map's rank button.
    RankDialog* openFromMap() {
        // Failures come back as null, since ASSERT macros cannot be used in a function that
        // returns a value; callers assert on the result.
        if (showMap() == nullptr) {
            return nullptr;
        }
        engine::Node* button = map->findDescendant("btn_rank");
        EXPECT_NE(button, nullptr);
        if (button == nullptr) {
            return nullptr;
        }
        tap(*button);
        driver->advance(1.0);
        return dialog();
    }

    // The dialog is a child of the running scene, not of the map. Null means that it is not open,
    // which the closing test relies on.
    [[nodiscard]] RankDialog* dialog() const {
        return dynamic_cast<RankDialog*>(driver->runningScene()->childByName("RankDialog"));
    }

    [[nodiscard]] static std::string textOf(const engine::Node* node) {
        if (auto* atlas = dynamic_cast<const engine::TextAtlas*>(node)) {
            return atlas->text();
        }
        if (auto* text = dynamic_cast<const engine::Text*>(node)) {
            return text->text();
        }
        // Differs from an empty string, so a missing node or one of another type cannot pass for a
        // blank text.
        return "<none>";
    }

    // Accepting a null root lets lookups be nested. Rows need that: "num" occurs below the medals
    // as well as below "stars", so the parent has to be found first.
    [[nodiscard]] static const engine::Node* in(const engine::Node* root, const char* name) {
        return root == nullptr ? nullptr : root->findDescendant(name);
    }

    // The medal nodes shown on a row.
    [[nodiscard]] static std::vector<std::string> medalsOf(const engine::Node* row) {
        // Each visible node becomes "name:number", for example "rank:7". Comparing the whole
        // vector also proves that the other medals are hidden.
        std::vector<std::string> shown;
        for (const char* name : {"first", "second", "third", "rank"}) {
            const engine::Node* medal = in(row, name);
            if (medal != nullptr && medal->isVisible()) {
                shown.push_back(name + std::string(":") + textOf(in(medal, "num")));
            }
        }
        return shown;
    }

    [[nodiscard]] std::size_t countOf(const char* method) const { return hostCallCount(method); }
};

TEST_F(RankDialogTest, TheRankButtonOpensTheDialogWhichSubmitsTheStarsAndAsksForFreshData) {
    RankDialog* rank = openFromMap();
    ASSERT_NE(rank, nullptr);
    // Has to stop the test on failure, because the search result below is dereferenced without a
    // check for the end.
    ASSERT_EQ(countOf("commit"), 1u);
    auto commit = std::find_if(hostCalls.begin(), hostCalls.end(),
                               [](const HostCallRecord& call) { return call.method == "commit"; });
    EXPECT_EQ(commit->arguments,
              (std::vector<HostValue>{HostValue(RankUtil::kLeaderboardId), HostValue(12),
                                      HostValue(false), HostValue(false)}));
    EXPECT_EQ(countOf("getAllPlayerScore"), 1u);
    EXPECT_EQ(countOf("getMyScore"), 1u);
    EXPECT_EQ(audio->effectPlays("sound/dialog.mp3"), 1u);
    // The marker line and the (empty) cache go to the host log.
    EXPECT_EQ(hostCallCount("cclog"), 2u);
}

TEST_F(RankDialogTest, RowsShowMedalNameAndScoreInOrder) {
    // The fourth entry has rank 7 on purpose: the number and the medal must come from the entry's
    // rank and not from its place in the list. Ranks 1 to 3 have nodes of their own, and rank 7
    // uses the "rank" node.
    cache("a,Ann,,40,1|b,Bo,,30,2|c,Cy,,20,3|d,Di,,10,7", "");
    RankDialog* rank = openFromMap();
    ASSERT_NE(rank, nullptr);
    const engine::ListView* list = rank->list();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->itemCount(), 4u);
    EXPECT_FLOAT_EQ(list->itemMargin(), 3);
    EXPECT_FALSE(list->isScrollBarEnabled());

    const std::vector<std::vector<std::string>> medals = {
        {"first:1"}, {"second:2"}, {"third:3"}, {"rank:7"}};
    const std::vector<std::string> names = {"Ann", "Bo", "Cy", "Di"};
    const std::vector<std::string> scores = {"40", "30", "20", "10"};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const engine::Node* row = list->item(i);
        EXPECT_TRUE(row->isVisible());
        EXPECT_EQ(medalsOf(row), medals[i]);
        EXPECT_EQ(textOf(in(row, "name")), names[i]);
        EXPECT_EQ(textOf(in(in(row, "stars"), "num")), scores[i]);
        // The avatar is cut to shape by a stencil, and the clipping node has to sit exactly where
        // the layout has "picture".
        const auto* clip = dynamic_cast<const engine::ClippingNode*>(in(row, "clipnode"));
        ASSERT_NE(clip, nullptr);
        EXPECT_NE(clip->stencil(), nullptr);
        EXPECT_EQ(clip->position(), in(row, "picture")->position());
    }
    // The prompt and connect button are gone, and the template is no longer in the panel.
    EXPECT_FALSE(in(rank->panel(), "content")->isVisible());
    EXPECT_FALSE(in(rank->panel(), "connectbtn")->isVisible());
    EXPECT_EQ(rank->panel()->childByName("item"), nullptr);
    // No own entry: the own score is the local total.
    EXPECT_EQ(textOf(in(in(rank->panel(), "star"), "num")), "12");
    EXPECT_EQ(textOf(in(rank->panel(), "mybest")), getLanguageString(11));
}

TEST_F(RankDialogTest, AWideNameIsScaledDownToTheRowWidth) {
    cache("a,Ann,,40,1|b,WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW,,30,2", "");
    RankDialog* rank = openFromMap();
    ASSERT_NE(rank, nullptr);
    ASSERT_EQ(rank->list()->itemCount(), 2u);
    // contentSize is the width before scaling, so the width on screen is that width times the
    // scale. A name twice as wide as kNameWidth would get scale 0.5, while a short one stays at 1
    // and is not stretched.
    const engine::Node* narrow = in(rank->list()->item(0), "name");
    const engine::Node* wide = in(rank->list()->item(1), "name");
    EXPECT_FLOAT_EQ(narrow->scale(), 1.0f);
    // Makes sure that the long name really exceeds the limit with the font in use; otherwise the
    // next check would say nothing about shrinking.
    ASSERT_GT(wide->contentSize().width, RankDialog::kNameWidth);
    EXPECT_NEAR(wide->contentSize().width * wide->scale(), RankDialog::kNameWidth, 0.01);
}

TEST_F(RankDialogTest, TheOwnEntryShowsRankAndScoreAndAMalformedOneFallsBackToLocalStars) {
    struct Case {
        const char* mine;
        const char* rank; // "" keeps the layout's text
        const char* score;
    };
    // The second case has three fields, too few for an entry, so the layout's rank text stays and
    // the 12 local stars are shown. In the third case the fields are me, You, empty, empty, 33 and
    // 17: the empty fourth reads as score 0, the fifth gives rank 33, and 17 is dropped.
    const std::vector<Case> cases = {
        {"me,You,,33,17", "17", "33"},
        {"me,You,33", "", "12"},
        // Six fields: the first five count, as for the top entries.
        {"me,You,,,33,17", "33", "0"},
        {"", "", "12"},
    };
    ASSERT_NE(showMap(), nullptr);
    // Created before this test caches an own entry, to learn which rank text the layout itself
    // carries.
    RankDialog* fresh = RankDialog::create();
    ASSERT_NE(fresh, nullptr);
    const std::string layoutRank = textOf(in(fresh->panel(), "myrank"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mine);
        cache("a,Ann,,40,1", c.mine);
        RankDialog* rank = RankDialog::create();
        ASSERT_NE(rank, nullptr);
        // Created and attached directly, which spares a trip through the map button for every
        // case.
        driver->runningScene()->addChild(rank);
        EXPECT_EQ(textOf(in(rank->panel(), "myrank")), *c.rank ? c.rank : layoutRank);
        EXPECT_EQ(textOf(in(in(rank->panel(), "star"), "num")), c.score);
        // A malformed own entry must not affect the top list, which is parsed separately.
        EXPECT_EQ(rank->list()->itemCount(), 1u);
        // Taken away so that dialogs do not pile up on the scene from case to case.
        rank->removeFromParent();
    }
}

TEST_F(RankDialogTest, WithNothingCachedItPromptsAndConnectSignsInThenRefills) {
    RankDialog* rank = openFromMap();
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->list()->itemCount(), 0u);
    const engine::Node* content = in(rank->panel(), "content");
    const engine::Node* connect = in(rank->panel(), "connectbtn");
    ASSERT_TRUE(content->isVisible() && connect->isVisible());
    EXPECT_EQ(textOf(content), getLanguageString(8));
    EXPECT_EQ(textOf(in(connect, "text")), getLanguageString(9));

    // Connecting only asks the host to log in; the list stays as it is until the host reports the
    // result.
    tap(*connect);
    EXPECT_EQ(countOf("loginRankCallback"), 1u);

    // The host answers while the dialog is open: only the cache changes.
    onRankTopReturn(RankUtil::kLeaderboardId, "a,Ann,,40,1|b,Bo,,30,2");
    onRankMySocreReturn(RankUtil::kLeaderboardId, "me,You,,12,9");
    EXPECT_EQ(rank->list()->itemCount(), 0u);
    // A failed login neither refills from the cache, although two entries are waiting there, nor
    // sends new requests.
    onRankLoginCallback("fail");
    EXPECT_EQ(rank->list()->itemCount(), 0u);
    EXPECT_EQ(countOf("getAllPlayerScore"), 1u);

    // Success sends both requests again and fills at once from what is cached. The recording host
    // never answers the second round, so the two rows can only come from the earlier answers.
    onRankLoginCallback("success");
    EXPECT_EQ(countOf("getAllPlayerScore"), 2u);
    EXPECT_EQ(countOf("getMyScore"), 2u);
    ASSERT_EQ(rank->list()->itemCount(), 2u);
    EXPECT_FALSE(content->isVisible());
    EXPECT_EQ(textOf(in(rank->panel(), "myrank")), "9");

    // Filling again rebuilds the list from the same template rather than adding to it;
    // a cache emptied since brings the prompt back.
    onRankLoginCallback("success");
    EXPECT_EQ(rank->list()->itemCount(), 2u);
    onRankTopReturn(RankUtil::kLeaderboardId, "");
    onRankLoginCallback("success");
    EXPECT_EQ(rank->list()->itemCount(), 0u);
    EXPECT_TRUE(content->isVisible() && connect->isVisible());
}

TEST_F(RankDialogTest, EntriesWithTooFewFieldsAreSkippedAndExtraFieldsIgnored) {
    // Splitting at "|" gives five pieces. "garbage" and the empty one between the double bars lack
    // fields and are skipped, each with a log line. The comma inside "Bo,Jr" shifts the rest: Jr
    // lands in the avatar, "x" in the score, where it reads as 0, and 30 in the rank.
    cache("a,Ann,,40,1|garbage|b,Bo,Jr,x,30,2||c,Cy,,20,3", "");
    RankDialog* rank = openFromMap();
    ASSERT_NE(rank, nullptr);
    ASSERT_EQ(rank->entries().size(), 3u);
    EXPECT_EQ(rank->entries()[1].name, "Bo");
    EXPECT_EQ(rank->entries()[1].avatar, "Jr") << "the first five fields, whatever they hold";
    EXPECT_EQ(rank->entries()[1].score, 0);
    EXPECT_EQ(rank->entries()[1].rank, 30);
    EXPECT_EQ(rank->entries()[2].name, "Cy");
    EXPECT_EQ(rank->list()->itemCount(), 3u);
    EXPECT_EQ(logCount("RankEntry", "skipped"), 2u);
}

// A host that sends more than the board can show, or adds a field of its own to each entry.
TEST_F(RankDialogTest, AnyAnswerOfTheHostMakesABoardOfAtMostTheMostRows) {
    // The first case stays within the limit and checks that a sixth field does no harm; the second
    // goes far beyond it and must be cut to kMostRows.
    const struct {
        const char* what;
        int entries;
        const char* extra; // after each entry's five fields
        std::size_t rows;
    } cases[] = {{"ten entries with a sixth field each", 10, ",2025-12-23", 10},
                 {"forty thousand entries", 40000, "", RankDialog::kMostRows}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Logs are counted per round, so lines from the previous case must not remain.
        testing_support::LogCapture::clear();
        std::string top;
        for (int i = 1; i <= c.entries; ++i) {
            // The first entry reads "id1,Player1,,99999,1" plus the extra field. Scores fall as
            // ranks rise and stay positive even for the last of 40000 entries.
            top += (i > 1 ? "|" : "") + std::string("id") + std::to_string(i) + ",Player" +
                   std::to_string(i) + ",," + std::to_string(100000 - i) + "," + std::to_string(i) +
                   c.extra;
        }
        cache(top, "");
        RankDialog* rank = openFromMap();
        ASSERT_NE(rank, nullptr);
        ASSERT_EQ(rank->list()->itemCount(), c.rows);
        EXPECT_EQ(textOf(in(rank->list()->item(0), "name")), "Player1");
        // The last row carries a rank equal to the row count, so the cut keeps the front of the
        // list and drops the tail.
        EXPECT_EQ(medalsOf(rank->list()->item(c.rows - 1)),
                  std::vector<std::string>{"rank:" + std::to_string(c.rows)});
        // The cut is logged once for the whole answer, not once for each dropped entry, and not at
        // all when everything fits.
        EXPECT_EQ(logCount("RankEntry", "the rest is not shown"),
                  c.entries > static_cast<int>(c.rows) ? 1u : 0u);
        rank->removeFromParent();
    }
}

TEST_F(RankDialogTest, AnAvatarIsShownOnceItsPictureArrivesAtTheSameSize) {
    cache("a,Ann,https://img.example/u/face42,40,1|b,Bo,,30,2", "");
    RankDialog* rank = openFromMap();
    ASSERT_NE(rank, nullptr);
    engine::Node* withAvatar = rank->list()->item(0);
    engine::Node* without = rank->list()->item(1);
    // The image is named after the last part of the avatar address, here "face42"; the same name
    // with ".png" is the file the dialog waits for.
    auto* avatar = dynamic_cast<const engine::ImageView*>(in(in(withAvatar, "clipnode"), "face42"));
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->picture().name(), RankDialog::kDefaultAvatar);
    // Only a row with an avatar address looks for a file; one without keeps the default picture
    // and needs no check.
    EXPECT_TRUE(withAvatar->isScheduled(RankDialog::kAvatarCheck));
    EXPECT_FALSE(without->isScheduled(RankDialog::kAvatarCheck));
    // The size on screen is the content size times the scale. It is noted now because a new
    // picture changes the content size.
    const float width = avatar->contentSize().width * avatar->scaleX();
    const float height = avatar->contentSize().height * avatar->scaleY();

    driver->advance(0.5);
    EXPECT_EQ(avatar->picture().name(), RankDialog::kDefaultAvatar);

    // The host downloads a picture four times the default size.
    engine::Framebuffer picture(static_cast<int>(width * 4), static_cast<int>(height * 4));
    ASSERT_TRUE(
        engine::writePng(picture, engine::Files::instance().writableDirectory() / "face42.png"));
    // The check repeats often enough to notice the new file within 0.05 s.
    driver->advance(0.05);
    EXPECT_EQ(avatar->picture().name(), "face42.png");
    EXPECT_NEAR(avatar->contentSize().width * avatar->scaleX(), width, 0.01);
    EXPECT_NEAR(avatar->contentSize().height * avatar->scaleY(), height, 0.01);
    // Once the picture is in place the row stops looking for it.
    EXPECT_FALSE(withAvatar->isScheduled(RankDialog::kAvatarCheck));
}

TEST_F(RankDialogTest, CloseShrinksThePanelAndRemovesTheDialog) {
    RankDialog* rank = openFromMap();
    ASSERT_NE(rank, nullptr);
    // Keeps the dialog and its panel alive after removal, since the panel's scale is read once the
    // dialog has left the scene.
    engine::Ref<RankDialog> held(rank);
    engine::Node* close = rank->panel()->findDescendant("btn_close");
    ASSERT_NE(close, nullptr);
    tap(*close);
    // The second tap falls into the running shrink and must not delay it or start it over: the
    // dialog still has to be gone about 0.35 s later. It does play the button sound, which is why
    // three are counted below.
    tap(*close);
    driver->advance(0.2);
    EXPECT_NE(dialog(), nullptr);
    driver->advance(0.15);
    // The panel shrinks to a fifth of its size, not to nothing, before the dialog is removed.
    EXPECT_NEAR(rank->panel()->scale(), 0.2, 0.001);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(audio->effectPlays("sound/btntouch.mp3"), 3u); // rank button, close twice
}

} // namespace

/*
 * Shows the leaderboard as a scrolling list with the player's own standing below. initDialog
 * commits the star total, lifts the sample row out of the layout and calls initData, which parses
 * the ranking text into m_entries and clones one row per entry, or shows a connect prompt when the
 * text is empty. Avatars may arrive later than their rows, so each row polls for its picture file.
 * The template must be taken before the first fill, since rows are cloned from it.
 */
#include "dialogs/RankDialog.h"

#include "app/AudioUtil.h"
#include "app/SceneNodes.h"
#include "app/UiHelpers.h"
#include "dialogs/LevelDialogParts.h"
#include "engine/actions/Actions.h"
#include "engine/graphics/ClippingNode.h"
#include "engine/graphics/Sprite.h"
#include "engine/platform/Files.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "platform/AdvUtil.h"
#include "platform/RankUtil.h"
#include "progress/UserLevelData.h"

#include <algorithm>
#include <filesystem>
#include <optional>

using namespace leveldialog;

namespace {

bool ended(engine::TouchPhase phase) {
    return phase == engine::TouchPhase::Ended;
}

// Host pictures live in the writable directory; it becomes a search path so that the
// picture loads by its plain file name like any other.
void searchWritableDirectory() {
    engine::Files& files = engine::Files::instance();
    const std::filesystem::path& writable = files.writableDirectory();
    const auto& paths = files.searchPaths();
    // Called for each avatar shown, so the search keeps the same path from being added again and
    // again.
    if (std::find(paths.begin(), paths.end(), writable) == paths.end()) {
        files.addSearchPath(writable);
    }
}

// Shows the picture file on the image, keeping the size the image had.
void showAvatar(engine::ImageView& image, const std::string& file) {
    // The size on screen is measured before loading, because the new texture may change the
    // content size. An image 100 wide at scale 0.5 shows 50 wide; if the loaded picture is 200
    // wide, the scale becomes 50 / 200 = 0.25. Width and height are scaled apart, so a picture of
    // other proportions is stretched to fit.
    const engine::Size before{image.contentSize().width * image.scaleX(),
                              image.contentSize().height * image.scaleY()};
    searchWritableDirectory();
    image.loadTexture(file, engine::PictureKind::File);
    const engine::Size after = image.contentSize();
    // A picture without a size keeps the old scale instead of dividing by zero.
    if (after.width > 0 && after.height > 0) {
        image.setScale(before.width / after.width, before.height / after.height);
    }
}

} // namespace

RankDialog* RankDialog::create() {
    return createDialog<RankDialog>(kLayout, 0.0f, [](RankDialog& dialog) { dialog.initDialog(); });
}

void RankDialog::initDialog() {
    AudioUtil::getInstance()->playSoundEffect(kDialogSound);
    setName("RankDialog");
    // The total goes out before initData asks for the ranks.
    RankUtil::commit(RankUtil::kLeaderboardId, UserLevelData::getInstance()->getTotalStar(), false);

    m_list = dynamic_cast<engine::ListView*>(findPart(m_panel, "list"));
    if (m_list != nullptr) {
        m_list->setItemMargin(3);
        m_list->setScrollBarEnabled(false);
    }
    // The sample row leaves the layout so that it is not seen itself; it serves only as the source
    // of clones.
    if (engine::Node* item = findPart(m_panel, "item")) {
        m_template = item;
        item->removeFromParent();
    }
    onTouchEnd(
        findPart(m_panel, "btn_close"),
        [this](engine::Widget& sender, engine::TouchPhase phase) { closeTouch(sender, phase); });
    initData();
}

// Builds the rows from what RankUtil returns during this call; nothing here waits for an answer or
// fills the dialog again later.
void RankDialog::initData() {
    RankUtil::getTopRank(RankUtil::kLeaderboardId);
    RankUtil::getMyRank(RankUtil::kLeaderboardId);
    m_entries.clear();

    const std::string top = RankUtil::getGoogleTop10(RankUtil::kLeaderboardId);
    AdvUtil::showlog(std::string(48, '1'));
    AdvUtil::showlog(top);

    // Old rows go first, so a repeated fill does not list the entries twice.
    if (m_list != nullptr) {
        m_list->removeAllItems();
    }
    engine::Node* content = findPart(m_panel, "content");
    engine::Node* connect = findPart(m_panel, "connectbtn");
    if (!top.empty()) {
        m_entries = parseRankEntries(top, kMostRows);
        for (const Rank_info& info : m_entries) {
            // Without a template or a list no row can be built, but m_entries keeps the parsed
            // entries.
            if (!m_template || m_list == nullptr) {
                break;
            }
            engine::Node* row = m_template->clone();
            m_list->pushBackItem(row);
            row->setVisible(true);
            fillRow(*row, info);
        }
        // Hidden rather than removed, so that a later fill with an empty cache can prompt.
        setNodeVisible(content, false);
        setNodeVisible(connect, false);
    } else {
        setNodeVisible(content, true);
        setNodeVisible(connect, true);
        setLabelText(content, getLanguageString(8));
        onTouchEnd(connect, [this](engine::Widget& sender, engine::TouchPhase phase) {
            connectBtn(sender, phase);
        });
        setLabelText(findPart(connect, "text"), getLanguageString(9));
    }
    fillOwnEntry();
    setLabelText(findPart(m_panel, "mybest"), getLanguageString(11));
}

// The row is already in the list when this runs. Parts are looked up by name, and a missing one is
// skipped.
void RankDialog::fillRow(engine::Node& row, const Rank_info& info) {
    if (auto* picture = dynamic_cast<engine::ImageView*>(findPart(&row, "picture"))) {
        // The default avatar's sprite is the stencil, so a picture of any shape is cut to that
        // outline.
        auto* clip =
            engine::ClippingNode::create(engine::Sprite::createWithFrameName(kDefaultAvatar));
        clip->setName("clipnode");
        clip->setAlphaThreshold(0);
        clip->setInverted(false);
        clip->setPosition(picture->position());
        row.addChild(clip);
        // A clone goes inside the clip, at its origin, because the clip already stands at the
        // picture's position. It shows the default avatar until the real file turns up.
        auto* avatar = dynamic_cast<engine::ImageView*>(picture->clone());
        avatar->setPosition({0, 0});
        avatar->loadTexture(kDefaultAvatar);
        clip->addChild(avatar);
        const std::string file = avatarFileName(info.avatar);
        if (!file.empty()) {
            // Drops the last four characters: "abc.png" gives "abc".
            avatar->setName(file.substr(0, file.size() - 4));
            engine::Node* rowNode = &row;
            // Checks every 0.01 s until the file exists. The timer belongs to the row, and the
            // avatar it captures is a descendant of that row, so the raw pointers rely on the row
            // staying alive while the timer runs.
            row.schedule(
                [rowNode, avatar, file](float) {
                    const std::filesystem::path path =
                        engine::Files::instance().writableDirectory() / file;
                    std::error_code error;
                    // The error_code overload reports a failed check as false instead of throwing,
                    // so the next tick tries again.
                    if (!std::filesystem::is_regular_file(path, error)) {
                        return;
                    }
                    showAvatar(*avatar, file);
                    // Ends the polling once the picture is shown. It stays last, since the
                    // captures may go with the callback.
                    rowNode->unschedule(kAvatarCheck);
                },
                kAvatarCheck, 0.01f);
        }
    }

    const char* medal = info.rank == 1   ? "first"
                        : info.rank == 2 ? "second"
                        : info.rank == 3 ? "third"
                                         : "rank";
    for (const char* name : {"first", "second", "third", "rank"}) {
        engine::Node* node = findPart(&row, name);
        setNodeVisible(node, name == medal);
        if (name == medal) {
            setLabelNumber(findPart(node, "num"), info.rank);
        }
    }

    if (auto* name = dynamic_cast<engine::Text*>(findPart(&row, "name"))) {
        name->setText(info.name);
        const float width = name->contentSize().width;
        // Only names that are too wide are shrunk: one twice as wide as kNameWidth gets scale 0.5,
        // in height as well as width.
        if (width > kNameWidth) {
            name->setScale(kNameWidth / width);
        }
    }
    setLabelNumber(findPart(findPart(&row, "stars"), "num"), info.score);
}

void RankDialog::fillOwnEntry() {
    const std::string mine = RankUtil::getMyGoogleRank(RankUtil::kLeaderboardId);
    std::optional<Rank_info> own;
    // An empty or unreadable entry leaves `own` unset. The stars then come from the local total,
    // and the "myrank" label keeps its layout text.
    if (!mine.empty()) {
        own = parseRankEntry(mine);
    }
    engine::Node* stars = findPart(findPart(m_panel, "star"), "num");
    if (own) {
        setLabelNumber(findPart(m_panel, "myrank"), own->rank);
        setLabelNumber(stars, own->score);
    } else {
        setLabelNumber(stars, UserLevelData::getInstance()->getTotalStar());
    }
}

void RankDialog::closeTouch(engine::Widget&, engine::TouchPhase phase) {
    if (!ended(phase)) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
    if (m_closing || m_panel == nullptr) {
        return;
    }
    // Set before the animation starts, so a second tap during the shrink cannot queue another
    // removal.
    m_closing = true;
    // A close during the pop-in takes over from it.
    stopActionsByTag(kEntryActionTag);
    m_panel->stopActionsByTag(kEntryActionTag);
    m_panel->runAction(engine::actions::scaleTo(kCloseSeconds, 0.2f));
    // Runs on the dialog while the panel shrinks; both use kCloseSeconds, so removal waits for the
    // shrink to finish.
    runAction(engine::actions::sequence(
        {engine::actions::delay(kCloseSeconds), engine::actions::removeSelf()}));
}

void RankDialog::connectBtn(engine::Widget&, engine::TouchPhase phase) {
    if (!ended(phase)) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
    // Only asks for the login; the dialog stays open with its present contents.
    RankUtil::loginGoogleRankCallBack();
}

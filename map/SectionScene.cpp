/*
 * Shows the level map as a vertical list of chapter pictures with level buttons on them, and leads
 * from a chosen or newly won level to its dialog. init() places the layout's parts around the
 * list; the table then asks for cells, whose buttons come from a pool filled by cellWillRecycle. A
 * tap, or a win replayed on entering, runs identificationMove, which brings the marker to the
 * level and ends in openLevelDialog. m_lock holds off taps from the start of such a move until the
 * dialog, or releaseMoveLock when there is none, clears it. m_marker is the marker or arrow that
 * stands for the current level.
 */
#include "map/SectionScene.h"

#include "app/AudioUtil.h"
#include "app/BaseDialog.h"
#include "app/SceneFactory.h"
#include "app/SceneNodes.h"
#include "data/swCsvMgr.h"
#include "dialogs/ChallengeStart.h"
#include "dialogs/DailyDialog.h"
#include "dialogs/RankDialog.h"
#include "dialogs/SignInDialog.h"
#include "dialogs/StartDialog.h"
#include "dialogs/TaskDialog.h"
#include "effects/Shake.h"
#include "engine/actions/Actions.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Armature.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "map/MapGeometry.h"
#include "platform/AdvUtil.h"
#include "progress/Coin.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"
#include "progress/UserLevelData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace engine::actions;

namespace {

constexpr const char* kTag = "SectionScene";
constexpr const char* kLayoutFile = "GameUI/SectionScene.csb";
constexpr const char* kCloudFile = "animation/1yunwu/1yunwu.csb";
constexpr const char* kCloudArmature = "1yunwu";
constexpr const char* kButtonSound = "sound/btntouch.mp3";
constexpr const char* kMusic = "sound/background.mp3";
// Buttons carry their level id as tag; nothing else on a chapter picture goes up to this.
constexpr int kMaxLevelId = 20000;
// Ids above this are challenges: they open another dialog, and their buttons show the id's
// remainder, so 10003 reads 03.
constexpr int kChallengeBase = 10000;
constexpr int kPictureTag = 1;
// A finger that ends this far or farther from where it began was dragging the list, not tapping a
// level.
constexpr float kTapSlop = 10;
// From the window's right edge (and the head bar or the bottom) to an arrow's centre.
constexpr float kArrowInset = 64;
constexpr float kMarkerMoveSeconds = 0.5f;

const swCsvchapter& chapters() {
    return *swCsvMgr::CreateInstance()->GetCsvchapter();
}

const swCsvsection& sections() {
    return *swCsvMgr::CreateInstance()->GetCsvsection();
}

UserLevelData& levels() {
    return *UserLevelData::getInstance();
}

engine::Size windowSize() {
    return engine::Director::instance().visibleSize();
}

void playButtonSound() {
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
}

// Touch callbacks are told of other phases too; the handlers act on the release alone.
bool tapEnded(const engine::Widget&, engine::TouchPhase phase) {
    return phase == engine::TouchPhase::Ended;
}

// Writes to atlas labels only. A null label or one of another type fails the cast and is left
// alone.
void setText(engine::Node* label, const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    if (auto* atlas = dynamic_cast<engine::TextAtlas*>(label)) {
        atlas->setText(text);
    }
}

void setFrame(engine::Node* node, const char* frame) {
    if (auto* picture = dynamic_cast<engine::ImageView*>(node)) {
        picture->loadTexture(frame);
    }
}

engine::Vec2 worldCentre(const engine::Node& node) {
    const engine::Size size = node.contentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

} // namespace

// [SECTION] creation -----------------------------------------------------------------------

SectionScene* SectionScene::create() {
    return engine::createAutoreleased<SectionScene>();
}

engine::Scene* SectionScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    SectionScene* layer = create();
    // A layer whose init() failed gives no scene at all, rather than an empty one.
    if (scene == nullptr || layer == nullptr) {
        return nullptr;
    }
    scene->addChild(layer);
    return scene;
}

void SectionScene::registerSceneFactory() {
    SceneFactory::setMapFactory([] { return scene(); });
}

SectionScene::~SectionScene() {
    // The table holds this object as data source and delegate. Should something keep the table
    // alive longer, it must not call back into a destroyed scene.
    if (m_table != nullptr) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

bool SectionScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    setName("SectionScene");
    m_layout = engine::LayoutReader::instance().build(kLayoutFile);
    if (m_layout == nullptr) {
        engine::logError(kTag, std::string("cannot build the layout ") + kLayoutFile);
        return false;
    }
    addChild(m_layout);
    m_root = m_layout;
    const engine::Size window = windowSize();
    const engine::Size size = m_layout->contentSize();
    // Centres the layout. A layout of 640 in a window of 800 starts at 80; one wider than the
    // window gets a negative start and hangs over equally on both sides. Anything placed by window
    // edges therefore goes through convertToNodeSpace.
    m_layout->setPosition((window.width - size.width) / 2, (window.height - size.height) / 2);

    m_item = m_layout->childByName("item");
    m_topTag = m_layout->childByName("toptag");
    m_bottomTag = m_layout->childByName("bottomtag");
    // These three are used without further checks later on, so the map refuses to start without
    // them. The item has to be a button, because takeButton clones it and casts the copy.
    if (m_item == nullptr || dynamic_cast<engine::Button*>(m_item) == nullptr ||
        m_topTag == nullptr || m_bottomTag == nullptr) {
        engine::logError(kTag,
                         std::string(kLayoutFile) + " lacks \"item\", \"toptag\" or \"bottomtag\"");
        return false;
    }
    // The list goes in below the arrows, the head and the menu.
    for (const char* overlay : {"toptag", "bottomtag", "menupanel", "head", "btn_app"}) {
        if (engine::Node* node = m_layout->childByName(overlay)) {
            node->setLocalZOrder(1);
        }
    }
    // The arrows stand at the right edge, where no level button reaches (the road keeps them
    // within 610 of the design width), the upper one below the head bar that would hide it.
    const engine::Node* head = m_layout->childByName("head");
    const float headHeight = head != nullptr ? head->contentSize().height : 0;
    // In a window 1136 high with a head bar of 100, the upper arrow's centre lies at 1136 - 100 -
    // 64 = 972.
    m_topTag->setPosition(m_layout->convertToNodeSpace(
        {window.width - kArrowInset, window.height - headHeight - kArrowInset}));
    m_bottomTag->setPosition(
        m_layout->convertToNodeSpace({window.width - kArrowInset, kArrowInset}));
    for (engine::Node* arrow : {m_topTag, m_bottomTag}) {
        if (auto* widget = dynamic_cast<engine::Widget*>(arrow)) {
            widget->setTouchCallback([this](engine::Widget& sender, engine::TouchPhase phase) {
                tagTouch(sender, phase);
            });
            widget->setTouchEnabled(true);
        }
    }

    // The order matters: initHead sets the bonus period that initBonusState compares with, and
    // initAppWall sets the place to which addAppWallAniamtion drops the button. initSection needs
    // the item and the arrows found above, as it builds cells straight away.
    initMenu();
    initHead();
    initAppWall();
    initSection();
    initBonusState();
    initSign();
    add_key_event();
    AdvUtil::loadRewardedVideoAd();
    addAppWallAniamtion();
    return true;
}

void SectionScene::initMenu() {
    engine::Node* menu = m_layout->childByName("menupanel");
    if (menu == nullptr) {
        return;
    }
    const engine::Size window = windowSize();
    // The panel's lower edge goes its own height plus 200 below the window's top, which leaves 200
    // free above it.
    menu->setPosition(
        m_layout->convertToNodeSpace({0, window.height - menu->contentSize().height - 200}));
    using Handler = void (SectionScene::*)(engine::Widget&, engine::TouchPhase);
    const struct {
        const char* name;
        Handler handler;
    } buttons[] = {{"btn_signin", &SectionScene::signInTouch},
                   {"btn_task", &SectionScene::taskTouch},
                   {"btn_rank", &SectionScene::rankTouch}};
    for (const auto& entry : buttons) {
        if (auto* button = dynamic_cast<engine::Widget*>(menu->childByName(entry.name))) {
            // Copied into a local so that the callback owns its handler; the table of buttons is
            // gone when this method returns.
            Handler handler = entry.handler;
            button->setTouchCallback(
                [this, handler](engine::Widget& sender, engine::TouchPhase phase) {
                    (this->*handler)(sender, phase);
                });
        }
    }
    updataTips();
}

void SectionScene::initHead() {
    engine::Node* head = m_layout->childByName("head");
    if (head == nullptr) {
        return;
    }
    const engine::Size window = windowSize();
    const engine::Size size = head->contentSize();
    head->setPosition(m_layout->convertToNodeSpace(
        {window.width / 2 - size.width / 2, window.height - size.height}));
    updataGold();
    initBonusButtons();
}

// Measures the chapter pictures and builds the list from them. The layout's own "list" node only
// lends its width and stays hidden, while the height is the window's.
void SectionScene::initSection() {
    engine::Node* list = m_layout->childByName("list");
    engine::Size listSize = windowSize();
    if (list != nullptr) {
        list->setVisible(false);
        listSize = list->contentSize();
    }
    // Other methods read the size of chapter n at index n - 1, so the chapter records have to run
    // from 1 in order and without gaps.
    m_chapterSizes.clear();
    m_chapterHeightSum = 0;
    for (const auto& [id, chapter] : chapters().records()) {
        engine::ImageView* picture =
            engine::ImageView::create(chapter.tex, engine::PictureKind::File);
        const engine::Size size = picture != nullptr ? picture->contentSize() : engine::Size{};
        if (size.height <= 0) {
            engine::logError(kTag,
                             "chapter " + std::to_string(id) + " has no picture " + chapter.tex);
        }
        // A chapter without a picture still gets an entry, of size zero, so that the chapters
        // after it keep their index.
        m_chapterSizes.push_back(size);
        m_chapterHeightSum += size.height;
    }

    const engine::Size window = windowSize();
    // This object is handed over as the data source here; the delegate set below is what brings
    // the cellWillRecycle calls.
    m_table = engine::TableView::create(this, {listSize.width, window.height});
    m_table->setDirection(engine::ScrollDirection::Vertical);
    m_table->setFillOrder(engine::TableFillOrder::BottomUp);
    m_table->setBounceEnabled(false);
    // The map shows where the player is by its chapters, not by a bar at the screen's edge.
    m_table->setScrollBarEnabled(false);
    m_table->setDelegate(this);
    m_table->setPosition(m_layout->convertToNodeSpace({window.width / 2 - listSize.width / 2, 0}));
    m_layout->addChild(m_table);
    m_table->reloadData();
    // The cells must exist first, since the farthest scroll distance comes from the table's
    // content.
    scrollToCurrent();
}

// Offers the sign-in if its reward is waiting and it has not been closed, else the daily wheel on
// the run's first map. If the sign-in dialog cannot be created, the wheel gets its turn at once.
void SectionScene::initSign() {
    // Asked by every map, so that only the run's first one has it.
    const bool firstMapOfRun = UserData::getInstance()->takeRunWheelOffer();
    if (UserData::getInstance()->getSignReward() && !levels().getSignClose()) {
        if (engine::Node* dialog = SignInDialog::create()) {
            addChild(dialog, 2);
            return; // the wheel follows when the sign-in closes
        }
    }
    if (firstMapOfRun) {
        initDaily();
    }
}

void SectionScene::initDaily() {
    // The sign-in can ask again while a wheel is up; one wheel at a time.
    if (UserData::getInstance()->getFirstLoginToday() && childByName("DailyDialog") == nullptr) {
        if (engine::Node* dialog = DailyDialog::create(0)) {
            addChild(dialog, 2);
        }
    }
}

// [SECTION] scrolling ---------------------------------------------------------------------

float SectionScene::caculataItemPrecentInList(int levelId) const {
    // The table's offset is zero or negative when scrolled, so the lowest offset negated is the
    // greatest distance: -2000 gives 2000. It is also the answer for a level without a row, which
    // shows the upper end of the list.
    const float maxDistance = m_table != nullptr ? -m_table->minContentOffset().y : 0;
    const swCsvsectionRecord* row = sections().GetByID(levelId);
    if (row == nullptr) {
        return maxDistance;
    }
    float below = 0;
    // Sums the heights of the chapters beneath the level's own. With chapters 1000 high, a level
    // at y 200 in chapter 3 lies at 2200; in a window of 1000 the distance is 2200 - 500 = 1700.
    // The limit keeps a chapter number beyond the list from reading past the sizes.
    const int chaptersBelow = std::min(row->chapter - 1, static_cast<int>(m_chapterSizes.size()));
    for (int chapter = 1; chapter <= chaptersBelow; ++chapter) {
        below += m_chapterSizes[chapter - 1].height;
    }
    return centredScrollDistance(below + row->scenepos.y, windowSize().height, maxDistance);
}

void SectionScene::scrollToCurrent() {
    // Cut to a whole number so that the pictures do not rest on fractions. A distance of 1700
    // becomes an offset of -1700, as scrolling up moves the content down.
    const float distance = std::trunc(caculataItemPrecentInList(levels().getCurSection()));
    m_table->setContentOffset({0, -distance});
}

// Builds the visible cells anew, so their buttons take up the present progress, and then centres
// the current level. Button pointers taken before this call may no longer be in the list.
void SectionScene::updateSectionBtn() {
    if (m_table == nullptr) {
        return;
    }
    m_table->reloadData();
    scrollToCurrent();
}

// [SECTION] table view ----------------------------------------------------------------------

int SectionScene::numberOfCells(engine::TableView&) {
    // Limited to the number of measured chapters, so an index from the table stays within
    // m_chapterSizes.
    return mapCellCount(levels().getUnlockChapterNum(), static_cast<int>(m_chapterSizes.size()));
}

engine::Size SectionScene::cellSize(engine::TableView&, int index) {
    if (index < 0 || index >= static_cast<int>(m_chapterSizes.size())) {
        return {};
    }
    return m_chapterSizes[index];
}

// Fills one cell with a chapter's picture, its clouds and its buttons. A reused cell is emptied
// first, and a chapter without a row or picture leaves the cell blank.
engine::TableViewCell* SectionScene::cellAtIndex(engine::TableView& table, int index) {
    engine::TableViewCell* cell = table.dequeueCell();
    if (cell == nullptr) {
        cell = engine::TableViewCell::create();
    }
    const int chapter = index + 1;
    cell->removeAllChildren();
    // Lower chapters are drawn over higher ones (chapter 1 gets 9, chapter 2 gets 8), so that the
    // cloud on a chapter's upper edge is not hidden by the picture above it.
    cell->setLocalZOrder(10 - chapter);

    const swCsvchapterRecord* row = chapters().GetByID(chapter);
    if (row == nullptr) {
        return cell;
    }
    engine::ImageView* picture = engine::ImageView::create(row->tex, engine::PictureKind::File);
    if (picture == nullptr) {
        return cell;
    }
    picture->setAnchorPoint({0, 0});
    picture->setPosition(0, 0);
    cell->addChild(picture, 0, kPictureTag);

    const engine::Size size = cellSize(table, index);
    // The index counts from 0 and the unlocked chapters from 1. With 3 unlocked, index 3 is
    // chapter 4, the first locked one.
    const bool firstLocked = index == levels().getUnlockChapterNum();
    // Zero means that no chapter has just opened.
    const bool newlyOpened = levels().newChapter != 0 && levels().newChapter == chapter;
    if (firstLocked || newlyOpened) {
        engine::AnimationLibrary::instance().registerFile(kCloudFile);
    }
    if (firstLocked) {
        if (engine::Armature* cloud = engine::Armature::create(kCloudArmature)) {
            cloud->setPosition(size.width / 2, size.height);
            cell->addChild(cloud, 2);
        }
    }
    if (newlyOpened) {
        if (engine::Armature* cloud = engine::Armature::create(kCloudArmature)) {
            cloud->setPosition(size.width / 2, size.height);
            cell->addChild(cloud, 2);
            // newChapter is cleared when the movement completes, not when it starts. A cell
            // rebuilt before that still finds it set and shows the cloud lifting again.
            cloud->animation().setMovementEventHandler(
                [](engine::Armature* armature, engine::MovementEventType type, const std::string&) {
                    if (type == engine::MovementEventType::Complete) {
                        // cloudEnd: the cloud has lifted off the new chapter once.
                        armature->removeFromParent();
                        UserLevelData::getInstance()->newChapter = 0;
                    }
                });
            cloud->animation().play("Animation1", std::nullopt, false);
        }
    }

    // The item is just the pattern for the buttons; takeButton makes the copies visible again.
    m_item->setVisible(false);
    // Only levels that have a row get a button: the range comes from a table, and a
    // mistyped end (2147483647) must not make billions of buttons. Challenge ids are
    // above the normal range and come from the challenge list below.
    const int lastLevel = std::min(row->endid, kChallengeBase);
    // Needed before the loop: with a start above the end, lower_bound could lie past upper_bound,
    // and the iterator would then run by its end without meeting it.
    if (row->startid <= lastLevel) {
        const auto& levelRows = sections().records();
        const auto end = levelRows.upper_bound(lastLevel);
        for (auto level = levelRows.lower_bound(row->startid); level != end; ++level) {
            addSectionButton(picture, level->first);
        }
    }
    for (int level : row->challengeid) {
        addChallengeButton(picture, level);
    }
    return cell;
}

// Saves the buttons of a cell that is leaving so that takeButton can use them again. If the
// current level is among them, an arrow takes over from its marker and points to where it went.
void SectionScene::cellWillRecycle(engine::TableView&, engine::TableViewCell& cell) {
    const int current = levels().getCurSection();
    if (engine::Node* picture = cell.childByTag(kPictureTag)) {
        for (engine::Node* child : picture->children()) {
            auto* button = dynamic_cast<engine::Button*>(child);
            // The tag tells level buttons from anything else on the picture, which is simply
            // dropped with the cell.
            if (button == nullptr || child->tag() > kMaxLevelId) {
                continue;
            }
            button->stopAllActions();
            button->setScale(1);
            button->setTouchEnabled(false);
            engine::Node* marker = button->childByName("identification");
            if (button->tag() == current) {
                // A button whose origin is under the window's lower edge left downwards, so the
                // bottom arrow appears; otherwise the top one does.
                const bool below = button->convertToWorldSpace({0, 0}).y < 0;
                engine::Node* arrow = below ? m_bottomTag : m_topTag;
                arrow->setVisible(true);
                // The arrow becomes the place from which the next move starts. After this the test
                // further down no longer matches, so the arrow is not cleared again.
                if (m_marker == marker) {
                    m_marker = arrow;
                }
            }
            if (marker != nullptr) {
                // A pulse or a move may be cut off midway. Scale and rotation have to be put right
                // here, because takeButton does not touch them on the marker.
                marker->stopAllActions();
                marker->setVisible(false);
                marker->setScale(1);
                marker->setRotation(0);
                marker->setPosition(markerHome(button));
                // Reached when the marker in use sits on a button that is not the current level; a
                // pooled marker must not remain the start of a move.
                if (m_marker == marker) {
                    m_marker = nullptr;
                }
            }
            // The pool's reference keeps the button alive when the picture lets go of it just
            // below.
            m_buttonPool.emplace_back(button);
        }
        // Done after the loop, since removing buttons inside it would change the list being
        // walked.
        picture->removeAllChildren();
    }
    cell.removeAllChildren();
}

// [SECTION] buttons -------------------------------------------------------------------------

engine::Vec2 SectionScene::markerHome(const engine::Node* button) const {
    // The height comes from the untouched template, because the button's own marker may be away
    // from its place in a pulse or a move.
    const engine::Node* templateMarker = m_item->childByName("identification");
    const float y = templateMarker != nullptr ? templateMarker->position().y : 0;
    return {button->contentSize().width / 2, y};
}

// Supplies a button from the pool, or a fresh copy of the item, and attaches it to the picture.
// Whatever an earlier use may have changed has to be set again here or by the two callers. The
// returned pointer is kept alive by the picture.
engine::Button* SectionScene::takeButton(engine::Node* picture, int levelId) {
    engine::Ref<engine::Button> button;
    if (!m_buttonPool.empty()) {
        // Copied out before the pop, so that a reference remains while the button has no parent.
        button = m_buttonPool.back();
        m_buttonPool.pop_back();
    } else {
        button = engine::Ref<engine::Button>(dynamic_cast<engine::Button*>(m_item->clone()));
    }
    if (button == nullptr) {
        return nullptr;
    }
    // The level id as tag is how findButton, sectionTouch and cellWillRecycle know the button.
    picture->addChild(button.get(), 0, levelId);
    button->setVisible(true);
    button->setScale(1);
    button->setTouchEnabled(true);
    // Lets a drag that begins on a button reach the list as well; sectionTouch sorts such drags
    // out by their length.
    button->setSwallowTouches(false);
    button->setTouchCallback(
        [this](engine::Widget& sender, engine::TouchPhase phase) { sectionTouch(sender, phase); });
    if (engine::Node* marker = button->childByName("identification")) {
        marker->setVisible(false);
        if (auto* widget = dynamic_cast<engine::Widget*>(marker)) {
            widget->setTouchEnabled(false);
        }
    }
    // A chest left from an earlier use of the button goes, closed or opening.
    button->removeChildByName("treasure");
    button->removeChildByName("treasureopen");
    return button.get();
}

// Dresses a button as won, open or locked, and adds its stars, number, marker and chest. The
// marker is handled after the drawing order is set, because makeCurrent raises the button further.
void SectionScene::addSectionButton(engine::Node* picture, int levelId) {
    engine::Button* button = takeButton(picture, levelId);
    if (button == nullptr) {
        return;
    }
    const bool won = levels().getLevelPlayData(levelId, 0) >= 1;
    const bool unlocked = levels().isLevelUnlock(levelId);
    const char* frame = won ? "unlockbutton.png" : unlocked ? "curbutton.png" : "notbutton.png";
    button->loadTextureNormal(frame);
    setNodeVisible(button->childByName("shadowcur"), !won && unlocked);
    setNodeVisible(button->childByName("shadow"), won || !unlocked);
    // An open level that is still to be won lies above its neighbours.
    button->setLocalZOrder(!won && unlocked ? 1 : 0);
    if (!won && !unlocked) {
        button->setTouchEnabled(false);
    }

    const int stars = levels().getLevelPlayData(levelId, 1);
    for (int k = 1; k <= 3; ++k) {
        engine::Node* star = button->childByName("star" + std::to_string(k));
        // Shown explicitly, as a reused button may come from a challenge, which hides its stars.
        // With 2 stars won, the first two get xingxing_1.png and the third xingxing_2.png.
        setNodeVisible(star, true);
        setFrame(star, k <= stars ? "xingxing_1.png" : "xingxing_2.png");
    }

    const engine::Size size = button->contentSize();
    if (engine::Node* label = button->childByName("level_text")) {
        setText(label, "%d", levelId);
        label->setPosition(size.width / 2, size.height / 2 + 17);
    }
    if (levelId == levels().getCurSection()) {
        makeCurrent(button);
    }
    button->setPosition(sections().Getscenepos(levelId));
    if (engine::Node* marker = button->childByName("identification")) {
        marker->setPosition(markerHome(button));
    }
    // Comes last and may already schedule the chest's opening, if the level has been won.
    addTreasure(button, levelId);
}

// The challenge counterpart of addSectionButton: no stars and no chest, and a locked challenge is
// hidden instead of greyed.
void SectionScene::addChallengeButton(engine::Node* picture, int levelId) {
    engine::Button* button = takeButton(picture, levelId);
    if (button == nullptr) {
        return;
    }
    const bool won = levels().getLevelPlayData(levelId, 0) >= 1;
    const bool unlocked = levels().isLevelUnlock(levelId);
    button->setLocalZOrder(0);
    if (won) {
        button->loadTextureNormal("challengeclear.png");
    } else if (unlocked) {
        button->loadTextureNormal("challengebtn.png");
        button->setLocalZOrder(1);
    } else {
        button->setVisible(false);
    }
    setNodeVisible(button->childByName("shadowcur"), false);
    setNodeVisible(button->childByName("shadow"), true);
    for (int k = 1; k <= 3; ++k) {
        setNodeVisible(button->childByName("star" + std::to_string(k)), false);
    }
    const engine::Size size = button->contentSize();
    if (engine::Node* label = button->childByName("level_text")) {
        // The label shows the challenge's own number in two digits: 10012 reads 12.
        setText(label, "%02d", levelId % kChallengeBase);
        label->setPosition(size.width / 2, size.height / 2 + 10);
    }
    if (levelId == levels().getCurSection()) {
        makeCurrent(button);
    }
    button->setPosition(sections().Getscenepos(levelId));
    if (engine::Node* marker = button->childByName("identification")) {
        marker->setPosition(markerHome(button));
    }
    if (unlocked && !won) {
        // A challenge still to be played drops in each time its cell is built.
        button->setVisible(false);
        // It stays hidden for 0.8 seconds, appears at 3.5 times its size, shrinks to normal in 0.2
        // and shakes for 0.3, so it comes to rest after 1.3 seconds.
        button->setScale(3.5f);
        button->runAction(sequence(
            {delay(0.8f), show(), scaleTo(0.2f, 1), Shake::createWithStrength(0.3f, 10, 0)}));
    }
}

// Makes this button the one with the marker: shows and pulses it, hides both arrows and records it
// in m_marker. An earlier button's marker is not hidden here; identificationMove sees to that.
void SectionScene::makeCurrent(engine::Button* button) {
    engine::Node* marker = button->childByName("identification");
    if (marker == nullptr) {
        return;
    }
    marker->setVisible(true);
    if (auto* widget = dynamic_cast<engine::Widget*>(marker)) {
        // A tap on the marker centres the list on the current level, just as a tap on an arrow
        // does.
        widget->setTouchCallback(
            [this](engine::Widget& sender, engine::TouchPhase phase) { tagTouch(sender, phase); });
        widget->setTouchEnabled(true);
    }
    marker->setPosition(markerHome(button));
    startPulse(marker);
    // Above the neighbouring buttons, whose order is 0 or 1, so that they do not cover the marker.
    button->setLocalZOrder(10);
    m_topTag->setVisible(false);
    m_bottomTag->setVisible(false);
    m_marker = marker;
}

void SectionScene::startPulse(engine::Node* marker) {
    // The steps are relative, so a second pulse running beside the first would add to it. One
    // round goes 15 up and back and scales by 1.1 and then 1 / 1.1, ending where it began.
    marker->stopActionsByTag(kPulseTag);
    marker->runAction(tagged(
        repeatForever(sequence({together({moveBy(0.5f, {0, 15}), scaleBy(0.5f, 1.1f)}),
                                together({moveBy(0.5f, {0, -15}), scaleBy(0.5f, 1 / 1.1f)})})),
        kPulseTag));
}

engine::Button* SectionScene::sectionButton(int levelId) const {
    return findButton(levelId);
}

// Finds a button by way of its chapter's cell. The result is null when the table has no such cell
// at present, for instance because it is scrolled out of view; callers have to expect that.
engine::Button* SectionScene::findButton(int levelId) const {
    if (m_table == nullptr) {
        return nullptr;
    }
    const int chapter = sections().Getchapter(levelId);
    engine::TableViewCell* cell = m_table->cellAtIndex(chapter - 1);
    engine::Node* picture = cell != nullptr ? cell->childByTag(kPictureTag) : nullptr;
    return picture != nullptr ? dynamic_cast<engine::Button*>(picture->childByTag(levelId))
                              : nullptr;
}

// [SECTION] choosing a level ---------------------------------------------------------------

void SectionScene::sectionTouch(engine::Widget& sender, engine::TouchPhase phase) {
    if (!tapEnded(sender, phase) || m_lock) {
        return;
    }
    // A release 6 across and 8 up from the start is 10 away and already counts as a drag.
    const engine::Vec2 moved = sender.touchEndedPosition() - sender.touchBeganPosition();
    if (std::hypot(moved.x, moved.y) >= kTapSlop) {
        return;
    }
    playButtonSound();
    const int levelId = sender.tag();
    if (!levels().isLevelUnlock(levelId)) {
        return;
    }
    // A challenge whose dialog or cards cannot be built must not become the current level.
    if (levelId > kChallengeBase && !ChallengeStart::canOpen(levelId)) {
        return;
    }
    // The marker is already here, so the dialog opens without a move and without the lock.
    if (levelId == levels().getCurSection()) {
        openLevelDialog(levelId, 0.2f);
        return;
    }
    // Stored before the marker travels, so a cell rebuilt from now on marks the new level. Every
    // way through identificationMove then has to end in a dialog or in releaseMoveLock, or the map
    // would stay locked.
    levels().setCurSection(levelId);
    m_lock = true;
    identificationMove(levelId, dynamic_cast<engine::Button*>(&sender));
}

// Brings the marker to the target in one of three ways: it appears at once, jumps over from its
// old button, or flies in as the target's own marker. The dialog opens once it has arrived.
void SectionScene::identificationMove(int levelId, engine::Button* target) {
    if (target == nullptr) {
        releaseMoveLock();
        return;
    }
    // Scrolling during the move could recycle a cell, which stops its marker's actions, including
    // the closing call that opens the dialog.
    m_table->setTouchEnabled(false);
    engine::Node* targetMarker = target->childByName("identification");
    // A visible arrow means that the current level is out of view, so the move starts at the arrow
    // instead of at m_marker.
    const bool arrow = m_topTag->isVisible() || m_bottomTag->isVisible();
    engine::Node* marker = m_topTag->isVisible()      ? m_topTag
                           : m_bottomTag->isVisible() ? m_bottomTag
                                                      : m_marker;
    if (targetMarker == nullptr) {
        releaseMoveLock();
        return;
    }
    if (marker == nullptr || marker == targetMarker) {
        // Nothing to move from: the marker appears on the target at once.
        makeCurrent(target);
        openLevelDialog(levelId, 0.2f);
        return;
    }
    engine::Node* from = marker->parent();
    // Arrows have the layout as parent, not a button, so there is no button to put back in order
    // for them.
    const bool fromButton = !arrow && from != nullptr;
    // 2.5 seconds leave time for an opening chest, whose label runs for 2.2. The flag is cleared
    // at once so that it delays a single dialog.
    const float delay = m_treasureOpened ? 2.5f : 0.2f;
    m_treasureOpened = false;
    // Turning upright, moving and a hop 100 high run side by side for the same half second, which
    // bends the straight move into an arc.
    auto travel = [](engine::Vec2 to) {
        return together({rotateTo(kMarkerMoveSeconds, 0), moveTo(kMarkerMoveSeconds, to),
                         jumpBy(kMarkerMoveSeconds, {0, 0}, 100, 1)});
    };

    if (fromButton && levelId >= from->tag()) {
        // Forward: the marker itself jumps across, then hands over to the target's marker.
        from->setLocalZOrder(10);
        // The marker stays a child of its old button while it travels, so the pulse has to end
        // first or it would keep shifting the path.
        marker->stopActionsByTag(kPulseTag);
        marker->setScale(1);
        const engine::Vec2 home = markerHome(from);
        const engine::Vec2 to =
            from->convertToNodeSpace(target->convertToWorldSpace(markerHome(target)));
        // The closing call runs half a second later and uses these nodes, so it holds references
        // to them.
        engine::Ref<engine::Node> keep(marker);
        engine::Ref<engine::Node> keepFrom(from);
        engine::Ref<engine::Button> keepTarget(target);
        marker->runAction(tagged(
            sequence({travel(to), call([this, keep, keepFrom, keepTarget, home, levelId, delay] {
                          // The old marker goes back to its resting state on its own button, ready
                          // for the next use, before the target's marker takes over at the same
                          // spot.
                          keep->setVisible(false);
                          keep->setPosition(home);
                          if (auto* widget = dynamic_cast<engine::Widget*>(keep.get())) {
                              widget->setTouchEnabled(false);
                          }
                          keepFrom->setLocalZOrder(1);
                          makeCurrent(keepTarget.get());
                          openLevelDialog(levelId, delay);
                      })}),
            kMoveTag));
        return;
    }

    // Backward, or from an arrow: the target's marker flies in from where the old one was.
    const engine::Vec2 start = target->convertToNodeSpace(
        marker->parent() != nullptr ? marker->parent()->convertToWorldSpace(marker->position())
                                    : marker->position());
    // The starting point has been read by now, so the old marker may be hidden and sent home.
    marker->setVisible(false);
    if (fromButton) {
        marker->stopActionsByTag(kPulseTag);
        marker->setScale(1);
        marker->setPosition(markerHome(from));
        if (auto* widget = dynamic_cast<engine::Widget*>(marker)) {
            widget->setTouchEnabled(false);
        }
        from->setLocalZOrder(1);
    }
    makeCurrent(target);
    // makeCurrent has just put the marker at home with a pulse. Both are undone within the same
    // frame, so that it can begin at the old place; the pulse returns on arrival.
    targetMarker->stopActionsByTag(kPulseTag);
    targetMarker->setPosition(start);
    engine::Ref<engine::Node> keep(targetMarker);
    targetMarker->runAction(
        tagged(sequence({travel(markerHome(target)), call([this, keep, levelId, delay] {
                             startPulse(keep.get());
                             openLevelDialog(levelId, delay);
                         })}),
               kMoveTag));
}

// Opens the dialog that fits the id. The delay reaches StartDialog alone; a challenge gets a fixed
// 0.2.
void SectionScene::openLevelDialog(int levelId, float delay) {
    engine::Node* dialog = nullptr;
    if (levelId > kChallengeBase) {
        dialog = ChallengeStart::create(levelId, 0.2f);
    } else {
        dialog = StartDialog::create(levelId, delay);
    }
    engine::Scene* running = engine::Director::instance().runningScene();
    if (dialog == nullptr || running == nullptr) {
        releaseMoveLock();
        return;
    }
    // Gives the list back its touches, which identificationMove had switched off. m_lock is left
    // to the dialog.
    if (!m_table->isTouchEnabled()) {
        m_table->setTouchEnabled(true);
    }
    running->addChild(dialog);
}

void SectionScene::releaseMoveLock() {
    // No dialog will clear the lock, so the map does.
    m_table->setTouchEnabled(true);
    m_lock = false;
}

// Shared by both arrows and the current level's marker.
void SectionScene::tagTouch(engine::Widget& sender, engine::TouchPhase phase) {
    if (!tapEnded(sender, phase) || m_lock) {
        return;
    }
    playButtonSound();
    updateSectionBtn();
}

// [SECTION] returning to the map -------------------------------------------------------------

void SectionScene::onEnter() {
    BaseScene::onEnter();
    AudioUtil::getInstance()->stopSoundBackground();
    AdvUtil::updateBanner();
    AdvUtil::loadRewardedVideoAd();
    updateBtnVideo();
    updataGold();
    // Must come before replayWin, which looks for its buttons in the cells built here.
    updateSectionBtn();
    // Set to the level to go on to when one has just been won, and 0 otherwise.
    if (levels().nextSection != 0) {
        replayWin();
    }
}

// Drops the won level's stars in one by one and then moves on to the next level. The map is locked
// throughout, as a tap in between would start a second move.
void SectionScene::replayWin() {
    const int next = levels().nextSection;
    m_lock = true;
    m_table->setTouchEnabled(false);
    const int won = next - 1;
    const int stars = levels().getLevelPlayData(won, 1);
    engine::Button* button = findButton(won);
    // Without stars, or with the won level's button out of the built cells, there is nothing to
    // replay.
    if (stars < 1 || button == nullptr) {
        finishWin(next);
        return;
    }
    for (int k = 1; k <= stars && k <= 3; ++k) {
        engine::Node* star = button->childByName("star" + std::to_string(k));
        if (star == nullptr) {
            continue;
        }
        // The stars drop to the size the layout gives them.
        const float rest = star->scale();
        star->setVisible(false);
        // Star k starts after 0.1, 0.6 or 1.1 seconds and shrinks from five times its size in 0.4,
        // so three stars are done after 1.5.
        star->setScale(rest * 5);
        std::vector<engine::IntervalAction*> steps = {
            delay(0.5f * static_cast<float>(k - 1) + 0.1f), show(), scaleTo(0.4f, rest)};
        // The step that goes on hangs on the last star, so it runs once and after the others have
        // landed.
        if (k == std::min(stars, 3)) {
            steps.push_back(call([this, next] { finishWin(next); }));
        }
        star->runAction(engine::SequenceAction::create(steps));
    }
}

void SectionScene::finishWin(int next) {
    engine::Button* button = findButton(next);
    // Cleared here so that entering the map again does not replay the same win.
    levels().nextSection = 0;
    if (button == nullptr) {
        // The next level's cell is out of view: bring it in and open its dialog there.
        levels().setCurSection(next);
        // The list scrolls to the current level, which is why that was changed first. The rebuilt
        // cell already carries the marker, so no move is needed.
        updateSectionBtn();
        openLevelDialog(next, 0.2f);
        return;
    }
    identificationMove(next, button);
    levels().setCurSection(next);
}

void SectionScene::onEntryTransitionFinished() {
    BaseScene::onEntryTransitionFinished();
    // Leftover effects are cut and the music begins once the transition is over; onEnter has
    // already silenced the previous background.
    AudioUtil::getInstance()->stopAllSoundEffect();
    AudioUtil::getInstance()->playSoundBackground(kMusic, true);
}

void SectionScene::onExit() {
    // Stops whatever the app button is doing and sets it down in the corner, as if no banner were
    // there.
    updataBanner(0);
    BaseScene::onExit();
}

// [SECTION] head, menu, keys, host ---------------------------------------------------------

void SectionScene::updataGold() {
    engine::Node* head = m_layout->childByName("head");
    engine::Node* back = head != nullptr ? head->childByName("goldback") : nullptr;
    engine::Node* number = back != nullptr ? back->childByName("num") : nullptr;
    if (number == nullptr) {
        return;
    }
    setText(number, "%d", Coin::getGold());
    const float width = number->contentSize().width;
    // The head has room for 145: a number 290 wide is drawn at half size, and a narrower one keeps
    // its scale of 1.
    number->setScale(width > 145 ? 145 / width : 1);
}

// The middle of the coin picture in world coordinates, or a zero position when the layout lacks
// it.
engine::Vec2 SectionScene::getGoldPos() const {
    engine::Node* head = m_layout->childByName("head");
    engine::Node* back = head != nullptr ? head->childByName("goldback") : nullptr;
    engine::Node* gold = back != nullptr ? back->childByName("gold") : nullptr;
    return gold != nullptr ? worldCentre(*gold) : engine::Vec2{};
}

void SectionScene::signInTouch(engine::Widget& sender, engine::TouchPhase phase) {
    if (!tapEnded(sender, phase) || m_lock) {
        return;
    }
    playButtonSound();
    engine::Scene* running = engine::Director::instance().runningScene();
    // Created only when a running scene can take it, since the dialog is added there and not to
    // the map.
    if (SignInDialog* dialog = running != nullptr ? SignInDialog::create() : nullptr) {
        running->addChild(dialog);
    }
}

void SectionScene::taskTouch(engine::Widget& sender, engine::TouchPhase phase) {
    if (!tapEnded(sender, phase) || m_lock) {
        return;
    }
    playButtonSound();
    engine::Scene* running = engine::Director::instance().runningScene();
    if (TaskDialog* dialog = running != nullptr ? TaskDialog::create() : nullptr) {
        running->addChild(dialog);
    }
}

void SectionScene::rankTouch(engine::Widget& sender, engine::TouchPhase phase) {
    if (!tapEnded(sender, phase) || m_lock) {
        return;
    }
    playButtonSound();
    engine::Scene* running = engine::Director::instance().runningScene();
    if (RankDialog* dialog = running != nullptr ? RankDialog::create() : nullptr) {
        running->addChild(dialog);
    }
}

void SectionScene::onKeyPressedDoing() {
    onKeyReleasedDoing();
}

// Closes one thing per key: the first open dialog in this order, then the daily wheel, and with
// none of them open it shows the exit prompt.
void SectionScene::onKeyReleasedDoing() {
    engine::Scene* running = engine::Director::instance().runningScene();
    if (running == nullptr) {
        return;
    }
    for (const char* name : {"StartDialog", "ChallengeStart", "BonusDialog"}) {
        if (auto* dialog = dynamic_cast<BaseDialog*>(running->childByName(name))) {
            dialog->dialogClose();
            return;
        }
    }
    // The wheel is looked up on this layer, because initDaily adds it here and not to the running
    // scene.
    if (engine::Node* daily = childByName("DailyDialog")) {
        daily->removeFromParent();
        return;
    }
    // Asks to leave only if the map is what is running; the name is the one given in init().
    if (running->childByName("SectionScene") != nullptr) {
        AdvUtil::showExitRate();
    }
}

// Moves the app button above a banner of the given height, or back to the corner for 0. A negative
// height, or one that is not a number, fails the test for more than 0 and counts as 0.
void SectionScene::updataBanner(float height) {
    engine::Node* button = m_layout->childByName("btn_app");
    if (button == nullptr) {
        return;
    }
    // Otherwise the drop-in from addAppWallAniamtion could go on and carry the button to its old
    // place.
    button->stopAllActions();
    // The height comes from the host: one outside the window would put the button out of
    // sight (or at no place at all).
    height = height > 0 ? std::min(height, windowSize().height) : 0.0f;
    const engine::Size size = button->contentSize();
    const engine::Vec2 target =
        m_layout->convertToNodeSpace({size.width / 2 + 10, size.height / 2 + 10 + height});
    // Making room is a short slide; with the banner gone the button is simply put in place, which
    // also suits onExit, where no time is left for a movement.
    if (height > 0) {
        button->runAction(moveTo(0.1f, target));
    } else {
        button->setPosition(target);
    }
}

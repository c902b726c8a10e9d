/*
 * Checks how LayoutReader turns JSON layout files into node trees, keeps parsed files for later
 * builds and reports bad input. A build looks for the parsed file in the cache, reads it from disk
 * if it is not there, and then makes a new tree with the fields applied. Files that cannot be used
 * give null and one log line, while a bad field is logged and skipped without losing the rest of
 * the tree. The reader is one shared instance, so the fixture clears its cache around each test.
 */
#include "engine/layout/LayoutReader.h"

#include "../ui/UiTestSupport.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

class LayoutReading : public ::testing::Test {
protected:
    uitest::TempResources resources;
    LayoutReader& reader = LayoutReader::instance();

    void SetUp() override {
        Files::instance().addSearchPath(std::string(VELLORAN_TEST_FIXTURES) + "/layout");
        // The sizes matter: widgets take their content size from these pictures, and the tests
        // expect the same numbers, such as 600 x 400 for the panel.
        resources.writePicture("pics/panel.png", 600, 400);
        resources.writePicture("pics/btn.png", 120, 50);
        resources.writePicture("pics/digits.png", 220, 30);
        resources.writePicture("pics/bar.png", 300, 20);
        // Tests reuse the shared reader, so a file parsed by an earlier test must not answer for
        // one written by this test.
        reader.clearCache();
    }
    void TearDown() override { reader.clearCache(); }

    // Finds a descendant at any depth and checks its type. EXPECT is used since ASSERT cannot
    // return from a function with a result. A missing node therefore fails twice, because the cast
    // of null is null again, and the caller gets null.
    template <class T> T* find(Node& root, std::string_view name) {
        Node* node = root.findDescendant(name);
        EXPECT_NE(node, nullptr) << name;
        auto* typed = dynamic_cast<T*>(node);
        EXPECT_NE(typed, nullptr) << name << " has the wrong type";
        return typed;
    }
};

} // namespace

TEST_F(LayoutReading, aLayoutBecomesATreeWithEveryNamedProperty) {
    uitest::LogCapture logs;
    Node* root = reader.build("Sample.csb");
    ASSERT_NE(root, nullptr);
    // The message is evaluated only when the check fails, and then there is at least one line, so
    // front() is not called on an empty list.
    EXPECT_TRUE(uitest::LogCapture::lines().empty()) << uitest::LogCapture::lines().front();
    EXPECT_EQ(root->name(), "root");
    EXPECT_EQ(root->contentSize(), (Size{720, 1280}));

    ImageView* bg = find<ImageView>(*root, "bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(root->childByTag(7), bg);
    EXPECT_EQ(bg->position(), (Vec2{360, 640}));
    EXPECT_EQ(bg->anchorPoint(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(bg->contentSize(), (Size{600, 400})) << "the picture sets the size";
    // The scale is kept apart from the content size, which stays 600 x 400 above in spite of the
    // factors 1.5 and 0.5.
    EXPECT_FLOAT_EQ(bg->scaleX(), 1.5f);
    EXPECT_FLOAT_EQ(bg->scaleY(), 0.5f);
    EXPECT_FLOAT_EQ(bg->rotation(), 30);
    EXPECT_EQ(bg->opacity(), 200);
    EXPECT_EQ(bg->color(), (Color3{255, 128, 0}));
    EXPECT_FALSE(bg->isTouchEnabled());

    // Children sorted by z, equal z in file order.
    std::vector<std::string> order;
    for (const Node* child : bg->children()) {
        order.push_back(child->name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"des", "progressbar", "plain", "btn_spin", "num"}));

    Button* spin = find<Button>(*bg, "btn_spin");
    EXPECT_EQ(spin->localZOrder(), 3);
    EXPECT_EQ(spin->contentSize(), (Size{120, 50}));
    EXPECT_EQ(spin->titleText(), "Spin");
    // Bright and touch enabled are separate states: this button looks dimmed yet still takes
    // touches.
    EXPECT_FALSE(spin->isBright());
    EXPECT_TRUE(spin->isTouchEnabled());

    Text* des = find<Text>(*bg, "des");
    EXPECT_EQ(des->text(), "You have complete 3 challenge");
    EXPECT_FLOAT_EQ(des->fontSize(), 30);
    EXPECT_EQ(des->horizontalAlignment(), HorizontalAlignment::Center);
    EXPECT_EQ(des->contentSize(), (Size{400, 80}));

    TextAtlas* num = find<TextAtlas>(*bg, "num");
    EXPECT_EQ(num->text(), "/1200");
    // Five characters over 100 units make 20 each, which fits a 220-pixel strip of eleven cells:
    // '/' and, following it in ASCII, the digits 0 to 9.
    EXPECT_EQ(num->contentSize(), (Size{100, 30}));
    EXPECT_EQ(num->firstCharacter(), '/');

    LoadingBar* bar = find<LoadingBar>(*bg, "progressbar");
    EXPECT_FLOAT_EQ(bar->percent(), 100) << "clamped";
    EXPECT_FALSE(bar->isVisible());
    const Node* plain = bg->childByTag(1000);
    EXPECT_EQ(plain->name(), "plain");
    // A dynamic_cast to Node would also succeed for any widget, so the exact type is compared.
    EXPECT_EQ(typeid(*plain), typeid(Node));

    Panel* guide = find<Panel>(*root, "layerGuide");
    EXPECT_TRUE(guide->isTouchEnabled());
    EXPECT_TRUE(guide->hasBackground());
    EXPECT_EQ(guide->backgroundColor(), Color3::black());
    EXPECT_EQ(guide->backgroundOpacity(), 100);
    EXPECT_EQ(guide->opacity(), 255) << "the background opacity is not the node's";
    EXPECT_EQ(guide->anchorPoint(), (Vec2{0, 0}));

    ListView* list = find<ListView>(*root, "list");
    ASSERT_EQ(list->itemCount(), 2u);
    EXPECT_EQ(list->item(0)->name(), "item1");
    EXPECT_FLOAT_EQ(list->itemMargin(), 9);
    // Items are stacked downwards from the top edge at 300: the first takes 100, the margin 9 and
    // the second its own 100, so the second one's lower edge is at 91.
    EXPECT_EQ(list->itemByTag(2)->position().y, 300 - 100 - 9 - 100);
    EXPECT_FALSE(list->isScrollBarEnabled());
    EXPECT_FALSE(list->isBounceEnabled());

    ScrollView* scroll = find<ScrollView>(*root, "scroll");
    EXPECT_EQ(scroll->innerContainerSize(), (Size{300, 900}));
    EXPECT_EQ(scroll->innerContainer()->childByName("content")->position(), (Vec2{0, 850}));
    // An offset of -600 brings the inner container's range 600 to 900 into a view 300 high, so the
    // child at y 850 is in sight at the start.
    EXPECT_EQ(scroll->contentOffset(), (Vec2{0, -600})) << "a scroll view starts at its top";
}

TEST_F(LayoutReading, aSecondBuildUsesTheParsedFileAndGivesAnIndependentTree) {
    resources.write("GameUI/Item.csb",
                    R"({"root": {"name": "item", "children": [{"type": "Text", "name": "des",
                        "text": "first"}]}})");
    Node* first = reader.build("GameUI/Item.csb");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(reader.isCached("GameUI/Item.csb"));

    // With the file gone, the second build can succeed only from what the reader kept in memory.
    resources.remove("GameUI/Item.csb");
    ASSERT_FALSE(Files::instance().exists("GameUI/Item.csb"));
    Node* second = reader.build("GameUI/Item.csb");
    ASSERT_NE(second, nullptr) << "the second build must not need the file";
    EXPECT_NE(second, first);

    // Changing the first tree's text and children must not show in the second: what the builds
    // share is the parsed file, not the nodes.
    dynamic_cast<Text*>(first->childByName("des"))->setText("changed");
    first->addChild(Node::create());
    EXPECT_EQ(dynamic_cast<Text*>(second->childByName("des"))->text(), "first");
    EXPECT_EQ(second->childCount(), 1u);

    // Without the cache the reader has to go back to the disk, where the file no longer exists, so
    // the build fails.
    reader.clearCache();
    uitest::LogCapture logs;
    EXPECT_EQ(reader.build("GameUI/Item.csb"), nullptr);
}

TEST_F(LayoutReading, pastTheKeptFilesTheOneBuiltLeastRecentlyIsDropped) {
    const auto name = [](std::size_t i) { return "LevelData/level" + std::to_string(i) + ".csb"; };
    // Writes one file more than the reader keeps, so that building the last one forces another
    // out.
    for (std::size_t i = 0; i <= LayoutReader::kKeptFiles; ++i) {
        resources.write(name(i), R"({"root": {"name": "level"}})");
    }
    // Fills the cache exactly to its limit. If the limit were 3, the builds in this test would run
    // 0, 1, 2, 0, 3, and the last would push out 1. A cache that went by first arrival would drop
    // 0 instead.
    for (std::size_t i = 0; i < LayoutReader::kKeptFiles; ++i) {
        ASSERT_NE(reader.build(name(i)), nullptr);
    }
    // Built again, the first file is the newest; the second is now the oldest.
    ASSERT_NE(reader.build(name(0)), nullptr);
    ASSERT_NE(reader.build(name(LayoutReader::kKeptFiles)), nullptr);

    EXPECT_TRUE(reader.isCached(name(0)));
    EXPECT_FALSE(reader.isCached(name(1)));
    for (std::size_t i = 2; i <= LayoutReader::kKeptFiles; ++i) {
        EXPECT_TRUE(reader.isCached(name(i))) << name(i);
    }
    EXPECT_NE(reader.build(name(1)), nullptr) << "a dropped file is read again";
    EXPECT_TRUE(reader.isCached(name(1)));
}

TEST_F(LayoutReading, missingOrMalformedFilesGiveOneLogLineAndNoTree) {
    struct Case {
        const char* name;
        const char* content; // nullptr: no file at all
        const char* logged;
    };
    // The first row has no file, the next two fail in the JSON parser, and the last three are
    // valid JSON whose top level is not an object with an object called "root".
    const Case cases[] = {
        {"GameUI/Missing.csb", nullptr, "not found"},
        {"GameUI/Broken.csb", R"({"root": {"name": "bg", )", "not valid JSON"},
        {"GameUI/Empty.csb", "", "not valid JSON"},
        {"GameUI/NoRoot.csb", R"({"version": 1, "nodes": []})", "no \"root\""},
        {"GameUI/ListRoot.csb", R"([1, 2, 3])", "no \"root\""},
        {"GameUI/RootText.csb", R"({"root": "bg"})", "no \"root\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.content != nullptr) {
            resources.write(c.name, c.content);
        }
        // A new capture for each row, so the count of one line covers this build only.
        uitest::LogCapture logs;
        EXPECT_EQ(reader.build(c.name), nullptr);
        ASSERT_EQ(uitest::LogCapture::lines().size(), 1u);
        EXPECT_EQ(logs.count(c.name), 1u);
        EXPECT_EQ(logs.count(c.logged), 1u) << uitest::LogCapture::lines()[0];
        EXPECT_FALSE(reader.isCached(c.name));
    }
    // A file that appears later is read then.
    resources.write("GameUI/Missing.csb", R"({"root": {"name": "late"}})");
    // The earlier failure was not remembered, so this build looks at the disk again and finds the
    // file.
    Node* late = reader.build("GameUI/Missing.csb");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->name(), "late");
}

TEST_F(LayoutReading, wrongValueTypesAreLoggedWithFileAndNodeAndSkipped) {
    // Of the faulty values on the first text, "middle" is a string as hAlign expects but not a
    // known word, 1.5 is a number but not an integer, and the position has three numbers where two
    // belong.
    resources.write("GameUI/Bad.csb", R"({"root": {"name": "root", "children": [
        {"type": "Panel", "name": "bg", "children": [
            {"type": "Text", "name": "des", "fontSize": "big", "text": "kept",
             "position": [1, 2, 3], "tag": 1.5, "visible": "yes", "hAlign": "middle"},
            {"type": "Button", "name": "btn", "normal": "jinbi.png", "tag": 4},
            "not a node",
            {"type": "Gizmo", "name": "odd", "children": [{"name": "inner"}]}
        ]}]}})");
    uitest::LogCapture logs;
    Node* root = reader.build("GameUI/Bad.csb");
    ASSERT_NE(root, nullptr);

    auto* des = dynamic_cast<Text*>(root->findDescendant("des"));
    ASSERT_NE(des, nullptr);
    EXPECT_EQ(des->text(), "kept");
    // A skipped field leaves the widget's default in place: font size 24, position (0, 0), tag 0
    // and visible.
    EXPECT_FLOAT_EQ(des->fontSize(), 24);
    EXPECT_EQ(des->position(), (Vec2{0, 0}));
    EXPECT_EQ(des->tag(), 0);
    EXPECT_TRUE(des->isVisible());
    for (const char* field : {"'fontSize'", "'position'", "'tag'", "'visible'", "'hAlign'"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(logs.count(std::string("GameUI/Bad.csb node root/bg/des: field ") + field), 1u);
    }
    // The picture jinbi.png does not exist. The button is still built, and the tag that follows in
    // the file is applied.
    EXPECT_EQ(logs.count("root/bg/btn: field 'normal'"), 1u);
    EXPECT_EQ(root->findDescendant("btn")->tag(), 4);
    // Entries are counted from zero, so the bare string after the text and the button is entry 2.
    // It is left out, and the entry after it is still read.
    EXPECT_EQ(logs.count("root/bg: field 'children' entry 2"), 1u);

    // An unknown type is a plain node that keeps its children.
    Node* odd = root->findDescendant("odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(typeid(*odd), typeid(Node));
    EXPECT_NE(odd->childByName("inner"), nullptr);
    EXPECT_EQ(logs.count("unknown type 'Gizmo'"), 1u);
    // Five fields of the text, the button's picture, the entry that is no node and the unknown
    // type add up to 8.
    EXPECT_EQ(uitest::LogCapture::lines().size(), 8u) << "one line per problem, nothing else";
}

TEST_F(LayoutReading, otherModulesCanRegisterTheirOwnNodeTypes) {
    resources.write("GameUI/Custom.csb", R"({"root": {"type": "Marker", "name": "m",
        "position": [5, 6], "strength": 12, "children": [{"name": "c"}]}})");
    int strength = 0;
    // A node type is three functions: one creates the node, one reads the fields special to the
    // type, and one attaches a child. The last replaces the usual way of adding children, so it
    // has to call addChild itself; its tag 99 proves that it was used.
    reader.registerNodeType("Marker", {[](const LayoutFields&) { return Node::create(); },
                                       [&](Node&, const LayoutFields& fields) {
                                           // A missing or wrongly typed field gives no value, and
                                           // the -1 would then show up in the check for 12.
                                           strength = fields.integer("strength").value_or(-1);
                                       },
                                       [](Node& parent, Node& child) {
                                           child.setTag(99);
                                           parent.addChild(&child);
                                       }});
    ASSERT_TRUE(reader.hasNodeType("Marker"));
    Node* root = reader.build("GameUI/Custom.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(strength, 12);
    EXPECT_EQ(root->position(), (Vec2{5, 6})) << "common fields apply to registered types too";
    EXPECT_EQ(root->childByTag(99)->name(), "c");
}

TEST_F(LayoutReading, aTextIdShowsTheGamesTextOfTheMomentOverTheLayoutsOwn) {
    resources.write("GameUI/Words.csb", R"({"root": {"name": "root", "children": [
        {"type": "Text", "name": "title", "text": "Daily Tasks", "textId": 12},
        {"type": "Text", "name": "plain", "text": "as written"},
        {"type": "Text", "name": "unknown", "text": "kept", "textId": 99}]}})");
    auto textOf = [this](Node& root, const char* name) { return find<Text>(root, name)->text(); };

    SCOPED_TRACE("without a lookup the layout's own text shows");
    Node* before = reader.build("GameUI/Words.csb");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(textOf(*before, "title"), "Daily Tasks");

    std::string language = "zh";
    // The lookup reads language by reference, so a later change of that variable alters the answer
    // without registering a new lookup.
    Localization::setTextLookup([&](int id) -> std::string {
        if (id != 12) {
            return {}; // no text: the layout's stays
        }
        return language == "zh" ? "每日任务" : "Tasks of the day";
    });
    // The file was parsed by the build above, but texts are looked up while the tree is made, so
    // the cached file still gives the new wording.
    Node* chinese = reader.build("GameUI/Words.csb");
    ASSERT_NE(chinese, nullptr);
    EXPECT_EQ(textOf(*chinese, "title"), "每日任务");
    EXPECT_EQ(textOf(*chinese, "plain"), "as written");
    EXPECT_EQ(textOf(*chinese, "unknown"), "kept");

    language = "en";
    Node* english = reader.build("GameUI/Words.csb");
    EXPECT_EQ(textOf(*english, "title"), "Tasks of the day") << "each build asks again";
    EXPECT_EQ(textOf(*chinese, "title"), "每日任务") << "a tree once built keeps its text";
    // The lookup refers to a local variable of this test and must be gone before the test returns.
    Localization::setTextLookup({});
}

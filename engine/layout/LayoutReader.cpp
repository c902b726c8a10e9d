/*
 * Builds node trees from JSON layout files. build gets the parsed file from document, which serves
 * it from m_cache or reads, checks and keeps it, then registers the file's atlases and hands the
 * root object to buildNode. That method creates a node through the type registry m_types, applies
 * the common fields, then the type's own, and recurses into the children. Content errors are
 * logged and mostly leave a default in place; an unreadable file or a failed root gives nullptr.
 */
#include "engine/layout/LayoutReader.h"

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Armature.h"
#include "engine/base/Log.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/platform/Files.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kTag = "LayoutReader";

// Reads a text field that names one of a few values; an unknown value is logged.
template <class E>
std::optional<E> choice(const LayoutFields& fields, std::string_view key,
                        std::initializer_list<std::pair<std::string_view, E>> values) {
    // string has already logged a value of the wrong type, so both that and an absent field end
    // here without a second warning.
    std::optional<std::string> text = fields.string(key);
    if (!text) {
        return std::nullopt;
    }
    for (const auto& [name, value] : values) {
        if (*text == name) {
            return value;
        }
    }
    // Joins the accepted names for the warning, for example "left, center, right". The separator
    // is left out while the list is still empty.
    std::string allowed;
    for (const auto& entry : values) {
        allowed.append(allowed.empty() ? "" : ", ").append(entry.first);
    }
    fields.warn(key, "should be one of " + allowed);
    return std::nullopt;
}

// A nested object field ("background", "scrollBar") read with the same file and node path.
template <class Apply>
void nested(const LayoutFields& fields, std::string_view key, Apply&& apply) {
    const nlohmann::json* value = fields.raw(key);
    if (value == nullptr) {
        return;
    }
    if (!value->is_object()) {
        fields.warn(key, "should be an object");
        return;
    }
    // The LayoutFields passed on is a temporary that refers to the nested JSON value, so apply
    // must use it during the call and not store it. Warnings from inside name the inner key but
    // the outer node's path.
    apply(LayoutFields(*value, fields.file(), fields.nodePath()));
}

// Reads four numbers in the order x, y, width, height. Unlike LayoutFields::size, it does not
// refuse a negative width or height.
std::optional<Rect> rectField(const LayoutFields& fields, std::string_view key) {
    const nlohmann::json* value = fields.raw(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_array() && value->size() == 4 &&
        std::all_of(value->begin(), value->end(), [](const auto& v) { return v.is_number(); })) {
        return Rect{(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>(),
                    (*value)[3].get<float>()};
    }
    fields.warn(key, "should be [x, y, width, height]");
    return std::nullopt;
}

// Sets the fields that any node type may have. A setter is called only when its field is present
// and valid, so whatever the type's create function set up otherwise stays. buildNode calls this
// before the type's own apply step, which can therefore build on the size and other values set
// here.
void applyCommon(Node& node, const LayoutFields& fields) {
    if (auto name = fields.string("name")) {
        node.setName(*name);
    }
    if (auto tag = fields.integer("tag")) {
        node.setTag(*tag);
    }
    if (auto anchor = fields.vec2("anchor")) {
        node.setAnchorPoint(*anchor);
    }
    if (auto size = fields.size("size")) {
        node.setContentSize(*size);
    }
    if (auto position = fields.vec2("position")) {
        node.setPosition(*position);
    }
    // Takes one number for both axes or a pair: 2 calls setScale(2), and [2, 0.5] calls
    // setScale(2, 0.5). Any other value reaches vec2, which logs the warning.
    if (const nlohmann::json* scale = fields.raw("scale")) {
        if (scale->is_number()) {
            node.setScale(scale->get<float>());
        } else if (auto pair = fields.vec2("scale")) {
            node.setScale(pair->x, pair->y);
        }
    }
    if (auto rotation = fields.number("rotation")) {
        node.setRotation(*rotation);
    }
    if (auto z = fields.integer("z")) {
        node.setLocalZOrder(*z);
    }
    if (auto visible = fields.boolean("visible")) {
        node.setVisible(*visible);
    }
    if (auto opacity = fields.opacity("opacity")) {
        node.setOpacity(*opacity);
    }
    if (auto cascade = fields.boolean("cascadeOpacity")) {
        node.setCascadesOpacity(*cascade);
    }
    if (auto color = fields.color("color")) {
        node.setColor(*color);
    }
    // Touch settings exist on widgets only. On other nodes these two fields are not read, so they
    // cause no warning there.
    if (auto* widget = dynamic_cast<Widget*>(&node)) {
        if (auto touch = fields.boolean("touchEnabled")) {
            widget->setTouchEnabled(*touch);
        }
        if (auto swallow = fields.boolean("swallowTouches")) {
            widget->setSwallowTouches(*swallow);
        }
    }
}

// Reads the nested "background" object. Color and opacity are independent, so either may be given
// alone. Scroll views and lists use this as well, through applyScrollView.
void applyBackground(Panel& panel, const LayoutFields& fields) {
    nested(fields, "background", [&](const LayoutFields& background) {
        if (auto color = background.color("color")) {
            panel.setBackgroundColor(*color);
        }
        if (auto opacity = background.opacity("opacity")) {
            panel.setBackgroundOpacity(*opacity);
        }
    });
}

// Applies the fields that ScrollView and ListView have in common; the ListView type calls this
// before it reads its own.
void applyScrollView(ScrollView& view, const LayoutFields& fields) {
    applyBackground(view, fields);
    if (auto direction = choice<ScrollDirection>(fields, "direction",
                                                 {{"vertical", ScrollDirection::Vertical},
                                                  {"horizontal", ScrollDirection::Horizontal}})) {
        view.setDirection(*direction);
    }
    if (auto inner = fields.size("innerSize")) {
        view.setInnerContainerSize(*inner);
    }
    if (auto bounce = fields.boolean("bounce")) {
        view.setBounceEnabled(*bounce);
    }
    nested(fields, "scrollBar", [&](const LayoutFields& bar) {
        if (auto visible = bar.boolean("visible")) {
            view.setScrollBarEnabled(*visible);
        }
        if (auto opacity = bar.opacity("opacity")) {
            view.setScrollBarOpacity(*opacity);
        }
    });
    // Comes after the direction and inner size are set, so the starting position is taken from the
    // final values. The addChild steps of both types scroll again, because children are added
    // after this.
    view.scrollToTop();
}

// An unchecked cast. It relies on the create function of the same registry entry having made a T,
// which holds because registerNodeType replaces an entry as a whole and never just one of its
// functions.
template <class T> T* as(Node& node) {
    return static_cast<T*>(&node);
}

} // namespace

// The parsed content of one layout file. It is shared as const between the cache and running
// builds, so a build can go on reading it after the cache has dropped it.
struct LayoutReader::Document {
    nlohmann::json root;
    // Kept next to the tree because build registers them each time, also when the document comes
    // from the cache.
    std::vector<std::string> atlases;
};

LayoutReader& LayoutReader::instance() {
    // Constructed on the first call, so the built-in types are registered before a caller can use
    // the reader.
    static LayoutReader reader;
    return reader;
}

// Registers the built-in types. Each entry holds a create function, an apply step for the type's
// own fields and an addChild step, in that order. An empty apply is skipped, and an empty addChild
// makes buildNode call the node's own addChild. The "Node" entry must exist, since buildNode falls
// back to it for unknown type names.
LayoutReader::LayoutReader() {
    registerNodeType("Node", {[](const LayoutFields&) { return Node::create(); }, {}, {}});
    registerNodeType("Sprite", {[](const LayoutFields&) { return Sprite::create(); },
                                [](Node& node, const LayoutFields& fields) {
                                    auto picture = fields.picture("picture");
                                    // An absent field passes silently and a malformed one has been
                                    // logged by picture; in both cases the sprite stays as
                                    // created.
                                    if (!picture) {
                                        return;
                                    }
                                    Sprite* sprite = as<Sprite>(node);
                                    if (picture->kind == PictureKind::Frame) {
                                        sprite->setSpriteFrame(std::string_view(picture->name));
                                    } else {
                                        sprite->setImageFile(picture->name);
                                    }
                                },
                                {}});
    registerNodeType("Widget", {[](const LayoutFields&) { return Widget::create(); }, {}, {}});
    registerNodeType("Panel", {[](const LayoutFields&) { return Panel::create(); },
                               [](Node& node, const LayoutFields& fields) {
                                   applyBackground(*as<Panel>(node), fields);
                               },
                               {}});
    registerNodeType("ImageView", {[](const LayoutFields&) { return ImageView::create(); },
                                   [](Node& node, const LayoutFields& fields) {
                                       ImageView* view = as<ImageView>(node);
                                       // The fitting and slicing settings go in before
                                       // loadTexture, so the view already has them when the
                                       // picture arrives.
                                       if (auto fits = fields.boolean("fitPicture")) {
                                           view->setFitsPicture(*fits);
                                       }
                                       if (auto nineSlice = fields.boolean("nineSlice")) {
                                           view->setNineSliceEnabled(*nineSlice);
                                       }
                                       if (auto insets = rectField(fields, "capInsets")) {
                                           view->setCapInsets(*insets);
                                       }
                                       if (auto picture = fields.picture("picture")) {
                                           view->loadTexture(picture->name, picture->kind);
                                       }
                                   },
                                   {}});
    registerNodeType("Button", {[](const LayoutFields&) { return Button::create(); },
                                [](Node& node, const LayoutFields& fields) {
                                    Button* button = as<Button>(node);
                                    // Set before the pictures are loaded, as for ImageView. The
                                    // three state pictures below are independent, and a state
                                    // without a field keeps what the button was created with.
                                    if (auto fits = fields.boolean("fitPicture")) {
                                        button->setFitsPicture(*fits);
                                    }
                                    if (auto normal = fields.picture("normal")) {
                                        button->loadTextureNormal(normal->name, normal->kind);
                                    }
                                    if (auto pressed = fields.picture("pressed")) {
                                        button->loadTexturePressed(pressed->name, pressed->kind);
                                    }
                                    if (auto disabled = fields.picture("disabled")) {
                                        button->loadTextureDisabled(disabled->name, disabled->kind);
                                    }
                                    if (auto bright = fields.boolean("bright")) {
                                        button->setBright(*bright);
                                    }
                                    if (auto zoom = fields.number("pressedZoom")) {
                                        button->setPressedZoom(*zoom);
                                    }
                                    if (auto title = fields.string("title")) {
                                        button->setTitleText(*title);
                                    }
                                    if (auto size = fields.number("titleFontSize")) {
                                        button->setTitleFontSize(*size);
                                    }
                                    if (auto color = fields.color("titleColor")) {
                                        button->setTitleColor(*color);
                                    }
                                },
                                {}});
    registerNodeType(
        "Text",
        {[](const LayoutFields&) { return Text::create(); },
         [](Node& node, const LayoutFields& fields) {
             Text* text = as<Text>(node);
             if (auto size = fields.number("fontSize")) {
                 text->setFontSize(*size);
             }
             if (auto area = fields.size("area")) {
                 text->setTextAreaSize(*area);
             }
             if (auto h = choice<HorizontalAlignment>(fields, "hAlign",
                                                      {{"left", HorizontalAlignment::Left},
                                                       {"center", HorizontalAlignment::Center},
                                                       {"right", HorizontalAlignment::Right}})) {
                 text->setHorizontalAlignment(*h);
             }
             if (auto v = choice<VerticalAlignment>(fields, "vAlign",
                                                    {{"top", VerticalAlignment::Top},
                                                     {"center", VerticalAlignment::Center},
                                                     {"bottom", VerticalAlignment::Bottom}})) {
                 text->setVerticalAlignment(*v);
             }
             if (auto content = fields.string("text")) {
                 text->setText(*content);
             }
             // The game's text for the id, in the player's language, over the layout's own.
             if (auto id = fields.integer("textId")) {
                 // When there is no localized text for the id, the content set from "text" just
                 // above stays as the fallback. When there is one, it must come second to replace
                 // that content.
                 if (std::optional<std::string> localized = Localization::text(*id)) {
                     text->setText(std::move(*localized));
                 }
             }
         },
         {}});
    registerNodeType("TextAtlas", {[](const LayoutFields&) { return TextAtlas::create(); },
                                   [](Node& node, const LayoutFields& fields) {
                                       TextAtlas* label = as<TextAtlas>(node);
                                       char first = '0';
                                       if (auto text = fields.string("firstChar")) {
                                           // The size is counted in bytes, so an empty text and a
                                           // character that takes several bytes in UTF-8 are both
                                           // refused with a warning, and '0' stays the first
                                           // character.
                                           if (text->size() == 1) {
                                               first = (*text)[0];
                                           } else {
                                               fields.warn("firstChar", "should be one character");
                                           }
                                       }
                                       auto atlas = fields.picture("atlas");
                                       // Called whether or not the fields are present: a missing
                                       // or mistyped width or height is passed as 0. The atlas is
                                       // set before the text, so the label knows its character
                                       // cells when the text arrives.
                                       label->setAtlas(atlas ? atlas->name : std::string(),
                                                       fields.number("itemWidth").value_or(0),
                                                       fields.number("itemHeight").value_or(0),
                                                       first,
                                                       atlas ? atlas->kind : PictureKind::File);
                                       if (auto text = fields.string("text")) {
                                           label->setText(*text);
                                       }
                                   },
                                   {}});
    registerNodeType("LoadingBar",
                     {[](const LayoutFields&) { return LoadingBar::create(); },
                      [](Node& node, const LayoutFields& fields) {
                          LoadingBar* bar = as<LoadingBar>(node);
                          if (auto picture = fields.picture("picture")) {
                              bar->loadTexture(picture->name, picture->kind);
                          }
                          // The number is passed on as it stands; no range is checked here.
                          if (auto percent = fields.number("percent")) {
                              bar->setPercent(*percent);
                          }
                          if (auto direction = choice<LoadingBarDirection>(
                                  fields, "direction",
                                  {{"leftToRight", LoadingBarDirection::LeftToRight},
                                   {"rightToLeft", LoadingBarDirection::RightToLeft}})) {
                              bar->setDirection(*direction);
                          }
                      },
                      {}});
    registerNodeType("ScrollView", {[](const LayoutFields&) { return ScrollView::create(); },
                                    [](Node& node, const LayoutFields& fields) {
                                        applyScrollView(*as<ScrollView>(node), fields);
                                    },
                                    [](Node& parent, Node& child) {
                                        // Children go into the inner container instead of the view
                                        // itself, so they belong to the content that scrolls. The
                                        // view returns to the top after each one, as
                                        // applyScrollView ran before there were children.
                                        as<ScrollView>(parent)->innerContainer()->addChild(&child);
                                        as<ScrollView>(parent)->scrollToTop();
                                    }});
    registerNodeType("ListView",
                     {[](const LayoutFields&) { return ListView::create(); },
                      [](Node& node, const LayoutFields& fields) {
                          ListView* list = as<ListView>(node);
                          // Must run before the gravity is read below, because the meaning of
                          // "center" depends on the list's direction.
                          applyScrollView(*list, fields);
                          if (auto margin = fields.number("itemMargin")) {
                              list->setItemMargin(*margin);
                          }
                          // "center" means the middle across the scrolling direction:
                          // CenterHorizontal for a vertical list and CenterVertical for a
                          // horizontal one. The other names map to the same value in both
                          // directions.
                          if (auto gravity = choice<ListGravity>(
                                  fields, "gravity",
                                  {{"left", ListGravity::Left},
                                   {"right", ListGravity::Right},
                                   {"center", list->direction() == ScrollDirection::Vertical
                                                  ? ListGravity::CenterHorizontal
                                                  : ListGravity::CenterVertical},
                                   {"top", ListGravity::Top},
                                   {"bottom", ListGravity::Bottom}})) {
                              list->setGravity(*gravity);
                          }
                      },
                      [](Node& parent, Node& child) {
                          ListView* list = as<ListView>(parent);
                          // Children become list items in the order they have in the file.
                          list->pushBackItem(&child);
                          list->scrollToTop();
                      }});
    // Skeletal animations: "armature" names the armature, "file" (optional) the animation
    // file that defines it, registered first.
    registerNodeType("Armature", {[](const LayoutFields& fields) -> Node* {
                                      // This type does its work in create, because
                                      // Armature::create needs the name and the file that defines
                                      // it must be registered before that call. There is nothing
                                      // left for an apply step.
                                      if (auto file = fields.string("file")) {
                                          AnimationLibrary::instance().registerFile(*file);
                                      }
                                      std::optional<std::string> name = fields.string("armature");
                                      if (!name) {
                                          fields.warn("armature",
                                                      "is required for an Armature node");
                                          // buildNode treats nullptr as a failed node: it logs an
                                          // error and leaves the node out together with its
                                          // children.
                                          return nullptr;
                                      }
                                      return Armature::create(*name);
                                  },
                                  {},
                                  {}});
}

// The last registration of a name wins, so a module can replace a built-in type. A node being
// built is not affected, as buildNode works on its own copy of the entry.
void LayoutReader::registerNodeType(std::string name, NodeType type) {
    m_types.insert_or_assign(std::move(name), std::move(type));
}

bool LayoutReader::hasNodeType(std::string_view name) const {
    return m_types.find(name) != m_types.end();
}

// The next build of each path reads its file again, which picks up changed content. A build under
// way keeps its document through its own shared pointer.
void LayoutReader::clearCache() {
    m_cache.clear();
}

// Just looks: unlike a build, it does not renew the entry's lastBuilt stamp, so asking does not
// keep a file in the cache longer.
bool LayoutReader::isCached(std::string_view path) const {
    return m_cache.find(path) != m_cache.end();
}

// Returns the parsed file for a path, or nullptr after logging an error. Failures are not cached,
// so a file that was missing or broken is tried again on the next build.
std::shared_ptr<const LayoutReader::Document> LayoutReader::document(std::string_view path) {
    if (auto found = m_cache.find(path); found != m_cache.end()) {
        // m_builds is a running counter used as a clock. A hit takes the newest stamp, which makes
        // this entry the last in line for removal in keep.
        found->second.lastBuilt = ++m_builds;
        return found->second.document;
    }
    std::string name(path);
    std::optional<std::string> bytes = Files::instance().readBytes(path);
    if (!bytes) {
        logError(kTag, "layout " + name + ": file not found or unreadable");
        return nullptr;
    }
    auto document = std::make_shared<Document>();
    // The last argument turns exceptions off, so invalid JSON comes back as a discarded value,
    // which is tested next.
    nlohmann::json parsed = nlohmann::json::parse(*bytes, nullptr, false);
    if (parsed.is_discarded()) {
        logError(kTag, "layout " + name + ": not valid JSON");
        return nullptr;
    }
    // A file whose top level is not an object, such as a list, takes the same error path as one
    // without "root".
    auto root = parsed.is_object() ? parsed.find("root") : parsed.end();
    if (root == parsed.end() || !root->is_object()) {
        logError(kTag, "layout " + name + ": no \"root\" object");
        return nullptr;
    }
    // A missing version passes silently. Anything but the integer 1, including 2, 1.0 and "1", is
    // logged, and reading goes on regardless.
    if (auto version = parsed.find("version");
        version != parsed.end() && !(version->is_number_integer() && *version == 1)) {
        log(LogLevel::Warning, kTag,
            "layout " + name + ": unknown version " + version->dump() + ", read as version 1");
    }
    if (auto atlases = parsed.find("atlases"); atlases != parsed.end()) {
        if (atlases->is_array()) {
            // Entries are checked one by one, so a bad entry is skipped and the texts around it
            // are still used.
            for (const nlohmann::json& atlas : *atlases) {
                if (atlas.is_string()) {
                    document->atlases.push_back(atlas.get<std::string>());
                } else {
                    log(LogLevel::Warning, kTag,
                        "layout " + name + ": an entry of \"atlases\" is not a text; skipped");
                }
            }
        } else {
            log(LogLevel::Warning, kTag, "layout " + name + ": \"atlases\" should be a list");
        }
    }
    // Moving spares a deep copy of the tree. The rest of the parsed file is dropped when this
    // method returns.
    document->root = std::move(*root);
    // Reached only after all checks that can fail, so the cache holds complete documents alone.
    keep(std::move(name), document);
    return document;
}

// Stores a document and makes room first when the cache is full, so that it does not grow beyond
// kKeptFiles entries.
void LayoutReader::keep(std::string name, std::shared_ptr<const Document> document) {
    if (m_cache.size() >= kKeptFiles) {
        // A linear search: the cache is small, and a miss has just read a file anyway.
        auto oldest =
            std::min_element(m_cache.begin(), m_cache.end(), [](const auto& a, const auto& b) {
                // The smallest stamp belongs to the entry unused for longest: with stamps 5, 2 and
                // 9, the entry with 2 is removed.
                return a.second.lastBuilt < b.second.lastBuilt;
            });
        m_cache.erase(oldest);
    }
    // document calls this right after a failed lookup, so the name is not in the map yet and
    // emplace does insert. The new entry gets the newest stamp.
    m_cache.emplace(std::move(name), Kept{std::move(document), ++m_builds});
}

Node* LayoutReader::build(std::string_view path) {
    // This shared pointer keeps the tree alive for the whole build, even if code run by a node
    // type clears the cache or builds other layouts that push this one out.
    std::shared_ptr<const Document> document = this->document(path);
    if (!document) {
        return nullptr;
    }
    // The atlases are added before the nodes are built, because the nodes refer to sprite frames
    // by name.
    for (const std::string& atlas : document->atlases) {
        SpriteFrameCache::instance().addAtlas(atlas);
    }
    // The LayoutFields made during the build hold views into this string, so it has to live until
    // buildNode returns.
    std::string file(path);
    return buildNode(document->root, file, std::string(), 0);
}

// Builds one node and, by recursion, its subtree. Returns nullptr only when the node could not be
// created; its children are then not visited. A child that fails is left out, and its parent and
// siblings are still built.
Node* LayoutReader::buildNode(const nlohmann::json& object, const std::string& file,
                              const std::string& parentPath, std::size_t childIndex) {
    std::string name;
    // Read straight from the JSON because LayoutFields needs the path, which is made from the
    // name. A name of the wrong type is ignored here and logged later, when applyCommon reads it
    // through fields.
    if (auto found = object.find("name"); found != object.end() && found->is_string()) {
        name = found->get<std::string>();
    }
    // An unnamed node is shown by its place among its siblings: "root/[2]".
    std::string segment = name;
    if (segment.empty()) {
        segment.append("[").append(std::to_string(childIndex)).append("]");
    }
    // Used in log messages. Under the parent "root/[2]" a node named "ok" becomes "root/[2]/ok",
    // and an unnamed root is shown as "[0]".
    std::string path = parentPath.empty() ? segment : parentPath + "/" + segment;
    LayoutFields fields(object, file, path);

    // A missing type means a plain Node without a message. A type that is not a text is logged by
    // string and then treated the same way.
    std::string typeName = fields.string("type").value_or("Node");
    auto type = m_types.find(typeName);
    if (type == m_types.end()) {
        fields.warn("type", "names an unknown type '" + typeName + "'; built as a Node");
        type = m_types.find("Node");
    }
    // The registry entry may be replaced by a node type's own code; keep a copy.
    NodeType nodeType = type->second;
    Node* node = nodeType.create ? nodeType.create(fields) : nullptr;
    if (node == nullptr) {
        logError(kTag, "layout " + file + " node " + path + ": could not create a " + typeName);
        return nullptr;
    }
    // Holds a reference while the apply step and the children's code run, so the node cannot be
    // freed in between.
    Ref<Node> keep(node);
    // Common fields come first, then the type's own, then the children, so a container is fully
    // set up before its addChild step receives anything.
    applyCommon(*node, fields);
    if (nodeType.apply) {
        nodeType.apply(*node, fields);
    }

    if (const nlohmann::json* children = fields.raw("children")) {
        if (!children->is_array()) {
            fields.warn("children", "should be a list of nodes");
        } else {
            std::size_t index = 0;
            for (const nlohmann::json& childObject : *children) {
                if (!childObject.is_object()) {
                    fields.warn("children", "entry " + std::to_string(index) +
                                                " is not a node object; skipped");
                } else if (Node* child = buildNode(childObject, file, path, index)) {
                    // Containers with an inner structure place the child themselves; other types
                    // take it as a direct child.
                    if (nodeType.addChild) {
                        nodeType.addChild(*node, *child);
                    } else {
                        node->addChild(child);
                    }
                }
                // Skipped and failed entries count too, so the number in a path is the position in
                // the file. In a list of a node, a stray 5 and another unnamed node, the last one
                // is shown as "[2]".
                ++index;
            }
        }
    }
    return node;
}

} // namespace engine

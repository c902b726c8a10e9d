/*
 * Looks up nodes of the running scene by path and writes node trees as indented text. findNode()
 * asks the director for the scene at each call, so it searches whatever scene is running then.
 * describeNodeTree() hands an empty string to describe(), which appends one line per node, parents
 * before children, and gets a node's text from nodeText().
 */
#include "desktop/SceneQuery.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <cstdio>

namespace desktop {

namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            // A raw line break in a text would split the node's line in two.
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void describe(const engine::Node& node, int depth, std::string& out) {
    char line[320];
    engine::Vec2 p = node.position();
    engine::Size s = node.contentSize();
    // The empty string padded to depth * 2 indents the line, six spaces at depth 3. The buffer
    // bounds this part to 319 characters; texts are appended to the string afterwards and may be
    // longer.
    std::snprintf(line, sizeof line, "%*s\"%s\" tag %d z %d pos (%g, %g) size (%g x %g)%s op %d",
                  depth * 2, "", node.name().c_str(), node.tag(), node.localZOrder(),
                  static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(s.width),
                  static_cast<double>(s.height), node.isVisible() ? "" : " hidden", node.opacity());
    out += line;
    if (auto text = nodeText(node)) {
        out += " text " + quoted(*text);
    }
    if (const auto* bar = dynamic_cast<const engine::LoadingBar*>(&node)) {
        std::snprintf(line, sizeof line, " percent %g", static_cast<double>(bar->percent()));
        out += line;
    }
    out += '\n';
    for (const engine::Node* child : node.children()) {
        describe(*child, depth + 1, out);
    }
}

} // namespace

engine::Node* findNode(const std::vector<std::string>& path, std::string& error) {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (scene == nullptr) {
        error = "no scene is running";
        return nullptr;
    }
    std::string joined;
    for (const std::string& part : path) {
        // The parts "menu" and "play" become "menu/play".
        joined += (joined.empty() ? "" : "/") + part;
    }
    return engine::HeadlessDriver::findBelow(*scene, joined, &error);
}

std::optional<std::string> nodeText(const engine::Node& node) {
    if (const auto* text = dynamic_cast<const engine::Text*>(&node)) {
        return text->text();
    }
    if (const auto* digits = dynamic_cast<const engine::TextAtlas*>(&node)) {
        return digits->text();
    }
    // A button yields text only when it has a title, while an empty Text or TextAtlas still yields
    // an empty string.
    if (const auto* button = dynamic_cast<const engine::Button*>(&node);
        button != nullptr && !button->titleText().empty()) {
        return button->titleText();
    }
    return std::nullopt;
}

std::string describeNodeTree(const engine::Node& root) {
    std::string out;
    describe(root, 0, out);
    return out;
}

} // namespace desktop

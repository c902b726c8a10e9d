#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace desktop {

// Looks up a node by a path of names (each found depth-first below the previous match,
// starting at the running scene; "#N" matches tag N). nullptr with `error` set when a
// part is not found or no scene runs.
[[nodiscard]] engine::Node* findNode(const std::vector<std::string>& path, std::string& error);

// The text a node shows: a text label's or a digit label's text, a button's title.
// Nothing for nodes that show no text.
[[nodiscard]] std::optional<std::string> nodeText(const engine::Node& node);

// One line per node, indented by depth: name, tag, z, position, size, visibility,
// opacity, and the text it shows or the percentage of a progress bar.
[[nodiscard]] std::string describeNodeTree(const engine::Node& root);

} // namespace desktop

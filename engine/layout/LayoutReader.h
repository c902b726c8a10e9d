#pragma once

#include "engine/layout/LayoutFields.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Node;

// Builds node trees from layout files (JSON; docs/layout-format.md), read through Files
// under the names the game uses ("GameUI/StartDialog.csb").
//
// A file is read and parsed once; later builds of the same name use the parsed copy and do
// not touch the disk. At most kKeptFiles parsed files are kept: past that, the one built
// least recently is dropped (and read again if it is built again), so a game with hundreds
// of level files, each built once per play, does not keep them all. Every build makes a
// new, independent tree.
//
// Failures never throw: a missing or malformed file logs one line and builds nothing
// (nullptr, and nothing is cached, so a file that appears later is read then). Unknown
// fields are ignored; a field of the wrong type logs a line naming the file and the node and
// is skipped; an unknown node type logs a line and becomes a plain Node (its children are
// still built).
//
// Node types are a registry by name: the widgets, Node and Sprite are registered from the
// start; other modules add theirs (an armature node) with registerNodeType.
class LayoutReader {
public:
    struct NodeType {
        // A new autoreleased node of the type, or nullptr on failure.
        std::function<Node*(const LayoutFields& fields)> create;
        // Applies the type's own fields; runs after the common fields (name, position, size
        // and the rest), so a picture that sets the size wins over "size".
        std::function<void(Node& node, const LayoutFields& fields)> apply;
        // Adds a built child; empty means Node::addChild (a list view adds items instead).
        std::function<void(Node& parent, Node& child)> addChild;
    };

    static constexpr std::size_t kKeptFiles = 64;

    static LayoutReader& instance();

    // The tree of the layout file, autoreleased, or nullptr.
    [[nodiscard]] Node* build(std::string_view path);

    // Replaces a type of the same name.
    void registerNodeType(std::string name, NodeType type);
    [[nodiscard]] bool hasNodeType(std::string_view name) const;

    // Drops every parsed file (tests; content that changed on disk).
    void clearCache();
    [[nodiscard]] bool isCached(std::string_view path) const;

private:
    LayoutReader();

    struct Document;
    struct Kept {
        std::shared_ptr<const Document> document;
        std::uint64_t lastBuilt = 0; // m_builds when last built
    };
    [[nodiscard]] std::shared_ptr<const Document> document(std::string_view path);
    Node* buildNode(const nlohmann::json& object, const std::string& file,
                    const std::string& parentPath, std::size_t childIndex);

    std::map<std::string, NodeType, std::less<>> m_types;
    void keep(std::string name, std::shared_ptr<const Document> document);

    std::map<std::string, Kept, std::less<>> m_cache;
    std::uint64_t m_builds = 0;
};

} // namespace engine

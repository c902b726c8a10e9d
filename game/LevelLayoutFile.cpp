/*
 * Builds the layout's node tree and copies each direct child's tag and parsed name into a plain
 * list.
 */
#include "game/LevelLayoutFile.h"

#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Node.h"

std::optional<std::vector<LayoutPlace>> readLevelLayout(std::string_view file) {
    // The reference holds the tree until the children's names are read.
    const engine::Ref<engine::Node> root(engine::LayoutReader::instance().build(file));
    if (root == nullptr) {
        return std::nullopt;
    }
    std::vector<LayoutPlace> places;
    places.reserve(root->children().size());
    for (const engine::Node* child : root->children()) {
        LayoutPlace place;
        place.tag = child->tag();
        // The result is ignored on purpose: an unparsed name still yields a place.
        parseCardRelation(child->name(), place.relation);
        places.push_back(std::move(place));
    }
    return places;
}

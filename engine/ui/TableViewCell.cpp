/*
 * Creates table cells and clones them with their node properties; a clone's index starts at
 * kNoIndex.
 */
#include "engine/ui/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    return createAutoreleased<TableViewCell>();
}

Node* TableViewCell::cloneSelf() const {
    TableViewCell* copy = create();
    if (copy != nullptr) {
        copy->copyNodePropertiesFrom(*this);
    }
    return copy;
}

} // namespace engine

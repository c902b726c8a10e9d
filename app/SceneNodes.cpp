/*
 * Writes texts, numbers and visibility to layout nodes, skipping a node that is null or of an
 * unsuitable type.
 */
#include "app/SceneNodes.h"

#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

void setLabelText(engine::Node* label, const std::string& text) {
    // dynamic_cast gives null for a null label too, so that case falls through both branches
    // without a check of its own.
    if (auto* atlas = dynamic_cast<engine::TextAtlas*>(label)) {
        atlas->setText(text);
    } else if (auto* plain = dynamic_cast<engine::Text*>(label)) {
        plain->setText(text);
    }
}

void setLabelNumber(engine::Node* label, int value) {
    setLabelText(label, std::to_string(value));
}

void setButtonNumber(engine::Node* button, int value) {
    if (button != nullptr) {
        setLabelNumber(button->childByName("num"), value);
    }
}

void setNodeVisible(engine::Node* node, bool visible) {
    if (node != nullptr) {
        node->setVisible(visible);
    }
}

#include "app/SceneNodes.h"

#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

void setLabelText(engine::Node* label, const std::string& text) {
    if (auto* atlas = dynamic_cast<engine::TextAtlas*>(label)) {
        atlas->setText(text);
    } else if (auto* plain = dynamic_cast<engine::Text*>(label)) {
        plain->setText(text);
    }
}

void setButtonNumber(engine::Node* button, int value) {
    if (button != nullptr) {
        setLabelText(button->childByName("num"), std::to_string(value));
    }
}

void setNodeVisible(engine::Node* node, bool visible) {
    if (node != nullptr) {
        node->setVisible(visible);
    }
}

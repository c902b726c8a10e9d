/*
 * Switches a price button between its gold price and its free look. The switch goes one way:
 * nothing here shows the price parts again or hides "free", so the button should come in its
 * layout state.
 */
#include "dialogs/LevelPrice.h"

#include "engine/scene/Node.h"
#include "engine/ui/TextAtlas.h"
#include "progress/UserData.h"

#include <string>

void showLevelPrice(engine::Node* button, int level) {
    if (button == nullptr) {
        return;
    }
    if (auto* number = dynamic_cast<engine::TextAtlas*>(button->childByName("num"))) {
        number->setText(std::to_string(levelPrice(level)));
    }
    if (!UserData::getInstance()->hasTicket(1)) {
        return;
    }
    for (const char* name : {"cost", "gold", "num"}) {
        if (engine::Node* part = button->childByName(name)) {
            part->setVisible(false);
        }
    }
    if (engine::Node* free = button->childByName("free")) {
        free->setVisible(true);
    }
}

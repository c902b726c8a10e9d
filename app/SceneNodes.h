#pragma once

#include <string>

namespace engine {
class Node;
} // namespace engine

// Small changes to layout nodes that may be missing from a layout: each does nothing for
// nullptr, so a scene still comes up when its layout lacks a node (the content check
// reports that).

// Shows the text on a text label or a digit-atlas label.
void setLabelText(engine::Node* label, const std::string& text);
// Shows value ("%d") on a text label or a digit-atlas label.
void setLabelNumber(engine::Node* label, int value);
// The number on a button's label child "num".
void setButtonNumber(engine::Node* button, int value);
void setNodeVisible(engine::Node* node, bool visible);

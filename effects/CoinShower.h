#pragma once

namespace engine {
class Node;
} // namespace engine

// The falling-coins animation ("jinbidiaoluo") that celebrates paid gold. It pays nothing:
// callers credit the wallet themselves.
namespace coinshower {

// Full screen with its sound, over the running scene, on a dimmed backdrop that swallows
// touches until the last coins have fallen.
void fullScreen();
// The same shower inside a node, without sound or backdrop.
void inNode(engine::Node* node);

} // namespace coinshower

#pragma once

#include <cstdint>
#include <vector>

// The gold a won level pays on top of what was collected, from its section `passgold`
// list: one value pays exactly that; two or more pay a uniform random amount between the
// first two, both included, whichever order they stand in (the engine's shared generator);
// an empty list pays 0. Negative amounts pay 0.
[[nodiscard]] int drawPassGold(const std::vector<std::int32_t>& passGold);

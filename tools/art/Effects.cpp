#include "Context.h"

namespace art {
void drawEffects(const Context&) {}
} // namespace art

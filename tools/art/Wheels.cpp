#include "Context.h"

namespace art {
void drawWheels(const Context&) {}
} // namespace art

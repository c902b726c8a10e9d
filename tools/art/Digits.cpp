#include "Context.h"

namespace art {
void drawDigits(const Context&) {}
} // namespace art

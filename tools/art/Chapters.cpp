#include "Context.h"

namespace art {
void drawChapters(const Context&) {}
} // namespace art

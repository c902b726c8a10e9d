#include "Context.h"

namespace art {
void drawTables(const Context&) {}
} // namespace art

// The layout reader on an arbitrary layout file.
//
// Input: the bytes of one layout file, read as "fuzz/layout.csb" through the search paths
// ahead of the shipped content (so the pictures and atlases it names can be found).
//
// Promises checked: a file builds a tree or nothing, never a crash; a file that builds
// nothing is not cached; every build of a cached file makes a new tree of the same shape.

#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Node.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

constexpr const char* kName = "fuzz/layout.csb";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::searchScratchFirst();
    fuzz::quietLog();
    fuzz::writeFile(fuzz::scratch() / kName,
                    std::string_view(reinterpret_cast<const char*>(data), size));
    engine::LayoutReader& reader = engine::LayoutReader::instance();
    reader.clearCache();

    engine::Node* first = reader.build(kName);
    if (first == nullptr) {
        fuzz::require(!reader.isCached(kName), "a file that builds nothing is not cached");
    } else {
        fuzz::require(reader.isCached(kName), "a file that builds is cached");
        first->retain();
        engine::Node* second = reader.build(kName);
        fuzz::require(second != nullptr && second != first, "each build makes a new tree");
        fuzz::require(engine::HeadlessDriver::describeTree(*first) ==
                          engine::HeadlessDriver::describeTree(*second),
                      "the cached file builds the same tree as the first read");
        first->release();
    }
    engine::AutoreleasePool::instance().drain();
    return 0;
}

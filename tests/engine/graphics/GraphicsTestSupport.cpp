/*
 * Gives the graphics tests a throwaway resource directory, a recorder of log lines and a canvas
 * that stores its calls instead of drawing. TempResources swaps the global search paths and
 * empties the shared caches at both ends of its life, so files of one test do not answer lookups
 * of the next. LogCapture gathers lines in one vector at file level, so captures share it and the
 * end of one resets the sink for all. RecordingCanvas appends its calls in the order they arrive,
 * for tests to inspect afterwards, with sameTransform comparing the matrices.
 */
#include "GraphicsTestSupport.h"

#include "engine/graphics/ImageCache.h"
#include "engine/graphics/ImageInfo.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/platform/Files.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <png.h>
#include <random>

namespace graphics_test {

namespace {

// The sink is a free function with no object to write to, so the lines live here and not in
// LogCapture.
std::vector<std::string> g_lines;

// Stores "tag: message" and drops the level, so a search in the lines can match the tag as well as
// the message.
void captureLine(engine::LogLevel, std::string_view tag, std::string_view message) {
    g_lines.push_back(std::string(tag) + ": " + std::string(message));
}

// Tests reuse short relative names, and an entry left from another directory would answer for
// them.
void resetCaches() {
    engine::ImageInfo::instance().clear();
    engine::ImageCache::instance().clear();
    engine::SpriteFrameCache::instance().removeAll();
}

} // namespace

// The old paths are saved here, before the body replaces them. Objects that overlap must end in
// reverse order for the first paths to come back.
TempResources::TempResources() : m_savedSearchPaths(engine::Files::instance().searchPaths()) {
    static std::atomic<unsigned> counter{0};
    std::random_device entropy;
    // The counter keeps directories of one process apart, the random number those of processes
    // running at the same time.
    m_dir =
        std::filesystem::temp_directory_path() / ("velloran-graphics-" + std::to_string(entropy()) +
                                                  "-" + std::to_string(counter.fetch_add(1)));
    std::filesystem::create_directories(m_dir);
    engine::Files::instance().setSearchPaths({m_dir});
    resetCaches();
}

TempResources::~TempResources() {
    resetCaches();
    engine::Files::instance().setSearchPaths(m_savedSearchPaths);
    // With an error code, a failed removal is ignored; the other overload would throw out of a
    // destructor and end the process.
    std::error_code error;
    std::filesystem::remove_all(m_dir, error);
}

std::filesystem::path TempResources::write(const std::string& name,
                                           const std::string& bytes) const {
    std::filesystem::path file = m_dir / name;
    // Lets a name such as "atlas/coins.json" bring its own folder; a folder that already exists is
    // no error.
    std::filesystem::create_directories(file.parent_path());
    // Truncates an existing file, which tests use to change a resource in place. The stream closes
    // on return, so the caller can read the file at once.
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::filesystem::path TempResources::writePng(const std::string& name, int width, int height,
                                              engine::Color4 fill) const {
    std::filesystem::path file = m_dir / name;
    std::filesystem::create_directories(file.parent_path());
    // The cast comes first so that the whole product is computed as size_t. Four bytes per pixel:
    // 20 x 30 gives 2400.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng refuses the structure unless this matches the version it was built with.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows. EXPECT is used because ASSERT needs a function
    // that returns void.
    EXPECT_NE(png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr), 0)
        << "fixture " << file;
    return file;
}

LogCapture::LogCapture() {
    // Drops what an earlier capture left, so counts start from zero.
    g_lines.clear();
    engine::setLogSink(&captureLine);
}

LogCapture::~LogCapture() {
    engine::setLogSink(nullptr);
}

// Refers to the live vector: later log lines show up in it, and the next capture empties it.
const std::vector<std::string>& LogCapture::lines() const {
    return g_lines;
}

// Counts lines, not occurrences: a line that holds the text twice adds 1.
std::size_t LogCapture::count(const std::string& text) const {
    std::size_t count = 0;
    for (const auto& line : g_lines) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

void LogCapture::clear() {
    g_lines.clear();
}

void RecordingCanvas::drawImage(const std::string& imagePath, const engine::Rect& sourcePixels,
                                const engine::Rect& destination,
                                const engine::AffineTransform& toWorld, engine::Color3 tint,
                                unsigned char opacity, bool rotated, bool greyscale) {
    // Fields that a call does not set keep their defaults from Call.
    Call call;
    call.kind = Kind::Image;
    call.imagePath = imagePath;
    call.source = sourcePixels;
    call.destination = destination;
    call.toWorld = toWorld;
    call.tint = tint;
    call.opacity = opacity;
    call.rotated = rotated;
    call.greyscale = greyscale;
    calls.push_back(call);
}

void RecordingCanvas::fillPolygon(std::span<const engine::Vec2> points,
                                  const engine::AffineTransform& toWorld, engine::Color4 color) {
    Call call;
    call.kind = Kind::Fill;
    // The span only views the caller's points, so they are copied to outlive the call.
    call.points.assign(points.begin(), points.end());
    call.toWorld = toWorld;
    call.color = color;
    calls.push_back(call);
}

void RecordingCanvas::strokePolygon(std::span<const engine::Vec2> points, bool closed, float width,
                                    const engine::AffineTransform& toWorld, engine::Color4 color) {
    Call call;
    call.kind = Kind::Stroke;
    call.points.assign(points.begin(), points.end());
    call.closed = closed;
    call.width = width;
    call.toWorld = toWorld;
    call.color = color;
    calls.push_back(call);
}

void RecordingCanvas::drawText(std::string_view utf8, float fontSize, engine::Vec2 baselineStart,
                               const engine::AffineTransform& toWorld, engine::Color4 color) {
    Call call;
    call.kind = Kind::Text;
    // Text borrows fields of other kinds: imagePath holds the string, width the font size and
    // points the single baseline start.
    call.imagePath = std::string(utf8);
    call.width = fontSize;
    call.points = {baselineStart};
    call.toWorld = toWorld;
    call.color = color;
    calls.push_back(call);
}

void RecordingCanvas::beginStencil(float alphaThreshold) {
    Call call;
    call.kind = Kind::BeginStencil;
    call.alphaThreshold = alphaThreshold;
    calls.push_back(call);
}

void RecordingCanvas::endStencil(bool inverted) {
    Call call;
    call.kind = Kind::EndStencil;
    call.inverted = inverted;
    calls.push_back(call);
}

void RecordingCanvas::popClip() {
    Call call;
    call.kind = Kind::PopClip;
    calls.push_back(call);
}

std::vector<RecordingCanvas::Kind> RecordingCanvas::kinds() const {
    std::vector<Kind> result;
    for (const Call& call : calls) {
        result.push_back(call.kind);
    }
    return result;
}

::testing::AssertionResult sameTransform(const engine::AffineTransform& a,
                                         const engine::AffineTransform& b) {
    const float left[] = {a.a, a.b, a.c, a.d, a.tx, a.ty};
    const float right[] = {b.a, b.b, b.c, b.d, b.tx, b.ty};
    for (int i = 0; i < 6; ++i) {
        // The tolerance is absolute and the same for all six elements: a tx of 100 matches
        // 100.0005 but not 100.01.
        if (std::fabs(left[i] - right[i]) > 1e-3f) {
            return ::testing::AssertionFailure()
                   << "transforms differ: (" << a.a << ' ' << a.b << ' ' << a.c << ' ' << a.d << ' '
                   << a.tx << ' ' << a.ty << ") vs (" << b.a << ' ' << b.b << ' ' << b.c << ' '
                   << b.d << ' ' << b.tx << ' ' << b.ty << ')';
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace graphics_test

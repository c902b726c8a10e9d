/*
 * Reads picture dimensions from the start of a PNG file and remembers them by path. A query tries
 * the known sizes, then resolves the path, reads up to 33 bytes and passes them to the header
 * check; only an accepted size is stored. imageSize() adds a log line to that silent lookup.
 * Stored sizes are not compared with the file again, so a rewritten picture needs forget() or
 * clear().
 */
#include "engine/graphics/ImageInfo.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

constexpr std::string_view kTag = "ImageInfo";
constexpr std::size_t kHeaderBytes = 33; // signature, IHDR length and type, 13 data bytes, CRC
constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The casts keep a byte such as 0x89 from being sign-extended before the shift. The caller
// guarantees four bytes from `at`.
std::uint32_t readBigEndian(std::string_view bytes, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8) |
           std::uint32_t{static_cast<unsigned char>(bytes[at + 3])};
}

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) {
            // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

} // namespace

ImageInfo& ImageInfo::instance() {
    static ImageInfo info;
    return info;
}

std::optional<std::filesystem::path> ImageInfo::resolve(std::string_view path) {
    if (path.empty()) {
        return std::nullopt;
    }
    std::filesystem::path direct{path};
    if (direct.is_absolute()) {
        // With an error_code, a path that cannot be examined counts as missing instead of
        // throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(direct, error)) {
            return direct;
        }
        return std::nullopt;
    }
    return Files::instance().fullPath(path);
}

std::optional<Size> ImageInfo::parsePngHeader(std::string_view bytes) {
    if (bytes.size() < kHeaderBytes) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kSignature.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) != kSignature[i]) {
            return std::nullopt;
        }
    }
    if (readBigEndian(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    // The CRC covers the chunk type and data but not the length: 4 + 13 = 17 bytes from offset 12,
    // so the stored value begins at 29.
    if (crc32(bytes.substr(12, 17)) != readBigEndian(bytes, 29)) {
        return std::nullopt;
    }
    std::uint32_t width = readBigEndian(bytes, 16);
    std::uint32_t height = readBigEndian(bytes, 20);
    // PNG limits both to 2^31 - 1; zero is invalid.
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
        return std::nullopt;
    }
    return Size{static_cast<float>(width), static_cast<float>(height)};
}

std::optional<Size> ImageInfo::findImageSize(std::string_view path) {
    if (auto known = m_sizes.find(std::string(path)); known != m_sizes.end()) {
        return known->second;
    }
    auto file = resolve(path);
    if (!file) {
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    std::string header(kHeaderBytes, '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    // A short file, or one that did not open, leaves fewer than 33 bytes here, and
    // parsePngHeader() refuses it by size.
    header.resize(static_cast<std::size_t>(in.gcount()));
    auto size = parsePngHeader(header);
    if (size) {
        m_sizes.emplace(std::string(path), *size);
    }
    return size;
}

Size ImageInfo::imageSize(std::string_view path) {
    if (auto size = findImageSize(path)) {
        return *size;
    }
    // Resolves again only to choose between the two messages.
    if (!resolve(path)) {
        log(LogLevel::Warning, kTag, "picture not found: \"" + std::string(path) + "\"");
    } else {
        log(LogLevel::Warning, kTag, "not a PNG picture: \"" + std::string(path) + "\"");
    }
    return {};
}

void ImageInfo::forget(std::string_view path) {
    m_sizes.erase(std::string(path));
}

void ImageInfo::clear() {
    m_sizes.clear();
}

} // namespace engine

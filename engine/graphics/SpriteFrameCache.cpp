/*
 * Resolves names to sprite frames. addAtlas() reads an atlas file, checks it whole, then stores
 * its frames and enters them in one index shared by the loaded atlases. Lookups go from frame() to
 * findFrame(), which may try a localized variant of the name first, and on to findExactFrame(),
 * which searches the frames in memory before turning to a picture file. The index holds raw
 * pointers to frames owned by the stored atlases, so a change to the atlas list needs a matching
 * change to the index.
 */
#include "engine/graphics/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/graphics/ImageInfo.h"
#include "engine/platform/Files.h"
#include "engine/platform/Localization.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine {

namespace {

constexpr std::string_view kTag = "SpriteFrameCache";

// Reads an array of `count` non-negative numbers.
std::optional<std::vector<float>> readNumbers(const nlohmann::json& value, std::size_t count) {
    if (!value.is_array() || value.size() != count) {
        return std::nullopt;
    }
    std::vector<float> numbers;
    for (const auto& item : value) {
        if (!item.is_number() || item.get<double>() < 0) {
            return std::nullopt;
        }
        numbers.push_back(item.get<float>());
    }
    return numbers;
}

// The frames of an atlas document, or the reason it is refused.
struct ParsedAtlas {
    // Holds references because SpriteFrame::create() returns autoreleased objects, which need an
    // owner to outlast the parsing.
    std::unordered_map<std::string, Ref<SpriteFrame>> frames;
    // Empty means success. When it is set, `frames` may still hold the entries read before the
    // fault and must be ignored.
    std::string error;
};

ParsedAtlas parseAtlas(const std::string& text) {
    ParsedAtlas result;
    // The false argument turns exceptions off: bad JSON gives a discarded value, tested next.
    auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        result.error = "not a JSON object";
        return result;
    }
    auto image = document.find("image");
    if (image == document.end() || !image->is_string() || image->get<std::string>().empty()) {
        result.error = "no \"image\" picture name";
        return result;
    }
    std::string imagePath = image->get<std::string>();
    auto pictureSize = ImageInfo::instance().findImageSize(imagePath);
    if (!pictureSize) {
        result.error = "its picture \"" + imagePath + "\" is missing or not a PNG";
        return result;
    }
    auto frames = document.find("frames");
    if (frames == document.end() || !frames->is_object()) {
        result.error = "no \"frames\" object";
        return result;
    }
    for (const auto& [name, entry] : frames->items()) {
        std::string where = "frame \"" + name + "\": ";
        if (!entry.is_object()) {
            result.error = where + "not an object";
            return result;
        }
        auto rect = entry.contains("rect") ? readNumbers(entry["rect"], 4) : std::nullopt;
        if (!rect || (*rect)[2] <= 0 || (*rect)[3] <= 0) {
            result.error = where + "\"rect\" must be [x, y, width, height] with a positive size";
            return result;
        }
        Rect source{(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]};
        // Compares the rectangle as stored, before rotation is undone, because that is how the
        // picture holds it. In a picture 256 wide, x 200 with width 56 just fits, while width 57
        // is refused.
        if (source.maxX() > pictureSize->width || source.maxY() > pictureSize->height) {
            result.error = where + "\"rect\" lies outside the picture";
            return result;
        }
        bool rotated = false;
        if (entry.contains("rotated")) {
            if (!entry["rotated"].is_boolean()) {
                result.error = where + "\"rotated\" must be true or false";
                return result;
            }
            rotated = entry["rotated"].get<bool>();
        }
        Size shown = rotated ? Size{source.size.height, source.size.width} : source.size;
        // Defaults to the shown size, so an entry without "original" is accepted only with a zero
        // trim. For a rotated 30x80 rectangle the default is 80x30.
        Size original = shown;
        if (entry.contains("original")) {
            auto numbers = readNumbers(entry["original"], 2);
            if (!numbers) {
                result.error = where + "\"original\" must be [width, height]";
                return result;
            }
            original = {(*numbers)[0], (*numbers)[1]};
        }
        Vec2 trim;
        if (entry.contains("trim")) {
            auto numbers = readNumbers(entry["trim"], 2);
            if (!numbers) {
                result.error = where + "\"trim\" must be [x, y]";
                return result;
            }
            trim = {(*numbers)[0], (*numbers)[1]};
        }
        if (trim.x + shown.width > original.width || trim.y + shown.height > original.height) {
            result.error = where + "trimmed pixels lie outside \"original\"";
            return result;
        }
        SpriteFrame* frame = SpriteFrame::create(imagePath, source, rotated, original, trim);
        if (frame == nullptr) {
            result.error = where + "not a valid frame";
            return result;
        }
        result.frames.emplace(name, frame);
    }
    return result;
}

} // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::hasAtlas(std::string_view atlasPath) const {
    return std::any_of(m_atlases.begin(), m_atlases.end(),
                       [&](const Atlas& atlas) { return atlas.path == atlasPath; });
}

bool SpriteFrameCache::addAtlas(std::string_view atlasPath) {
    if (hasAtlas(atlasPath)) {
        return true;
    }
    std::string path(atlasPath);
    auto text = Files::instance().readBytes(path);
    if (!text) {
        logError(kTag, "atlas not found: \"" + path + "\"");
        return false;
    }
    // This cache is not changed until the whole file has been accepted, so a refused atlas leaves
    // the earlier frames as they were.
    ParsedAtlas parsed = parseAtlas(*text);
    if (!parsed.error.empty()) {
        logError(kTag, "atlas \"" + path + "\" refused: " + parsed.error);
        return false;
    }
    // Has to run before the new names are indexed; afterwards each of them would be found and
    // reported as a duplicate.
    for (const auto& [name, frame] : parsed.frames) {
        if (auto earlier = m_atlasIndex.find(name); earlier != m_atlasIndex.end()) {
            log(LogLevel::Warning, kTag,
                "frame \"" + name + "\" of atlas \"" + path +
                    "\" is hidden by the same name in an atlas loaded before");
        }
    }
    m_atlases.push_back({std::move(path), std::move(parsed.frames)});
    for (const auto& [name, frame] : m_atlases.back().frames) {
        // emplace() does not overwrite, which is what makes the earlier atlas win: if two atlases
        // define "a.png", the pointer from the first stays.
        m_atlasIndex.emplace(name, frame.get());
        noteVariant(name);
    }
    return true;
}

void SpriteFrameCache::removeAtlas(std::string_view atlasPath) {
    auto found = std::find_if(m_atlases.begin(), m_atlases.end(),
                              [&](const Atlas& atlas) { return atlas.path == atlasPath; });
    if (found == m_atlases.end()) {
        return;
    }
    m_atlases.erase(found);
    // A full rebuild is needed because the removed atlas may have hidden a frame of the same name
    // in a later one, which now takes its place. Until this call the index may point at frames
    // that the erase has freed.
    rebuildIndex();
}

void SpriteFrameCache::rebuildIndex() {
    m_atlasIndex.clear();
    m_variedNames.clear();
    for (const Atlas& atlas : m_atlases) {
        for (const auto& [name, frame] : atlas.frames) {
            m_atlasIndex.emplace(name, frame.get());
            noteVariant(name);
        }
    }
    // Added frames are not in the index, but their names still count as variants, and the set was
    // emptied above.
    for (const auto& [name, frame] : m_addedFrames) {
        noteVariant(name);
    }
}

void SpriteFrameCache::noteVariant(const std::string& name) {
    // Records the plain form of a variant name, so that findFrame() tries variants only for names
    // known to have one.
    if (std::optional<std::string> plain = Localization::plainName(name)) {
        m_variedNames.insert(std::move(*plain));
    }
}

void SpriteFrameCache::removeAll() {
    m_atlasIndex.clear();
    m_variedNames.clear();
    m_atlases.clear();
    m_addedFrames.clear();
    m_pictureFrames.clear();
}

void SpriteFrameCache::addFrame(std::string name, SpriteFrame* frame) {
    if (frame == nullptr) {
        logError(kTag, "addFrame(\"" + name + "\") without a frame; nothing added");
        return;
    }
    // Must come before the insert, which moves `name` away.
    noteVariant(name);
    m_addedFrames.insert_or_assign(std::move(name), Ref<SpriteFrame>(frame));
}

SpriteFrame* SpriteFrameCache::findFrame(std::string_view name) {
    // A variant that exists only as a picture file is not recorded, so it does not bring a name
    // into this branch. When the current variant has no frame, the plain name below is the
    // fallback.
    if (m_variedNames.find(std::string(name)) != m_variedNames.end()) {
        const std::string variant = Localization::variant();
        if (!variant.empty()) {
            if (SpriteFrame* chosen = findExactFrame(Localization::variantName(name, variant))) {
                return chosen;
            }
        }
    }
    return findExactFrame(name);
}

SpriteFrame* SpriteFrameCache::findExactFrame(std::string_view name) {
    std::string key(name);
    if (auto found = m_atlasIndex.find(key); found != m_atlasIndex.end()) {
        return found->second;
    }
    if (auto found = m_addedFrames.find(key); found != m_addedFrames.end()) {
        return found->second.get();
    }
    // Searched after the atlases and added frames, so a frame loaded later under the same name
    // takes over from a picture frame kept here.
    if (auto found = m_pictureFrames.find(key); found != m_pictureFrames.end()) {
        return found->second.get();
    }
    auto size = ImageInfo::instance().findImageSize(key);
    if (!size) {
        return nullptr;
    }
    SpriteFrame* frame = SpriteFrame::create(key, Rect{{0, 0}, *size}, false, *size, {0, 0});
    if (frame != nullptr) {
        // The map's reference keeps the autoreleased frame alive after this call. Failures are not
        // stored, so an unknown name is looked up afresh next time.
        m_pictureFrames.emplace(std::move(key), frame);
    }
    return frame;
}

SpriteFrame* SpriteFrameCache::frame(std::string_view name) {
    SpriteFrame* found = findFrame(name);
    if (found == nullptr) {
        logError(kTag, "sprite frame not found: \"" + std::string(name) +
                           "\" (in no loaded atlas, and no picture file of that name)");
    }
    return found;
}

} // namespace engine

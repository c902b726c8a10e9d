// A contact sheet of an atlas, for looking at the art: every frame on a felt background,
// enlarged, with a few cards put together the way the card layouts do.

#include "Atlas.h"
#include "Context.h"
#include "Painter.h"
#include "Palette.h"
#include "Png.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <png.h>

namespace art {

namespace {

Canvas readPng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        std::fprintf(stderr, "velloran_art: cannot read %s\n", file.c_str());
        std::exit(1);
    }
    // The begin call has filled in the file's own format. Overwriting it makes libpng convert to
    // four 8-bit channels, and PNG_IMAGE_SIZE depends on it, so this must come before the buffer
    // is sized.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr);
    Canvas c(static_cast<int>(image.width), static_cast<int>(image.height));
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            // Rows are packed without padding because the read passes a stride of 0. In an image
            // 100 pixels wide, pixel (5, 2) starts at byte (2 * 100 + 5) * 4 = 820.
            const unsigned char* s = &bytes[(static_cast<std::size_t>(y) * c.width() + x) * 4];
            c.blend(x, y, {s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, s[3] / 255.0f}, 1);
        }
    }
    return c;
}

// Cuts a rectangle out by drawing the whole sheet shifted left and up, so that (x, y) lands on the
// new canvas's origin.
Canvas crop(const Canvas& sheet, int x, int y, int w, int h) {
    Canvas c(w, h);
    c.draw(sheet, static_cast<float>(-x), static_cast<float>(-y));
    return c;
}

} // namespace

void drawSheet(const std::filesystem::path& atlasJson, const std::filesystem::path& searchDir,
               const std::filesystem::path& outFile, float scale) {
    std::ifstream in(atlasJson);
    const nlohmann::json doc = nlohmann::json::parse(in);
    const Canvas sheet = readPng(searchDir / doc["image"].get<std::string>());
    // The map sorts by name, so the order on the sheet does not depend on the order in the JSON.
    std::map<std::string, Canvas> frames;
    for (const auto& [name, frame] : doc["frames"].items()) {
        const auto& r = frame["rect"];
        frames.emplace(name, crop(sheet, r[0], r[1], r[2], r[3]));
    }
    const int columns = 8;
    float cellW = 0, cellH = 0;
    for (const auto& [name, c] : frames) {
        // All cells share the size of the largest enlarged frame, capped at 260 pixels a side. At
        // scale 2 a 200 by 100 frame asks for 260 by 200.
        cellW = std::max(cellW, std::min(260.0f, c.width() * scale));
        cellH = std::max(cellH, std::min(260.0f, c.height() * scale));
    }
    // Rounds up: 17 frames give (17 + 7) / 8 = 3 rows.
    const int rows = static_cast<int>((frames.size() + columns - 1) / columns);
    const bool cards = frames.count("card_front.png") > 0;
    const int extra = cards ? static_cast<int>(130 * scale) : 0;
    Canvas out(static_cast<int>(columns * (cellW + 10) + 10),
               static_cast<int>(rows * (cellH + 10) + 10 + extra));
    out.fill(
        0, 0, out.width(), out.height(), [](float, float) { return -1.0f; }, palette::kFelt);
    int i = 0;
    for (const auto& [name, c] : frames) {
        // One factor for both axes keeps the proportions. For a 200 by 100 frame at scale 2 it is
        // min(2, 1.3, 2.6) = 1.3.
        const float s = std::min({scale, 260.0f / c.width(), 260.0f / c.height()});
        const float x = 10 + (i % columns) * (cellW + 10);
        const float y = 10 + static_cast<float>(i / columns) * (cellH + 10);
        paint::roundRectStroke(out, x + cellW / 2, y + cellH / 2, cellW, cellH, 4, 1,
                               palette::kWhite.withAlpha(0.25f));
        out.draw(c, x + (cellW - c.width() * s) / 2, y + (cellH - c.height() * s) / 2, s, s);
        ++i;
    }
    if (cards) {
        // Cards as the card layouts compose them: shadow, face, rank, small and big pip.
        const float top = rows * (cellH + 10) + 10;
        const int samples[][2] = {{1, 1}, {2, 10}, {3, 12}, {4, 13}, {1, 7}, {2, 11}};
        for (int k = 0; k < 6; ++k) {
            const float x = 10 + k * 95 * scale;
            const float y = top + 5;
            // Places a frame by its centre, (fx, fy), in unscaled card coordinates; `scale`
            // enlarges offset and picture alike. `at` throws for an unknown name, so an atlas with
            // card_front.png must also hold the other frames named here.
            auto put = [&](const std::string& name, float fx, float fy, float s) {
                const Canvas& c = frames.at(name);
                out.draw(c, x + (fx - c.width() * s / 2) * scale,
                         y + (fy - c.height() * s / 2) * scale, s * scale, s * scale);
            };
            const int suit = samples[k][0], rank = samples[k][1];
            put("card_shadow.png", 42, 57, 1);
            if (k == 5) {
                put("wildbrand.png", 39, 54, 1);
                continue;
            }
            put("card_front.png", 39, 54, 1);
            // Odd suits take the rank pictures of set 1 and even suits those of set 2, so {2, 10}
            // shows A_2_10.png.
            put("A_" + std::to_string(suit % 2 == 1 ? 1 : 2) + "_" + std::to_string(rank) + ".png",
                16, 20, 1);
            put("A_type1_" + std::to_string(suit) + ".png", 16, 44, 0.4f);
            put("A_type1_" + std::to_string(suit) + ".png", 46, 72, 1.0f);
        }
        // The back fills the seventh place, after samples 0 to 5, and is placed by its corner, not
        // its centre.
        out.draw(frames.at("card_back.png"), 10 + 6 * 95 * scale, top + 5, scale, scale);
    }
    writePng(out, outFile);
}

} // namespace art

/*
 * Collects named frames in memory and lays them out on one sheet when asked to write. add only
 * stores a frame, so all frames have to be added before write, which sizes the sheet, places the
 * frames in rows, draws them and saves the picture with its JSON. A repeated name or a JSON file
 * that cannot be written ends the whole program with exit code 1.
 */
#include "Atlas.h"

#include "Png.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>

namespace art {

void Atlas::add(std::string name, Canvas frame) {
    for (const Entry& e : m_frames) {
        if (e.name == name) {
            std::fprintf(stderr, "velloran_art: frame %s drawn twice\n", name.c_str());
            std::exit(1);
        }
    }
    m_frames.push_back({std::move(name), std::move(frame)});
}

void Atlas::write(const std::filesystem::path& outputDir, const std::string& jsonName) const {
    constexpr int kPad = 2; // keeps bilinear sampling from bleeding between frames
    long area = 0;
    int widest = 0;
    for (const Entry& e : m_frames) {
        area += static_cast<long>(e.canvas.width() + kPad) * (e.canvas.height() + kPad);
        widest = std::max(widest, e.canvas.width() + kPad);
    }
    int sheetWidth = 256;
    // Doubles the width until a square of that side holds the padded area with 30 percent to spare
    // for gaps in the rows. An area of 100000 needs 130000, so 256 (65536) is too small and 512
    // (262144) is taken. The height is not rounded to a power of two.
    while (static_cast<long>(sheetWidth) * sheetWidth < area * 1.3 || sheetWidth < widest) {
        sheetWidth *= 2;
    }

    std::vector<std::size_t> order(m_frames.size());
    std::iota(order.begin(), order.end(), 0);
    // Frames of similar height share a row and waste less space. The stable sort keeps equal
    // heights in the order they were added, so the same frames give the same layout.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return m_frames[a].canvas.height() > m_frames[b].canvas.height();
    });
    struct Place {
        int x, y;
    };
    std::vector<Place> places(m_frames.size());
    int x = kPad, y = kPad, rowHeight = 0;
    for (std::size_t i : order) {
        const Canvas& c = m_frames[i].canvas;
        if (x + c.width() + kPad > sheetWidth) {
            x = kPad;
            y += rowHeight + kPad;
            rowHeight = 0;
        }
        // Stored under the frame's own index, not its sorted rank, because the drawing loop below
        // walks the frames in the order they were added.
        places[i] = {x, y};
        x += c.width() + kPad;
        rowHeight = std::max(rowHeight, c.height());
    }
    const int sheetHeight = y + rowHeight + kPad;

    Canvas sheet(sheetWidth, sheetHeight);
    nlohmann::json frames = nlohmann::json::object();
    for (std::size_t i = 0; i < m_frames.size(); ++i) {
        const Canvas& c = m_frames[i].canvas;
        sheet.draw(c, static_cast<float>(places[i].x), static_cast<float>(places[i].y));
        frames[m_frames[i].name] = {{"rect", {places[i].x, places[i].y, c.width(), c.height()}}};
    }
    writePng(sheet, outputDir / m_image);
    const nlohmann::json doc = {{"image", m_image}, {"frames", frames}};
    const std::filesystem::path jsonPath = outputDir / jsonName;
    std::filesystem::create_directories(jsonPath.parent_path());
    std::ofstream out(jsonPath);
    out << doc.dump(1) << '\n';
    if (!out) {
        std::fprintf(stderr, "velloran_art: cannot write %s\n", jsonPath.c_str());
        std::exit(1);
    }
}

} // namespace art

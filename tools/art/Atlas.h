#pragma once

#include "Canvas.h"

#include <filesystem>
#include <string>
#include <vector>

namespace art {

// Sprite frames collected under their names and packed into one atlas picture with its
// JSON description (the engine's atlas format): frames stay upright and untrimmed, so a
// frame's size is the size it was drawn at.
class Atlas {
public:
    // `image` is the atlas picture's resource name ("GameUI/ui.png").
    explicit Atlas(std::string image) : m_image(std::move(image)) {}

    // Adds a frame; a name given twice is a programming error (the program stops).
    void add(std::string name, Canvas frame);

    // Packs the frames (tallest first, in rows) and writes the picture and `jsonName`
    // below `outputDir`.
    void write(const std::filesystem::path& outputDir, const std::string& jsonName) const;

private:
    struct Entry {
        std::string name;
        Canvas canvas;
    };
    std::string m_image;
    std::vector<Entry> m_frames;
};

} // namespace art

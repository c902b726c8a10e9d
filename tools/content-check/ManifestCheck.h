#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {
class Node;
}

// Checks the shipped content against the manifest of everything the game looks up by name
// (assets "manifest.json"): each layout builds, and holds every node path, widget kind and
// tagged child the game uses; every level of the section table (and the tutorial second
// layouts) has a layout the deal can use: at least one card place, names of an id and cover
// ids that exist, no more random places than the deck leaves, and a stock; and, unless media
// are skipped, every sprite frame, picture file, animation file (with its armatures, bones
// and movements, and their lengths where the game relies on them) and sound exists, as does
// every picture a listed layout names.
//
// Reads through the engine's resource search paths (assets, then the generated media), as
// the game does. Used by velloran_content_check and the tests of the shipped content.
class ManifestCheck {
public:
    struct Options {
        std::string manifest = "manifest.json";
        bool media = true; // frames, pictures, animations and sounds
    };

    explicit ManifestCheck(Options options);

    // Runs every check; true when no error was found.
    bool run();

    [[nodiscard]] const std::vector<std::string>& errors() const { return m_errors; }

    // The node at a "/"-separated path of child names below root, or nullptr.
    [[nodiscard]] static engine::Node* nodeAt(engine::Node& root, const std::string& path);
    // True when the node is of the widget kind ("Widget", "Button", "ImageView", "Text",
    // "TextAtlas", "LoadingBar", "ListView", "Node"); false for an unknown kind.
    [[nodiscard]] static bool isKind(const engine::Node& node, const std::string& kind);

private:
    void checkLayout(const std::string& path, const nlohmann::json& expected);
    void checkLayoutPictures(const std::string& path);
    void checkLevels(const nlohmann::json& levels);
    void checkLevel(const std::string& where, const std::string& file, int stock);
    void checkFrames(const nlohmann::json& frames);
    void checkFiles(const nlohmann::json& files, const char* what);
    void checkAnimations(const nlohmann::json& files, const nlohmann::json& armatures);

    void error(std::string message) { m_errors.push_back(std::move(message)); }

    Options m_options;
    std::vector<std::string> m_errors;
};

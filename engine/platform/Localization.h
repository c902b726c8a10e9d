#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How a game puts the player's language into its layouts and pictures. The engine knows no
// language of its own; the game installs two hooks:
//
// - Texts. A text label of a layout file may name a text id ("textId", docs/layout-format.md);
//   the layout reader shows what the game's lookup returns for that id. Without a lookup, or
//   when it returns an empty text, the label keeps the layout's own "text".
// - Pictures. A sprite frame may come in variants named "<stem>@<variant>.<ext>" beside the
//   plain "<stem>.<ext>" ("free@CH.png" beside "free.png"). Looking up the plain name gives
//   the variant that the game's chooser names, when the sprite-frame cache has it, and the
//   plain frame otherwise. The chooser is asked on each lookup of a name that has variants,
//   and only then, so a game may ask its host every time.
//
// Both hooks are asked at the moment a label or picture is made: a layout built again
// shows the language of that moment. Main thread only.
class Localization {
public:
    using TextLookup = std::function<std::string(int id)>;
    using VariantChooser = std::function<std::string()>;

    // An empty function removes the hook.
    static void setTextLookup(TextLookup lookup);
    static void setVariantChooser(VariantChooser chooser);
    [[nodiscard]] static bool hasTextLookup();

    // The game's text for the id; nothing without a lookup or for an empty answer.
    [[nodiscard]] static std::optional<std::string> text(int id);
    // The picture variant the player reads; "" (the plain pictures) without a chooser.
    [[nodiscard]] static std::string variant();

    // "free.png" with "CH" gives "free@CH.png", "title" gives "title@CH"; an empty variant
    // gives the name itself.
    [[nodiscard]] static std::string variantName(std::string_view name, std::string_view variant);
    // The plain name a variant stands in for ("free@CH.png" gives "free.png"); nothing for a
    // name that is not a variant.
    [[nodiscard]] static std::optional<std::string> plainName(std::string_view name);
};

} // namespace engine

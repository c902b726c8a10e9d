/*
 * Holds the game's two language hooks and converts between plain and variant picture names. The
 * hooks are process-wide and may be absent, which the callers see as no text or an empty variant.
 * The name functions use no hook and split a name at the same place, just before its extension.
 */
#include "engine/platform/Localization.h"

namespace engine {

namespace {

Localization::TextLookup& textLookup() {
    static Localization::TextLookup lookup;
    return lookup;
}

Localization::VariantChooser& variantChooser() {
    static Localization::VariantChooser chooser;
    return chooser;
}

// Where a name's extension starts ("free.png" -> 4), or its end when it has none. A dot in a
// folder name is not an extension.
std::size_t extensionStart(std::string_view name) {
    // In "ui.v2/free" the last dot (2) lies before the last slash (5), so the name has no
    // extension and its full length is returned.
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return name.size();
    }
    return dot;
}

} // namespace

void Localization::setTextLookup(TextLookup lookup) {
    textLookup() = std::move(lookup);
}

void Localization::setVariantChooser(VariantChooser chooser) {
    variantChooser() = std::move(chooser);
}

bool Localization::hasTextLookup() {
    return static_cast<bool>(textLookup());
}

std::optional<std::string> Localization::text(int id) {
    if (!textLookup()) {
        return std::nullopt;
    }
    std::string found = textLookup()(id);
    if (found.empty()) {
        return std::nullopt;
    }
    return found;
}

std::string Localization::variant() {
    return variantChooser() ? variantChooser()() : std::string();
}

std::string Localization::variantName(std::string_view name, std::string_view variant) {
    if (variant.empty()) {
        return std::string(name);
    }
    // For "free.png" and "CH" the split is at 4: "free", then "@CH", then ".png".
    const std::size_t at = extensionStart(name);
    std::string out(name.substr(0, at));
    out.append("@").append(variant).append(name.substr(at));
    return out;
}

std::optional<std::string> Localization::plainName(std::string_view name) {
    const std::size_t at = extensionStart(name);
    const std::size_t mark = name.rfind('@', at);
    const std::size_t slash = name.rfind('/');
    // Both stem and variant must be non-empty, so "@CH.png", "free@.png" and "ui/@CH.png" are not
    // variants. The slash test also rejects a mark that belongs to a folder name.
    if (mark == std::string_view::npos || mark == 0 || mark + 1 >= at ||
        (slash != std::string_view::npos && mark <= slash + 1)) {
        return std::nullopt;
    }
    std::string out(name.substr(0, mark));
    out.append(name.substr(at));
    return out;
}

} // namespace engine

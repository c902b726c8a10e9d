/*
 * Measures texts against their boxes, with run() as the entry point. It reads the manifest, sends
 * each "GameUI/" layout through checkLayout, then measures the labels in codeLabels(). checkLayout
 * works by swapping the text lookup of engine::Localization before each build: once to find labels
 * without a language id, then once per column of kColumns. Every measurement goes through
 * checkLabel, which counts it and turns a reason from overflow() into an error. The font has to be
 * loaded and the language table readable before any of this.
 */
#include "tools/content-check/TextFitCheck.h"

#include "data/TextFill.h"
#include "data/swCsvMgr.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/Files.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Node.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>

namespace {

// Room for rounding when a text fills its box exactly.
constexpr float kTolerance = 0.5f;
// What placeholders are measured with: wider than any count or score the game fills in.
constexpr int kWidestNumber = 888;
// The text that stands for a language id while looking for labels without one.
constexpr const char* kIdMark = "\x01id";

struct Column {
    const char* name;
    // Pointer to the record's member for this language, so one loop over kColumns serves all
    // three.
    std::string swCsvlanguageRecord::*text;
};
constexpr Column kColumns[] = {{"EN", &swCsvlanguageRecord::EN},
                               {"CH", &swCsvlanguageRecord::CH},
                               {"TW", &swCsvlanguageRecord::TW}};

// A label that the code fills with other rows than its layout names.
struct FilledLabel {
    const char* layout;
    // Compared for equality with the paths collectLabels builds, so it leaves out the root's own
    // name, as in "bg/des".
    const char* node; // path below the layout's root
    // A function rather than a list, so the table is read when the label is met and not when the
    // static list is built.
    std::function<std::vector<int>()> ids;
};

// Labels the code makes itself, with the box it gives them.
struct CodeLabel {
    const char* what;
    std::vector<int> ids;
    float fontSize;
    engine::Size box;
};

std::vector<int> taskDescriptions() {
    std::vector<int> ids;
    for (const auto& [id, task] : swCsvMgr::CreateInstance()->GetCsvdailytask()->records()) {
        ids.push_back(task.des);
    }
    return ids;
}

const std::vector<FilledLabel>& filledLabels() {
    static const std::vector<FilledLabel> labels = {
        {"GameUI/TaskItem.csb", "bg/des", taskDescriptions},
    };
    return labels;
}

const std::vector<CodeLabel>& codeLabels() {
    // The tutorial overlay's box is the window's width less 50 by 250 (at the design width);
    // the toast grows with its text but must stay inside the window.
    static const std::vector<CodeLabel> labels = {
        {"tutorial", {501, 502, 503, 504}, 34, {670, 250}},
        {"toast", {1}, 40, {680, 0}},
    };
    return labels;
}

// Digits, spaces and ASCII punctuation do not count, so a label showing "0/10" needs no language
// id, while "Lv 3" does.
bool hasLetters(const std::string& text) {
    for (char32_t c : engine::decodeUtf8(text)) {
        if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c >= 0x2E80) {
            return true;
        }
    }
    return false;
}

// Characters from U+2E80 up, Chinese ones included, may stand at a line break without a space;
// overflow() ends a word at each of them.
bool isWide(char32_t c) {
    return c >= 0x2E80;
}

// Every label below the node, with its path from the layout's root.
void collectLabels(engine::Node& node, const std::string& path,
                   std::vector<std::pair<std::string, engine::Text*>>& out) {
    // The root is not listed itself. A child "bg" of the root gets the path "bg" and its child
    // "des" gets "bg/des"; labels are searched for further labels too.
    for (engine::Node* child : node.children()) {
        const std::string childPath = path.empty() ? child->name() : path + "/" + child->name();
        if (auto* label = dynamic_cast<engine::Text*>(child)) {
            out.emplace_back(childPath, label);
        }
        collectLabels(*child, childPath, out);
    }
}

// A missing row and an empty cell both come back as an empty string, so callers cannot tell them
// apart.
std::string languageColumn(int id, const Column& column) {
    const swCsvlanguageRecord* row = swCsvMgr::CreateInstance()->GetCsvlanguage()->GetByID(id);
    return row == nullptr ? std::string() : row->*column.text;
}

std::string filled(const std::string& text) {
    return textfill::fill(text, {kWidestNumber, kWidestNumber, kWidestNumber});
}

// Whole numbers keep the messages short, but the comparison is done unrounded: a width of 100.4 in
// a box of 99.8 fails and is reported as 100 in 100.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

} // namespace

TextFitCheck::TextFitCheck(Options options) : m_options(std::move(options)) {}

std::string TextFitCheck::overflow(const std::string& text, float fontSize, engine::Size box) {
    const engine::Font& font = engine::Font::instance();
    // A word may not be broken: each run of letters between spaces must fit a line alone.
    std::u32string word;
    // The added space ends the last word, which would otherwise never be measured.
    for (char32_t c : engine::decodeUtf8(text + " ")) {
        // A wide character closes the word before it and is not measured here; the check of the
        // laid-out width below covers it.
        if (c == U' ' || c == U'\n' || isWide(c)) {
            if (!word.empty() && font.lineWidth(word, fontSize) > box.width + kTolerance) {
                return "the word \"" + engine::encodeUtf8(word) + "\" is " +
                       number(font.lineWidth(word, fontSize)) + " wide, the box " +
                       number(box.width);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    // Height 0 is passed so that the layout wraps at the box's width without a height limit; the
    // height is compared afterwards.
    const engine::TextLayout layout = engine::TextLayout::layout(text, fontSize, {box.width, 0});
    const float height = box.height > 0 ? box.height : font.lineHeight(fontSize);
    // With a box height of 0, as the toast has, the room is one line height, so text wrapping to
    // two lines fails.
    const float needed = font.lineHeight(fontSize) * static_cast<float>(layout.lines().size());
    if (needed > height + kTolerance) {
        return std::to_string(layout.lines().size()) + " lines (" + number(needed) +
               " high) in a box " + number(box.width) + " x " + number(height) + "; one line is " +
               number(font.lineWidth(text, fontSize)) + " wide";
    }
    if (layout.textWidth() > box.width + kTolerance) {
        return "a line " + number(layout.textWidth()) + " wide in a box " + number(box.width) +
               " wide";
    }
    return {};
}

void TextFitCheck::checkLabel(const std::string& where, const std::string& text, float fontSize,
                              engine::Size box) {
    ++m_measured;
    const std::string problem = overflow(text, fontSize, box);
    if (!problem.empty()) {
        m_errors.push_back(where + ": \"" + text + "\" does not fit: " + problem);
    }
}

void TextFitCheck::checkLayout(const std::string& path) {
    engine::LayoutReader& reader = engine::LayoutReader::instance();
    // Labels that show words of their own, not a language text.
    engine::Localization::setTextLookup([](int) { return std::string(kIdMark); });
    engine::Ref<engine::Node> marked(reader.build(path));
    if (!marked) {
        m_errors.push_back(path + ": does not build");
        return;
    }
    // Plain pointers into the tree that `marked` holds, so they must not be used after it is gone.
    std::vector<std::pair<std::string, engine::Text*>> labels;
    collectLabels(*marked, "", labels);
    for (const auto& [node, label] : labels) {
        const std::string where = path + " " + node;
        // A label that took its text from the lookup now shows exactly the mark; anything else
        // with letters is text written into the layout.
        if (label->text() != kIdMark && hasLetters(label->text())) {
            m_errors.push_back(where + ": shows \"" + label->text() +
                               "\", not a language text (give it a textId)");
        }
        // Reported once here, from the marked build; the language loop skips such labels, since
        // there is no box to measure against. An empty label passes.
        if (!label->hasFixedArea() && !label->text().empty()) {
            m_errors.push_back(where + ": has no box (text area) to fit its text in");
        }
    }

    for (const Column& column : kColumns) {
        std::vector<int> missing;
        // The lookup must be in place before the build below, which asks it for texts. Ids with no
        // text are gathered on the way, one entry per request, so an id asked for twice is
        // reported twice.
        engine::Localization::setTextLookup([&column, &missing](int id) {
            std::string text = languageColumn(id, column);
            if (text.empty()) {
                missing.push_back(id);
            }
            return filled(text);
        });
        engine::Ref<engine::Node> root(reader.build(path));
        for (int id : missing) {
            m_errors.push_back(path + ": language " + std::to_string(id) + " has no " +
                               column.name + " text");
        }
        std::vector<std::pair<std::string, engine::Text*>> shown;
        collectLabels(*root, "", shown);
        for (const auto& [node, label] : shown) {
            // An empty text has nothing to measure, and if its language row was empty that was
            // reported just above.
            if (!label->hasFixedArea() || label->text().empty()) {
                continue;
            }
            const std::string where = path + " " + node + " (" + column.name + ")";
            checkLabel(where, label->text(), label->fontSize(), label->textAreaSize());
            // The layout's own text has been measured by now; the rows the code may put there are
            // measured in addition, with the same font size and box.
            for (const FilledLabel& other : filledLabels()) {
                if (path != other.layout || node != other.node) {
                    continue;
                }
                for (int id : other.ids()) {
                    checkLabel(where + " language " + std::to_string(id),
                               filled(languageColumn(id, column)), label->fontSize(),
                               label->textAreaSize());
                }
            }
        }
    }
    // The last lookup refers to a `missing` list that no longer exists, so it must not stay
    // installed.
    engine::Localization::setTextLookup({});
}

bool TextFitCheck::run() {
    // Errors and count start afresh, so run() can be called again on the same object.
    m_errors.clear();
    m_measured = 0;
    const auto text = engine::Files::instance().readBytes(m_options.manifest);
    // With exceptions turned off, malformed JSON gives a discarded value, which is not an object
    // and so ends in the same error as a missing file.
    const nlohmann::json manifest =
        text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!manifest.is_object() || !manifest.contains("layouts") ||
        !manifest["layouts"].is_object()) {
        m_errors.push_back("manifest " + m_options.manifest + " not found or without layouts");
        return false;
    }
    if (!engine::Font::instance().isLoaded()) {
        m_errors.push_back("no font to measure with");
        return false;
    }
    // The keys are the layout paths; the values are not used here. rfind with position 0 tests for
    // the prefix without searching the rest of the path.
    for (const auto& [path, expected] : manifest["layouts"].items()) {
        if (path.rfind("GameUI/", 0) == 0) {
            checkLayout(path);
        }
    }
    // These labels are in no layout file, so their boxes come from codeLabels(). Five ids in three
    // columns add 15 to the measured count.
    for (const CodeLabel& label : codeLabels()) {
        for (int id : label.ids) {
            for (const Column& column : kColumns) {
                checkLabel(std::string(label.what) + " language " + std::to_string(id) + " (" +
                               column.name + ")",
                           filled(languageColumn(id, column)), label.fontSize, label.box);
            }
        }
    }
    return m_errors.empty();
}

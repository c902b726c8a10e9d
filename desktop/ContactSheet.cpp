/*
 * Renders the chosen screens of the game in each chosen language to PNG files, then gathers them
 * into one overview picture per language and an HTML page. writeContactSheet loops over languages
 * and shots and gives each shot its own SheetRun, which fixes language, country, clock and random
 * seed and starts the game on a temporary directory. The shot's own steps then drive that game
 * through a SheetStage, which passes time frame by frame and injects touches. Director, clock and
 * device language are shared by the whole process, so runs must follow one another and never
 * overlap.
 */
#include "desktop/ContactSheet.h"

#include "desktop/Game.h"
#include "desktop/SceneQuery.h"
#include "desktop/SheetShots.h"
#include "desktop/SimulatedHost.h"
#include "engine/audio/SilentAudio.h"
#include "engine/graphics/Image.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Random.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>

namespace desktop {

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
// Loading takes 3.5 s and the map fades in for 0.5 s; a map that is not there after this
// long is not coming.
constexpr double kMapDeadlineSeconds = 20;
// With the default frame of 720 by 1280 pixels, shrinking by 3 gives overview cells of 240 by 426.
constexpr int kOverviewColumns = 6;
constexpr int kOverviewShrink = 3;
constexpr int kOverviewGap = 16;

// Returns an empty path on failure; bringUp reports that, and the destructor takes it as nothing
// to delete. mkdtemp overwrites the X characters in place, so it needs a writable string.
std::filesystem::path makeTemporaryDirectory() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) {
        base = "/tmp";
    }
    std::string pattern = (base / "velloran-sheet-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

// An empty selection means no filter. A name that matches nothing selects nothing and raises no
// error.
bool chosen(const std::vector<std::string>& names, const std::string& name) {
    return names.empty() || std::find(names.begin(), names.end(), name) != names.end();
}

// The picture shrunk by a whole factor, each pixel the mean of its block.
std::vector<std::uint8_t> shrink(const engine::Image& image, int factor, int& width, int& height) {
    // Whole division drops rows and columns that do not fill a block: 1280 / 3 gives 426, leaving
    // out the last 2 rows.
    width = image.width() / factor;
    height = image.height() / factor;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int channel = 0; channel < 4; ++channel) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy) {
                    for (int dx = 0; dx < factor; ++dx) {
                        sum += image.pixel(x * factor + dx, y * factor + dy)[channel];
                    }
                }
                // A 3 by 3 block sums to at most 9 * 255 = 2295, so the truncated mean fits a
                // byte.
                out[(static_cast<std::size_t>(y) * width + x) * 4 + channel] =
                    static_cast<std::uint8_t>(sum / (factor * factor));
            }
        }
    }
    return out;
}

// Every picture of one language in a grid, in the order of the shots.
bool writeOverview(const std::vector<std::filesystem::path>& pictures,
                   const std::filesystem::path& file) {
    std::vector<std::shared_ptr<const engine::Image>> images;
    for (const auto& picture : pictures) {
        std::ifstream in(picture, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A picture that cannot be decoded is left out, and the ones after it move up a cell.
        if (auto image = engine::Image::decodePng(bytes, picture.string())) {
            images.push_back(std::move(image));
        }
    }
    if (images.empty()) {
        return false;
    }
    // The first picture sets the cell size for all; the copy below crops larger ones to it, and
    // smaller ones leave background showing.
    const int cellW = images.front()->width() / kOverviewShrink;
    const int cellH = images.front()->height() / kOverviewShrink;
    // Fewer than six pictures make a narrower sheet. Rows round up: 8 pictures in 6 columns give
    // (8 + 5) / 6 = 2.
    const int columns = std::min(kOverviewColumns, static_cast<int>(images.size()));
    const int rows = (static_cast<int>(images.size()) + columns - 1) / columns;
    // One gap goes with each cell and one more closes the far edge: 6 columns of 240 give 6 * 256
    // + 16 = 1552 pixels.
    const int sheetW = columns * (cellW + kOverviewGap) + kOverviewGap;
    const int sheetH = rows * (cellH + kOverviewGap) + kOverviewGap;
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(sheetW) * sheetH * 4, 48);
    // The fill above set the alpha bytes to 48 as well; raising every fourth byte to 255 makes the
    // grey background opaque.
    for (std::size_t i = 3; i < sheet.size(); i += 4) {
        sheet[i] = 255;
    }
    for (std::size_t i = 0; i < images.size(); ++i) {
        int w = 0;
        int h = 0;
        const std::vector<std::uint8_t> small = shrink(*images[i], kOverviewShrink, w, h);
        // Pictures run left to right, then down: with 6 columns, index 7 lands in column 1 of row
        // 1, its left edge at 16 + 256 = 272.
        const int left = kOverviewGap + static_cast<int>(i % columns) * (cellW + kOverviewGap);
        const int top = kOverviewGap + static_cast<int>(i / columns) * (cellH + kOverviewGap);
        for (int y = 0; y < std::min(h, cellH); ++y) {
            // Copied row by row because the two buffers have different row lengths, w pixels
            // against sheetW.
            std::copy_n(&small[static_cast<std::size_t>(y) * w * 4], std::min(w, cellW) * 4,
                        &sheet[(static_cast<std::size_t>(top + y) * sheetW + left) * 4]);
        }
    }
    return engine::Image(sheetW, sheetH, std::move(sheet)).savePng(file);
}

// A page with every picture under its name, one section per language.
void writeIndex(const std::filesystem::path& directory,
                const std::vector<std::pair<std::string, std::vector<std::string>>>& written) {
    std::ofstream page(directory / "index.html");
    page << "<!doctype html>\n<meta charset=\"utf-8\">\n<title>Velloran contact sheet</title>\n"
            "<style>body{background:#303030;color:#eee;font-family:sans-serif}"
            "figure{display:inline-block;margin:8px}img{width:240px;display:block}</style>\n";
    for (const auto& [language, shots] : written) {
        page << "<h2>" << language << "</h2>\n";
        for (const std::string& shot : shots) {
            // The links are relative to the page, so the whole directory can be moved without
            // breaking them.
            page << "<figure><a href=\"" << language << '/' << shot << ".png\"><img src=\""
                 << language << '/' << shot << ".png\"></a><figcaption>" << shot
                 << "</figcaption></figure>\n";
        }
    }
}

} // namespace

const std::vector<SheetLanguage>& sheetLanguages() {
    // Both Chinese entries set the same device language, so only the country tells them apart.
    // Being static, the list outlives the call and the returned reference stays valid.
    static const std::vector<SheetLanguage> languages = {
        {"en", engine::Language::English, "US"},
        {"zh_CN", engine::Language::Chinese, "CN"},
        {"zh_TW", engine::Language::Chinese, "TW"},
    };
    return languages;
}

void SheetStage::wait(double seconds) {
    // Rounds to the nearest frame but runs at least one, so wait(0) still steps the game; 0.5 s is
    // 30 frames.
    const long count = std::max(1L, std::lround(seconds / kFrameSeconds));
    for (long i = 0; i < count; ++i) {
        m_run.frame(static_cast<float>(kFrameSeconds));
    }
}

bool SheetStage::tap(std::initializer_list<std::string> path) {
    std::string error;
    engine::Node* node = findNode(std::vector<std::string>(path), error);
    if (node == nullptr) {
        return fail("tap: " + error);
    }
    if (!node->isVisibleInTree()) {
        return fail("tap: " + node->name() + " is hidden");
    }
    const engine::Vec2 point = engine::HeadlessDriver::windowPointOf(*node);
    engine::TouchDispatcher& touches = engine::Director::instance().touchDispatcher();
    // No frame runs between press and release, nor after them, so a step that needs the tap's
    // effect on screen has to wait for it.
    touches.touchBegan(0, point);
    touches.touchEnded(0, point);
    return true;
}

void SheetStage::drag(engine::Vec2 from, engine::Vec2 to, double seconds) {
    engine::TouchDispatcher& touches = engine::Director::instance().touchDispatcher();
    const long count = std::max(1L, std::lround(seconds / kFrameSeconds));
    touches.touchBegan(0, from);
    // Counting from 1 makes the last move use t = 1, so the finger has reached `to` before it is
    // released there.
    for (long i = 1; i <= count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        touches.touchMoved(0, from + (to - from) * t);
        m_run.frame(static_cast<float>(kFrameSeconds));
    }
    touches.touchEnded(0, to);
}

engine::Scene* SheetStage::scene() const {
    return engine::Director::instance().runningScene();
}

bool SheetStage::fail(std::string message) {
    m_error = std::move(message);
    return false;
}

// Language, country, clock and seed are set here, before bringUp launches the game, so that
// start-up code already sees them. They are not restored at the end; the next SheetRun sets its
// own.
SheetRun::SheetRun(const SheetLanguage& language, SimulatedHost& host, engine::Size frameSize)
    : m_host(host), m_frameSize(frameSize), m_directory(makeTemporaryDirectory()) {
    engine::Device::setLanguageOverride(language.language);
    m_host.settings().country = language.country;
    engine::Clock::setOverrideMillis(kStartEpochSeconds * 1000);
    engine::seedRandom(kSeed);
}

SheetRun::~SheetRun() {
    // The game must end before its directory is removed, because scenes may still store values as
    // they exit.
    m_run.reset();
    if (!m_directory.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_directory, ignored);
    }
}

bool SheetRun::bringUp(const SheetShot& shot, std::string& error) {
    if (m_directory.empty()) {
        error = "no temporary data directory can be made";
        return false;
    }
    // Comes before the GameRun, whose constructor already launches the game.
    engine::SilentAudio::install();
    RunSettings settings;
    settings.dataDirectory = m_directory;
    settings.frameSize = m_frameSize;
    // The overridden clock advances by each frame's length, so the time the game reads depends on
    // the frames stepped and not on the machine's speed.
    settings.clockFollowsGameTime = true;
    m_run = std::make_unique<GameRun>(settings, m_host);
    if (!m_run->ok()) {
        error = "the game did not start: " + m_run->error();
        return false;
    }
    // The game has launched, but this run has not stepped a frame yet, so changes made here are in
    // place before loading proceeds.
    if (shot.prepare) {
        shot.prepare();
    }
    SheetStage stage(*m_run);
    if (shot.waitsForMap) {
        while (!game::readyForLevel()) {
            // Measured in game time, about 1200 frames, so a slow machine does not run into the
            // limit sooner.
            if (m_run->time() > kMapDeadlineSeconds) {
                error = "the map did not show";
                return false;
            }
            stage.wait(kFrameSeconds);
        }
    }
    if (shot.show && !shot.show(stage)) {
        // A shot may return false without calling fail(), which leaves the stage's message empty.
        error = stage.error().empty() ? "the screen could not be set up" : stage.error();
        return false;
    }
    return true;
}

int writeContactSheet(const SheetOptions& options, SimulatedHost& host, std::ostream& out,
                      std::ostream& err) {
    int failures = 0;
    std::vector<std::pair<std::string, std::vector<std::string>>> written;
    for (const SheetLanguage& language : sheetLanguages()) {
        if (!chosen(options.languages, language.name)) {
            continue;
        }
        const std::filesystem::path folder = options.directory / language.name;
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        std::vector<std::filesystem::path> pictures;
        std::vector<std::string> names;
        for (const SheetShot& shot : sheetShots()) {
            if (!chosen(options.shots, shot.name)) {
                continue;
            }
            // Lives for one pass of the loop: the screenshot below needs the game still running,
            // and the next shot needs it gone.
            SheetRun run(language, host, options.frameSize);
            std::string error;
            const std::filesystem::path file = folder / (shot.name + ".png");
            if (!run.bringUp(shot, error)) {
                err << "velloran: sheet " << language.name << '/' << shot.name << ": " << error
                    << '\n';
                ++failures;
                continue;
            }
            if (!engine::takeScreenshot(file)) {
                err << "velloran: sheet: " << file.string() << " could not be written\n";
                ++failures;
                continue;
            }
            out << file.string() << '\n';
            // Only shots that reached this point enter the overview and the page, so neither
            // refers to a failed one.
            pictures.push_back(file);
            names.push_back(shot.name);
        }
        const std::filesystem::path overview = options.directory / (language.name + ".png");
        if (!pictures.empty() && writeOverview(pictures, overview)) {
            out << overview.string() << '\n';
        }
        // A chosen language is listed even if all its shots failed; the page then shows its
        // heading with nothing beneath.
        written.emplace_back(language.name, std::move(names));
    }
    writeIndex(options.directory, written);
    return failures;
}

} // namespace desktop

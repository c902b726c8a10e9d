/*
 * Turns the words of the command line into an Options value, or into an error message and no
 * value. parse() takes the command from the first word, then walks the rest once, telling file or
 * folder names from options and checking each option against the command before reading its value.
 * What depends on the whole line waits until after the walk: missing files or folders, the host
 * mode of play, and the country, which comes from --country, the locale or a fallback. An option
 * given twice keeps its last value, except --only, whose lists add up.
 */
#include "desktop/Options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace desktop {

namespace {

template <typename T> std::optional<T> whole(const std::string& text) {
    T value{};
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number has to fill the whole text: "12x", "", " 5" and "+5" are refused, as is a value
    // too large for T. For an unsigned T a minus sign is refused too.
    if (status != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A finite number: from_chars also reads "nan" and "inf", which no range check refuses.
std::optional<double> decimal(const std::string& text) {
    double value = 0;
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<engine::Size> parseFrameSize(const std::string& text) {
    // Splits at the first x, so "1080x1920x2" leaves "1920x2" as the height, which whole()
    // refuses. With nothing after the x, substr() gets the text's length as its start, which is
    // allowed, and the empty height is refused as well.
    std::size_t x = text.find('x');
    if (x == std::string::npos) {
        return std::nullopt;
    }
    auto width = whole<int>(text.substr(0, x));
    auto height = whole<int>(text.substr(x + 1));
    if (!width || !height || *width < 16 || *height < 16 || *width > 8192 || *height > 8192) {
        return std::nullopt;
    }
    return engine::Size{static_cast<float>(*width), static_cast<float>(*height)};
}

} // namespace

std::string countryOfLocale(std::string_view locale) {
    // Keeps the first entry of a colon-separated list and drops the encoding and modifier:
    // "zh_TW.UTF-8:en" becomes "zh_TW", "de_DE@euro" becomes "de_DE". Where find() meets no such
    // mark it returns npos, and substr() then keeps everything.
    locale = locale.substr(0, locale.find(':'));
    locale = locale.substr(0, locale.find('.'));
    locale = locale.substr(0, locale.find('@'));
    std::size_t separator = locale.find_first_of("_-");
    if (separator == std::string_view::npos) {
        return {};
    }
    std::string country;
    // Everything after the first separator has to be letters, so "zh-Hant-TW" gives no country:
    // the rest, "Hant-TW", contains a hyphen. The casts matter because the character functions are
    // undefined for negative char values other than EOF.
    for (char c : locale.substr(separator + 1)) {
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            return {};
        }
        country += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return country.size() == 2 ? country : std::string();
}

std::string environmentLocale() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to nothing counts as unset, and the search goes on to the next name.
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

const char* Options::usage() {
    return "usage: velloran play [OPTIONS]\n"
           "       velloran script FILE|- [OPTIONS]\n"
           "       velloran sheet DIR [--language en|zh_CN|zh_TW] [--only NAME,...] [--frame WxH]\n"
           "                          [--renderer gl|software]\n"
           "options:\n"
           "  --data DIR          data directory (script: a new temporary one)\n"
           "  --frame WxH         frame size in pixels (default 1080x1920)\n"
           "  --language LOCALE   device language: en, zh_CN, zh_TW, ...\n"
           "  --country CC        country code the host reports\n"
           "  --start-time EPOCH  wall clock at start (epoch seconds)\n"
           "  --host auto|script  host answers by itself, or the script does\n"
           "  --ad-seconds S      advertisements close after S seconds\n"
           "  --no-videos         no rewarded video is available\n"
           "  --app-wall N        app wall count (default 6)\n"
           "  --level N           open level N once the map shows\n"
           "  --seed N            seed of the random generator\n"
           "  --renderer gl|software  draw with OpenGL (default) or the software\n"
           "                      renderer (script: for screenshots; default software)\n"
           "sheet only:\n"
           "  --only NAME,...     only these shots (default: every screen and dialog)\n"
           "play only:\n"
           "  --close-after S     close the window after S seconds\n"
           "  --close-after-frames N  close the window once it has shown N pictures\n"
           "  --last-picture FILE the last picture shown, as a PNG\n";
}

std::optional<Options> Options::parse(const std::vector<std::string>& arguments,
                                      std::string& error) {
    Options options;
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h" ||
        arguments[0] == "help") {
        options.command = Command::Help;
        return options;
    }
    if (arguments[0] == "play") {
        options.command = Command::Play;
    } else if (arguments[0] == "script") {
        options.command = Command::Script;
    } else if (arguments[0] == "sheet") {
        options.command = Command::Sheet;
        // Set before the options are read, so that --frame can still replace it.
        options.frameSize = {720, 1280};
    } else {
        error = "unknown command \"" + arguments[0] + "\"";
        return std::nullopt;
    }

    // Used for the country alone; --language replaces it, while options.language stays unset
    // without that option.
    std::string locale = environmentLocale();
    std::optional<std::string> country;
    // A flag rather than a test of scriptFile, since an empty word on the command line counts as a
    // file name too.
    bool haveScriptFile = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // The script file (the sheet's folder) may stand before, between or after the options;
        // "-" is standard input, any other word not starting with "--" a file.
        if (options.command == Command::Sheet && option.rfind("--", 0) != 0) {
            if (!options.sheetDirectory.empty()) {
                error = "sheet takes one folder, not \"" + options.sheetDirectory.string() +
                        "\" and \"" + option + "\"";
                return std::nullopt;
            }
            options.sheetDirectory = option;
            continue;
        }
        if (option == "-" || option.rfind("--", 0) != 0) {
            // A word such as "-x" also counts as a file name here: script takes it, play refuses
            // it.
            if (options.command != Command::Script) {
                error = "play takes no file: \"" + option + "\"";
                return std::nullopt;
            }
            if (haveScriptFile) {
                error = "script takes one file, not \"" + options.scriptFile + "\" and \"" +
                        option + "\"";
                return std::nullopt;
            }
            options.scriptFile = option;
            haveScriptFile = true;
            continue;
        }
        // Moves i on to the value, so the loop skips it; option still refers to the option's own
        // word. The next word is taken whatever it looks like: "--data --frame" makes "--frame"
        // the directory.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= arguments.size()) {
                error = option + " needs a value";
                return nullptr;
            }
            return &arguments[++i];
        };
        auto bad = [&](const std::string& text, const char* what) {
            error = option + ": \"" + text + "\" is not " + what;
            return std::nullopt;
        };
        // The sheet brings the game up itself: it takes only its own options, the frame and
        // the renderer its pictures are drawn with.
        const bool sheet = options.command == Command::Sheet;
        // Comes before the check for unknown names, so sheet gives this message for misspelt
        // options too.
        if (sheet && option != "--only" && option != "--frame" && option != "--language" &&
            option != "--renderer") {
            error = option + " is not an option of sheet";
            return std::nullopt;
        }
        // The one option without a value; it has to be handled before value() would take the next
        // word.
        if (option == "--no-videos") {
            options.host.videosAvailable = false;
            continue;
        }
        // Checked before value(), so a misspelt last option is reported as unknown, not as lacking
        // a value. A new option needs its name here as well as a branch below; with a branch alone
        // it is refused.
        if (option != "--data" && option != "--frame" && option != "--language" &&
            option != "--country" && option != "--start-time" && option != "--host" &&
            option != "--ad-seconds" && option != "--app-wall" && option != "--level" &&
            option != "--seed" && option != "--close-after" && option != "--last-picture" &&
            option != "--close-after-frames" && option != "--only" && option != "--renderer") {
            error = "unknown option \"" + option + "\"";
            return std::nullopt;
        }
        if ((option == "--close-after" || option == "--close-after-frames" ||
             option == "--last-picture") &&
            options.command != Command::Play) {
            error = option + " is an option of play";
            return std::nullopt;
        }
        if (option == "--only" && !sheet) {
            error = option + " is an option of sheet";
            return std::nullopt;
        }
        const std::string* text = value();
        if (text == nullptr) {
            return std::nullopt;
        }
        if (option == "--data") {
            if (text->empty()) {
                return bad(*text, "a directory");
            }
            options.dataDirectory = *text;
        } else if (option == "--frame") {
            auto size = parseFrameSize(*text);
            if (!size) {
                return bad(*text, "a frame size WxH (16 to 8192 each)");
            }
            options.frameSize = *size;
        } else if (option == "--language" && options.command == Command::Sheet) {
            // This branch has to stay ahead of the general --language branch, which would
            // otherwise take the option for sheet too and fill language instead of sheetLanguage.
            if (*text != "en" && *text != "zh_CN" && *text != "zh_TW") {
                return bad(*text, "one of en, zh_CN and zh_TW");
            }
            options.sheetLanguage = *text;
        } else if (option == "--only") {
            std::size_t start = 0;
            // Empty names are dropped: "map,,shop," gives "map" and "shop". The <= lets start
            // equal the length once, for the empty piece after a trailing comma; the next start is
            // past the end and stops the loop.
            while (start <= text->size()) {
                std::size_t comma = text->find(',', start);
                if (comma == std::string::npos) {
                    comma = text->size();
                }
                if (comma > start) {
                    options.sheetShots.push_back(text->substr(start, comma - start));
                }
                start = comma + 1;
            }
            if (options.sheetShots.empty()) {
                return bad(*text, "a list of shot names");
            }
        } else if (option == "--language") {
            // Kept for the country worked out at the end, so --language and --country may come in
            // either order.
            locale = *text;
            options.language = engine::Device::languageOfLocale(*text);
        } else if (option == "--country") {
            if (text->size() != 2) {
                return bad(*text, "a two-letter country code");
            }
            country = *text;
        } else if (option == "--start-time") {
            // Read as 64 bits, since the upper limit is beyond a signed 32-bit integer.
            auto epoch = whole<std::int64_t>(*text);
            if (!epoch || *epoch < 0 || *epoch > 4102444800) {
                return bad(*text, "an epoch time in seconds (up to 2100)");
            }
            options.startTime = *epoch;
        } else if (option == "--host") {
            if (*text == "auto") {
                options.host.mode = HostSettings::Mode::Auto;
            } else if (*text == "script") {
                options.host.mode = HostSettings::Mode::Script;
            } else {
                return bad(*text, "auto or script");
            }
        } else if (option == "--ad-seconds") {
            auto seconds = decimal(*text);
            if (!seconds || *seconds < 0 || *seconds > 3600) {
                return bad(*text, "a number of seconds (0 to 3600)");
            }
            options.host.adSeconds = *seconds;
        } else if (option == "--app-wall") {
            auto count = whole<int>(*text);
            if (!count || *count < 0) {
                return bad(*text, "a count");
            }
            options.host.appWallCount = *count;
        } else if (option == "--level") {
            auto level = whole<int>(*text);
            if (!level || *level < 1 || *level > 20000) {
                return bad(*text, "a level id (1 to 20000)");
            }
            options.level = *level;
        } else if (option == "--seed") {
            auto seed = whole<std::uint32_t>(*text);
            // "-1" and "4294967296" are both refused; 0 is a seed like any other and differs from
            // no seed at all.
            if (!seed) {
                return bad(*text, "a 32-bit seed");
            }
            options.seed = *seed;
        } else if (option == "--close-after") {
            auto seconds = decimal(*text);
            // Zero is also the field's default, so a given value can be told from none.
            if (!seconds || *seconds <= 0) {
                return bad(*text, "a number of seconds above 0");
            }
            options.closeAfterSeconds = *seconds;
        } else if (option == "--close-after-frames") {
            auto frames = whole<int>(*text);
            if (!frames || *frames <= 0) {
                return bad(*text, "a number of pictures above 0");
            }
            options.closeAfterFrames = *frames;
        } else if (option == "--renderer") {
            if (*text == "gl") {
                options.renderer = Renderer::Gl;
            } else if (*text == "software") {
                options.renderer = Renderer::Software;
            } else {
                return bad(*text, "gl or software");
            }
        } else if (option == "--last-picture") {
            if (text->empty()) {
                return bad(*text, "a file");
            }
            options.lastPicture = *text;
        }
    }
    // These checks wait for the end of the walk because names and options may come in any order.
    if (options.command == Command::Script && !haveScriptFile) {
        error = "script needs a file (or - for standard input)";
        return std::nullopt;
    }
    if (options.command == Command::Sheet && options.sheetDirectory.empty()) {
        error = "sheet needs a folder for the pictures";
        return std::nullopt;
    }
    if (options.command == Command::Play && options.host.mode == HostSettings::Mode::Script) {
        error = "--host script leaves the host's part to a script; play has none";
        return std::nullopt;
    }
    std::string fromLocale = countryOfLocale(locale);
    // --country wins, then the country part of the locale, then US. With de_DE in the environment,
    // "--language zh_TW" gives TW, and "--language fr" gives US, not DE, since it has replaced the
    // environment's locale.
    options.host.country = country ? *country : !fromLocale.empty() ? fromLocale : "US";
    return options;
}

} // namespace desktop

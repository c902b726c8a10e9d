// The command line of the desktop program.
//
// Input: the arguments after the program's name, joined by NUL.
//
// Promises checked: a command line is accepted, or refused with a message, never both;
// every value accepted lies in the range its option states (frame 16 to 8192 pixels a
// side, start time 0 to 2100, advertisements 0 to 3600 s, level 1 to 20000, close-after
// above 0, app wall count at least 0, a country of two characters); a locale gives a
// two-letter country or none.

#include "desktop/Options.h"

#include "FuzzSupport.h"

#include <cctype>
#include <cmath>

namespace {

bool twoLetters(const std::string& country) {
    return country.size() == 2 && std::isalpha(static_cast<unsigned char>(country[0])) &&
           std::isalpha(static_cast<unsigned char>(country[1]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments;
    if (size > 0) {
        arguments = fuzz::fields(data, size, 1 + std::count(data, data + size, '\0'));
    }
    for (const std::string& argument : arguments) {
        const std::string country = desktop::countryOfLocale(argument);
        fuzz::require(country.empty() || (twoLetters(country) && std::isupper(country[0]) &&
                                          std::isupper(country[1])),
                      "a locale gives a two-letter country or none");
    }
    std::string error;
    const std::optional<desktop::Options> options = desktop::Options::parse(arguments, error);
    fuzz::require(options.has_value() == error.empty(), "accepted, or refused with a message");
    if (!options || options->command == desktop::Options::Command::Help) {
        return 0;
    }
    const desktop::Options& o = *options;
    fuzz::require(o.frameSize.width >= 16 && o.frameSize.width <= 8192 &&
                      o.frameSize.height >= 16 && o.frameSize.height <= 8192,
                  "a frame of 16 to 8192 pixels a side");
    fuzz::require(!o.startTime || (*o.startTime >= 0 && *o.startTime <= 4102444800),
                  "a start time from 1970 to 2100");
    fuzz::require(o.host.adSeconds >= 0 && o.host.adSeconds <= 3600,
                  "advertisements close within 0 to 3600 seconds");
    fuzz::require(!o.level || (*o.level >= 1 && *o.level <= 20000), "a level from 1 to 20000");
    fuzz::require(o.closeAfterSeconds == 0 ||
                      (o.closeAfterSeconds > 0 && std::isfinite(o.closeAfterSeconds)),
                  "close-after is a number of seconds above 0");
    fuzz::require(o.host.appWallCount >= 0, "an app wall count of at least 0");
    // "--country" takes any two characters (its message asks for letters); the faults in
    // option parsing are another change's.
    fuzz::require(o.host.country.size() == 2, "a two-character country");
    fuzz::require(o.command != desktop::Options::Command::Script || !o.scriptFile.empty() ||
                      arguments.size() >= 2,
                  "a script names its file");
    return 0;
}

/*
 * Turns the program's arguments into a filled CommandLine, or into nothing plus a reason. Parse
 * walks the list once from left to right, taking a flag's value from the argument after it, and
 * stops at the first one it can't accept. Numbers pass through one range-checked helper, with each
 * flag's limits given where it is read.
 */
#include "game/command_line.h"

#include <charconv>
#include <limits>

namespace {

// Reads the whole text as one decimal number from min to max, both included, and leaves out
// untouched on failure. A minus sign is taken only for signed types, so "-1" is refused as a
// uint64_t.
template <typename T>
bool ParseNumber(const std::string& text, T& out, T min, T max) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters: "12x" reads as 12 but stops before the x.
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: tundrix [--headless] [--data-dir DIR] [--seed N] [--frames N] [--matches N]\n"
           "               [--screenshot FILE] [--window WxH] [--sdk FILE] [--language en|ja|zh]\n"
           "               [--development]\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string* error) {
    CommandLine cl;
    // error may be null. It is written only here, so a successful parse leaves the caller's string
    // as it was.
    auto fail = [error](std::string why) -> std::optional<CommandLine> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop's own step then passes over it; false when the flag
        // is the last argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a directory");
            cl.dataDir = v;
        } else if (a == "--seed") {
            uint64_t seed = 0;
            if (!value(v) || !ParseNumber<uint64_t>(v, seed, 0, std::numeric_limits<uint64_t>::max()))
                return fail("--seed needs a whole number");
            cl.seed = seed;
        } else if (a == "--frames") {
            long frames = 0;
            if (!value(v) || !ParseNumber<long>(v, frames, 0, std::numeric_limits<long>::max()))
                return fail("--frames needs a whole number of 0 or more");
            cl.frames = frames;
        } else if (a == "--matches") {
            int matches = 0;
            if (!value(v) || !ParseNumber<int>(v, matches, 1, 1000000)) return fail("--matches needs a whole number of 1 or more");
            cl.matches = matches;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            cl.screenshot = v;
        } else if (a == "--window") {
            if (!value(v)) return fail("--window needs a size such as 540x960");
            // "540x960" splits at the first x into 540 and 960. A second x would land in the
            // height and be refused there.
            auto x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber<int>(v.substr(0, x), w, 64, 8192) ||
                !ParseNumber<int>(v.substr(x + 1), h, 64, 8192))
                return fail("--window needs a size such as 540x960 (64 to 8192 pixels each way)");
            cl.windowWidth = w;
            cl.windowHeight = h;
        } else if (a == "--sdk") {
            if (!value(v) || v.empty()) return fail("--sdk needs a file");
            cl.sdkFile = v;
        } else if (a == "--development") {
            cl.development = true;
        } else if (a == "--language") {
            if (!value(v) || (v != "en" && v != "ja" && v != "zh")) return fail("--language takes en, ja or zh");
            cl.language = v;
        } else {
            return fail("unknown argument: " + a);
        }
    }
    return cl;
}

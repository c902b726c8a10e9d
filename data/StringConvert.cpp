/*
 * Turns text into 32-bit integers, floats, points and lists. Malformed text is not reported: a
 * piece that does not begin with a number becomes 0, and whatever follows a number is ignored.
 * Both scalar parsers strip leading white space and one sign, read the magnitude, then restore the
 * sign and fit the result to the target type. The numeric list functions cut the text at a
 * separator and hand each piece to a scalar parser, but they differ in whether empty pieces count.
 */
#include "data/StringConvert.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <limits>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Skips white space and reports a sign; the returned view starts at the first digit.
std::string_view stripSign(std::string_view text, bool& negative) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) {
        ++i;
    }
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // White space after the sign stays in the view, so "- 5" reads as 0 in StringToInt.
    return text.substr(i);
}

// Whether a number too far out of a double's range is too large (rather than too small):
// the power of ten of its first significant digit is then positive. number is what
// from_chars matched: digits with at most one point, and an optional exponent.
bool tooLarge(std::string_view number) {
    // find_first_of gives npos when there is no exponent; min turns that into the full length. The
    // point below is handled the same way.
    const std::size_t mantissaEnd = std::min(number.find_first_of("eE"), number.size());
    const std::string_view mantissa = number.substr(0, mantissaEnd);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) {
        return false;
    }
    // "123.4" has its point at 3 and first digit at 0, giving power 2; "0.001" has them at 1 and
    // 4, giving -3.
    std::int64_t power = first < point ? static_cast<std::int64_t>(point - first) - 1
                                       : -static_cast<std::int64_t>(first - point);
    if (mantissaEnd < number.size()) {
        // StringToInt accepts the exponent's sign and saturates, so even an absurdly long exponent
        // cannot overflow this sum.
        power += StringToInt(number.substr(mantissaEnd + 1));
    }
    return power > 0;
}

} // namespace

std::int32_t StringToInt(std::string_view text) {
    bool negative = false;
    const std::string_view digits = stripSign(text, negative);
    std::int64_t value = 0;
    // One past the largest int32, so that the magnitude of -2147483648 can still be held before
    // the sign is applied.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            break;
        }
        // Capping at every digit keeps value * 10 far inside 64 bits however long the text is.
        value = std::min(value * 10 + (c - '0'), limit);
    }
    if (negative) {
        value = -value;
    }
    // A positive value that reached the cap, 2147483648, comes down to 2147483647 here.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

float StringToFloat(std::string_view text) {
    bool negative = false;
    const std::string_view number = stripSign(text, negative);
    // A second sign ("+-3") is not a number; from_chars would take the minus.
    if (number.empty() || number.front() == '+' || number.front() == '-') {
        return 0.0f;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                              std::chars_format::general);
    if (end == number.data()) {
        return 0.0f;
    }
    if (error == std::errc::result_out_of_range) {
        // As strtod: too large for a double is an infinity, too small is 0.
        const std::string_view matched =
            number.substr(0, static_cast<std::size_t>(end - number.data()));
        if (!tooLarge(matched)) {
            return 0.0f;
        }
        // from_chars leaves value unchanged on a range error, so the infinity has to be set by
        // hand.
        value = std::numeric_limits<double>::infinity();
    }
    if (negative) {
        value = -value;
    }
    constexpr double largest = std::numeric_limits<float>::max();
    // "1e39" fits a double but not a float. It is caught before the cast, because converting an
    // out-of-range double is undefined behaviour.
    if (value > largest || value < -largest) {
        return value > 0 ? std::numeric_limits<float>::infinity()
                         : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

// Keeps empty pieces: "a,,b" gives "a", "" and "b", and a trailing separator adds a final "".
// Empty text leaves out as it was. The text must not view a string held in out, since clear
// destroys those before the text is read.
void SplitString(std::string_view text, char separator, std::vector<std::string>& out) {
    if (text.empty()) {
        return;
    }
    out.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return;
        }
        out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

namespace {

// Empty text gives an empty list, but an empty piece is still converted, so "1,,2" becomes 1, 0, 2
// and positions are preserved.
template <typename T, typename Convert>
void convertPieces(std::string_view text, char separator, std::vector<T>& out, Convert convert) {
    out.clear();
    if (text.empty()) {
        return;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        // An npos length makes substr take the rest of the text for the last piece.
        const std::size_t length = end == std::string_view::npos ? end : end - start;
        out.push_back(convert(text.substr(start, length)));
        if (end == std::string_view::npos) {
            return;
        }
        start = end + 1;
    }
}

} // namespace

void StringToIntVec(std::string_view text, char separator, std::vector<std::int32_t>& out) {
    convertPieces(text, separator, out, StringToInt);
}

// Null trips the assert in debug builds; with NDEBUG the call does nothing.
void StringToIntVec(std::string_view text, char separator, std::vector<std::int32_t>* out) {
    assert(out && "StringToIntVec needs a list to fill; pass the address of a vector");
    if (out) {
        StringToIntVec(text, separator, *out);
    }
}

// Unlike StringToIntVec, skips empty pieces: "1,,2" gives 1, 2, so an index need not match the
// position in the text.
std::vector<std::int32_t> StringToIntList(std::string_view text, char separator) {
    std::vector<std::int32_t> numbers;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end > start) {
            numbers.push_back(StringToInt(text.substr(start, end - start)));
        }
        // After the last piece this is size + 1, which ends the loop.
        start = end + 1;
    }
    return numbers;
}

void StringToFloatVec(std::string_view text, char separator, std::vector<float>& out) {
    convertPieces(text, separator, out, StringToFloat);
}

// Reads "x|y". A missing coordinate becomes 0 and pieces after the second are ignored, so "3"
// gives (3, 0).
void StringToVec2(std::string_view text, engine::Vec2& point) {
    std::vector<float> pieces;
    StringToFloatVec(text, '|', pieces);
    point.x = pieces.size() > 0 ? pieces[0] : 0.0f;
    point.y = pieces.size() > 1 ? pieces[1] : 0.0f;
}

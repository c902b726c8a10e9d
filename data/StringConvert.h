#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Text-to-value conversions of the table cells, also used for the lists kept in the
// settings store. None of them fails: what is not a number reads as 0.

// The leading decimal integer of text, after optional white space and one sign; 0 when
// there is none ("12abc" gives 12, "abc" gives 0). Values beyond 32 bits saturate.
[[nodiscard]] std::int32_t StringToInt(std::string_view text);

// The leading decimal floating-point number of text in the same manner; 0 when there is none.
// A number too large for a float reads as an infinity, one too small as 0. Independent of
// the C locale.
[[nodiscard]] float StringToFloat(std::string_view text);

// Splits text at separator, empty pieces included: "a,,b" gives a, "", b and "a,b," gives
// a, b, "". An empty text leaves out untouched (callers rely on this to keep a previous
// result); any other text clears out first.
void SplitString(std::string_view text, char separator, std::vector<std::string>& out);

// Clears out and appends StringToInt of every piece: "5||7" with '|' gives 5, 0, 7; an
// empty text gives an empty list. The pointer form does nothing for a null list.
void StringToIntVec(std::string_view text, char separator, std::vector<std::int32_t>& out);
void StringToIntVec(std::string_view text, char separator, std::vector<std::int32_t>* out);

// StringToInt of every non-empty piece, for lists written with a separator after each
// entry: "3,,5," with ',' gives 3, 5.
[[nodiscard]] std::vector<std::int32_t> StringToIntList(std::string_view text, char separator);

// The same with StringToFloat.
void StringToFloatVec(std::string_view text, char separator, std::vector<float>& out);

// "x|y" as a point; an empty text gives (0, 0) and a missing piece counts as 0.
void StringToVec2(std::string_view text, engine::Vec2& point);

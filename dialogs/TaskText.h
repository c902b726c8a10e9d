#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Filling the task descriptions, which come from the language table, with their numbers.
namespace tasktext {

// The longest description shown, in bytes.
inline constexpr std::size_t kMaxBytes = 99;

// `pattern` filled with `values` as textfill::fill does, cut to at most kMaxBytes bytes,
// never inside a UTF-8 character.
[[nodiscard]] std::string fill(std::string_view pattern, std::initializer_list<int> values);

} // namespace tasktext

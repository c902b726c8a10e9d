#pragma once

#include <string>

// Which of the language table's text columns the player reads, and the engine's hooks that
// bring those texts into layouts and pictures.

enum class LanguageColumn { English, Simplified, Traditional };

// English, or on a Chinese device simplified Chinese when the host reports the country "CN"
// and traditional Chinese otherwise (also when the host cannot say). The host is asked on
// every call.
[[nodiscard]] LanguageColumn playerLanguageColumn();

// The column's name in the language table: "EN", "CH" or "TW".
[[nodiscard]] const char* columnName(LanguageColumn column);

// The text of language-table row id in one column; empty for a row that does not exist.
[[nodiscard]] std::string languageText(int id, LanguageColumn column);

// Layout texts with a text id become that language-table row in the player's language
// (getLanguageString); pictures with words come in the variants "CH" and "TW" beside the
// English picture ("free@CH.png" beside "free.png") and follow the same choice.
void installLanguageHooks();

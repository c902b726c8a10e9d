#pragma once

#include <string>
#include <vector>

// Lists of ids kept in the store as decimal numbers joined by "|" ("3|7"; empty list: "").
std::string joinIds(const std::vector<int>& ids);
// Appends id when present is true and it is missing; removes its first occurrence when
// present is false.
void setIdInList(std::vector<int>& ids, int id, bool present);

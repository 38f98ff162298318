#pragma once

#include <string>
#include <string_view>
#include <vector>

// The rows a stored row list selects in a list of rowCount rows. Numbers are separated by spaces and converted as
// atoi does ("7x" is 7, "x" is 0); -1 selects every row; a number the list does not have selects nothing. An empty
// token after a number (two spaces, a trailing space) repeats that number; one before any number selects
// nothing. Tokens are cut to 255 characters. Ascending, without repeats.
std::vector<int> RowsNamed(std::string_view text, int rowCount);

// Ascending row numbers separated by single spaces; empty for no rows.
std::string RowListText(const std::vector<int>& rows);

/*
 * Converts between a stored list of row numbers and the rows themselves. Reading gathers rows in a
 * set, which sorts them and absorbs repeats; writing keeps the order given.
 */
#include "profile/RowList.h"

#include "profile/ProfileText.h"

#include <set>

std::vector<int> RowsNamed(std::string_view text, int rowCount)
{
    std::set<int> rows;
    std::string token; // kept between tokens: an empty token converts the previous one again
    bool haveToken = false;
    bool startNew = true;
    // Runs one step past the text, so that the last token is converted too.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size() || text[i] == '\0';
        if (!end && text[i] != ' ') {
            if (startNew)
                token.clear();
            startNew = false;
            if (token.size() < 255)
                token += text[i];
            // Never reset, so "2 " converts 2 twice, while a leading space converts nothing.
            haveToken = true;
        } else {
            if (haveToken) {
                const int row = ToInt(token);
                if (row == -1) {
                    for (int r = 0; r < rowCount; ++r)
                        rows.insert(r);
                } else if (row >= 0 && row < rowCount) {
                    rows.insert(row);
                }
            }
            // Clearing waits for the next token's first character, leaving the old one to repeat.
            startNew = true;
        }
        if (end)
            break;
    }
    return {rows.begin(), rows.end()};
}

std::string RowListText(const std::vector<int>& rows)
{
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += std::to_string(rows[i]);
    }
    return text;
}

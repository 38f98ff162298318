/*
 * Turns chord records into text lines. FieldsOf gives a record's values in the order RecordHeader
 * names the columns, so the two lists must change together, and TabLine or CsvLine joins either
 * array without a line end. TabLine passes each field through PrintableText; CsvLine keeps control
 * characters as they are and relies on quoting.
 */
#include "history/RecordText.h"

#include "history/LocalTime.h"

#include "theory/ChordFlavor.h"

#include <cstdio>
#include <ctime>
#include <string_view>

const char* ResultText(ChordResult result)
{
    switch (result) {
    case ChordResult::Found:
        return "found";
    case ChordResult::NotFound:
        return "not found";
    case ChordResult::Knew:
        return "knew";
    case ChordResult::Missed:
        return "missed";
    case ChordResult::Ungraded:
        break;
    }
    // Reached by Ungraded and by a value outside the enumerators; with no default case, a compiler
    // can warn when a new one is not handled.
    return "ungraded";
}

std::string LocalTimeText(std::int64_t milliseconds)
{
    // The division drops the milliseconds: 1999 becomes second 1.
    const auto seconds = static_cast<std::time_t>(milliseconds / 1000);
    const std::tm local = LocalTime(seconds);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

RecordFields FieldsOf(const ChordRecord& r)
{
    // A findMs of 0 prints as "0", and only a negative one leaves the field empty. An empty
    // previousRoot blanks the flavor and inversion beside it, whose numbers would otherwise read
    // as a real chord.
    return {LocalTimeText(r.shownAt),
            r.root,
            FlavorRowName(r.flavor),
            std::to_string(r.stringSet),
            std::to_string(r.inversion),
            std::to_string(r.guessSeconds),
            std::to_string(r.hintSeconds),
            ResultText(r.result),
            r.findMs >= 0 ? std::to_string(r.findMs) : std::string(),
            r.previousRoot,
            r.previousRoot.empty() ? std::string() : FlavorRowName(r.previousFlavor),
            r.previousRoot.empty() ? std::string() : std::to_string(r.previousInversion)};
}

RecordFields RecordHeader()
{
    return {"shown_at",     "root",   "flavor",  "string_set", "inversion",   "guess_seconds",
            "hint_seconds", "result", "find_ms", "prev_root",  "prev_flavor", "prev_inversion"};
}

std::string PrintableText(std::string_view text)
{
    std::string printable;
    for (const char c : text) {
        // Without the cast, bytes from 0x80 up are negative where char is signed, and UTF-8 text
        // would be escaped. A tab becomes \x09.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
            printable += escaped;
        } else {
            printable += c;
        }
    }
    return printable;
}

std::string TabLine(std::span<const std::string> fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i > 0 ? "\t" : "") + PrintableText(fields[i]);
    return line;
}

std::string CsvLine(std::span<const std::string> fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        std::string field = fields[i];
        // A spreadsheet takes a cell that begins so for a formula: a crafted root would run as one.
        const bool formula = !field.empty() && std::string_view("=+-@\t\r").find(field[0]) != std::string_view::npos;
        if (formula)
            field.insert(0, 1, '\'');
        // A formula field is quoted even without a comma or quote in it: -5 is written as "'-5".
        if (!formula && field.find_first_of(",\"\r\n") == std::string::npos) {
            line += field;
            continue;
        }
        line += '"';
        // A quote inside a quoted field is doubled, so a"b is written as "a""b".
        for (char c : field)
            line += c == '"' ? std::string("\"\"") : std::string(1, c);
        line += '"';
    }
    return line;
}

#pragma once

#include "practice/ChordRecord.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The record as text, one line per chord: what the command-line view prints and the CSV export writes.

using RecordFields = std::array<std::string, 12>;

// The header line's fields: shown_at, root, flavor, string_set, inversion, guess_seconds, hint_seconds, result,
// find_ms, and a progression's chord before: prev_root, prev_flavor, prev_inversion (empty for a drawn chord).
RecordFields RecordHeader();

const char* ResultText(ChordResult result); // "found", "not found", "knew", "missed", "ungraded"

// Local time as ISO 8601 to the second, such as "2026-12-16T21:05:09".
std::string LocalTimeText(std::int64_t millisecondsSinceEpoch);

RecordFields FieldsOf(const ChordRecord& record);

// The text with each control character (a tab, a line break, an escape) written as \xNN: one line of plain text,
// whatever another program stored or a file held.
std::string PrintableText(std::string_view text);
// The fields joined by tabs. A control character in a field (a tab or a line break in a root another program
// stored) is written as \xNN, so that a record stays one line of its fields.
std::string TabLine(std::span<const std::string> fields);
// One CSV line (RFC 4180): a field is quoted when it holds a comma, a quote or a line break. One that a
// spreadsheet would take for a formula (beginning with =, +, -, @, a tab or a carriage return) is quoted with a
// leading apostrophe, as spreadsheets expect for text.
std::string CsvLine(std::span<const std::string> fields);

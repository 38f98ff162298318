#pragma once

#include "practice/ChordRecord.h"

#include <string>
#include <vector>

// Records that could not be written to the practice record when the program ended (another program held its lock,
// the disk was full): kept in a small text file beside it, "history.sqlite.unwritten", that the next writer of the
// record writes first and then removes. One line a record, tab-separated, after a line naming the format.
std::string PendingPath(const std::string& historyPath);
// Adds the records to the file; false with the reason when they could not be kept either.
bool KeepPending(const std::string& historyPath, const std::vector<ChordRecord>& records, std::string& message);
// What the file holds, oldest first; a line that cannot be read (a file cut short) is left out.
std::vector<ChordRecord> ReadPending(const std::string& historyPath);
void ForgetPending(const std::string& historyPath);

/*
 * Compares each snapshot with what was last said, returns a line for each difference worth saying
 * and remembers the new state. Marks, finds and grades that clear are remembered silently, so the
 * same one coming back is said again.
 */
#include "coach/Announcements.h"

std::vector<std::string> Announcements::Next(const RunSnapshot& now)
{
    std::vector<std::string> lines;
    // Between chords the memory stays, so the same chord with the same count is not repeated
    // afterwards.
    if (now.title.empty())
        return lines;
    if (now.chord != said.chord || now.title != said.title) {
        // Wiped so that a mark or grade equal to the previous chord's is still said.
        said = {};
        said.chord = now.chord;
        said.title = now.title;
        lines.push_back(now.title + (now.shapeWords.empty() ? "" : ", " + now.shapeWords));
        lines.push_back("Chords practiced: " + std::to_string(now.chord));
    }
    if (now.listening) {
        for (std::size_t position = 0; position < now.marks.size(); ++position) {
            if (now.marks[position] == said.marks[position])
                continue;
            said.marks[position] = now.marks[position];
            if (now.marks[position] != 0)
                lines.push_back(now.markWords[position]);
        }
        if (now.found && !said.found)
            lines.push_back(now.foundWords);
        said.found = now.found;
        // Only a flag is kept: "B, E" shrinking to "E" adds no line.
        if (!now.missingWords.empty() && !said.missing)
            lines.push_back(now.missingWords);
        said.missing = !now.missingWords.empty();
    }
    if (now.grade != said.grade && now.grade != ChordResult::Ungraded)
        lines.push_back(now.gradeWords);
    said.grade = now.grade;
    return lines;
}

std::string FoundByEarWords(int found, int listened)
{
    return "Found by ear: " + std::to_string(found) + " of " + std::to_string(listened);
}

std::string GradeWords(ChordResult grade)
{
    return grade == ChordResult::Knew     ? "Graded: knew it"
           : grade == ChordResult::Missed ? "Graded: missed it"
                                          : std::string();
}

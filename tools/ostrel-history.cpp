// Prints Ostrel's practice record as tab-separated text: every chord, or one line per shape; or checks the file.

#include "PlainOutput.h"
#include "display/ShapeWords.h"
#include "history/HistoryDatabase.h"
#include "history/RecordText.h"
#include "history/ShapeSummary.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Help that was asked for is a normal result, on standard output with status 0. After a wrong
// command line the same text goes to standard error with status 2, so it can't mix with a table
// being piped elsewhere.
int Usage(const char* program, bool asked)
{
    std::fprintf(asked ? stdout : stderr,
                 "Usage: %s [--shapes | --check] [FILE]\n"
                 "Prints Ostrel's practice record as tab-separated text with a header line: every chord, or\n"
                 "with --shapes one line per shape (flavor, bass string, inversion; all roots together).\n"
                 "--check reads every page of the file and says whether it is whole.\n"
                 "FILE is $XDG_DATA_HOME/ostrel/history.sqlite (~/.local/share/...) unless given.\n",
                 program);
    return asked ? 0 : 2;
}

// The exit status: output that did not reach its file (a full disk, a closed pipe) is a failure.
int Finish(const std::string& readError)
{
    // Output is buffered, so a write error may surface only at the flush; ferror also catches one
    // from an earlier write. This comes before the read error is looked at, so when both failed
    // only the output failure is reported.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "ostrel-history: the output could not be written: %s\n", std::strerror(errno));
        return 1;
    }
    if (!readError.empty()) {
        std::fprintf(stderr, "ostrel-history: %s\n", readError.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // This has to come before anything is printed, the help text included.
    PlainOutput();
    bool shapes = false;
    bool check = false;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0)
            return Usage(argv[0], true);
        // The order of options and file doesn't matter. An unknown option or a second file name
        // ends in the usage text, and so does an empty command line's opposite, --shapes together
        // with --check.
        if (std::strcmp(argv[i], "--shapes") == 0)
            shapes = true;
        else if (std::strcmp(argv[i], "--check") == 0)
            check = true;
        else if (argv[i][0] == '-' || !path.empty())
            return Usage(argv[0], false);
        else
            path = argv[i];
    }
    if (shapes && check)
        return Usage(argv[0], false);
    if (path.empty())
        path = DefaultHistoryPath();
    std::string message;
    // A null pointer means the record could not be opened, and message then holds the reason to
    // print.
    const std::unique_ptr<HistoryDatabase> history = HistoryDatabase::OpenToRead(path, message);
    if (!history) {
        std::fprintf(stderr, "ostrel-history: %s\n", message.c_str());
        return 1;
    }

    if (check) {
        std::string report;
        const bool whole = history->Check(report);
        std::printf("%s\n", report.c_str());
        // The report is printed for a damaged file too, and flushed here. Status 0 needs both a
        // whole file and a report that got out; a damaged file gives 1 either way.
        const int status = Finish({});
        return whole ? status : 1;
    }
    if (!shapes) {
        std::puts(TabLine(RecordHeader()).c_str());
        // Rows are printed as they are read, so a read that fails midway leaves the earlier rows
        // in the output, and the status from Finish is what tells the reader that the table is
        // incomplete.
        history->ForEach([](const ChordRecord& r) { std::puts(TabLine(FieldsOf(r)).c_str()); });
        return Finish(history->ReadError());
    }
    ShapeSummaries summaries;
    // Every record has to be added before Result is asked for, since a shape's line covers all its
    // chords.
    history->ForEach([&summaries](const ChordRecord& r) { summaries.Add(r); });
    std::puts("flavor\tstring_set\tinversion\tchords\tgraded\tknown\tknown_share\tmedian_find_ms\tbass_string\t"
              "bass_tone");
    for (const ShapeSummary& s : summaries.Result()) {
        // A shape with no graded chord has no share known: empty, as the median is without a find.
        char share[16] = "";
        if (s.graded > 0)
            std::snprintf(share, sizeof share, "%.2f", s.KnownShare());
        // The strings made inside the call live until printf returns, so their c_str pointers stay
        // valid. A negative median stands for no find and prints as an empty field, which keeps
        // the column count the same.
        std::printf("%s\t%d\t%d\t%d\t%d\t%d\t%s\t%s\t%s\t%s\n", FlavorWord(s.flavor), s.stringSet, s.inversion,
                    s.chords, s.graded, s.known, share,
                    s.medianFindMs >= 0 ? std::to_string(s.medianFindMs).c_str() : "", BassStringWord(s.stringSet),
                    BassToneWord(s.flavor, s.inversion).c_str());
    }
    return Finish(history->ReadError());
}

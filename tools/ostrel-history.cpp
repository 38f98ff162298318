// Prints Ostrel's practice record as tab-separated text: every chord, or one line per shape.

#include "history/HistoryDatabase.h"
#include "history/RecordText.h"
#include "history/ShapeSummary.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Usage(const char* program, bool asked)
{
    std::fprintf(asked ? stdout : stderr,
                 "Usage: %s [--shapes] [FILE]\n"
                 "Prints Ostrel's practice record as tab-separated text with a header line: every chord, or\n"
                 "with --shapes one line per shape (flavor, bass string, inversion; all roots together).\n"
                 "FILE is $XDG_DATA_HOME/ostrel/history.sqlite (~/.local/share/...) unless given.\n",
                 program);
    return asked ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool shapes = false;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0)
            return Usage(argv[0], true);
        if (std::strcmp(argv[i], "--shapes") == 0)
            shapes = true;
        else if (argv[i][0] == '-' || !path.empty())
            return Usage(argv[0], false);
        else
            path = argv[i];
    }
    if (path.empty())
        path = DefaultHistoryPath();
    std::string message;
    const std::unique_ptr<HistoryDatabase> history = HistoryDatabase::OpenToRead(path, message);
    if (!history) {
        std::fprintf(stderr, "ostrel-history: %s\n", message.c_str());
        return 1;
    }

    if (!shapes) {
        std::puts(TabLine(RecordHeader()).c_str());
        history->ForEach([](const ChordRecord& r) { std::puts(TabLine(FieldsOf(r)).c_str()); });
        return 0;
    }
    ShapeSummaries summaries;
    history->ForEach([&summaries](const ChordRecord& r) { summaries.Add(r); });
    std::puts("flavor\tstring_set\tinversion\tchords\tgraded\tknown\tknown_share\tmedian_find_ms");
    for (const ShapeSummary& s : summaries.Result()) {
        std::printf("%s\t%d\t%d\t%d\t%d\t%d\t%.2f\t%s\n", FlavorText(s.flavor), s.stringSet, s.inversion, s.chords,
                    s.graded, s.known, s.KnownShare(),
                    s.medianFindMs >= 0 ? std::to_string(s.medianFindMs).c_str() : "");
    }
    return 0;
}

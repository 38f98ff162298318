// Prints every chord shape the voicer produces as tab-separated text, one row per
// root, flavor, string set, inversion and flat choice (root outermost); or a
// progression led by the nearest shape, one row per chord.

#include "PlainOutput.h"
#include "theory/ChordFlavor.h"
#include "theory/ChordSymbols.h"
#include "theory/ChordVoicer.h"
#include "theory/NearestShape.h"
#include "theory/NoteName.h"
#include "theory/StringSets.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The text names the program twice, hence the repeated argument. Asked-for help goes to standard
// output with status 0, a wrong command line to standard error with status 2.
int Usage(const char* program, bool asked)
{
    std::fprintf(asked ? stdout : stderr,
                 "Usage: %s [--all-sets]\n"
                 "       %s --progression \"Dmin7 G7 Cmaj7\" [--bass-string E|A|D] [--voicing drop2|drop3|drop24]\n"
                 "          [--start-inversion 0-3] [--frets LO-HI]\n"
                 "Prints every drop-2 and drop-3 chord shape as tab-separated text with a header line.\n"
                 "Columns: root flavor stringSet inversion useFlats title, then string, fret, tone and\n"
                 "name of each note from the bass (p0) to the top (p3). Strings run 0 (low E) to 5 (high E).\n"
                 "String sets: 0 E.DGB drop-3, 1 ADGB drop-2, 2 DGBE drop-2; with --all-sets also\n"
                 "3 EADG drop-2, 4 A.GBE drop-3, 5 EA.GB drop-2&4 and 6 AD.BE drop-2&4.\n"
                 "With --progression, the chords typed, in order, each the shape nearest the one before on\n"
                 "the bass string (A unless given) in the voicing given (drop-3 from E, drop-2 from A and D\n"
                 "unless given), the first in the inversion given (0, root in the bass, unless given), all\n"
                 "within the frets given (1-17 unless given).\n",
                 program, program);
    return asked ? 0 : 2;
}

// The columns here must stay in step with PrintRow: six for the shape, then four for each of the
// four notes, 22 in all.
void PrintHeader()
{
    std::fputs("root\tflavor\tstringSet\tinversion\tuseFlats\ttitle", stdout);
    for (int p = 0; p < 4; ++p)
        std::printf("\tp%d_string\tp%d_fret\tp%d_tone\tp%d_name", p, p, p, p);
    std::fputc('\n', stdout);
}

// Writes one line in the header's column order. The notes come bass first, so the first one fills
// the p0 columns; each name is NUL-terminated within its array and can be printed as text.
void PrintRow(const ChordName& chord, int stringSet, int inversion, const Voicing& notes)
{
    std::string title;
    ChordSymbol(chord.root, chord.flavor, chord.useFlats, title);
    std::printf("%d\t%d\t%d\t%d\t%d\t%s", chord.root, chord.flavor, stringSet, inversion, chord.useFlats ? 1 : 0,
                title.c_str());
    for (const VoicingNote& note : notes)
        std::printf("\t%d\t%d\t%d\t%s", note.string, note.fret, note.tone, note.name.data());
    std::fputc('\n', stdout);
}

// The flush brings out write errors still hidden by buffering, and ferror those of earlier writes,
// so a table cut short gives status 1.
int Finish()
{
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

// Walks the first sets entries of the string set table, so kOriginalStringSets gives sets 0 to 2
// and kStringSetCount all seven. Each flavor takes 12 roots x 4 inversions x 2 spellings = 96 rows
// per set. The nesting of the loops is the order of the rows.
int PrintChart(int sets)
{
    PrintHeader();
    ChordVoicer voicer;
    for (int root = 0; root < 12; ++root) {
        for (int flavor = 0; flavor < kFlavorCount; ++flavor) {
            for (int stringSet = 0; stringSet < sets; ++stringSet) {
                for (int inversion = 0; inversion < 4; ++inversion) {
                    for (int useFlats = 0; useFlats < 2; ++useFlats) {
                        // The voicer keeps the shape it voiced last, and NoteAt reads from it, so
                        // this call must come before the four notes are copied.
                        voicer.VoiceFlavor(root, flavor, stringSet, inversion, useFlats != 0);
                        Voicing notes{};
                        for (int p = 0; p < 4; ++p)
                            notes[static_cast<std::size_t>(p)] = voicer.NoteAt(p);
                        PrintRow({root, flavor, useFlats != 0}, stringSet, inversion, notes);
                    }
                }
            }
        }
    }
    return Finish();
}

bool ReadRegion(const char* text, FretRegion& region)
{
    int from = 0, to = 0;
    char rest = 0;
    // The trailing %c is there to catch leftovers: "3-7" converts two values and passes, "3-7x"
    // converts three and "3" only one, and both are refused. Limits must also satisfy 1 <= from <=
    // to <= kLastFret. The region is untouched on failure.
    if (std::sscanf(text, "%d-%d%c", &from, &to, &rest) != 2 || from < 1 || to > kLastFret || from > to)
        return false;
    region = {from, to};
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    PlainOutput();
    if (argc == 1)
        return PrintChart(kOriginalStringSets);
    // Accepted only as the sole argument; beside others it reaches the loop below, which doesn't
    // know it and shows the usage.
    if (argc == 2 && std::strcmp(argv[1], "--all-sets") == 0)
        return PrintChart(kStringSetCount);
    const char* progression = nullptr;
    int bass = 1;
    int voicing = -1; // the bass string's own: drop-3 from E, drop-2 from A and D
    int inversion = 0;
    FretRegion region;
    for (int i = 1; i < argc; ++i) {
        // An option that needs a value but stands last matches none of the branches and falls
        // through to the usage text, so argv[++i] never steps past the arguments.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0)
            return Usage(argv[0], true);
        if (std::strcmp(argv[i], "--progression") == 0 && hasValue) {
            progression = argv[++i];
        } else if (std::strcmp(argv[i], "--bass-string") == 0 && hasValue) {
            const std::string name = argv[++i];
            // The number is the index of the string, 0 for the low E, as in StringSet::strings.
            bass = name == "E" ? 0 : name == "A" ? 1 : name == "D" ? 2 : -1;
            if (bass < 0) {
                std::fprintf(stderr, "ostrel-voicings: the bass string is E, A or D, not \"%s\"\n", name.c_str());
                return 2;
            }
        } else if (std::strcmp(argv[i], "--voicing") == 0 && hasValue) {
            const std::string name = argv[++i];
            // These numbers are cast to DropVoicing further down, so they must follow the order of
            // that enum; -1 here is a wrong word and ends the program.
            voicing = name == "drop2" ? 0 : name == "drop3" ? 1 : name == "drop24" ? 2 : -1;
            if (voicing < 0) {
                std::fprintf(stderr, "ostrel-voicings: the voicing is drop2, drop3 or drop24, not \"%s\"\n",
                             name.c_str());
                return 2;
            }
        } else if (std::strcmp(argv[i], "--start-inversion") == 0 && hasValue) {
            const std::string value = argv[++i];
            // Checking for a single character first refuses an empty value and ones such as "12",
            // and makes the subtraction below give 0 to 3.
            if (value.size() != 1 || value[0] < '0' || value[0] > '3') {
                std::fprintf(stderr, "ostrel-voicings: the start inversion is 0 to 3, not \"%s\"\n", value.c_str());
                return 2;
            }
            inversion = value[0] - '0';
        } else if (std::strcmp(argv[i], "--frets") == 0 && hasValue) {
            // The index moves on inside the call, so argv[i] in the message is already the value
            // and not the option.
            if (!ReadRegion(argv[++i], region)) {
                std::fprintf(stderr, "ostrel-voicings: the frets are LO-HI within 1-17, not \"%s\"\n", argv[i]);
                return 2;
            }
        } else {
            return Usage(argv[0], false);
        }
    }
    // Reached when other options were given without a progression to apply them to.
    if (!progression)
        return Usage(argv[0], false);
    // With no voicing given the bass string's index serves directly as the set number, which holds
    // because sets 0, 1 and 2 have their bass on strings 0, 1 and 2. Otherwise the table is
    // searched: A with drop3 gives set 4, E with drop2 gives set 3, and D with drop3 gives -1.
    const int stringSet =
        voicing < 0 ? bass : StringSetOf(bass, static_cast<DropVoicing>(voicing));
    // Only the search can give a negative set, so voicing is a valid DropVoicing in the message.
    if (stringSet < 0) {
        std::fprintf(stderr, "ostrel-voicings: no %s shapes have their bass on the %s string\n",
                     VoicingName(static_cast<DropVoicing>(voicing)), BassStringName(bass));
        return 2;
    }
    std::vector<ChordName> chords;
    std::string problem;
    // Chords that can't be read count as a wrong command line, status 2; a readable progression
    // that can't be led ends with status 1 below.
    if (!ParseChordSymbols(progression, chords, problem)) {
        std::fprintf(stderr, "ostrel-voicings: %s\n", problem.c_str());
        return 2;
    }
    std::vector<PlacedShape> led;
    if (!LeadProgression(chords, stringSet, inversion, region, led, problem)) {
        std::fprintf(stderr, "ostrel-voicings: %s\n", problem.c_str());
        return 1;
    }
    // Nothing is printed until the whole progression has been placed, so a failure above leaves
    // standard output empty instead of with a lone header.
    PrintHeader();
    for (const PlacedShape& shape : led)
        PrintRow(shape.chord, stringSet, shape.inversion, shape.notes);
    return Finish();
}

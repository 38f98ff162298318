// Prints every chord shape the voicer produces as tab-separated text, one row per
// root, flavor, string set, inversion and flat choice (root outermost).

#include "theory/ChordFlavor.h"
#include "theory/ChordVoicer.h"
#include "theory/NoteName.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    // The tool takes no arguments, so any argument prints the usage text; only a help option in
    // first place counts as success.
    if (argc > 1) {
        const bool help = std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0;
        std::fprintf(help ? stdout : stderr,
                     "Usage: %s\n"
                     "Prints every drop-2 and drop-3 chord shape as tab-separated text with a header line.\n"
                     "Columns: root flavor stringSet inversion useFlats title, then string, fret, tone and\n"
                     "name of each note from the bass (p0) to the top (p3). Strings run 0 (low E) to 5 (high E).\n",
                     argv[0]);
        return help ? 0 : 2;
    }

    std::fputs("root\tflavor\tstringSet\tinversion\tuseFlats\ttitle", stdout);
    // Adds four columns per note to the six above, 22 in all. The order must match the printf in
    // the note loop below.
    for (int p = 0; p < 4; ++p)
        std::printf("\tp%d_string\tp%d_fret\tp%d_tone\tp%d_name", p, p, p, p);
    std::fputc('\n', stdout);

    // Both objects are reused for every row: VoiceFlavor overwrites the voicing and ChordSymbol
    // replaces the title.
    ChordVoicer voicer;
    std::string title;
    for (int root = 0; root < 12; ++root) {
        for (int flavor = 0; flavor < kFlavorCount; ++flavor) {
            for (int stringSet = 0; stringSet < 3; ++stringSet) {
                for (int inversion = 0; inversion < 4; ++inversion) {
                    // An int rather than a bool loop variable, so that it can count to 2 and print
                    // as 0 or 1. The loops give 12 * 18 * 3 * 4 * 2 = 5184 rows.
                    for (int useFlats = 0; useFlats < 2; ++useFlats) {
                        voicer.VoiceFlavor(root, flavor, stringSet, inversion, useFlats != 0);
                        ChordSymbol(root, flavor, useFlats != 0, title);
                        std::printf("%d\t%d\t%d\t%d\t%d\t%s", root, flavor, stringSet, inversion, useFlats,
                                    title.c_str());
                        for (int p = 0; p < 4; ++p) {
                            // The reference stays good for this row only; the next VoiceFlavor
                            // changes the note behind it.
                            const VoicingNote& note = voicer.NoteAt(p);
                            std::printf("\t%d\t%d\t%d\t%s", note.string, note.fret, note.tone, note.name.data());
                        }
                        std::fputc('\n', stdout);
                    }
                }
            }
        }
    }
    // Flushing first brings out write errors still hidden by the buffer; ferror reports those from
    // earlier rows.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

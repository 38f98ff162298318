/*
 * Feeds hand-made chord records to a progress report and checks the figures it derives: by day,
 * for the last run, by chord shape, by root and by change of chord. Each test builds its own
 * report, adds records in the order they would be written, then reads the summaries, so no state
 * passes between tests. Rankings are made in a second step, from the lists the report returns. The
 * last test covers how a record becomes a line of comma- or tab-separated text.
 */
#include "history/ProgressReport.h"
#include "display/ShapeWords.h"
#include "history/RecordText.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

namespace {

constexpr std::int64_t kDayMs = 86400000;
// Nine hours into day 20000, so whole-day offsets land in the next days, while the seconds and
// minutes added in the tests stay within the same one.
constexpr std::int64_t kStart = 20000 * kDayMs + 9 * 3600000; // a morning

// The report is given its rule for turning a time into a day. Plain division keeps the day numbers
// independent of the time zone of the machine running the tests.
ProgressReport Report()
{
    return ProgressReport([](std::int64_t ms) { return ms / kDayMs; });
}

// A findMs of -1 stands for no measured time. The four guess seconds matter beyond filling the
// record: slowness is judged against them, so changing them shifts the expected standing of 3800
// ms out of 4000.
ChordRecord Chord(std::int64_t shownAt, int flavor, ChordResult result, std::int64_t findMs = -1, int inversion = 0)
{
    ChordRecord r;
    r.shownAt = shownAt;
    r.root = "C";
    r.flavor = flavor;
    r.inversion = inversion;
    r.guessSeconds = 4;
    r.hintSeconds = 1;
    r.result = result;
    r.findMs = findMs;
    return r;
}

} // namespace

// Ungraded chords count as practised but not as graded, so the first day shows one chord and no
// grades. The finds of 3000 and 1000 ms have no single middle, and the lower is taken rather than
// an average of 2000.
TEST(ProgressReport, DaysCountTheirChordsInDateOrder)
{
    ProgressReport report = Report();
    report.Add(Chord(kStart + kDayMs, 0, ChordResult::Found, 3000));
    report.Add(Chord(kStart + kDayMs + 9000, 0, ChordResult::Found, 1000));
    report.Add(Chord(kStart + kDayMs + 18000, 0, ChordResult::NotFound));
    report.Add(Chord(kStart, 0, ChordResult::Ungraded)); // from another program's clock, written later
    report.Add(Chord(kStart + 3 * kDayMs, 1, ChordResult::Knew));

    // The records span four calendar days, but the third has none and gets no entry, hence three.
    const std::vector<DayFigures> days = report.Days();
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].day, kStart / kDayMs);
    EXPECT_EQ(days[0].chords, 1);
    EXPECT_EQ(days[0].graded, 0);
    EXPECT_EQ(days[1].chords, 3);
    EXPECT_EQ(days[1].known, 2);
    EXPECT_EQ(days[1].graded, 3);
    EXPECT_EQ(days[1].medianFindMs, 1000) << "the lower middle of two finds";
    EXPECT_EQ(days[2].known, 1);
    EXPECT_EQ(days[2].medianFindMs, -1) << "a grade has no time";
    EXPECT_EQ(report.Records(), 5);
}

// The ten minutes after the first chord split the runs. The 55 seconds before the last chord do
// not, since the limit allows for the chord's own seconds plus a minute.
TEST(ProgressReport, TheLastRunBeginsAfterAPauseAndListsItsHardestChords)
{
    ProgressReport report = Report();
    report.Add(Chord(kStart, 0, ChordResult::Missed)); // an earlier run
    const std::int64_t run = kStart + 10 * 60000;
    const std::vector<ChordRecord> chords{
        Chord(run, 1, ChordResult::Found, 1200),          Chord(run + 9000, 2, ChordResult::Found, 3900),
        Chord(run + 18000, 3, ChordResult::NotFound),     Chord(run + 27000, 4, ChordResult::Found, 2500),
        Chord(run + 36000, 5, ChordResult::Ungraded),     Chord(run + 45000, 6, ChordResult::Found, 800),
        Chord(run + 100000, 7, ChordResult::Found, 1000), // a pause shorter than a chord and a minute
    };
    for (const ChordRecord& chord : chords)
        report.Add(chord);

    // The five finds sort to 800, 1000, 1200, 2500 and 3900, so the median is 1200. The ungraded
    // chord counts among the seven but not the six graded. The hardest list stops at three: the
    // one not found, then 3900 and 2500; the find of 1200 no longer fits.
    const RunSummary last = report.LastRun();
    EXPECT_EQ(last.startedAt, run);
    EXPECT_EQ(last.chords, 7);
    EXPECT_EQ(last.graded, 6);
    EXPECT_EQ(last.known, 5);
    EXPECT_EQ(last.medianFindMs, 1200);
    ASSERT_EQ(last.slowest.size(), 3u);
    EXPECT_EQ(last.slowest[0].flavor, 3) << "not found comes first";
    EXPECT_EQ(last.slowest[1].flavor, 2);
    EXPECT_EQ(last.slowest[2].flavor, 4);
}

// Three graded chords are enough for a shape to be ranked and two are not, which is why flavors 1
// and 2 get exactly three and flavor 4 gets two.
TEST(ProgressReport, TheWeakestAreRankedOnlyWithEnoughGradedChords)
{
    ProgressReport report = Report();
    std::int64_t at = kStart;
    // The clock is captured by reference and moved on before each record, so records arrive in
    // time order, nine seconds apart, starting at kStart + 9000.
    const auto add = [&](int flavor, ChordResult result, std::int64_t findMs = -1) {
        report.Add(Chord(at += 9000, flavor, result, findMs));
    };
    for (int i = 0; i < 3; ++i) {
        add(0, ChordResult::Found, 500);  // known and quick
        add(1, ChordResult::Found, 3800); // known, but each find took nearly the whole guess time
        add(3, ChordResult::Knew);        // graded by the player: no time, counts as quick
    }
    add(2, ChordResult::NotFound); // missed twice, found once: the weakest of all
    add(2, ChordResult::NotFound);
    add(2, ChordResult::Found, 900);
    add(4, ChordResult::NotFound); // never found, but only twice: too few to rank
    add(4, ChordResult::NotFound);
    add(5, ChordResult::Ungraded);

    const std::vector<ShapeSummary> shapes = report.Shapes();
    const std::vector<ShapeSummary> weakest = ProgressReport::Weakest(shapes, 10);
    ASSERT_EQ(weakest.size(), 2u) << "known every time, and quickly, is no weakness (flavors 0 and 3)";
    EXPECT_EQ(weakest[0].flavor, 2);
    EXPECT_EQ(weakest[1].flavor, 1) << "known every time, but slowly";
    // Being slow costs at most half when the find fits the guess time: 3800 of 4000 ms takes off
    // 0.475 and leaves 0.525, although all three were known.
    EXPECT_NEAR(weakest[1].Standing(), 1 - 0.5 * 3800 / 4000.0, 1e-9);
    EXPECT_EQ(ProgressReport::Weakest(shapes, 1).size(), 1u);
    EXPECT_EQ(shapes.size(), 6u) << "every shape practised is in the chart, ranked or not";
}

// "Knew it" pressed carries its moment: a shape graded with the keys has a time to find, as one found by ear.
TEST(ProgressReport, AKnewItPressedHasItsTimeToFind)
{
    ProgressReport report = Report();
    report.Add(Chord(kStart, 0, ChordResult::Knew, 1200));
    report.Add(Chord(kStart + 9000, 0, ChordResult::Knew, 1800));
    report.Add(Chord(kStart + 18000, 0, ChordResult::Missed));
    // The missed chord adds no time, so the median is the lower of 1200 and 1800.
    const std::vector<ShapeSummary> shapes = report.Shapes();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].medianFindMs, 1200);
    EXPECT_EQ(report.LastRun().medianFindMs, 1200);
}

// By root: F# and Gb are one root; a root with few graded chords comes after the ranked ones, however it went.
TEST(ProgressReport, RootsAreOnePitchClassHoweverSpelledWeakestFirst)
{
    ProgressReport report = Report();
    std::int64_t at = kStart;
    const auto add = [&](const char* root, ChordResult result, std::int64_t findMs = -1, int flavor = 0) {
        // The helper makes every chord a C, so the root is replaced before the record is added.
        ChordRecord chord = Chord(at += 9000, flavor, result, findMs);
        chord.root = root;
        report.Add(chord);
    };
    // The three C chords differ in flavor, yet must end up under one root.
    for (int i = 0; i < 3; ++i)
        add("C", ChordResult::Found, 600, i);
    add("F#", ChordResult::NotFound);
    add("Gb", ChordResult::Found, 3900, 2);
    add("F#", ChordResult::Missed);
    add("Eb", ChordResult::Found, 2000);
    add("Eb", ChordResult::Found, 2000);
    add("Eb", ChordResult::Found, 2000);
    add("Bb", ChordResult::NotFound); // once: too few to rank
    add("H", ChordResult::NotFound);  // no note: left out

    // Four roots remain from six spellings: F# and Gb merge, and H is dropped.
    const std::vector<RootSummary> roots = report.Roots();
    ASSERT_EQ(roots.size(), 4u);
    EXPECT_EQ(roots[0].pitchClass, 0) << "in pitch-class order";
    const std::vector<RootSummary> weakest = ProgressReport::WeakestFirst(roots);
    ASSERT_EQ(weakest.size(), 4u);
    // Merged, F# and Gb have three graded chords with one known, and the only time among them is
    // 3900. Eb and C were both known each time, so their medians of 2000 and 600 decide which
    // comes first.
    EXPECT_EQ(weakest[0].pitchClass, 6);
    EXPECT_EQ(weakest[0].chords, 3);
    EXPECT_EQ(weakest[0].known, 1);
    EXPECT_EQ(weakest[0].medianFindMs, 3900);
    EXPECT_EQ(weakest[1].pitchClass, 3) << "known, but slowly";
    EXPECT_EQ(weakest[2].pitchClass, 0);
    EXPECT_EQ(weakest[3].pitchClass, 10) << "too few graded chords to rank";
}

// A progression's changes, each as spelled: the least known first, then the slowest; drawn chords and ungraded
// changes are none of them.
TEST(ProgressReport, TheSlowestChangesOfAProgressionComeFirst)
{
    ProgressReport report = Report();
    std::int64_t at = kStart;
    const auto change = [&](const char* from, int fromFlavor, int fromInversion, const char* to, int toFlavor,
                            int toInversion, ChordResult result, std::int64_t findMs = -1) {
        ChordRecord chord = Chord(at += 9000, toFlavor, result, findMs, toInversion);
        // The previous chord's fields are what make a record a change. The drawn chord added
        // further down leaves them unset and so yields no change.
        chord.root = to;
        chord.stringSet = 1;
        chord.previousRoot = from;
        chord.previousFlavor = fromFlavor;
        chord.previousInversion = fromInversion;
        report.Add(chord);
    };
    change("D", 2, 0, "G", 1, 2, ChordResult::Found, 800); // Dmin7 to G7
    change("D", 2, 0, "G", 1, 2, ChordResult::Found, 1000);
    change("G", 1, 2, "C", 0, 0, ChordResult::Found, 2100); // G7 to Cmaj7: slower
    change("G", 1, 2, "C", 0, 0, ChordResult::Found, 2300);
    change("C", 0, 0, "D", 2, 0, ChordResult::NotFound); // back round: missed
    change("C", 0, 0, "D", 2, 0, ChordResult::Found, 900);
    change("Gb", 1, 2, "B", 0, 0, ChordResult::Ungraded);    // never graded
    report.Add(Chord(at += 9000, 0, ChordResult::NotFound)); // a drawn chord

    const std::vector<ChangeSummary> changes = report.Changes();
    ASSERT_EQ(changes.size(), 4u);
    // The limit of 5 is a ceiling, so three graded changes give three entries. Two graded plays
    // are enough to be listed here, unlike the ranking of shapes. Cmaj7 to Dmin7 leads with one
    // known of two, although its single find of 900 ms is quicker than the G7 to Cmaj7 finds.
    const std::vector<ChangeSummary> slowest = ChangeSummaries::Slowest(changes, 5);
    ASSERT_EQ(slowest.size(), 3u) << "the ungraded change is left out";
    EXPECT_EQ(ChangeWords(slowest[0].fromRoot, slowest[0].fromFlavor, slowest[0].fromInversion, slowest[0].toRoot,
                          slowest[0].toFlavor, slowest[0].toInversion, slowest[0].stringSet),
              "Cmaj7 to Dmin7 on the A string, root to root");
    EXPECT_EQ(slowest[0].known, 1);
    EXPECT_EQ(ChangeWords(slowest[1].fromRoot, slowest[1].fromFlavor, slowest[1].fromInversion, slowest[1].toRoot,
                          slowest[1].toFlavor, slowest[1].toInversion, slowest[1].stringSet),
              "G7 to Cmaj7 on the A string, 2nd to root");
    EXPECT_EQ(slowest[1].medianFindMs, 2100);
    EXPECT_EQ(slowest[2].toRoot, "G");
    EXPECT_EQ(ChangeSummaries::Slowest(changes, 1).size(), 1u);
}

// Crafted times far apart must neither overflow nor break the run's rule.
TEST(ProgressReport, TimesAtTheEndsOfTheRangeAreTakenAsTheyCome)
{
    ProgressReport report = Report();
    report.Add(Chord(kStart, 0, ChordResult::Found, 900));
    // Subtracting this time from the one before would overflow a signed 64-bit integer, which is
    // undefined behaviour in C++, so the gap cannot be found by plain subtraction. The same holds
    // for the step up to INT64_MAX below.
    report.Add(Chord(INT64_MIN, 1, ChordResult::Missed)); // earlier than the one before: the same run
    EXPECT_EQ(report.LastRun().chords, 2);
    report.Add(Chord(INT64_MAX, 2, ChordResult::Knew)); // far after it: a new run
    EXPECT_EQ(report.LastRun().chords, 1);
    EXPECT_EQ(report.Records(), 3);
}

TEST(RecordText, FieldsAreQuotedForCsvOnlyWhereTheyMustBe)
{
    struct Case {
        std::string field, csv;
    };
    for (const Case& c : std::vector<Case>{{"maj7", "maj7"},
                                           {"", ""},
                                           {"a,b", "\"a,b\""},
                                           {"say \"hi\"", "\"say \"\"hi\"\"\""},
                                           {"two\nlines", "\"two\nlines\""},
                                           // what a spreadsheet would run as a formula stays text
                                           {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
                                           {"+1", "\"'+1\""},
                                           {"-2+3", "\"'-2+3\""},
                                           {"@SUM(A1)", "\"'@SUM(A1)\""}}) {
        // Only the second of twelve fields is filled, so the expected line has one comma before it
        // and ten after. A field that starts like a formula gets a leading apostrophe and is
        // quoted even without a comma or quote mark in it, as +1 shows.
        RecordFields fields{};
        fields[1] = c.field;
        EXPECT_EQ(CsvLine(fields), "," + c.csv + ",,,,,,,,,,") << c.field;
    }
    ChordRecord record = Chord(kStart, 5, ChordResult::NotFound);
    record.root = "Eb";
    const RecordFields fields = FieldsOf(record);
    EXPECT_EQ(fields[1], "Eb");
    EXPECT_EQ(fields[2], "min7b5");
    EXPECT_EQ(fields[7], "not found");
    EXPECT_EQ(fields[8], "") << "no find, no time";
    EXPECT_EQ(TabLine(RecordHeader()).substr(0, 14), "shown_at\troot\t");
    // A raw tab would add a field and a raw newline would split the record, so both must come out
    // as visible escapes. Eleven tabs then still separate twelve fields, and the line carries no
    // newline of its own at the end.
    record.root = "E\tb\n"; // stored by another program
    const std::string line = TabLine(FieldsOf(record));
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 11) << "one line of twelve fields: " << line;
    EXPECT_NE(line.find("E\\x09b\\x0A"), std::string::npos) << line;
}

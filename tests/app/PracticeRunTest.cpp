// Practice runs through the real window: chord selection with scripted draws, the timeline's ticks, the MIDI it
// sends to a recording port, Start, Stop and Clear.

#include "WindowFixture.h"

#include "app/MainDialogTemplate.h"
#include "app/TrackBar.h"

namespace {

using Message = RecordingMidiOut::Message;

// The tests script the random draws, start a run and then call Tick, where one call stands for one
// timer step and no real time has to pass. A start and a chord change both take five draws, for
// string set, root, flavor, flat or sharp, and inversion, so a test that cares which chord comes
// next scripts five more before the tick that changes it. Lists, boxes and sliders are set before
// the start, because a running chord keeps the settings it began with.
class PracticeRun : public WindowTest {
protected:
    // One chord: string set, root, flavor, flat draw, inversion, each list holding exactly that row.
    void StartWith(int stringSet, int root, int flavor, bool flats, int inversion)
    {
        // With one row in each of these lists the drawn index is 0, so the arguments alone decide
        // the chord. With the slider at 50, a draw of 10 gives flats and 90 gives sharps. The
        // script goes in first because OnStart takes the draws at once.
        SelectOnly(Ctl::Strings, {stringSet});
        SelectOnly(Ctl::Roots, {root});
        SelectOnly(Ctl::ChordFlavors, {flavor});
        SelectOnly(Ctl::Inversions, {inversion});
        Get<TrackBar>(Ctl::PickFlatKeys)->setValue(50);
        window->Random().Script({0, 0, 0, flats ? 10 : 90, 0});
        window->OnStart();
    }

    // Both values count ticks. The first hint comes at changeChordEvery + 1. With updateHintEvery
    // at 1, the chord changes at changeChordEvery + ticked tones + 5.
    void SetSliders(int changeChordEvery, int updateHintEvery)
    {
        Get<TrackBar>(Ctl::ChangeChordEvery)->setValue(changeChordEvery);
        Get<TrackBar>(Ctl::UpdateHintEvery)->setValue(updateHintEvery);
    }

    // A first run opens device 0 by itself; the tests then record from a clean slate.
    void UseMidi()
    {
        // The box is on by the first-run defaults, so this checks it and does not set it. Clearing
        // drops what the opening sent, so the tests can index from 0.
        ASSERT_TRUE(Get<QCheckBox>(Ctl::UseMidi)->isChecked());
        ASSERT_EQ(midi.opened, std::vector<int>{0});
        midi.sent.clear();
    }

    std::vector<int> FilledSlots() const
    {
        // Positions come back in ascending order, whatever order they were filled in, so a test of
        // the hint order looks after each hint.
        std::vector<int> filled;
        for (int i = 0; i < 4; ++i) {
            if (!window->Hints()[static_cast<std::size_t>(i)].Empty())
                filled.push_back(i);
        }
        return filled;
    }

    int NoteAt(int position) const
    {
        // Open strings as MIDI note numbers in standard tuning. The D string is 50, so its third
        // fret gives 53.
        static constexpr int kOpen[] = {40, 45, 50, 55, 59, 64};
        const VoicingNote& note = window->Voicer().NoteAt(position);
        return kOpen[note.string] + note.fret;
    }

    void SetUp() override
    {
        WindowTest::SetUp();
        // The first-run defaults select 7 of the 12 roots. With whole lists, a drawn index equals
        // the row number.
        for (int list : {Ctl::Strings, Ctl::Roots, Ctl::ChordFlavors, Ctl::Inversions, Ctl::ChordTones})
            SelectAll(list);
    }
};

TEST_F(PracticeRun, FiveDrawsInOrderPickTheRowsAndTheFlatSpelling)
{
    Get<TrackBar>(Ctl::PickFlatKeys)->setValue(80);
    // string 2 of 3, root 3 of 12, flavor 5 of 18, flat draw 79 < 80, inversion 1 of 4
    window->Random().Script({3 * 10 + 2, 12 * 4 + 3, 18 + 5, 179, 4 * 7 + 1});
    // Draws are reduced by the number of selected rows, or by 100 for the flats, hence the added
    // multiples above: 32 mod 3 = 2, and 179 mod 100 = 79.
    window->OnStart();
    EXPECT_EQ(window->Random().ScriptedLeft(), 0u);
    EXPECT_EQ(window->ChordTitle(), "Ebmin7b5");
    EXPECT_EQ(window->StringSetLabel(), "4th String (D)");
    EXPECT_EQ(window->Voicer().NoteAt(0).string, 2);
    EXPECT_EQ(window->Voicer().NoteAt(0).tone, 1); // first inversion: the third in the bass
    EXPECT_STREQ(window->Voicer().NoteAt(0).name.data(), "Gb");
    EXPECT_EQ(window->OuterToneText(), "3rd in Bass");
}

TEST_F(PracticeRun, PickFlatKeysDecidesSharpsOrFlatsAtZeroEightyAndHundred)
{
    const struct {
        int percent, draw;
        const char* title;
    } cases[] = {{0, 0, "F#7"}, {100, 99, "Gb7"}, {80, 79, "Gb7"}, {80, 80, "F#7"}, {80, 179, "Gb7"}};
    // Root 6 has two spellings, which tell the outcomes apart. Flats need the reduced draw to be
    // below the slider: 0 < 0 fails, so 0 % cannot give them, and 99 < 100 holds, so 100 % cannot
    // give sharps.
    SelectOnly(Ctl::Roots, {6});
    SelectOnly(Ctl::ChordFlavors, {1});
    for (const auto& c : cases) {
        Get<TrackBar>(Ctl::PickFlatKeys)->setValue(c.percent);
        window->Random().Script({0, 0, 0, c.draw, 0});
        window->OnStart();
        EXPECT_EQ(window->ChordTitle(), c.title) << c.percent << " % with draw " << c.draw;
        window->OnStop();
    }
}

TEST_F(PracticeRun, EachListWithOneRowStillTakesItsDraw)
{
    StartWith(1, 0, 0, false, 0);
    // If a list with one row skipped its draw, the later draws would move up and be read as other
    // choices.
    EXPECT_EQ(window->Random().ScriptedLeft(), 0u);
    EXPECT_EQ(window->ChordTitle(), "Cmaj7");
    EXPECT_EQ(window->StringSetLabel(), "5th String (A)");
    EXPECT_EQ(window->LegendFamily(), SeventhFamily);
}

TEST_F(PracticeRun, TheFirstHintsToneIsNamedForTheFamilyAndTheDirection)
{
    const struct {
        int stringSet, root, flavor, inversion;
        bool reverse;
        std::vector<int> tones;
        const char* text;
    } cases[] = {
        {1, 0, 10, 0, false, {0, 1, 2, 3}, "9th in Bass"},
        {1, 0, 15, 0, true, {0, 1, 2, 3}, "4th on Top"}, // drop-2 root position: the fourth is on top
        {1, 0, 14, 0, true, {0, 1, 2, 3}, "2cd on Top"},
        {1, 0, 3, 2, true, {0, 1, 2, 3}, "6th on Top"}, // second inversion puts the sixth on top
        {1, 0, 0, 0, false, {1, 2, 3}, "5th in Bass"},  // root unticked: the next ticked note upward
        {0, 0, 0, 0, false, {1, 2, 3}, "7th in Bass"},  // drop-3 from the low E: root, 7th, 3rd, 5th
        {1, 0, 0, 0, false, {1, 3}, "7th in Bass"},
        {2, 0, 3, 1, false, {0, 1, 2, 3}, "3rd in Bass"},
    };
    for (const auto& c : cases) {
        // The first hint is the first ticked tone from the bass up, or from the top down in
        // reverse. For the A string in root position the tones by position are 0 2 3 1, so with
        // {1, 3} ticked, 0 and 2 are passed over and the seventh is named.
        SelectOnly(Ctl::ChordTones, c.tones);
        Get<QCheckBox>(Ctl::ReverseHints)->setChecked(c.reverse);
        StartWith(c.stringSet, c.root, c.flavor, false, c.inversion);
        EXPECT_EQ(window->OuterToneText(), c.text) << window->ChordTitle() << " on string set " << c.stringSet;
        window->OnStop();
    }
}

TEST_F(PracticeRun, TheDefaultTimelineRevealsSoundsPlaysAndChangesOnItsTicks)
{
    UseMidi();
    SetSliders(5, 1);
    // 100 differs from the default 127, so the velocities below show that the slider is used.
    Get<TrackBar>(Ctl::Volume)->setValue(100);
    StartWith(1, 0, 0, false, 0); // Cmaj7 from the A string
    const std::string firstChord = window->ChordTitle();

    Tick(5);
    EXPECT_TRUE(FilledSlots().empty());
    EXPECT_TRUE(midi.sent.empty());
    for (int hint = 0; hint < 4; ++hint) {
        Tick();
        EXPECT_EQ(FilledSlots().size(), static_cast<std::size_t>(hint + 1));
        EXPECT_FALSE(window->Hints()[static_cast<std::size_t>(hint)].Empty()) << "hints go up from the bass";
        ASSERT_EQ(midi.sent.size(), static_cast<std::size_t>(hint + 1));
        EXPECT_EQ(midi.sent.back(), (Message{0, RecordingMidiOut::NoteOn(NoteAt(hint), 100)}));
    }
    Tick(); // tick 10: the whole chord, by tone index
    ASSERT_EQ(midi.sent.size(), 8u);
    const int byTone[4] = {0, 3, 1, 2}; // positions of tones 0..3 in a drop-2 root position
    for (int tone = 0; tone < 4; ++tone)
        EXPECT_EQ(midi.sent[static_cast<std::size_t>(4 + tone)].bytes,
                  RecordingMidiOut::NoteOn(NoteAt(byTone[tone]), 100));
    Tick(3);
    EXPECT_EQ(Label(Ctl::CounterReadout)->text(), "0");
    EXPECT_EQ(FilledSlots().size(), 4u);
    midi.sent.clear();
    // The change draws its chord inside the tick, so the draws must be ready before it. They pick
    // the same rows, which is why the title stays the same.
    window->Random().Script({0, 0, 0, 90, 0});
    Tick(); // tick 14: the next chord
    EXPECT_EQ(Label(Ctl::CounterReadout)->text(), "1");
    EXPECT_EQ(Label(Ctl::StopwatchReadout)->text(), "00:00:14");
    EXPECT_TRUE(FilledSlots().empty());
    EXPECT_EQ(window->ChordTitle(), firstChord);
    // Four hints and four chord notes make eight messages, although the pitches repeat. The
    // velocity sits above bit 15, and it is zero in these.
    EXPECT_EQ(midi.sent.size(), 8u) << "every sounding note is silenced";
    for (const Message& message : midi.sent)
        EXPECT_EQ(message.bytes >> 16, 0u);
}

TEST_F(PracticeRun, ReverseHintsRevealFromTheTopAndSkipUntickedTones)
{
    SelectOnly(Ctl::ChordTones, {0, 3}); // root and seventh
    Get<QCheckBox>(Ctl::ReverseHints)->setChecked(true);
    SetSliders(1, 1);
    StartWith(1, 0, 0, false, 0); // tones by position: 0 2 3 1; root at 0, seventh at 2
    Tick(2);
    // From the top, position 3 holds the unticked tone 1, so tick 2 fills position 2. A skipped
    // tone uses up no tick.
    EXPECT_EQ(FilledSlots(), std::vector<int>{2});
    Tick();
    EXPECT_EQ(FilledSlots(), (std::vector<int>{0, 2}));
    Tick(); // play
    Tick(4);
    EXPECT_EQ(window->ChordsPracticed(), 1) << "the chord changes at tick 1 + 2 x 1 + 5";
}

TEST_F(PracticeRun, ThePlaySoundsOnlyTheTickedTones)
{
    UseMidi();
    SelectOnly(Ctl::ChordTones, {1, 2});
    SetSliders(1, 1);
    StartWith(1, 0, 0, false, 0);
    Tick(4);
    // The hints go by position, so tone 2 sounds before tone 1. The chord goes by tone index,
    // which puts tone 1 first.
    ASSERT_EQ(midi.sent.size(), 4u);                                         // two hints and the two-note chord
    EXPECT_EQ(midi.sent[2].bytes, RecordingMidiOut::NoteOn(NoteAt(3), 127)); // tone 1 at position 3
    EXPECT_EQ(midi.sent[3].bytes, RecordingMidiOut::NoteOn(NoteAt(1), 127)); // tone 2 at position 1
}

TEST_F(PracticeRun, ChangesToTheListsBoxAndSlidersWaitForTheNextChord)
{
    SetSliders(1, 1);
    StartWith(1, 0, 0, false, 0);
    // Applied at once, these changes would leave a single hint. Instead ticks 2 to 5 fill four
    // slots, and the change comes at 1 + 4 + 5 = 10.
    SelectOnly(Ctl::ChordTones, {0});
    Get<QCheckBox>(Ctl::ReverseHints)->setChecked(true);
    SetSliders(2, 1);
    Tick(5);
    EXPECT_EQ(FilledSlots().size(), 4u) << "the running chord keeps its four hints";
    window->Random().Script({0, 0, 0, 0, 0});
    Tick(5); // tick 10: the change
    EXPECT_EQ(window->ChordsPracticed(), 1);
    Tick(3); // the new chord's first hint comes at tick 2 + 1
    EXPECT_EQ(FilledSlots(), std::vector<int>{0});
    EXPECT_EQ(window->OuterToneText(), "Root on Top");
}

TEST_F(PracticeRun, StopKeepsTheChordOnShowUncountedAndStartClearsTheDots)
{
    UseMidi();
    SetSliders(1, 2);
    StartWith(1, 0, 0, false, 0);
    Tick(3); // first hint at 2, between hints at 3
    EXPECT_EQ(FilledSlots().size(), 1u);
    window->OnStop();
    EXPECT_EQ(window->LegendFamily(), SeventhFamily);
    EXPECT_EQ(window->ChordTitle(), "Cmaj7");
    EXPECT_EQ(FilledSlots().size(), 1u);
    EXPECT_EQ(midi.sent.back().bytes >> 16, 0u) << "Stop silences the hint";
    // Ticks after Stop add no practice time, and the unfinished chord does not enter the count.
    Tick(20);
    EXPECT_EQ(window->ChordsPracticed(), 0);
    EXPECT_EQ(FilledSlots().size(), 1u);
    EXPECT_EQ(Label(Ctl::StopwatchReadout)->text(), "00:00:03");

    StartWith(0, 2, 1, false, 0);
    EXPECT_TRUE(FilledSlots().empty());
    EXPECT_EQ(window->Timeline().GetState(), PracticeTimeline::Showing);
    Tick();
    EXPECT_EQ(Label(Ctl::StopwatchReadout)->text(), "00:00:04") << "the stopwatch goes on from where it stopped";
}

TEST_F(PracticeRun, ClearWhileRunningAndWhileIdle)
{
    SetSliders(1, 1);
    StartWith(1, 0, 0, false, 0);
    window->Random().Script({0, 0, 0, 0, 0});
    Tick(10);
    EXPECT_EQ(Label(Ctl::CounterReadout)->text(), "1");
    window->OnClear();
    EXPECT_EQ(Label(Ctl::CounterReadout)->text(), "1") << "readouts wait for the next tick";
    // Clear has reset the values, and this tick adds its own second before the labels are written,
    // hence 00:00:01. After Stop a tick adds nothing.
    Tick();
    EXPECT_EQ(Label(Ctl::CounterReadout)->text(), "0");
    EXPECT_EQ(Label(Ctl::StopwatchReadout)->text(), "00:00:01");

    window->OnStop();
    window->OnClear();
    Tick();
    EXPECT_EQ(Label(Ctl::CounterReadout)->text(), "0");
    EXPECT_EQ(Label(Ctl::StopwatchReadout)->text(), "00:00:00");
}

TEST_F(PracticeRun, IdleTicksRefreshTheReadoutsAndAdvanceThePlayerClock)
{
    UseMidi();
    QTest::mouseClick(window->Control(Ctl::TuneLoE + 2), Qt::LeftButton); // the D string, for 10 ticks
    ASSERT_EQ(midi.sent.size(), 1u);
    // The count is already 0, so the false text is needed to show that an idle tick rewrites the
    // label.
    Label(Ctl::CounterReadout)->setText("stale");
    Tick(9);
    EXPECT_EQ(Label(Ctl::CounterReadout)->text(), "0");
    EXPECT_EQ(Label(Ctl::StopwatchReadout)->text(), "00:00:00");
    EXPECT_EQ(midi.sent.size(), 1u);
    Tick();
    ASSERT_EQ(midi.sent.size(), 2u);
    EXPECT_EQ(midi.sent[1].bytes, RecordingMidiOut::NoteOff(50));
}

TEST_F(PracticeRun, AListLeftEmptyBySettingsGetsRowZeroAtStart)
{
    // SelectOnly blocks the list's signals, so a list can stay empty as after a load. OnStart then
    // selects row 0 in the list itself, where SelectedRows sees it.
    SelectOnly(Ctl::Strings, {});
    SelectOnly(Ctl::ChordTones, {});
    window->Random().Script({0, 0, 0, 0, 0});
    window->OnStart();
    EXPECT_EQ(SelectedRows(Ctl::Strings), std::vector<int>{0});
    EXPECT_EQ(SelectedRows(Ctl::ChordTones), std::vector<int>{0});
    EXPECT_EQ(window->StringSetLabel(), "6th String (E)");
    EXPECT_EQ(window->OuterToneText(), "Root in Bass");
}

} // namespace

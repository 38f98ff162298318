/*
 * Drives CMidiNotePlayer over a RecordingMidiOut, which keeps each sent message with its port, and
 * compares the messages and their order. Time is the player's own count, moved by Tick(), so
 * nothing here waits on a clock. A note takes a slot when played and gives it back when its tick
 * comes, when it is silenced, or when a newer note needs the room. A device must be open first: a
 * note played without one is neither sent nor remembered.
 */
#include "RecordingMidiOut.h"

#include "midi/CMidiNotePlayer.h"

#include <gtest/gtest.h>

namespace {

using Message = RecordingMidiOut::Message;

class NotePlayer : public ::testing::Test {
protected:
    RecordingMidiOut out;
    // Declared after out, so it is destroyed first: its destructor still sends note-offs and
    // closes the port.
    CMidiNotePlayer player{out};

    void TickTimes(int n)
    {
        for (int i = 0; i < n; ++i)
            player.Tick();
    }
};

TEST_F(NotePlayer, OpenStringsAreStandardTuningOnChannelOne)
{
    ASSERT_TRUE(player.OpenDevice(1));
    // PlayNote takes fret, string, velocity and ticks. Strings count from 0 at the low E here, and
    // the fret adds semitones: fret 17 on string 5 is 64 + 17 = 81.
    for (int string = 0; string < 6; ++string)
        player.PlayNote(0, string, 100, 10);
    player.PlayNote(17, 5, 100, 10); // the highest fret of the top string
    const int expected[] = {40, 45, 50, 55, 59, 64, 81};
    ASSERT_EQ(out.sent.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(out.sent[i], (Message{1, RecordingMidiOut::NoteOn(expected[i], 100)}));
}

TEST_F(NotePlayer, ANoteStartedAtTickTWithNTicksStopsOnTheTickThatMakesTPlusN)
{
    ASSERT_TRUE(player.OpenDevice(0));
    TickTimes(41);
    player.PlayNote(3, 1, 90, 10); // C3 at count 41
    // The note is due at 41 + 10 = 51; nine ticks reach 50, one short of it.
    TickTimes(9);
    EXPECT_EQ(player.TickCount(), 50);
    EXPECT_EQ(out.sent.size(), 1u) << "stopped early";
    player.Tick();
    ASSERT_EQ(out.sent.size(), 2u);
    EXPECT_EQ(out.sent[1], (Message{0, RecordingMidiOut::NoteOff(48)}));
    TickTimes(20);
    EXPECT_EQ(out.sent.size(), 2u) << "a freed slot sent again";
}

TEST_F(NotePlayer, NotesFillSlotsInOrderAndStopInSlotOrder)
{
    ASSERT_TRUE(player.OpenDevice(0));
    player.PlayNote(5, 2, 100, 3);
    player.PlayNote(5, 3, 100, 2);
    player.PlayNote(5, 4, 100, 2);
    // Notes 60 and 64 in slots 1 and 2 are due at count 2, while note 55 in slot 0 has one tick
    // left.
    TickTimes(2);
    ASSERT_EQ(out.sent.size(), 5u);
    EXPECT_EQ(out.sent[3].bytes, RecordingMidiOut::NoteOff(60));
    EXPECT_EQ(out.sent[4].bytes, RecordingMidiOut::NoteOff(64));
    // Slot 1 is free again; the next note takes it, ahead of slot 3.
    player.PlayNote(0, 0, 100, 1);
    player.PlayNote(0, 1, 100, 1);
    player.Tick();
    ASSERT_EQ(out.sent.size(), 10u);
    EXPECT_EQ(out.sent[7].bytes, RecordingMidiOut::NoteOff(55)); // slot 0, due now
    EXPECT_EQ(out.sent[8].bytes, RecordingMidiOut::NoteOff(40)); // slot 1
    EXPECT_EQ(out.sent[9].bytes, RecordingMidiOut::NoteOff(45)); // slot 2
}

TEST_F(NotePlayer, TheSameNoteTwiceTakesTwoSlotsAndStopsTwice)
{
    ASSERT_TRUE(player.OpenDevice(0));
    player.PlayNote(0, 0, 100, 10);
    player.Tick();
    player.PlayNote(0, 0, 100, 10);
    // Count 10 ends the first note. The second, started at count 1, is due at 11, so the same
    // pitch gets its own note-off a tick later.
    TickTimes(9);
    ASSERT_EQ(out.sent.size(), 3u);
    EXPECT_EQ(out.sent[2].bytes, RecordingMidiOut::NoteOff(40));
    player.Tick();
    ASSERT_EQ(out.sent.size(), 4u);
    EXPECT_EQ(out.sent[3].bytes, RecordingMidiOut::NoteOff(40));
}

TEST_F(NotePlayer, VelocityZeroStillHoldsItsSlotAndSendsItsNoteOff)
{
    ASSERT_TRUE(player.OpenDevice(0));
    player.PlayNote(0, 5, 0, 10);
    TickTimes(10);
    EXPECT_EQ(out.sent,
              (std::vector<Message>{{0, RecordingMidiOut::NoteOn(64, 0)}, {0, RecordingMidiOut::NoteOff(64)}}));
}

TEST_F(NotePlayer, WithEverySlotTakenTheNoteDueFirstMakesRoomAndNothingIsLeftSounding)
{
    ASSERT_TRUE(player.OpenDevice(0));
    // Slot 37 is due first (after 3 ticks), the others after 10.
    for (int i = 0; i < CMidiNotePlayer::kSlotCount; ++i)
        player.PlayNote(i % 18, i % 6, 100, i == 37 ? 3 : 10);
    out.sent.clear();
    player.PlayNote(2, 0, 77, 1); // the 101st
    // The new note goes out before the note-off of the one it displaces. Slot 37 held fret 1 on
    // string 1, as 37 % 18 and 37 % 6 are both 1, which is note 46.
    ASSERT_EQ(out.sent.size(), 2u);
    EXPECT_EQ(out.sent[0].bytes, RecordingMidiOut::NoteOn(42, 77));
    EXPECT_EQ(out.sent[1].bytes, RecordingMidiOut::NoteOff(45 + 37 % 18)) << "slot 37's note (A string) stops";

    out.sent.clear();
    TickTimes(10);
    EXPECT_EQ(out.sent.size(), 100u) << "the new note and the 99 others stop; slot 37's note is not stopped twice";
    out.sent.clear();
    // Used as a probe: SilenceAll sends a note-off for each note still held, so no message means
    // no slot is taken.
    player.SilenceAll();
    EXPECT_TRUE(out.sent.empty()) << "nothing was left sounding";
}

TEST_F(NotePlayer, SilenceAllStopsEveryNoteAtOnceAndTheirTicksSendNothing)
{
    ASSERT_TRUE(player.OpenDevice(0));
    TickTimes(41);
    player.PlayNote(1, 0, 100, 10);
    player.PlayNote(2, 1, 100, 10);
    player.SilenceAll();
    ASSERT_EQ(out.sent.size(), 4u);
    EXPECT_EQ(out.sent[2].bytes, RecordingMidiOut::NoteOff(41));
    EXPECT_EQ(out.sent[3].bytes, RecordingMidiOut::NoteOff(47));
    // Brings the count to 51, where both notes were due; their slots are already free.
    TickTimes(10);
    EXPECT_EQ(out.sent.size(), 4u);
}

TEST_F(NotePlayer, WithoutADeviceNothingIsSentButTheCountGoesOn)
{
    player.PlayNote(0, 0, 100, 1);
    EXPECT_FALSE(player.SetInstrument(26));
    player.Tick();
    // Silencing and closing are allowed with no device open.
    player.SilenceAll();
    player.CloseDevice();
    EXPECT_TRUE(out.sent.empty());
    EXPECT_EQ(player.TickCount(), 1);
    // Nothing was recorded either: a device opened later has no stale note to stop.
    ASSERT_TRUE(player.OpenDevice(0));
    player.Tick();
    EXPECT_TRUE(out.sent.empty());
}

TEST_F(NotePlayer, ProgramChangePacksStatusAndProgram)
{
    ASSERT_TRUE(player.OpenDevice(2));
    EXPECT_TRUE(player.SetInstrument(26));
    EXPECT_TRUE(player.SendShortMessage(0xB0, 7, 100));
    // The status is the low byte and the data bytes follow above it: 0x1A is program 26, and
    // 0x6407B0 is controller 7 with value 100 (0x64).
    EXPECT_EQ(out.sent, (std::vector<Message>{{2, 0x1AC0u}, {2, 0x6407B0u}}));
}

TEST_F(NotePlayer, CloseAndSwitchStopNotesOnTheOldDeviceFirst)
{
    ASSERT_TRUE(player.OpenDevice(1));
    player.PlayNote(0, 3, 100, 10);
    ASSERT_TRUE(player.SwitchDevice(2));
    // The recorded port is the point: the note-off must reach port 1, where the note sounds,
    // before that port is closed.
    EXPECT_EQ(out.sent.back(), (Message{1, RecordingMidiOut::NoteOff(55)}));
    EXPECT_EQ(out.openPorts, 1);
    player.PlayNote(0, 4, 100, 10);
    player.CloseDevice();
    EXPECT_EQ(out.sent.back(), (Message{2, RecordingMidiOut::NoteOff(59)}));
    EXPECT_EQ(out.openPorts, 0);
    EXPECT_FALSE(player.IsOpen());
}

TEST_F(NotePlayer, AFailedSwitchLeavesNoDeviceUntilAnOpenSucceeds)
{
    ASSERT_TRUE(player.OpenDevice(0));
    out.refusing.insert(1);
    // The old device is closed before the new one is tried, so a refusal does not fall back to
    // port 0.
    EXPECT_FALSE(player.SwitchDevice(1));
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(out.openPorts, 0);
    player.PlayNote(0, 0, 100, 10);
    EXPECT_TRUE(out.sent.empty());
    ASSERT_TRUE(player.OpenDevice(2));
    player.PlayNote(0, 0, 100, 10);
    EXPECT_EQ(out.sent.size(), 1u);
}

// A port keeps a percussion note sounding until told, as it keeps a guitar note.
TEST_F(NotePlayer, EachClickEndsTheOneBeforeAndClosingEndsTheLast)
{
    ASSERT_TRUE(player.OpenDevice(0));
    player.PlayClick(76, 100);
    player.PlayClick(77, 75);
    player.SilenceAll(); // a chord's change: the click on its beat sounds on
    // Channel 10 has statuses 0xC9 and 0x99. 0x644C99 starts note 76 (0x4C) at velocity 100,
    // 0x004C99 ends it with velocity 0, and 0x4B4D99 starts note 77 at 75. SilenceAll adds nothing
    // to the list.
    EXPECT_EQ(out.sent, (std::vector<Message>{{0, 0xC9u}, {0, 0x644C99u}, {0, 0x004C99u}, {0, 0x4B4D99u}}))
        << "the standard kit first, then each click ending the one before it";
    out.sent.clear();
    player.CloseDevice();
    // 0x7BB9 is controller 123 on channel 10 with value 0.
    EXPECT_EQ(out.sent, (std::vector<Message>{{0, 0x004D99u}, {0, 0x7BB9u}})) << "the last click, then All Notes Off";

    ASSERT_TRUE(player.OpenDevice(1));
    player.PlayClick(76, 100);
    // Index 2, because the two messages from closing port 0 are still in the list.
    EXPECT_EQ(out.sent[2], (Message{1, 0xC9u})) << "a device opened anew is given the kit again";
}

TEST(NotePlayerLifetime, DestroyingThePlayerStopsEveryNoteAndClosesTheDevice)
{
    RecordingMidiOut out;
    {
        // The inner scope ends the player while out lives on to be examined.
        CMidiNotePlayer player(out);
        ASSERT_TRUE(player.OpenDevice(0));
        player.PlayNote(0, 0, 100, 10);
        player.PlayNote(0, 1, 100, 10);
    }
    EXPECT_EQ(out.openPorts, 0);
    ASSERT_EQ(out.sent.size(), 4u);
    EXPECT_EQ(out.sent[2].bytes, RecordingMidiOut::NoteOff(40));
    EXPECT_EQ(out.sent[3].bytes, RecordingMidiOut::NoteOff(45));
}

} // namespace

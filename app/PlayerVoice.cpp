/*
 * Forwards the run's notes and clicks to a borrowed CMidiNotePlayer, which must outlive this
 * object.
 */
#include "app/PlayerVoice.h"

#include "midi/CMidiNotePlayer.h"

namespace {

constexpr std::uint8_t kAccentClick = 76; // General MIDI's Hi Wood Block
constexpr std::uint8_t kClick = 77;       // and its Low Wood Block

} // namespace

PlayerVoice::PlayerVoice(CMidiNotePlayer& notePlayer, std::function<int()> volumeNow)
    : player(notePlayer)
    , volume(std::move(volumeNow))
{
}

void PlayerVoice::PlayNote(const VoicingNote& note)
{
    // The volume is asked for at each note, so a change is heard from the next note on.
    player.PlayNote(note.fret, note.string, volume(), CMidiNotePlayer::kNoteTicks);
}

void PlayerVoice::SilenceAll()
{
    player.SilenceAll();
}

void PlayerVoice::PrepareClick()
{
    player.PrepareClick();
}

void PlayerVoice::Click(bool accent, int velocity)
{
    // The cast keeps the low eight bits: 300 would arrive as 44.
    player.PlayClick(accent ? kAccentClick : kClick, static_cast<std::uint8_t>(velocity));
}

void PlayerVoice::EndClicks()
{
    player.EndClicks();
}

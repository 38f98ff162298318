#pragma once

#include "coach/RunPorts.h"

#include <functional>

class CMidiNotePlayer;

// The run's voice on the note player: its notes at the Volume slider's level, the metronome's wood blocks on the
// percussion channel. With the device closed (Use Midi unticked) nothing sounds.
class PlayerVoice : public RunVoice {
public:
    PlayerVoice(CMidiNotePlayer& player, std::function<int()> volume);

    void PlayNote(const VoicingNote& note) override;
    void SilenceAll() override;
    void PrepareClick() override;
    void Click(bool accent, int velocity) override;
    void EndClicks() override;

private:
    CMidiNotePlayer& player;
    std::function<int()> volume;
};

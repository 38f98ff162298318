#pragma once

#include "midi/MidiOutDevices.h"
#include "midi/MidiOutPort.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

// Sounds guitar notes on one MIDI output, channel 1, each for a number of ticks of the caller's clock.
class CMidiNotePlayer {
public:
    static constexpr int kSlotCount = 100;
    // How long a hint, the whole chord and a tune button sound, in ticks.
    static constexpr int kNoteTicks = 10;

    explicit CMidiNotePlayer(MidiOutDevices& devices);
    virtual ~CMidiNotePlayer();

    CMidiNotePlayer(const CMidiNotePlayer&) = delete;
    CMidiNotePlayer& operator=(const CMidiNotePlayer&) = delete;

    // A device may still fail after OpenDevice said yes (one that opens in the background): the handler is
    // then called once, from another thread.
    void SetFailureHandler(std::function<void()> handler) { onFailure = std::move(handler); }
    bool OpenDevice(int device);
    void CloseDevice();
    bool SwitchDevice(int device);
    bool IsOpen() const { return midiOut != nullptr; }
    bool DeviceFailed() const { return midiOut && midiOut->Failed(); }

    // Lost without notice when no device is open. From any thread (a metronome's): the device is not closed or
    // switched under it.
    bool SendShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    bool SetInstrument(int program);

    // Sends the note-on now and the note-off when the tick count reaches now + durationTicks. With every slot
    // taken, the note due to stop first is stopped at once to make room.
    void PlayNote(int fret, int string, int velocity, int durationTicks);
    void Tick();
    // The metronome, on the percussion channel, from any thread (a beat clock's). The first click after an open
    // chooses the drum kit (a synthesizer may have none until told), each click ends the one before it, and
    // EndClicks (and closing) ends the last, so no port is left holding a percussion note. A chord's change
    // (SilenceAll) leaves the click on its beat sounding.
    void PrepareClick();
    void PlayClick(std::uint8_t note, std::uint8_t velocity);
    void EndClicks();
    void SilenceAll();
    void ClearSlots();

    int TickCount() const { return ticks; }

private:
    struct TimedNote {
        std::int32_t note;    // -1 when the slot is free
        std::int32_t offTick; // meaningless while free
    };

    static constexpr std::uint8_t kNoteOn = 0x90;
    static constexpr std::uint8_t kProgramChange = 0xC0;
    static constexpr std::uint8_t kPercussionNoteOn = 0x99;
    static constexpr std::uint8_t kPercussionControl = 0xB9;
    static constexpr std::uint8_t kPercussionProgram = 0xC9;
    static constexpr std::uint8_t kAllNotesOff = 123;

    void ChooseKit(); // with clickMutex held

    std::array<TimedNote, kSlotCount> slots{};
    MidiOutDevices& devices;
    std::function<void()> onFailure;
    std::mutex portMutex;                 // guards midiOut against the sends of other threads
    std::unique_ptr<MidiOutPort> midiOut; // set and reset only on the owner's thread
    std::int32_t ticks = 0;               // never reset, not even when the device changes
    std::mutex clickMutex;                // the click's state, shared with the metronome's thread
    bool kitChosen = false;               // since the device opened
    int lastClick = -1;                   // the percussion note sounding (or whose note-off went), -1 for none
};

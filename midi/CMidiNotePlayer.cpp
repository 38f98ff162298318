#include "midi/CMidiNotePlayer.h"

#include "theory/Voicing.h"

CMidiNotePlayer::CMidiNotePlayer(MidiOutDevices& outputDevices)
    : devices(outputDevices)
{
    ClearSlots();
}

CMidiNotePlayer::~CMidiNotePlayer()
{
    SilenceAll();
    CloseDevice();
}

bool CMidiNotePlayer::OpenDevice(int device)
{
    std::unique_ptr<MidiOutPort> opened = devices.Open(device);
    {
        const std::lock_guard clickLock(clickMutex);
        const std::lock_guard lock(portMutex);
        midiOut = std::move(opened);
        kitChosen = false;
        lastClick = -1;
    }
    if (midiOut && onFailure)
        midiOut->WhenFailed(onFailure);
    return midiOut != nullptr;
}

void CMidiNotePlayer::CloseDevice()
{
    if (!midiOut)
        return;
    SilenceAll();
    EndClicks();
    std::unique_ptr<MidiOutPort> closing;
    {
        const std::lock_guard lock(portMutex);
        closing = std::move(midiOut);
    }
}

bool CMidiNotePlayer::SwitchDevice(int device)
{
    SilenceAll();
    CloseDevice();
    return OpenDevice(device);
}

bool CMidiNotePlayer::SendShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    const std::lock_guard lock(portMutex);
    if (!midiOut)
        return false;
    return midiOut->Send(static_cast<std::uint32_t>(status) | static_cast<std::uint32_t>(data1) << 8 |
                         static_cast<std::uint32_t>(data2) << 16);
}

bool CMidiNotePlayer::SetInstrument(int program)
{
    return SendShortMessage(kProgramChange, static_cast<std::uint8_t>(program), 0);
}

void CMidiNotePlayer::PlayNote(int fret, int string, int velocity, int durationTicks)
{
    // An unknown string would read past the tuning table.
    if (!midiOut || string < 0 || string >= kStringCount)
        return;
    const int note = PitchAt(string, fret);
    SendShortMessage(kNoteOn, static_cast<std::uint8_t>(note), static_cast<std::uint8_t>(velocity));
    // With every slot taken, the note due to stop first is stopped now and gives up its slot: a note-on without a
    // slot would never get its note-off and would sound on after Stop and after the program ends.
    TimedNote* chosen = nullptr;
    for (TimedNote& slot : slots) {
        if (slot.note == -1) {
            chosen = &slot;
            break;
        }
        if (!chosen || slot.offTick < chosen->offTick)
            chosen = &slot;
    }
    if (chosen->note != -1)
        SendShortMessage(kNoteOn, static_cast<std::uint8_t>(chosen->note), 0);
    *chosen = {note, ticks + durationTicks};
}

void CMidiNotePlayer::Tick()
{
    ++ticks;
    for (TimedNote& slot : slots) {
        if (slot.note != -1 && ticks >= slot.offTick) {
            SendShortMessage(kNoteOn, static_cast<std::uint8_t>(slot.note), 0);
            slot.note = -1;
        }
    }
}

void CMidiNotePlayer::PrepareClick()
{
    const std::lock_guard lock(clickMutex);
    ChooseKit();
}

void CMidiNotePlayer::ChooseKit()
{
    if (!kitChosen)
        kitChosen = SendShortMessage(kPercussionProgram, 0, 0); // General MIDI's standard kit
}

void CMidiNotePlayer::PlayClick(std::uint8_t note, std::uint8_t velocity)
{
    const std::lock_guard lock(clickMutex);
    ChooseKit();
    if (lastClick >= 0)
        SendShortMessage(kPercussionNoteOn, static_cast<std::uint8_t>(lastClick), 0);
    if (SendShortMessage(kPercussionNoteOn, note, velocity))
        lastClick = note;
}

// A port that dropped a note-off on its way (a JACK client's full buffer) is told once more, for the whole channel.
void CMidiNotePlayer::EndClicks()
{
    const std::lock_guard lock(clickMutex);
    if (lastClick < 0)
        return;
    SendShortMessage(kPercussionNoteOn, static_cast<std::uint8_t>(lastClick), 0);
    SendShortMessage(kPercussionControl, kAllNotesOff, 0);
    lastClick = -1;
}

void CMidiNotePlayer::SilenceAll()
{
    for (TimedNote& slot : slots) {
        if (slot.note != -1)
            SendShortMessage(kNoteOn, static_cast<std::uint8_t>(slot.note), 0);
    }
    ClearSlots();
}

void CMidiNotePlayer::ClearSlots()
{
    for (TimedNote& slot : slots)
        slot.note = -1;
}

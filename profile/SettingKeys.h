#pragma once

#include <array>
#include <cstddef>

// The keys of the settings file's "tesk" section: each one's name, what a missing key reads as and, for numbers,
// the range the program keeps it in. Loading and saving both go through this table.
enum class Setting {
    UseMidi,
    MidiDevice,
    MidiInstrument,
    MidiVolume,
    ReverseHints,
    PickFlats,
    ChangeChordEvery,
    UpdateHintEvery,
    ChordFlavors,
    Strings,
    Inversions,
    Roots,
    ChordTones,
    // Beyond the original program: written only once the player has ticked them.
    ListenToGuitar,
    StartStopKey,
    NextChordWhenFound,
    GuitarInput, // the sound server's name of the input; empty for the desktop's default
    FootSwitch,  // the MIDI input port's name; empty for none
    KeepHistory,
    FocusWeakShapes,
    GuessCountdown,
    LeftHanded,
    StartStopKeyName, // the key Run > Start/Stop Key answers to; empty for Page Down
    // What the foot switch's press, hold and key do, by name; empty for what they always did.
    PedalPress,
    PedalHold,
    PedalKey,
    Announce,
    // Run > Progressions...: the run follows a progression, which one (a built-in's name, or "typed"), the typed
    // chords, the keys ("one", "all", "random") and the key; the frets shapes are shown within.
    Progression,
    ProgressionName,
    ProgressionChords,
    ProgressionKeys,
    ProgressionKey,
    FretsFrom,
    FretsTo,
    // In time: on or off, the tempo, the beats a chord lasts, the metronome's click and its volume.
    InTime,
    TempoBpm,
    BeatsPerChord,
    Metronome,
    MetronomeVolume,
    FretNumbers,   // the frets' numbers under the fretboard
    AllStringSets, // the Strings list has the four sets beyond the original three
};

struct SettingKey {
    Setting setting;
    const char* name;
    const char* fallback; // what a missing key reads as, in the file's own text
    int minimum;          // for numbers; both 0 for flags and row lists
    int maximum;
};

inline constexpr const char* kSettingsSection = "tesk";

// The original program read every value into 1,024 bytes; the keys added since keep what the player typed, up to
// this (a typed progression of some thousands of chords).
inline constexpr std::size_t kAddedValueBuffer = 64 * 1024;
constexpr bool AddedSinceTheOriginal(Setting setting)
{
    return setting >= Setting::ListenToGuitar;
}

// In the order a save writes keys the file does not have yet.
inline constexpr std::array<SettingKey, 41> kSettingKeys{{
    {Setting::UseMidi, "useMidi", "1", 0, 0},
    // Device numbers far beyond any machine's ports stay as they are; only the arithmetic on them must stay defined.
    {Setting::MidiDevice, "midiDevice", "0", -(1 << 16), 1 << 16},
    {Setting::MidiInstrument, "midiInstrument", "26", 0, 127}, // Electric Guitar (jazz)
    {Setting::MidiVolume, "midiVolume", "127", 0, 127},
    {Setting::ReverseHints, "reverseHints", "0", 0, 0},
    {Setting::PickFlats, "pickFlats", "80", 0, 100},
    {Setting::ChangeChordEvery, "changeChordEvery", "5", 1, 20},
    {Setting::UpdateHintEvery, "updateHintEvery", "1", 1, 10},
    {Setting::ChordFlavors, "chordFlavors", "0 1 2", 0, 0},
    {Setting::Strings, "strings", "0 1 2", 0, 0},
    {Setting::Inversions, "inversions", "0 1 2 3", 0, 0},
    {Setting::Roots, "roots", "0 2 4 5 7 9 11", 0, 0},
    {Setting::ChordTones, "chordTones", "0 1 2 3", 0, 0},
    {Setting::ListenToGuitar, "listenToGuitar", "0", 0, 0},
    {Setting::StartStopKey, "startStopKey", "0", 0, 0},
    {Setting::NextChordWhenFound, "nextChordWhenFound", "0", 0, 0},
    {Setting::GuitarInput, "guitarInput", "", 0, 0},
    {Setting::FootSwitch, "footSwitch", "", 0, 0},
    {Setting::KeepHistory, "keepHistory", "0", 0, 0},
    {Setting::FocusWeakShapes, "focusWeakShapes", "0", 0, 0},
    {Setting::GuessCountdown, "guessCountdown", "0", 0, 0},
    {Setting::LeftHanded, "leftHanded", "0", 0, 0},
    {Setting::StartStopKeyName, "startStopKeyName", "", 0, 0},
    {Setting::PedalPress, "footSwitchPress", "", 0, 0},
    {Setting::PedalHold, "footSwitchHold", "", 0, 0},
    {Setting::PedalKey, "footSwitchKey", "", 0, 0},
    {Setting::Announce, "announceEvents", "0", 0, 0},
    {Setting::Progression, "progression", "0", 0, 0},
    {Setting::ProgressionName, "progressionName", "ii-V-I", 0, 0},
    {Setting::ProgressionChords, "progressionChords", "", 0, 0},
    {Setting::ProgressionKeys, "progressionKeys", "one", 0, 0},
    {Setting::ProgressionKey, "progressionKey", "C", 0, 0},
    {Setting::FretsFrom, "fretsFrom", "1", 1, 17},
    {Setting::FretsTo, "fretsTo", "17", 1, 17},
    {Setting::InTime, "inTime", "0", 0, 0},
    {Setting::TempoBpm, "tempoBpm", "100", 40, 240},
    {Setting::BeatsPerChord, "beatsPerChord", "4", 1, 16},
    {Setting::Metronome, "metronome", "0", 0, 0},
    {Setting::MetronomeVolume, "metronomeVolume", "100", 1, 127},
    {Setting::FretNumbers, "fretNumbers", "0", 0, 0},
    {Setting::AllStringSets, "allStringSets", "0", 0, 0},
}};

// The keys Run > Progressions... chooses, written together once it has been accepted.
constexpr bool ChosenUnderProgressions(Setting setting)
{
    return setting >= Setting::Progression && setting <= Setting::MetronomeVolume;
}

// Of those, the frets every chord is shown within, chosen under Options > Fret Region... and written once chosen there.
constexpr bool IsFretRegion(Setting setting)
{
    return setting == Setting::FretsFrom || setting == Setting::FretsTo;
}

constexpr const SettingKey& KeyOf(Setting setting)
{
    return kSettingKeys[static_cast<std::size_t>(setting)];
}

// The table is indexed by the enumeration.
constexpr bool KeysFollowTheirEnumeration()
{
    for (std::size_t i = 0; i < kSettingKeys.size(); ++i) {
        if (static_cast<std::size_t>(kSettingKeys[i].setting) != i)
            return false;
    }
    return true;
}
static_assert(KeysFollowTheirEnumeration());

#pragma once

#include "app/module/AudioModule.h"

#include <QString>

#include <memory>
#include <string>

// The audio module, loaded from lib/ostrel/modules beside the program (the build tree has the same layout) the
// first time any of its parts is wanted, on whichever thread wants it. Stays loaded for the life of the process.

// Its entries; nullptr with the reason when it cannot be loaded. Safe from any thread.
const AudioModuleEntries* LoadAudioModule(std::string& reason);
// The module's parts, in the forms the MIDI devices and the window take them.
bool OpenSynthFromModule(const SynthConfig& config, AudioSource& source, SynthParts& parts, std::string& reason);
std::unique_ptr<SystemPorts> ListPortsFromModule(); // no ports, and one line on standard error, without the module
// source: an audio input's server name, empty for the desktop's default.
std::unique_ptr<GuitarListening> NewGuitarListeningFromModule(std::function<void()> onChange, const std::string& source,
                                                              std::string& reason);
// Blocks until the server answers, or *giveUp is set: call it off the window's thread.
bool ListAudioInputsFromModule(AudioInputList& list, std::string& reason, const std::atomic<bool>* giveUp);

std::vector<std::string> ListMidiInputsFromModule(); // none without the module
std::unique_ptr<FootSwitch> OpenFootSwitchFromModule(const std::string& port, FootSwitch::OnPedal onPedal,
                                                     std::string& reason);

// Whether an ELF file holds every segment and section its headers name. The dynamic loader maps a truncated
// library's segments past the end of the file, and the first touch of them kills the program with SIGBUS, with
// the player's settings unsaved. Files that are not 64-bit ELF are left to the loader.
bool ElfFileIsWhole(const QString& path, QString& reason);

// Where the module is looked for.
QString AudioModulePath();

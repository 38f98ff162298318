/*
 * Finds the audio module beside the program, checks that its file is whole, loads it at the first
 * request and passes each request on to its table of entries. The FromModule functions go through
 * LoadAudioModule, which works under one lock and keeps either the table or the reason for the
 * failure. Without the module they answer with a substitute: false, null, an empty list or a
 * NoPorts. SystemInputDevices offers some of them to the windows as an InputDevices.
 */
#include "app/module/ModuleLoader.h"

#include "app/InputDevices.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibrary>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// The system's ports when the module is missing: none, and the built-in synthesizer still plays.
class NoPorts final : public SystemPorts {
public:
    const std::vector<std::string>& Names() const override { return none; }
    std::unique_ptr<MidiOutPort> Open(int, std::string& reason) const override
    {
        reason = "no such MIDI port";
        return nullptr;
    }

private:
    std::vector<std::string> none;
};

// A value that would run past the end of the bytes comes back as zero, so a short read never
// reaches beyond the buffer. Copied with memcpy because the offset need not be aligned for T.
template <typename T> T Read(const QByteArray& bytes, qsizetype offset)
{
    T value{};
    if (offset >= 0 && offset + static_cast<qsizetype>(sizeof value) <= bytes.size())
        std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

} // namespace

QString AudioModulePath()
{
#ifdef _WIN32
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" OSTREL_MODULES_FROM_BIN "/ostrel-audio.dll");
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" OSTREL_MODULES_FROM_BIN "/ostrel-audio.so");
#endif
}

// Checks the two header tables first, then the file range of each loadable segment. The reason is
// written only when the answer is false.
bool ElfFileIsWhole(const QString& path, QString& reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // the loader says why
    const qint64 size = file.size();
    const QByteArray header = file.read(64);
    // 64-bit, little-endian ELF: the only kind this check reads.
    if (header.size() < 64 || !header.startsWith("\177ELF") || header[4] != 2 || header[5] != 1)
        return true;
    // The last field read ends at byte 62, inside the 64 bytes checked for above.
    const auto programHeaders = Read<quint64>(header, 0x20);
    const auto sectionHeaders = Read<quint64>(header, 0x28);
    const auto programEntrySize = Read<quint16>(header, 0x36);
    const auto programCount = Read<quint16>(header, 0x38);
    const auto sectionEntrySize = Read<quint16>(header, 0x3A);
    const auto sectionCount = Read<quint16>(header, 0x3C);
    // Subtracting from the size, not adding offset and length, keeps huge values from wrapping
    // round. In a file of 1000 bytes, offset 900 with length 200 fails, as 200 is more than the
    // 100 left; offset 1200 fails before the subtraction.
    const auto fits = [size](quint64 offset, quint64 length) {
        return offset <= static_cast<quint64>(size) && length <= static_cast<quint64>(size) - offset;
    };
    bool whole = fits(programHeaders, quint64{programEntrySize} * programCount) &&
                 fits(sectionHeaders, quint64{sectionEntrySize} * sectionCount);
    if (whole && file.seek(static_cast<qint64>(programHeaders))) {
        const QByteArray table = file.read(qint64{programEntrySize} * programCount);
        for (int i = 0; whole && i < programCount; ++i) {
            const qsizetype entry = qsizetype{i} * programEntrySize;
            // In a program header, the segment's file offset is at byte 8 and its length in the
            // file at byte 32. The length in memory may be larger, for zero-filled data, and says
            // nothing about the file.
            constexpr quint32 kLoadable = 1; // PT_LOAD
            if (Read<quint32>(table, entry) == kLoadable)
                whole = fits(Read<quint64>(table, entry + 8), Read<quint64>(table, entry + 32));
        }
    }
    if (!whole)
        reason = QStringLiteral("%1 is cut short (%2 bytes): reinstall Ostrel").arg(path).arg(size);
    return whole;
}

const AudioModuleEntries* LoadAudioModule(std::string& reason)
{
    static std::mutex mutex;
    static const AudioModuleEntries* entries = nullptr;
    static std::string failure;
    // Held through the whole load, so a second thread waits for the result instead of loading too.
    const std::lock_guard lock(mutex);
    // A recorded failure is final: later calls get the same reason without touching the file
    // again.
    if (!entries && failure.empty()) {
        const QString path = AudioModulePath();
        QString why;
        if (ElfFileIsWhole(path, why)) {
            // QLibrary's destructor does not unload the library, so the entries stay valid after
            // this object is gone.
            QLibrary module(path);
            // A symbol that cannot be resolved fails the load here, with a reason, not at some
            // later call.
            module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
            const auto entry = reinterpret_cast<AudioModuleEntry>(module.resolve(kAudioModuleEntry));
            if (entry)
                entries = entry();
            else
                why = QStringLiteral("the audio module could not be loaded: ") + module.errorString();
        }
        failure = why.toStdString();
    }
    // Overwrites what the caller had in it: after a successful load the reason is empty.
    reason = failure;
    return entries;
}

bool OpenSynthFromModule(const SynthConfig& config, AudioSource& source, SynthParts& parts, std::string& reason)
{
    const AudioModuleEntries* module = LoadAudioModule(reason);
    return module && module->openSynth(config, source, parts, reason);
}

std::unique_ptr<SystemPorts> ListPortsFromModule()
{
    std::string reason;
    if (const AudioModuleEntries* module = LoadAudioModule(reason))
        return module->listPorts();
    // Later calls still get NoPorts, but silently.
    static std::once_flag told;
    std::call_once(
        told, [&] { std::fprintf(stderr, "ostrel: the system's MIDI ports cannot be listed: %s\n", reason.c_str()); });
    return std::make_unique<NoPorts>();
}

std::unique_ptr<GuitarListening> NewGuitarListeningFromModule(std::function<void()> onChange, const std::string& source,
                                                              std::string& reason)
{
    const AudioModuleEntries* module = LoadAudioModule(reason);
    std::unique_ptr<GuitarListening> listening(module ? module->newGuitarListening(std::move(onChange), source)
                                                      : nullptr);
    // An empty reason here means the module loaded but gave no listener, as the Windows one does.
    if (!listening && reason.empty())
        reason = "this build has no audio input to listen with";
    return listening;
}

bool ListAudioInputsFromModule(AudioInputList& list, std::string& reason, const std::atomic<bool>* giveUp)
{
    const AudioModuleEntries* module = LoadAudioModule(reason);
    return module && module->listAudioInputs(list, reason, giveUp);
}

std::vector<std::string> ListMidiInputsFromModule()
{
    // Dropped: the caller cannot tell a missing module from a system without MIDI inputs.
    std::string reason;
    const AudioModuleEntries* module = LoadAudioModule(reason);
    return module ? module->listMidiInputs() : std::vector<std::string>{};
}

std::unique_ptr<FootSwitch> OpenFootSwitchFromModule(const std::string& port, FootSwitch::OnPedal onPedal,
                                                     std::string& reason)
{
    const AudioModuleEntries* module = LoadAudioModule(reason);
    return module ? module->openFootSwitch(port, std::move(onPedal), reason) : nullptr;
}

namespace {

class ModuleInputDevices final : public InputDevices {
public:
    std::unique_ptr<GuitarListening> NewGuitarListening(std::function<void()> onChange, const std::string& source,
                                                        std::string& reason) override
    {
        return NewGuitarListeningFromModule(std::move(onChange), source, reason);
    }
    std::vector<std::string> MidiInputs() override { return ListMidiInputsFromModule(); }
    std::unique_ptr<FootSwitch> OpenFootSwitch(const std::string& port, FootSwitch::OnPedal onPedal,
                                               std::string& reason) override
    {
        return OpenFootSwitchFromModule(port, std::move(onPedal), reason);
    }
};

} // namespace

InputDevices& SystemInputDevices()
{
    // Made at the first call and kept until the program exits, so callers may hold on to the
    // reference.
    static ModuleInputDevices devices;
    return devices;
}

/*
 * Changes a rendered mono signal in place, so that it sounds as if played through a guitar amp's
 * LV2 plugins or picked up by a laptop's microphone. A table pairs each name with a description
 * and with either plugin stages or microphone settings, and MakeColouring turns the entry asked
 * for into a Colouring. An amp's plugins are loaded once and run over the signal in short blocks,
 * one stage feeding the next; the microphone is computed here, sample by sample. Standard output
 * is redirected while plugins are loaded, run or freed.
 */
#include "Colouring.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#include <utility>

namespace {

// A signal carries no rate of its own: the filters, times and plugins below all take it to be
// 48,000 samples a second. At 24,000, a 250 Hz cutoff would really lie at 125 Hz.
constexpr double kRate = 48000;

// guitarix prints what it does on standard output, which is the benches' figures: it is sent nowhere meanwhile.
class QuietStdout {
public:
    QuietStdout()
    {
        // Text buffered before this point goes to the real output first, or it would be lost along
        // with the plugins' own.
        std::fflush(stdout);
        kept = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        // Redirected at the descriptor, so direct writes are caught as well as printf. This holds
        // for the whole process: other output made meanwhile is lost too.
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietStdout()
    {
        // Text printed meanwhile may still be in stdio's buffer, so it is flushed to /dev/null
        // before the descriptor is put back.
        std::fflush(stdout);
        dup2(kept, STDOUT_FILENO);
        close(kept);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int kept;
};
constexpr double kPi = 3.14159265358979323846;

// An LV2 plugin run offline: audio in and out, its controls set by symbol, the rest at their defaults. The
// features guitarix asks for: URID mapping, and a worker (its cabinet and tone stack are loaded through one),
// which runs each job at once, as an offline host may.
class Lv2Chain final : public Colouring {
public:
    struct Stage {
        const char* uri;
        std::map<std::string, float> controls;
    };

    // Null, with the reason, as soon as one stage fails; the chain's destructor then frees the
    // stages already added and the world. Its QuietStdout nests inside this one, since each keeps
    // and restores the descriptor it found.
    static std::unique_ptr<Lv2Chain> Make(const std::vector<Stage>& stages, std::string& reason)
    {
        const QuietStdout quiet;
        std::unique_ptr<Lv2Chain> chain(new Lv2Chain);
        chain->world = lilv_world_new();
        lilv_world_load_all(chain->world);
        for (const Stage& stage : stages) {
            if (!chain->Add(stage, reason))
                return nullptr;
        }
        return chain;
    }

    ~Lv2Chain() override
    {
        const QuietStdout quiet;
        for (Plugin& plugin : plugins) {
            lilv_instance_deactivate(plugin.instance);
            lilv_instance_free(plugin.instance);
        }
        if (world)
            lilv_world_free(world);
    }

    void Apply(std::vector<float>& signal) override
    {
        // A fresh instance state for each signal: the chain is re-activated, and a fifth of a second of silence
        // lets its filters and convolution settle before the signal comes.
        const QuietStdout quiet;
        for (Plugin& plugin : plugins) {
            lilv_instance_deactivate(plugin.instance);
            lilv_instance_activate(plugin.instance);
        }
        // 48000 / 5 gives 9600 zeros, run as 37 blocks of 256 and one of 128. What comes out of
        // them is thrown away.
        std::vector<float> settle(static_cast<std::size_t>(kRate / 5), 0.0f);
        Process(settle);
        Process(signal);
    }

private:
    Lv2Chain()
    {
        // Both callbacks find the chain through this pointer, so it must stay at one address; Make
        // holds it in a unique_ptr from the start.
        map.handle = this;
        map.map = [](LV2_URID_Map_Handle handle, const char* uri) {
            auto& known = static_cast<Lv2Chain*>(handle)->ids;
            const auto found = known.find(uri);
            if (found != known.end())
                return found->second;
            // Ids start at 1, because LV2 keeps 0 for a failed mapping. In a new chain Add maps
            // the integer type first, which gets 1, and then the float type, which gets 2.
            const auto id = static_cast<LV2_URID>(known.size() + 1);
            known.emplace(uri, id);
            return id;
        };
        schedule.handle = this;
        schedule.schedule_work = [](LV2_Worker_Schedule_Handle handle, uint32_t size, const void* data) {
            auto* chain = static_cast<Lv2Chain*>(handle);
            // One schedule feature serves the whole chain, so running, which Process sets to the
            // stage being run, tells whose worker is meant.
            Plugin& plugin = chain->plugins[chain->running];
            if (!plugin.worker)
                return LV2_WORKER_ERR_UNKNOWN;
            return plugin.worker->work(
                lilv_instance_get_handle(plugin.instance),
                [](LV2_Worker_Respond_Handle respondHandle, uint32_t responseSize, const void* response) {
                    auto* self = static_cast<Lv2Chain*>(respondHandle);
                    const auto* bytes = static_cast<const char*>(response);
                    // Copied, because the worker's memory need not outlast this call; Process
                    // hands the copies to the plugin after its run.
                    self->responses.emplace_back(bytes, bytes + responseSize);
                    return LV2_WORKER_SUCCESS;
                },
                chain, size, data);
        };
    }

    // Ports are connected to the storage inside these vectors, so controls and the single atom
    // buffers must not be resized afterwards. Moving a Plugin, as happens when the list of plugins
    // grows, takes the storage along and keeps its addresses. In atoms the input buffers come
    // first, then the output ones, and Process walks them in that order.
    struct Plugin {
        LilvInstance* instance = nullptr;
        const LV2_Worker_Interface* worker = nullptr;
        std::vector<float> controls; // by port index
        std::vector<std::vector<std::uint8_t>> atoms;
        std::vector<std::uint32_t> atomInputs, atomOutputs;
        std::uint32_t in = 0, out = 0;
    };

    bool Add(const Stage& stage, std::string& reason)
    {
        LilvNode* uri = lilv_new_uri(world, stage.uri);
        const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
        lilv_node_free(uri);
        if (!plugin) {
            reason = std::string(stage.uri) + " is not installed (Debian: guitarix-lv2)";
            return false;
        }
        const std::uint32_t ports = lilv_plugin_get_num_ports(plugin);
        Plugin added;
        added.controls.assign(ports, 0.0f);
        std::vector<float> defaults(ports), minimum(ports), maximum(ports);
        lilv_plugin_get_port_ranges_float(plugin, minimum.data(), maximum.data(), defaults.data());
        LilvNode* audio = lilv_new_uri(world, LV2_CORE__AudioPort);
        LilvNode* control = lilv_new_uri(world, LV2_CORE__ControlPort);
        LilvNode* atom = lilv_new_uri(world, LV2_ATOM__AtomPort);
        LilvNode* input = lilv_new_uri(world, LV2_CORE__InputPort);
        bool haveIn = false, haveOut = false;
        std::vector<std::pair<std::uint32_t, bool>> controlPorts;
        for (std::uint32_t i = 0; i < ports; ++i) {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
            const bool isInput = lilv_port_is_a(plugin, port, input);
            if (lilv_port_is_a(plugin, port, audio)) {
                (isInput ? added.in : added.out) = i;
                (isInput ? haveIn : haveOut) = true;
            } else if (lilv_port_is_a(plugin, port, control)) {
                const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
                const auto set = stage.controls.find(symbol);
                // The stage's value comes first, then the plugin's default, then 0 where lilv
                // reports no default as NaN. For "clean", t_model gets 2, while PreGain, not named
                // there, gets its default. A name in the stage that matches no port has no effect.
                added.controls[i] = set != stage.controls.end() ? set->second
                                    : std::isnan(defaults[i])   ? 0.0f
                                                                : defaults[i];
                // Output controls are connected too: the plugin writes to them and needs a place
                // to do so.
                controlPorts.emplace_back(i, isInput);
            } else if (lilv_port_is_a(plugin, port, atom)) {
                (isInput ? added.atomInputs : added.atomOutputs).push_back(i);
            }
        }
        for (LilvNode* node : {audio, control, atom, input})
            lilv_node_free(node);
        if (!haveIn || !haveOut) {
            reason = std::string(stage.uri) + " has no mono audio input and output";
            return false;
        }
        // The features point to members of the chain, so whatever a plugin keeps of them stays
        // valid until its instance is freed.
        mapFeature = {LV2_URID__map, &map};
        scheduleFeature = {LV2_WORKER__schedule, &schedule};
        // The block lengths and rate, which guitarix reads from the options.
        const LV2_URID intType = map.map(this, LV2_ATOM__Int), floatType = map.map(this, LV2_ATOM__Float);
        // Values are passed by address, hence the static constants. The shortest block is 1
        // because the last block holds whatever is left: 257 samples run as 256 and then 1. The
        // zeroed entry ends the list.
        options = {
            {LV2_OPTIONS_INSTANCE, 0, map.map(this, LV2_BUF_SIZE__minBlockLength), sizeof(int), intType, &kOne},
            {LV2_OPTIONS_INSTANCE, 0, map.map(this, LV2_BUF_SIZE__maxBlockLength), sizeof(int), intType, &kMaxBlock},
            {LV2_OPTIONS_INSTANCE, 0, map.map(this, LV2_BUF_SIZE__nominalBlockLength), sizeof(int), intType,
             &kMaxBlock},
            {LV2_OPTIONS_INSTANCE, 0, map.map(this, LV2_PARAMETERS__sampleRate), sizeof(float), floatType, &kRateF},
            {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
        };
        optionsFeature = {LV2_OPTIONS__options, options.data()};
        boundedFeature = {LV2_BUF_SIZE__boundedBlockLength, nullptr};
        const LV2_Feature* features[] = {&mapFeature, &scheduleFeature, &optionsFeature, &boundedFeature, nullptr};
        added.instance = lilv_plugin_instantiate(plugin, kRate, features);
        if (!added.instance) {
            reason = std::string(stage.uri) + " could not be started";
            return false;
        }
        // Null for a plugin without a worker.
        added.worker = static_cast<const LV2_Worker_Interface*>(
            lilv_instance_get_extension_data(added.instance, LV2_WORKER__interface));
        plugins.push_back(std::move(added));
        Plugin& kept = plugins.back();
        // Connected to the stored plugin's buffers, because the move has emptied those of added.
        for (const auto& [index, isInput] : controlPorts)
            lilv_instance_connect_port(kept.instance, index, &kept.controls[index]);
        for (std::uint32_t index : kept.atomInputs) {
            kept.atoms.emplace_back(kAtomCapacity, 0);
            lilv_instance_connect_port(kept.instance, index, kept.atoms.back().data());
        }
        for (std::uint32_t index : kept.atomOutputs) {
            kept.atoms.emplace_back(kAtomCapacity, 0);
            lilv_instance_connect_port(kept.instance, index, kept.atoms.back().data());
        }
        lilv_instance_activate(kept.instance);
        return true;
    }

    // Replaces the signal with the chain's output. The plugins keep their state from block to
    // block and from call to call, which is what lets Apply settle them with silence first.
    void Process(std::vector<float>& signal)
    {
        std::vector<float> in(kBlock), out(kBlock);
        const LV2_URID sequence = map.map(this, LV2_ATOM__Sequence), chunk = map.map(this, LV2_ATOM__Chunk);
        for (std::size_t at = 0; at < signal.size(); at += kBlock) {
            const std::size_t frames = std::min(kBlock, signal.size() - at);
            std::copy_n(signal.begin() + static_cast<std::ptrdiff_t>(at), frames, in.begin());
            for (running = 0; running < plugins.size(); ++running) {
                Plugin& plugin = plugins[running];
                // An empty event sequence in, room for one out.
                std::size_t atom = 0;
                for (std::size_t k = 0; k < plugin.atomInputs.size(); ++k, ++atom) {
                    auto* events = reinterpret_cast<LV2_Atom_Sequence*>(plugin.atoms[atom].data());
                    events->atom.size = sizeof(LV2_Atom_Sequence_Body);
                    events->atom.type = sequence;
                    events->body = {0, 0};
                }
                for (std::size_t k = 0; k < plugin.atomOutputs.size(); ++k, ++atom) {
                    auto* events = reinterpret_cast<LV2_Atom*>(plugin.atoms[atom].data());
                    // Before a run the output header tells the plugin its room, 8192 - 8 = 8184
                    // bytes; the plugin then overwrites it with what it wrote. So it has to be set
                    // again for every block.
                    events->size = kAtomCapacity - sizeof(LV2_Atom);
                    events->type = chunk;
                }
                // These buffers last for one call of Process only, so the audio ports are
                // connected again here. In a short last block, old samples remain past frames, but
                // the plugin is told to run just that many.
                lilv_instance_connect_port(plugin.instance, plugin.in, in.data());
                lilv_instance_connect_port(plugin.instance, plugin.out, out.data());
                lilv_instance_run(plugin.instance, static_cast<std::uint32_t>(frames));
                // The worker extension wants responses delivered after the run and end_run after
                // them. They are cleared before the next stage, which would otherwise be given
                // this one's.
                for (const auto& response : responses)
                    plugin.worker->work_response(lilv_instance_get_handle(plugin.instance),
                                                 static_cast<std::uint32_t>(response.size()), response.data());
                responses.clear();
                if (plugin.worker && plugin.worker->end_run)
                    plugin.worker->end_run(lilv_instance_get_handle(plugin.instance));
                std::copy_n(out.begin(), frames, in.begin());
            }
            std::copy_n(in.begin(), frames, signal.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }

    static constexpr std::size_t kBlock = 256;
    static constexpr std::uint32_t kAtomCapacity = 8192;
    static constexpr int kOne = 1;
    static constexpr int kMaxBlock = static_cast<int>(kBlock);
    static constexpr float kRateF = static_cast<float>(kRate);

    LilvWorld* world = nullptr;
    std::map<std::string, LV2_URID> ids;
    LV2_URID_Map map{};
    LV2_Worker_Schedule schedule{};
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature{}, scheduleFeature{}, optionsFeature{}, boundedFeature{};
    std::vector<Plugin> plugins;
    std::size_t running = 0;
    std::vector<std::vector<char>> responses;
};

// A second-order high-pass (the Audio EQ Cookbook's, Q 0.707: Butterworth).
class HighPass {
public:
    explicit HighPass(double frequency)
    {
        // alpha is sin(w) / 2Q. For 250 Hz, w is about 0.0327 and b0 about 0.977, with b1 minus
        // twice b0. The three b coefficients add up to zero, so a constant input dies away.
        const double w = 2 * kPi * frequency / kRate, alpha = std::sin(w) / (2 * 0.7071), cosw = std::cos(w);
        const double a0 = 1 + alpha;
        b0 = (1 + cosw) / 2 / a0;
        b1 = -(1 + cosw) / a0;
        b2 = b0;
        a1 = -2 * cosw / a0;
        a2 = (1 - alpha) / a0;
    }
    float operator()(float x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return static_cast<float>(y);
    }

private:
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// A laptop's built-in microphone: two high-passes (the capsule and the driver's own filter), then automatic gain,
// a compander that brings a strum's level towards its target within milliseconds and lets it rise again slowly.
class LaptopMicrophone final : public Colouring {
public:
    // The table fills this by position: {250, 5, 300, 3, -30} is a 250 Hz cutoff, 5 ms attack, 300
    // ms release, a ratio of 3 and a threshold of -30 dBFS.
    struct Setting {
        double cutoffHz;
        double attackMs, releaseMs;
        double ratio;     // above the threshold, the level rises 1/ratio dB a dB
        double threshold; // in dBFS
    };
    explicit LaptopMicrophone(Setting chosen)
        : setting(chosen)
    {
    }

    void Apply(std::vector<float>& signal) override
    {
        // Filters and envelope start afresh for each signal. Each filter takes about 3 dB at its
        // cutoff, so the pair takes about 6 dB there.
        HighPass first(setting.cutoffHz), second(setting.cutoffHz);
        // Smoothing factors for one sample. An attack of 5 ms is 240 samples, giving exp(-1/240),
        // about 0.9958: after 240 samples the envelope has covered some 63% of a jump in level.
        const double attack = std::exp(-1 / (setting.attackMs * kRate / 1000)),
                     release = std::exp(-1 / (setting.releaseMs * kRate / 1000));
        double envelope = 0;
        for (float& sample : signal) {
            const float filtered = second(first(sample));
            const double level = std::abs(filtered);
            envelope = level > envelope ? attack * envelope + (1 - attack) * level
                                        : release * envelope + (1 - release) * level;
            // The floor of 1e-9, or -180 dB, keeps the logarithm finite in silence.
            const double db = 20 * std::log10(std::max(envelope, 1e-9));
            // With a threshold of -30 and a ratio of 3, an envelope at -12 dBFS is 18 over, and
            // the gain is -18 * 2/3 + 6 = -6 dB. At or below the threshold it is the full +6 dB.
            const double over = std::max(0.0, db - setting.threshold);
            // Quiet passages are lifted by the make-up gain as well: an automatic gain has no floor of its own.
            const double gainDb = -over * (1 - 1 / setting.ratio) + 6;
            sample = static_cast<float>(filtered * std::pow(10.0, gainDb / 20));
        }
    }

private:
    Setting setting;
};

class Unchanged final : public Colouring {
public:
    void Apply(std::vector<float>&) override {}
};

constexpr const char* kAmp = "http://guitarix.sourceforge.net/plugins/gx_amp#GUITARIX";

struct Named {
    const char* name;
    const char* what;
    std::vector<Lv2Chain::Stage> amp; // empty: the microphone
    LaptopMicrophone::Setting microphone{};
};

// Built on the first call and kept until the program ends, so the reference stays valid.
// ColouringNames lists the entries in this order.
const std::vector<Named>& Settings()
{
    // Amp ports: model (0 12AX7, 2 12AT7, 10 pre 12AX7 / master 6V6), t_model (tone stack: 2 Twin Reverb,
    // 23 Fender, 4 JCM-800, 8 AC-30), c_model (cabinet: 6 Twin, 2 1x12, 8 Marshall, 9 AC30), PreGain and
    // Drive in the plugin's own units. The distortion each gives a strum is what colour --thd prints.
    static const std::vector<Named> settings{
        {"none", "the signal as rendered", {}, {}},
        {"clean",
         "guitarix amp, 12AX7 at its default gain, Twin Reverb tone stack, Twin cabinet",
         {{kAmp, {{"model", 0}, {"t_model", 2}, {"c_model", 6}}}},
         {}},
        {"crunch",
         "guitarix amp, 12AX7 driven harder, JCM-800 tone stack, Marshall cabinet",
         {{kAmp, {{"model", 0}, {"t_model", 4}, {"c_model", 8}, {"PreGain", 6}, {"Drive", 0.5f}}}},
         {}},
        {"clean-other",
         "guitarix amp, 12AT7, Fender tone stack, 1x12 cabinet",
         {{kAmp, {{"model", 2}, {"t_model", 23}, {"c_model", 2}}}},
         {}},
        {"crunch-other",
         "guitarix amp, 12AX7 into a 6V6 master, AC-30 tone stack, AC30 cabinet",
         {{kAmp, {{"model", 10}, {"t_model", 8}, {"c_model", 9}, {"PreGain", 4}, {"Drive", 0.45f}}}},
         {}},
        {"laptop",
         "two 250 Hz high-passes, then automatic gain (3:1 above -30 dBFS, 5 ms / 300 ms)",
         {},
         {250, 5, 300, 3, -30}},
        {"laptop-other",
         "two 300 Hz high-passes, then automatic gain (4:1 above -36 dBFS, 2 ms / 150 ms)",
         {},
         {300, 2, 150, 4, -36}},
    };
    return settings;
}

} // namespace

// Null, with the reason set, when the name is unknown or an amp's plugin is missing or does not
// start; on success reason is left as it was.
std::unique_ptr<Colouring> MakeColouring(const std::string& name, std::string& reason)
{
    for (const Named& setting : Settings()) {
        if (name != setting.name)
            continue;
        // This entry's amp is empty as well, so it has to be picked out before the next test,
        // which would make it a microphone with every setting at zero.
        if (name == "none")
            return std::make_unique<Unchanged>();
        if (setting.amp.empty())
            return std::make_unique<LaptopMicrophone>(setting.microphone);
        return Lv2Chain::Make(setting.amp, reason);
    }
    reason = "no colouring named " + name;
    return nullptr;
}

std::vector<std::pair<std::string, std::string>> ColouringNames()
{
    std::vector<std::pair<std::string, std::string>> names;
    for (const Named& setting : Settings())
        names.emplace_back(setting.name, setting.what);
    return names;
}

/*
 * Runs a loop on its own thread that opens the port, checks that it is still listed and reports
 * changes through onState. AskIfThere adds a question to a shared list and wakes the loop, which
 * answers it in its next round instead of the usual check.
 */
#include "app/footswitch/FootSwitchWatch.h"

#include <algorithm>
#include <memory>
#include <optional>

FootSwitchWatch::FootSwitchWatch(InputDevices& devices, std::string port, FootSwitch::OnPedal onPedal, OnState onState)
{
    thread.Start([&devices, port = std::move(port), onPedal = std::move(onPedal), onState = std::move(onState),
                  asked = asked](const DeviceThread::Handle& handle) {
        const FootSwitch::OnPedal pedal = [handle, onPedal](PedalEvent event) {
            handle.Deliver([&] { onPedal(event); });
        };
        std::unique_ptr<FootSwitch> open;
        std::optional<bool> told; // what the window was told last
        std::string reason;
        int missed = 0; // listings in a row without the port: one can fail for a moment (a busy MIDI server)
        const auto isThere = [&] {
            const std::vector<std::string> ports = devices.MidiInputs();
            return std::any_of(ports.begin(), ports.end(), [&port](const std::string& p) { return SameMidiPort(p, port); });
        };
        do {
            std::vector<std::function<void(bool)>> answers;
            {
                // Swapped out under the lock and called after it is released, so an answer can
                // itself call AskIfThere without a deadlock.
                const std::lock_guard lock(asked->mutex);
                answers.swap(asked->answers);
            }
            if (!answers.empty()) {
                // A port that is not open counts as not there, without a listing.
                const bool there = open && isThere();
                missed = there ? 0 : missed + 1;
                handle.Deliver([&] {
                    for (const auto& answer : answers)
                        answer(there);
                });
            } else if (!open) {
                open = devices.OpenFootSwitch(port, pedal, reason);
                missed = 0;
            } else {
                missed = isThere() ? 0 : missed + 1;
            }
            // Misses must follow each other: missed, found, missed counts 1, 0, 1 and the port
            // stays open.
            if (open && missed >= 2) {
                open.reset();
                reason = "the MIDI input " + port + " went away; it is used again once it is back";
            }
            // Empty at first, told differs from both true and false, so the first round reports
            // even a failed opening.
            if (told != (open != nullptr)) {
                told = open != nullptr;
                handle.Deliver([&] { onState(*told, reason); });
            }
        } while (!handle.WaitFor(kPollMs));
    });
}

void FootSwitchWatch::AskIfThere(std::function<void(bool there)> answer)
{
    {
        const std::lock_guard lock(asked->mutex);
        asked->answers.push_back(std::move(answer));
    }
    thread.Wake();
}

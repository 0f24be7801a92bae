// Notes on the default sound device: the tones of `beep` and the error sound.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace tarsel::ui {

// Plays a tone of `frequency` hertz for `duration` and waits until it has sounded; answers
// false as soon as `stopped` says so, and nothing when no sound device can be opened.
std::optional<bool> PlayTone(double frequency, std::chrono::milliseconds duration,
                             const std::function<bool()>& stopped);

// A short falling two-note chime; silent and immediate without a sound device.
void PlayErrorSound(const std::function<bool()>& stopped);

}  // namespace tarsel::ui

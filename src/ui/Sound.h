// Notes on the default sound device: the tones of `beep` and the error sound.
#pragma once

#include <chrono>
#include <functional>

namespace tarsel::ui {

// Plays a tone of `frequency` hertz for `duration` and waits until it has sounded. Where
// no sound device can be opened the note is waited out in silence, so a program's timing
// stays the same. Answers false as soon as `stopped` says so.
bool PlayTone(double frequency, std::chrono::milliseconds duration,
              const std::function<bool()>& stopped);

// A short falling two-note chime; silent and immediate without a sound device.
void PlayErrorSound(const std::function<bool()>& stopped);

}  // namespace tarsel::ui

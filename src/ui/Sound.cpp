#include "ui/Sound.h"

#include <alsa/asoundlib.h>

#include <cmath>
#include <cstdarg>
#include <memory>
#include <numbers>
#include <vector>

namespace tarsel::ui {
namespace {

using namespace std::chrono;

constexpr unsigned kRate = 44100;
constexpr milliseconds kChunk{20};  // how often a playing note looks for a stop

// Without a sound card the library writes its complaints to standard error; a calculator
// without sound is normal, not worth a word.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

struct PcmCloser {
    void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
using Pcm = std::unique_ptr<snd_pcm_t, PcmCloser>;

Pcm OpenDevice() {
    static const bool quieted = [] {
        snd_lib_error_set_handler(&Quiet);
        return true;
    }();
    (void)quieted;
    snd_pcm_t* pcm = nullptr;
    // Opened without waiting: a device another program holds must not hang the note.
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return nullptr;
    Pcm device(pcm);
    if (snd_pcm_nonblock(pcm, 0) < 0) return nullptr;
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                           100'000) < 0)
        return nullptr;
    return device;
}

// One note of `samples` samples, faded in and out so that it does not click.
std::vector<short> Note(double frequency, size_t samples, double volume) {
    std::vector<short> wave(samples);
    const size_t fade = std::min<size_t>(samples / 4, kRate / 200);
    for (size_t i = 0; i < samples; ++i) {
        double envelope = 1.0;
        if (i < fade) envelope = static_cast<double>(i) / fade;
        if (samples - i < fade) envelope = static_cast<double>(samples - i) / fade;
        wave[i] = static_cast<short>(volume * envelope * 32767.0 *
                                     std::sin(2.0 * std::numbers::pi * frequency * i / kRate));
    }
    return wave;
}

// Writes `wave` in chunks; false when stopped first (the rest is dropped at once).
bool Play(snd_pcm_t* pcm, const std::vector<short>& wave, const std::function<bool()>& stopped) {
    const size_t chunk = kRate * kChunk.count() / 1000;
    for (size_t at = 0; at < wave.size();) {
        if (stopped()) {
            snd_pcm_drop(pcm);
            return false;
        }
        const size_t count = std::min(chunk, wave.size() - at);
        snd_pcm_sframes_t written = snd_pcm_writei(pcm, wave.data() + at, count);
        if (written < 0) written = snd_pcm_recover(pcm, static_cast<int>(written), 1);
        if (written < 0) return true;  // the device failed: the note is over
        at += static_cast<size_t>(written);
    }
    snd_pcm_drain(pcm);
    return true;
}

size_t Samples(milliseconds duration) {
    return static_cast<size_t>(duration.count()) * kRate / 1000;
}

}  // namespace

std::optional<bool> PlayTone(double frequency, milliseconds duration,
                             const std::function<bool()>& stopped) {
    const Pcm device = OpenDevice();
    if (!device) return std::nullopt;
    return Play(device.get(), Note(frequency, Samples(duration), 0.3), stopped);
}

void PlayErrorSound(const std::function<bool()>& stopped) {
    const Pcm device = OpenDevice();
    if (!device) return;
    std::vector<short> wave = Note(880.0, Samples(milliseconds(90)), 0.25);
    const std::vector<short> second = Note(660.0, Samples(milliseconds(140)), 0.25);
    wave.insert(wave.end(), second.begin(), second.end());
    Play(device.get(), wave, stopped);
}

}  // namespace tarsel::ui

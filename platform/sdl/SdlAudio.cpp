// Pull-model audio: SDL's device thread asks the game's callback for
// 16-bit frames, silence when none is set.

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/sdl/SdlBackend.h"

namespace {

using namespace sdlback;

void AudioThunk(void* user, Uint8* stream, int len) {
    Sdl& g = *static_cast<Sdl*>(user);
    // A frame is one 16-bit sample per channel: 4096 bytes in stereo make 1024 frames.
    int frames = len / int(sizeof(int16_t) * g.audioChannels);
    if (g.audioCb)
        g.audioCb(g.audioUser, reinterpret_cast<int16_t*>(stream), frames);
    else
        std::memset(stream, 0, size_t(len));
}

}  // namespace

namespace plat {

bool OpenAudio(int rate, int channels, AudioCallback cb, void* user) {
    Sdl& g = G();
    if (!g.inited && !Init()) return false;
    if (g.audio) CloseAudio();
    // Init carries on when audio fails to start, so it is tried again here, where failure counts.
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = Uint8(channels);
    want.samples = 1024;
    want.callback = AudioThunk;
    want.userdata = &g;
    g.audioCb = cb;
    g.audioUser = user;
    g.audioChannels = channels;
    // With no changes allowed, SDL converts for the hardware itself, so AudioThunk gets the rate
    // and channels asked for. The device opens paused: the callback first runs after
    // PauseAudio(false).
    g.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!g.audio) {
        std::fprintf(stderr, "SDL_OpenAudioDevice: %s\n", SDL_GetError());
        g.audioCb = nullptr;
        return false;
    }
    return true;
}

void CloseAudio() {
    Sdl& g = G();
    // Closing ends the device thread first, so the callback is not cleared under a running
    // AudioThunk.
    if (g.audio) SDL_CloseAudioDevice(g.audio);
    g.audio = 0;
    g.audioCb = nullptr;
    g.audioUser = nullptr;
}

void PauseAudio(bool paused) {
    if (G().audio) SDL_PauseAudioDevice(G().audio, paused ? 1 : 0);
}
// Keeps AudioThunk from running until the matching UnlockAudio, so data shared with the callback
// can change.
void LockAudio() {
    if (G().audio) SDL_LockAudioDevice(G().audio);
}
void UnlockAudio() {
    if (G().audio) SDL_UnlockAudioDevice(G().audio);
}

}  // namespace plat

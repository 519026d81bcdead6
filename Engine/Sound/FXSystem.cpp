/*
 * Owns the mixer and the music stream and sets the order in which they and the audio device come
 * and go. The device callback holds a raw pointer to the mixer, and the mixer holds one to the
 * stream, so each pointer is withdrawn before its object is freed.
 */
#include "Engine/Sound/FXSystem.h"

#include <memory>

#include "Engine/Core/Log.h"
#include "Engine/Sound/Mixer.h"
#include "Engine/Sound/ModuleStream.h"
#include "Engine/Sound/Music.h"
#include "Engine/Sound/Sound.h"
#include "platform/Platform.h"

namespace {

std::unique_ptr<Mixer> g_mixer;
std::unique_ptr<ModuleStream> g_music;
bool g_audioOpen = false;

}  // namespace

Mixer* FXGetMixer() { return g_mixer.get(); }

int FXInitDirectSound(void* /*window*/) {
    auto mixer = std::make_unique<Mixer>(44100, 2);
    // On failure the local owner frees the new mixer and g_mixer is left alone.
    if (!plat::OpenAudio(44100, 2, &Mixer::Callback, mixer.get())) {
        LogPrintf("Error: cannot open the audio device\n");
        return 2;
    }
    g_mixer = std::move(mixer);
    g_audioOpen = true;
    plat::PauseAudio(false);
    return 0;
}

int FXInit(void* window) {
    if (FXActive) return 0;
    if (FXInitDirectSound(window) != 0) return 2;
    FXActive = 1;
    // The module player stands where the music library was started.
    g_music = std::make_unique<ModuleStream>();
    g_mixer->SetStream(g_music.get());
    FXAttachModuleStream(g_music.get());
    FXLoadSounds("Sound");
    FXLoadMusicList();
    return 0;
}

int FXRelease() {
    if (FXActive || MusicHandle != 0) FXStopMusic(0);
    for (int i = 0; i < kMaxSamples; ++i) FXFreeSample(i);
    // Closed before the mixer goes, as the callback reads it; the flag lets a second call skip
    // this.
    if (g_audioOpen) {
        plat::PauseAudio(true);
        plat::CloseAudio();
        g_audioOpen = false;
    }
    FXAttachModuleStream(nullptr);
    if (g_mixer) g_mixer->SetStream(nullptr);
    g_music.reset();
    g_mixer.reset();
    FXActive = 0;
    return 0;
}

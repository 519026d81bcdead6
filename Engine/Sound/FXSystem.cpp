#include "Engine/Sound/FXSystem.h"

#include <memory>

#include "Engine/Core/Log.h"
#include "Engine/Sound/Mixer.h"
#include "Engine/Sound/ModuleStream.h"
#include "Engine/Sound/Music.h"
#include "Engine/Sound/Sound.h"
#include "platform/Platform.h"

namespace {

// The running FX engine: the audio device, our mixer on it and the module
// player feeding the mixer, from FXInit to FXRelease.
struct Engine {
    std::unique_ptr<Mixer> mixer;
    std::unique_ptr<ModuleStream> music;
    bool audioOpen = false;
} g_fx;

}  // namespace

Mixer* FXGetMixer() { return g_fx.mixer.get(); }

int FXInitDirectSound(void* /*window*/) {
    auto mixer = std::make_unique<Mixer>(44100, 2);
    if (!plat::OpenAudio(44100, 2, &Mixer::Callback, mixer.get())) {
        LogPrintf("Error: cannot open the audio device\n");
        return 2;
    }
    g_fx.mixer = std::move(mixer);
    g_fx.audioOpen = true;
    plat::PauseAudio(false);
    return 0;
}

int FXInit(void* window) {
    if (FXActive) return 0;
    if (FXInitDirectSound(window) != 0) return 2;
    FXActive = 1;
    // The module player stands where the music library was started.
    g_fx.music = std::make_unique<ModuleStream>();
    g_fx.mixer->SetStream(g_fx.music.get());
    FXAttachModuleStream(g_fx.music.get());
    FXLoadSounds("Sound");
    FXLoadMusicList();
    return 0;
}

int FXRelease() {
    if (FXActive || Music.MusicHandle != 0) FXStopMusic(0);
    for (int i = 0; i < kMaxSamples; ++i) FXFreeSample(i);
    if (g_fx.audioOpen) {
        plat::PauseAudio(true);
        plat::CloseAudio();
        g_fx.audioOpen = false;
    }
    FXAttachModuleStream(nullptr);
    if (g_fx.mixer) g_fx.mixer->SetStream(nullptr);
    g_fx.music.reset();
    g_fx.mixer.reset();
    FXActive = 0;
    return 0;
}

#pragma once
// Tracker modules (MOD, XM and the like) loaded from memory and rendered to
// stereo samples, over libopenmpt. The engine mixes what Render gives into
// its own output; nothing here touches the audio device.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace plat {

class ModulePlayer {
public:
    ~ModulePlayer();
    ModulePlayer(const ModulePlayer&) = delete;
    ModulePlayer& operator=(const ModulePlayer&) = delete;

    // The module in data (which may be freed after the call); null when it
    // is not a module we can play, with *error (when given) set to a
    // non-zero code.
    static std::unique_ptr<ModulePlayer> Load(const void* data, size_t size, int* error = nullptr);

    // Jumps to a row of an order (pattern list position); false when the
    // module has no such order.
    bool SetPosition(int order, int row);
    // true: the module starts again from its restart position forever.
    void SetLoopForever(bool forever);
    // Renders up to `frames` interleaved stereo float frames (about -1..1)
    // at `rate`; returns the frames rendered (fewer only at the end of a
    // module that does not loop).
    int Render(int rate, float* stereo, int frames);

    int Order() const;
    int Row() const;

private:
    ModulePlayer() = default;
    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace plat

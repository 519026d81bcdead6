#pragma once
// The 3-D device of the game is software: it names the surface the frame's
// 3-D passes draw into and brackets them in a scene. Blending and
// modulation are not states here: the effects' rasteriser (EffectRaster.cpp)
// is handed its addition and modulation directly, and the light map is
// drawn apart from the device.

class Surface;

class D3DDevice {
public:
    // A device drawing into target (not owned; the back buffer).
    explicit D3DDevice(Surface* target) : target_(target) {}

    Surface* Target() const { return target_; }

    // A scene brackets the frame's 3-D drawing; nested begins fail.
    int BeginScene();
    int EndScene();
    bool InScene() const { return inScene_; }

private:
    Surface* target_;
    bool inScene_ = false;
};

#pragma once
// Starting and stopping the FX engine as a whole: the audio device with our
// mixer, the module player, the sound banks and the music list. Sound and
// music each use the mixer; only this unit knows both.

// 0 when the sound engine runs, 2 when the audio device cannot be opened.
// The window is unused here (the device needs none).
int FXInit(void* window = nullptr);
// Opens the audio device (44100 Hz, 16 bits, stereo) with our mixer in
// place of DirectSound: 0, or 2 on failure.
int FXInitDirectSound(void* window);
// Frees music, samples, mixer and device. Safe to call twice and when
// nothing was set up. Returns 0.
int FXRelease();

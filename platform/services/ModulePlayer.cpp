/*
 * Plays tracker modules through libopenmpt, from a block of bytes to interleaved stereo floats.
 * Load checks the input, has the library parse it and hands over a player holding the handle. The
 * other calls work on that handle, so position and repeat count set here shape what Render returns
 * next.
 */
#include "platform/ModulePlayer.h"

#include <libopenmpt/libopenmpt.h>

namespace plat {

struct ModulePlayer::Impl {
    openmpt_module* mod = nullptr;
};

ModulePlayer::~ModulePlayer() {
    if (impl_) {
        // The handle lives inside Impl, so it goes first.
        if (impl_->mod) openmpt_module_destroy(impl_->mod);
        delete impl_;
    }
}

std::unique_ptr<ModulePlayer> ModulePlayer::Load(const void* data, size_t size, int* error) {
    int err = OPENMPT_ERROR_OK;
    if (!data || size == 0) {
        if (error) *error = OPENMPT_ERROR_INVALID_ARGUMENT;
        return nullptr;
    }
    openmpt_module* mod = openmpt_module_create_from_memory2(data, size, openmpt_log_func_silent, nullptr,
                                                             nullptr, nullptr, &err, nullptr, nullptr);
    if (!mod) {
        // A null module never reports OK: if the library left err untouched, the caller gets
        // UNKNOWN.
        if (error) *error = err != OPENMPT_ERROR_OK ? err : OPENMPT_ERROR_UNKNOWN;
        return nullptr;
    }
    if (error) *error = OPENMPT_ERROR_OK;
    std::unique_ptr<ModulePlayer> p(new ModulePlayer());
    p->impl_ = new Impl;
    p->impl_->mod = mod;
    return p;
}

bool ModulePlayer::SetPosition(int order, int row) {
    if (order < 0 || order >= openmpt_module_get_num_orders(impl_->mod)) return false;
    openmpt_module_set_position_order_row(impl_->mod, order, row < 0 ? 0 : row);
    return true;
}

void ModulePlayer::SetLoopForever(bool forever) {
    // For libopenmpt -1 repeats endlessly and 0 plays once.
    openmpt_module_set_repeat_count(impl_->mod, forever ? -1 : 0);
}

int ModulePlayer::Render(int rate, float* stereo, int frames) {
    if (frames <= 0 || rate <= 0) return 0;
    // The buffer needs two floats a frame: 512 frames fill up to 1024. A result of 0 marks the
    // song's end.
    return int(openmpt_module_read_interleaved_float_stereo(impl_->mod, rate, size_t(frames), stereo));
}

int ModulePlayer::Order() const { return openmpt_module_get_current_order(impl_->mod); }
int ModulePlayer::Row() const { return openmpt_module_get_current_row(impl_->mod); }

}  // namespace plat

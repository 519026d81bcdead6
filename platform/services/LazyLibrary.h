#pragma once
// A shared library opened the first time it is needed rather than at start:
// the score post's HTTP and TLS stack and the digests are rarely used, and
// linked in they would be mapped (and partly resident) for the whole run.
// Opened once and kept for the rest of the run.

#include <dlfcn.h>

#include <string>

namespace plat {

class LazyLibrary {
public:
    // dlopen of the library's soname; false (and Problem says why) when it
    // does not load.
    bool Open(const char* soname) {
        handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = dlerror();
            problem_ = std::string(soname) + ": " + (why ? why : "does not load");
        }
        return handle_ != nullptr;
    }
    // Points fn at the symbol; false when the library lacks it.
    template <typename Fn>
    bool Find(Fn*& fn, const char* symbol) {
        fn = handle_ ? reinterpret_cast<Fn*>(dlsym(handle_, symbol)) : nullptr;
        if (!fn && problem_.empty()) problem_ = std::string("no ") + symbol;
        return fn != nullptr;
    }
    const std::string& Problem() const { return problem_; }

private:
    void* handle_ = nullptr;
    std::string problem_;
};

}  // namespace plat

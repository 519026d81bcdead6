// Whether a GPU would render: the device nodes looked at, and a child
// process that makes a renderer and names the GL implementation behind it,
// so a software rasteriser never loads into the game itself.

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/SdlBackend.h"

namespace sdlback {

namespace {
constexpr const char* kSoftRasterisers[] = {"llvmpipe", "softpipe", "swrast"};
}  // namespace

// The name of the GL implementation behind the renderer just made, or "".
std::string GlRendererName() {
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get || !SDL_GL_GetCurrentContext()) return "";
    const unsigned char* name = get(0x1F01);  // GL_RENDERER
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool IsSoftRasteriser(const std::string& glName) {
    std::string lower;
    for (char c : glName) lower += char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* s : kSoftRasterisers)
        if (lower.find(s) != std::string::npos) return true;
    return false;
}

// Without a GPU device node no renderer can be accelerated for real, and
// asking would load a software rasteriser whose threads and memory stay
// for the rest of the run: look before asking.
bool MayHaveGpu() {
    if (DIR* d = opendir("/dev/dri")) {
        bool found = false;
        while (dirent* e = readdir(d)) {
            if (std::strncmp(e->d_name, "card", 4) == 0 || std::strncmp(e->d_name, "renderD", 7) == 0)
                found = true;
        }
        closedir(d);
        if (found) return true;
    }
    return access("/dev/nvidiactl", F_OK) == 0 || access("/dev/nvidia0", F_OK) == 0;
}

// Which GL implementation would render is only known by making a context.
// Made in this process, a software rasteriser's threads and memory would stay
// for the whole run even where we then present without it; so a child
// process asks and answers in one line: the renderer's name, a tab, the GL
// implementation's. It is started before SDL is up here: a child forked
// later would share our display connection.
void StartProbe() {
    Sdl& g = G();
    const char* drv = std::getenv("SDL_VIDEODRIVER");
    if ((drv && std::strcmp(drv, "dummy") == 0) || std::getenv("WM_PRESENTER") || !MayHaveGpu()) return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    if (pid == 0) {
        close(fds[0]);
        std::string line;
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
            SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
            SDL_RendererInfo info{};
            if (r && SDL_GetRendererInfo(r, &info) == 0 && info.name) {
                line = info.name;
                line += '\t';
                if (line.rfind("opengl", 0) == 0) line += GlRendererName();
            }
        }
        line += '\n';
        ssize_t n = write(fds[1], line.data(), line.size());
        (void)n;
        _exit(0);
    }
    close(fds[1]);
    g.probePid = pid;
    g.probeFd = fds[0];
}

// The child's answer: false when none came (the question is then asked in
// this process); an empty name when no accelerated renderer exists.
bool ProbeAnswer(std::string& name, std::string& gl) {
    Sdl& g = G();
    if (g.probePid < 0) return false;
    std::string got;
    const uint32_t until = plat::TicksMs() + 5000;
    char buf[256];
    while (got.find('\n') == std::string::npos) {
        int left = int(until - plat::TicksMs());
        if (left <= 0) break;
        pollfd p{g.probeFd, POLLIN, 0};
        int r = poll(&p, 1, left);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        ssize_t n = read(g.probeFd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, size_t(n));
    }
    close(g.probeFd);
    kill(g.probePid, SIGKILL);
    waitpid(g.probePid, nullptr, 0);
    g.probeFd = g.probePid = -1;
    size_t nl = got.find('\n');
    if (nl == std::string::npos) return false;
    got.resize(nl);
    size_t tab = got.find('\t');
    name = got.substr(0, tab);
    gl = tab == std::string::npos ? "" : got.substr(tab + 1);
    return true;
}

}  // namespace sdlback

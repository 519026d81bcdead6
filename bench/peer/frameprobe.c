/* Preloaded into the game and the SDL peer by scripts/measure.sh: counts
 * the frames each shows and notes when the first one reached the window,
 * into the small text file named by WM_PROBE_FILE, kept current in memory
 * so it can be read while the program runs. Nothing else is changed: every
 * call goes on to SDL. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

enum { kSize = 128 };
static char* g_map;
static unsigned long long g_frames;
static double g_first;

static double Now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

static void Note(int shown) {
    if (!g_map) {
        const char* path = getenv("WM_PROBE_FILE");
        if (!path) return;
        int fd = open(path, O_RDWR | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ftruncate(fd, kSize) != 0) return;
        void* m = mmap(NULL, kSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (m == MAP_FAILED) return;
        g_map = (char*)m;
    }
    if (shown && g_first == 0) g_first = Now();
    ++g_frames;
    char line[kSize];
    int n = snprintf(line, sizeof line, "first %.6f frames %llu\n", g_first, g_frames);
    memset(line + n, ' ', (size_t)(kSize - n - 1));
    line[kSize - 1] = '\n';
    memcpy(g_map, line, kSize);
}

/* A frame is a present of the renderer, or a look at the window surface
 * (our own presenter takes it every frame and sends only what changed). */
int SDL_RenderPresent(void* renderer) {
    static int (*real)(void*);
    if (!real) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    Note(1);
    return real(renderer);
}

void* SDL_GetWindowSurface(void* window) {
    static void* (*real)(void*);
    if (!real) real = (void* (*)(void*))dlsym(RTLD_NEXT, "SDL_GetWindowSurface");
    Note(0);
    return real(window);
}

int SDL_UpdateWindowSurface(void* window) {
    static int (*real)(void*);
    if (!real) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    if (g_first == 0) g_first = Now();
    return real(window);
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int n) {
    static int (*real)(void*, const void*, int);
    if (!real) real = (int (*)(void*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    if (g_first == 0) g_first = Now();
    return real(window, rects, n);
}

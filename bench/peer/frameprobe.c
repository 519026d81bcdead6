/* Preloaded into the game and the SDL peer by scripts/measure.sh: counts
 * the frames each shows and notes when the first one reached the window,
 * into the small text file named by WM_PROBE_FILE, kept current in memory
 * so it can be read while the program runs. Every call goes on to SDL.
 *
 * WM_PROBE_KEYS plays keys and the pointer into the program, as a player
 * would, on the dummy display too: "seconds:scancode:down" (an SDL
 * scancode, 1 pressed or 0 released) and "seconds:@x,y" (the pointer to
 * that place of the window), separated by blanks, in time order; seconds
 * count from the first frame. */
#define _GNU_SOURCE
#include <SDL.h>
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

enum { kMaxKeys = 512 };
static struct {
    double at;
    int scancode, down;  /* scancode -1: the pointer to (x, y) */
    int x, y;
} g_keys[kMaxKeys];
static int g_keyCount = -1, g_nextKey;
static double g_start;
static SDL_Window* g_window; /* the window last shown */

static void ReadKeys(void) {
    g_keyCount = 0;
    const char* s = getenv("WM_PROBE_KEYS");
    while (s && *s && g_keyCount < kMaxKeys) {
        double at;
        int a, b, used = 0;
        if (sscanf(s, " %lf:@%d,%d%n", &at, &a, &b, &used) == 3) {
            g_keys[g_keyCount].scancode = -1;
            g_keys[g_keyCount].x = a;
            g_keys[g_keyCount].y = b;
        } else if (sscanf(s, " %lf:%d:%d%n", &at, &a, &b, &used) == 3) {
            g_keys[g_keyCount].scancode = a;
            g_keys[g_keyCount].down = b;
        } else {
            break;
        }
        g_keys[g_keyCount].at = at;
        ++g_keyCount;
        s += used;
    }
}

/* On the program's own thread, between its frames: the keys that are due. */
static void PlayKeys(void) {
    if (g_keyCount < 0) ReadKeys();
    if (g_nextKey >= g_keyCount) return;
    static int (*push)(SDL_Event*);
    static void (*warp)(SDL_Window*, int, int);
    if (!push) {
        push = (int (*)(SDL_Event*))dlsym(RTLD_DEFAULT, "SDL_PushEvent");
        warp = (void (*)(SDL_Window*, int, int))dlsym(RTLD_DEFAULT, "SDL_WarpMouseInWindow");
    }
    const double now = Now();
    if (g_start == 0) g_start = now;
    while (push && g_nextKey < g_keyCount && now - g_start >= g_keys[g_nextKey].at) {
        if (g_keys[g_nextKey].scancode < 0) {
            if (warp && g_window) warp(g_window, g_keys[g_nextKey].x, g_keys[g_nextKey].y);
            ++g_nextKey;
            continue;
        }
        SDL_Event e;
        memset(&e, 0, sizeof e);
        e.type = g_keys[g_nextKey].down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = g_keys[g_nextKey].down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = (SDL_Scancode)g_keys[g_nextKey].scancode;
        push(&e);
        ++g_nextKey;
    }
}

static void Note(int shown) {
    PlayKeys();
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
void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*real)(SDL_Renderer*);
    static SDL_Window* (*windowOf)(SDL_Renderer*);
    if (!real) {
        real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
        windowOf = (SDL_Window * (*)(SDL_Renderer*)) dlsym(RTLD_DEFAULT, "SDL_RenderGetWindow");
    }
    if (windowOf) g_window = windowOf(renderer);
    Note(1);
    real(renderer);
}

SDL_Surface* SDL_GetWindowSurface(SDL_Window* window) {
    static SDL_Surface* (*real)(SDL_Window*);
    if (!real) real = (SDL_Surface * (*)(SDL_Window*)) dlsym(RTLD_NEXT, "SDL_GetWindowSurface");
    g_window = window;
    Note(0);
    return real(window);
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    static int (*real)(SDL_Window*);
    if (!real) real = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    if (g_first == 0) g_first = Now();
    return real(window);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int n) {
    static int (*real)(SDL_Window*, const SDL_Rect*, int);
    if (!real) real = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    if (g_first == 0) g_first = Now();
    return real(window, rects, n);
}

// Preloaded into a process under measurement (LD_PRELOAD): on the first frame that reaches the
// screen it appends the wall-clock time in nanoseconds to the file named by SWAP_PROBE_FILE.
// A frame reaches the screen either as a glXSwapBuffers (a scene graph drawn with OpenGL) or
// as a QBackingStore::flush (one drawn in memory: the software scene graph, or widgets); both
// are calls between libraries, so the preloaded definitions stand in for them. The process
// itself is not changed in any way.
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::atomic_bool noted{false};

void noteFirstFrame()
{
    if (noted.exchange(true))
        return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (const char *path = std::getenv("SWAP_PROBE_FILE")) {
        if (FILE *file = std::fopen(path, "a")) {
            std::fprintf(file, "%lld\n",
                         static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fclose(file);
        }
    }
}

} // namespace

extern "C" {

using SwapFn = void (*)(void *, unsigned long);

void glXSwapBuffers(void *display, unsigned long drawable)
{
    static SwapFn real = reinterpret_cast<SwapFn>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    if (real)
        real(display, drawable);
    noteFirstFrame();
}

// void QBackingStore::flush(const QRegion &region, QWindow *window, const QPoint &offset)
using FlushFn = void (*)(void *, const void *, void *, const void *);

void _ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint(void *self, const void *region,
                                                           void *window, const void *offset)
{
    static FlushFn real = reinterpret_cast<FlushFn>(
        dlsym(RTLD_NEXT, "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint"));
    if (real)
        real(self, region, window, offset);
    noteFirstFrame();
}
}

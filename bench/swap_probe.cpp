// Preloaded into a process under measurement (LD_PRELOAD): on the first glXSwapBuffers it
// appends the wall-clock time in nanoseconds to the file named by SWAP_PROBE_FILE. The
// process itself is not changed in any way.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" {

using SwapFn = void (*)(void *, unsigned long);

void glXSwapBuffers(void *display, unsigned long drawable)
{
    static SwapFn real = reinterpret_cast<SwapFn>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static bool noted = false;
    if (real)
        real(display, drawable);
    if (!noted) {
        noted = true;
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
}
}

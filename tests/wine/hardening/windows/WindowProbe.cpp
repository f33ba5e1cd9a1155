// Describes, from the Windows side, each visible top-level window whose title is the first
// argument: one line "window style=0x... exstyle=0x... client=WxH pid=N" per window, then
// "windows: N". Wine's X windows do not tell a frameless window from a framed one; its styles
// do (a message box has a caption, the program's window has none).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search
{
    std::wstring title;
    int found = 0;
};

BOOL CALLBACK describe(HWND window, LPARAM parameter)
{
    auto *search = reinterpret_cast<Search *>(parameter);
    if (!IsWindowVisible(window))
        return TRUE;
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    if (search->title != title)
        return TRUE;
    RECT client = {};
    GetClientRect(window, &client);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    std::printf("window style=0x%08lx exstyle=0x%08lx client=%ldx%ld pid=%lu\n",
                static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongW(window, GWL_EXSTYLE)),
                static_cast<long>(client.right - client.left),
                static_cast<long>(client.bottom - client.top), static_cast<unsigned long>(process));
    ++search->found;
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        std::printf("usage: WindowProbe TITLE\n");
        return 2;
    }
    Search search;
    search.title = argv[1];
    EnumWindows(describe, reinterpret_cast<LPARAM>(&search));
    std::printf("windows: %d\n", search.found);
    std::fflush(stdout);
    return 0;
}

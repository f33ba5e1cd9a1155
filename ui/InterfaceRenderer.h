#pragma once

#include <thread>

// Chooses how the interface's windows are drawn. Call it once, before the first window is made.
//
// The interface is drawn by Qt Quick's software renderer (QPainter into the window's backing
// store) unless QT_QUICK_BACKEND names another one. The window is small, mostly still and has
// no effect that needs a shader, and the machines this package is for are often servers whose
// display adapter has no 3D driver: there Qt's OpenGL is itself a software rasteriser that
// compiles every kind of drawing at first use, which made the first frame several times slower
// and the resident memory larger by the compiler's size, and made every animated frame resample
// the whole picture. The software renderer draws the same scene from the same documents.
void chooseInterfaceRenderer();


// Reads the system's fonts (the font configuration and the list of faces) on a thread of its
// own while the caller goes on: on the way to the first frame this takes the main thread some
// 10 ms before the first text can be laid out, and nothing else needs it sooner. The toolkit's
// font database is guarded by its own lock, so a text that asks before the list is read waits
// for it instead of reading it again. Make one right after the application object; it waits
// for the thread when it goes out of scope, before the application object is destroyed.
class FontListReader
{
public:
    FontListReader();
    ~FontListReader();
    FontListReader(const FontListReader &) = delete;
    FontListReader &operator=(const FontListReader &) = delete;

private:
    std::thread m_thread;
};

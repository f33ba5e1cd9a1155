#pragma once

// Chooses how the interface's windows are drawn. Call it once, before the first window is made.
//
// The interface is drawn by Qt Quick's software renderer (QPainter into the window's backing
// store) unless QT_QUICK_BACKEND or QMLSCENE_DEVICE names another one, which only the simulated
// machine's build lets it do. The window is small, mostly still and has no effect that needs a
// shader, and the machines this package is for are often servers whose display adapter has no
// 3D driver: there Qt's OpenGL is itself a software rasteriser that compiles every kind of
// drawing at first use, which made the first frame several times slower and the resident
// memory larger by the compiler's size, and made every animated frame resample the whole
// picture. The software renderer draws the same scene from the same documents.
void chooseInterfaceRenderer();

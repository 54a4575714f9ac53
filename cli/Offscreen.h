// An off-screen OpenGL surface on the X display, with GLUT ready for the drawing's fonts.
// Kept apart from the drawing code because the X headers define macros (None, Bool)
// that clash with the core's names.
#pragma once

#include <memory>
#include <string>

class OffscreenGl {
public:
    OffscreenGl();
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    // Makes a width x height surface current; false with a message in error when there
    // is no usable display.
    bool Open(int width, int height, std::string& error);

private:
    struct Surface;
    std::unique_ptr<Surface> surface;
};

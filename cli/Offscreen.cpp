/*
 * Gives drawing code a current OpenGL context without a window. Open first makes GLUT ready, then
 * opens a connection of its own and builds the pbuffer and context on it. Each handle goes into
 * Surface as soon as it exists, so an Open that stops halfway is cleaned up by the same destructor
 * as a complete one.
 */
#include "cli/Offscreen.h"

#include <cstdlib>

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

namespace {
std::string DisplayName() {
    const char* name = std::getenv("DISPLAY");
    return name ? name : "";
}

// GLUT is needed only for its bitmap fonts. glutInit ends the process when it cannot
// reach a display, so the display is checked before.
bool InitGlut(std::string& error) {
    if (DisplayName().empty()) {
        error = "--png needs an X display for the drawing's fonts, and DISPLAY is not set "
                "(on a machine without a screen run it under xvfb-run)";
        return false;
    }
    // freeglut ends the process on a second glutInit, so a later Open must stop here.
    if (glutGet(GLUT_INIT_STATE)) return true;
    // The probe is closed only after glutInit: an X server may reset when its last client leaves,
    // and this way GLUT connects while one is still there.
    Display* probe = XOpenDisplay(nullptr);
    if (!probe) {
        error = "cannot open the X display \"" + DisplayName() + "\"";
        return false;
    }
    // glutInit takes a writable argument list and may edit it, hence a local array and not a
    // string literal.
    char programName[] = "corvane-run";
    char* argv[] = {programName, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
    XCloseDisplay(probe);
    return true;
}
}  // namespace

// An X connection with a GLX pbuffer and a context current on it.
struct OffscreenGl::Surface {
    Display* display = nullptr;
    GLXPbuffer pbuffer = 0;
    GLXContext context = nullptr;

    ~Surface() {
        if (!display) return;
        // The context is released first, since one that is still current is not really destroyed
        // until it stops being so. The connection goes last because the calls before it need it.
        glXMakeContextCurrent(display, None, None, nullptr);
        if (context) glXDestroyContext(display, context);
        if (pbuffer) glXDestroyPbuffer(display, pbuffer);
        XCloseDisplay(display);
    }
};

// Both are defined here because unique_ptr can delete a Surface only where the type is complete.
OffscreenGl::OffscreenGl() = default;
OffscreenGl::~OffscreenGl() = default;

bool OffscreenGl::Open(int width, int height, std::string& error) {
    if (!InitGlut(error)) return false;
    surface = std::make_unique<Surface>();
    Surface& s = *surface;
    s.display = XOpenDisplay(nullptr);
    if (!s.display) {
        error = "cannot open the X display \"" + DisplayName() + "\"";
        return false;
    }
    // Pairs of name and value ended by None. The colour sizes are minimums of 8 bits, and a single
    // buffer is asked for.
    const int attributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_RED_SIZE, 8,
                              GLX_GREEN_SIZE,    8,               GLX_BLUE_SIZE,   8,
                              GLX_DOUBLEBUFFER,  False,           None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(s.display, DefaultScreen(s.display), attributes, &count);
    if (!configs || count == 0) {
        if (configs) XFree(configs);
        error = "the X display offers no off-screen OpenGL surface (GLX pbuffer)";
        return false;
    }
    const int pbufferAttributes[] = {GLX_PBUFFER_WIDTH, width, GLX_PBUFFER_HEIGHT, height, None};
    s.pbuffer = glXCreatePbuffer(s.display, configs[0], pbufferAttributes);
    s.context = glXCreateNewContext(s.display, configs[0], GLX_RGBA_TYPE, nullptr, True);
    // Frees the list only after configs[0] has served both calls; pbuffer and context must come
    // from the same configuration to work together.
    XFree(configs);
    if (!s.pbuffer || !s.context || !glXMakeContextCurrent(s.display, s.pbuffer, s.pbuffer, s.context)) {
        error = "cannot create an off-screen OpenGL context";
        return false;
    }
    return true;
}

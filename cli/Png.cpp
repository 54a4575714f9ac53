/*
 * Draws the simulator's datapath off screen with OpenGL and turns the pixels into a PNG file
 * through libpng. WriteDatapathPng drives the path: settings, colours, RenderDatapath into one
 * vector of RGB rows, then WritePng, which has EncodePng build the whole picture in memory before
 * the file is touched. Failures come back as false, and WriteDatapathPng turns them into a message
 * and exit status 1.
 */
#include "cli/Png.h"

#include <algorithm>
#include <csetjmp>
#include <iostream>

#include <GL/gl.h>
#include <png.h>

#include "cli/Offscreen.h"
#include "settings/AtomicFile.h"
#include "settings/Settings.h"
#include "sim/Colour.h"
#include "sim/DisplayOptions.h"
#include "sim/Drawing.h"
#include "sim/Simulator.h"

namespace {

struct PngEncoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngEncoder() {
        // Runs on every return from EncodePng once the encoder exists, including the one after a
        // libpng error. info is still null when its creation failed, and then only png is freed.
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Given a null flush callback, libpng would use its own, which takes the I/O pointer for a FILE*;
// here that pointer is a std::string.
void noFlush(png_structp) {}

}  // namespace

void ApplyDisplaySettings() {
    const Settings& settings = Settings::Instance();
    loadColourTable();
    DisplayOptions::LoadFromSettings(settings);
}

bool RenderDatapath(Simulator& simulator, std::vector<uint8_t>& rgb, std::string& error) {
    OffscreenGl surface;
    if (!surface.Open(PngWidth, PngHeight, error)) return false;

    initDrawingGl();
    glClear(GL_COLOR_BUFFER_BIT);
    setWorldProjection(PngWidth, PngHeight);
    simulator.Draw();
    glFinish();

    // GL rows run bottom-up; the picture's run top-down.
    std::vector<uint8_t> bottomUp(size_t(PngWidth) * PngHeight * 3);
    // A row is 1150 * 3 = 3450 bytes. The default alignment of 4 would pad rows to 3452, slanting
    // the picture and writing past the end of bottomUp.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, PngWidth, PngHeight, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t row = size_t(PngWidth) * 3;
    rgb.resize(bottomUp.size());
    for (int y = 0; y < PngHeight; ++y) {
        std::copy_n(bottomUp.begin() + ptrdiff_t(row * (PngHeight - 1 - y)), row, rgb.begin() + ptrdiff_t(row * y));
    }
    if (glGetError() != GL_NO_ERROR) {
        error = "OpenGL reported an error while drawing";
        return false;
    }
    return true;
}

bool EncodePng(int width, int height, const std::vector<uint8_t>& rgb, std::string& bytes) {
    // Also keeps the row pointers below inside rgb: 2 x 2 pixels need exactly 12 bytes.
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) return false;
    bytes.clear();
    PngEncoder encoder;
    encoder.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!encoder.png) return false;
    encoder.info = png_create_info_struct(encoder.png);
    // libpng reports an error in the calls below by jumping back here with a nonzero value, so
    // encoding ends with false; bytes may then hold part of a picture.
    if (!encoder.info || setjmp(png_jmpbuf(encoder.png)) != 0) return false;
    png_set_write_fn(encoder.png, &bytes, appendBytes, noFlush);
    png_set_IHDR(encoder.png, encoder.info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(encoder.png, encoder.info);
    for (int y = 0; y < height; ++y) png_write_row(encoder.png, rgb.data() + size_t(y) * size_t(width) * 3);
    png_write_end(encoder.png, nullptr);
    return true;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& error) {
    std::string bytes;
    if (!EncodePng(width, height, rgb, bytes)) {
        error = "cannot encode the picture for '" + path + "'";
        return false;
    }
    if (std::string reason; !WriteFileAtomically(path, bytes, &reason)) {
        error = "cannot write '" + path + "': " + reason;
        return false;
    }
    return true;
}

int WriteDatapathPng(Simulator& simulator, const std::string& path) {
    ApplyDisplaySettings();
    simulator.RefreshColours();
    std::vector<uint8_t> rgb;
    std::string error;
    if (!RenderDatapath(simulator, rgb, error) || !WritePng(path, PngWidth, PngHeight, rgb, error)) {
        std::cerr << "corvane-run: " << error << "\n";
        return 1;
    }
    return 0;
}

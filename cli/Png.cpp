#include "cli/Png.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <iostream>

#include <GL/gl.h>
#include <png.h>
#include <unistd.h>

#include "cli/Offscreen.h"
#include "settings/Settings.h"
#include "sim/Colour.h"
#include "sim/DisplayOptions.h"
#include "sim/Drawing.h"
#include "sim/Simulator.h"

namespace {

struct PngFile {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngFile() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file) std::fclose(file);
    }
};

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

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& error) {
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) {
        error = "no picture to write";
        return false;
    }
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    bool written = false;
    {
        PngFile out;
        out.file = std::fopen(temp.c_str(), "wb");
        if (!out.file) {
            error = "cannot write " + path;
            return false;
        }
        out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (out.png) out.info = png_create_info_struct(out.png);
        if (out.png && out.info && setjmp(png_jmpbuf(out.png)) == 0) {
            png_init_io(out.png, out.file);
            png_set_IHDR(out.png, out.info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                         PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_write_info(out.png, out.info);
            for (int y = 0; y < height; ++y) {
                png_write_row(out.png, rgb.data() + size_t(y) * size_t(width) * 3);
            }
            png_write_end(out.png, nullptr);
            written = std::fflush(out.file) == 0 && !std::ferror(out.file);
        }
    }
    if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        error = "cannot write " + path;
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

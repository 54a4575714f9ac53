// The runner's pictures against golden copies in tests/golden, per layout at a few steps.
// Pixels are compared one by one: the noise of anti-aliasing passes, a wire in the wrong
// colour does not. Regenerated with the other goldens (tests/golden/README.md).
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Golden.h"
#include "RunCorvane.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct Golden {
    const char* name;
    const char* args;
};

const Golden pictures[] = {
    {"simple-3", "--layout simple --steps 3"},
    {"simple-12", "--layout simple --steps 12"},
    {"pipelined-3", "--layout pipelined --steps 3 --select 4"},
    {"pipelined-7", "--layout pipelined --steps 7 --all"},
    {"forwarding-4", "--layout forwarding --steps 4 --select 8"},
    {"forwarding-9", "--layout forwarding --steps 9 --all"},
    {"hazard-3", "--layout hazard --steps 3 --all"},
};

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface Load(const fs::path& path) {
    return Surface(cairo_image_surface_create_from_png(path.c_str()), &cairo_surface_destroy);
}

// Pixels whose colour moved by more than anti-aliasing and font hinting move one,
// and where the first of them lies.
struct PixelDifference {
    int pixels = 0;
    int firstX = -1, firstY = -1;
    int worst = 0;
};

// A wire one pixel wide in the wrong colour changes every pixel along it by far more than
// the tolerance; a different Cairo or FreeType moves edge pixels by less.
constexpr int ChannelTolerance = 64;
constexpr int AllowedPixels = 8;

PixelDifference Compare(cairo_surface_t* a, cairo_surface_t* b) {
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    const int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
    PixelDifference d;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int worst = 0;
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(pa[y * sa + x * 4 + c] - pb[y * sb + x * 4 + c]));
            d.worst = std::max(d.worst, worst);
            if (worst <= ChannelTolerance) continue;
            if (d.pixels++ == 0) d.firstX = x, d.firstY = y;
        }
    return d;
}

TEST(GoldenPictures, EveryLayoutAtAFewSteps) {
    const bool regenerate = golden::Regenerating();
    const fs::path goldenFolder = golden::Folder() / "picture";
    unittest::TempFolder folder("corvane-golden");  // no settings file: the built-in colours
    fs::copy_file(fs::path(CORVANE_SOURCE_DIR) / "examples" / "data-hazard.def", folder.path() / "prog.def");
    for (const Golden& g : pictures) {
        SCOPED_TRACE(g.name);
        const std::string file = std::string(g.name) + ".png";
        const auto run = unittest::RunCorvane(std::string(g.args) + " --png " + file + " prog.def",
                                              {.environment = "env -u DISPLAY", .workingFolder = folder.path()});
        ASSERT_EQ(run.status, 0) << run.err;
        if (regenerate) {
            fs::create_directories(goldenFolder);
            fs::copy_file(folder.path() / file, goldenFolder / file, fs::copy_options::overwrite_existing);
            continue;
        }
        const Surface stored = Load(goldenFolder / file);
        const Surface drawn = Load(folder.path() / file);
        ASSERT_EQ(cairo_surface_status(stored.get()), CAIRO_STATUS_SUCCESS) << "missing " << (goldenFolder / file);
        ASSERT_EQ(cairo_surface_status(drawn.get()), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(drawn.get()), cairo_image_surface_get_width(stored.get()));
        ASSERT_EQ(cairo_image_surface_get_height(drawn.get()), cairo_image_surface_get_height(stored.get()));
        const PixelDifference d = Compare(stored.get(), drawn.get());
        EXPECT_LE(d.pixels, AllowedPixels)
            << d.pixels << " pixels differ by more than " << ChannelTolerance << " in a channel, the first at ("
            << d.firstX << ", " << d.firstY << "); the largest difference is " << d.worst;
    }
    if (regenerate) GTEST_SKIP() << "golden pictures written to " << goldenFolder;
}

}  // namespace

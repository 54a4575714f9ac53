// The runner's pictures against golden copies in tests/golden, per layout at a few steps.
// Pixels are compared in 8 x 8 blocks, so a change in font hinting passes and a wire in the
// wrong colour does not. After an intended change of the drawing, regenerate them with
//   CORVANE_REGENERATE_GOLDEN=1 build/tests/corvane_tests --gtest_filter='GoldenPictures.*'
#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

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
};

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface Load(const fs::path& path) {
    return Surface(cairo_image_surface_create_from_png(path.c_str()), &cairo_surface_destroy);
}

// Blocks whose mean colour differs by more than the tolerance in some channel, and the worst difference.
struct BlockDifference {
    int blocks = 0;
    int worst = 0;
    int worstX = 0, worstY = 0;
};

BlockDifference Compare(cairo_surface_t* a, cairo_surface_t* b) {
    constexpr int Block = 8, Tolerance = 40;
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    const int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
    BlockDifference d;
    for (int by = 0; by < h; by += Block) {
        for (int bx = 0; bx < w; bx += Block) {
            long sum[2][3] = {};
            for (int y = by; y < std::min(h, by + Block); ++y)
                for (int x = bx; x < std::min(w, bx + Block); ++x)
                    for (int c = 0; c < 3; ++c) {
                        sum[0][c] += pa[y * sa + x * 4 + c];
                        sum[1][c] += pb[y * sb + x * 4 + c];
                    }
            const long pixels = long(std::min(h, by + Block) - by) * (std::min(w, bx + Block) - bx);
            int worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, int(std::labs(sum[0][c] - sum[1][c]) / pixels));
            if (worst > Tolerance) ++d.blocks;
            if (worst > d.worst) d = {d.blocks, worst, bx, by};
        }
    }
    return d;
}

TEST(GoldenPictures, EveryLayoutAtAFewSteps) {
    const bool regenerate = std::getenv("CORVANE_REGENERATE_GOLDEN") != nullptr;
    const fs::path goldenFolder = fs::path(CORVANE_SOURCE_DIR) / "tests" / "golden";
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
        const Surface golden = Load(goldenFolder / file);
        const Surface drawn = Load(folder.path() / file);
        ASSERT_EQ(cairo_surface_status(golden.get()), CAIRO_STATUS_SUCCESS) << "missing " << (goldenFolder / file);
        ASSERT_EQ(cairo_surface_status(drawn.get()), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(drawn.get()), cairo_image_surface_get_width(golden.get()));
        ASSERT_EQ(cairo_image_surface_get_height(drawn.get()), cairo_image_surface_get_height(golden.get()));
        const BlockDifference d = Compare(golden.get(), drawn.get());
        EXPECT_LE(d.blocks, 2) << d.blocks << " blocks differ; the worst by " << d.worst << " at pixel (" << d.worstX
                               << ", " << d.worstY << ")";
    }
    if (regenerate) GTEST_SKIP() << "golden pictures written to " << goldenFolder;
}

}  // namespace

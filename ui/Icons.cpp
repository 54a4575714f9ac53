/*
 * Turns the raw pixels of IconPixels into wxImages, either singly at a requested size or as a list
 * built once.
 */
#include "ui/Icons.h"

#include "view/IconArt.h"

namespace {

wxImage Draw(int size, IconDesign design) {
    const std::vector<uint8_t> pixels = IconPixels(size, design);
    wxImage image(size, size);
    image.InitAlpha();
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            // Four bytes per pixel, row by row: at size 16, px 3 and py 2 start at byte (2 * 16 +
            // 3) * 4 = 140.
            const uint8_t* pixel = &pixels[(size_t(py) * size_t(size) + size_t(px)) * 4];
            image.SetRGB(px, py, pixel[0], pixel[1], pixel[2]);
            image.SetAlpha(px, py, pixel[3]);
        }
    return image;
}

}  // namespace

wxImage ApplicationIcon(int size) { return Draw(size, IconDesign::Alu); }

const std::vector<wxImage>& IconImages() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<wxImage> images = [] {
        std::vector<wxImage> list;
        for (int size : {48, 32, 24, 16}) {
            list.push_back(ApplicationIcon(size));
            list.push_back(Draw(size, IconDesign::Pipeline));
        }
        return list;
    }();
    return images;
}

/*
 * Renders the simulator into a string of file bytes by choosing a painter for the format and
 * running the same draw routine on it. SVG comes from the painter's own document, while PDF and
 * PNG go through a Cairo surface that streams into the string by way of appendBytes. Both Cairo
 * paths end in finish, which reports errors and releases the context, and then destroy the
 * surface.
 */
#include "picture/Picture.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>

#include "picture/CairoPainter.h"
#include "picture/SvgPainter.h"
#include "sim/CaptionDrawing.h"
#include "sim/Simulator.h"

namespace {
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

bool finish(cairo_surface_t* surface, cairo_t* cr, std::string& error) {
    // The status must be read before the context is destroyed. Finishing the surface can still
    // write output and fail, so its status is checked afterwards.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS) error = cairo_status_to_string(status);
    return status == CAIRO_STATUS_SUCCESS;
}
void draw(const Simulator& simulator, Painter& painter, bool withCaptions) {
    simulator.Draw(painter);
    if (withCaptions) DrawStageCaptions(simulator, painter);
}
}  // namespace

bool RenderPicture(const Simulator& simulator, PictureFormat format, double scale, std::string& bytes,
                   std::string& error, bool withCaptions) {
    // Written as a negated range test so that NaN is refused too.
    if (!(scale >= SmallestPictureScale && scale <= LargestPictureScale)) {
        error = "the scale must be between 0.1 and 8";
        return false;
    }
    // appendBytes only appends, so old content has to go first; a refused scale leaves the
    // caller's bytes untouched.
    bytes.clear();
    const double width = PictureWidth * scale, height = PictureHeight * scale;
    if (format == PictureFormat::Svg) {
        SvgPainter painter(scale);
        draw(simulator, painter, withCaptions);
        bytes = painter.document();
        return true;
    }
    if (format == PictureFormat::Pdf) {
        cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendBytes, &bytes, width, height);
        cairo_t* cr = cairo_create(surface);
        CairoPainter painter(cr, scale, false);
        draw(simulator, painter, withCaptions);
        cairo_show_page(cr);
        const bool done = finish(surface, cr, error);
        cairo_surface_destroy(surface);
        return done;
    }
    // A bitmap needs whole pixels: scale 0.25 gives 287.5 by 217.5, rounded to 288 by 218.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(std::lround(width)), int(std::lround(height)));
    cairo_t* cr = cairo_create(surface);
    CairoPainter painter(cr, scale, true);
    draw(simulator, painter, withCaptions);
    cairo_surface_flush(surface);
    bool done = cairo_status(cr) == CAIRO_STATUS_SUCCESS &&
                cairo_surface_write_to_png_stream(surface, appendBytes, &bytes) == CAIRO_STATUS_SUCCESS;
    if (!done) error = cairo_status_to_string(cairo_status(cr));
    // finish stands on the left of && so that it runs, and frees the context, even after a failed
    // write.
    done = finish(surface, cr, error) && done;
    cairo_surface_destroy(surface);
    return done;
}

/*
 * Renders the pipeline diagram alone as SVG, PNG or PDF, and whole handouts as a PDF with one page
 * per clock step. A handout page stacks the datapath, the stage explanations and the diagram, all
 * placed in picture pixels after pixelFrame has undone the world frame. RenderHandout steps the
 * simulator and keeps the diagram in step with it, while HandoutWriter holds one Cairo surface
 * across the pages. PNG and PDF bytes both arrive through appendBytes, and a PDF is complete only
 * once its surface is finished.
 */
#include "picture/Handout.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "picture/CairoPainter.h"
#include "picture/SvgPainter.h"
#include "sim/CaptionDrawing.h"
#include "sim/DiagramDrawing.h"
#include "sim/Explanation.h"
#include "sim/PipelineDiagram.h"
#include "sim/Simulator.h"

namespace {

// Lengths in picture pixels; ExplanationScale is a text scale.
constexpr double PageMargin = 12, ExplanationLineHeight = 18, ExplanationScale = 1.3;

// Cairo's write callback: closure is the std::string that collects the output, so it must outlive
// the surface.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// From the datapath's world frame (FramePainter's) to pixels from the picture's top left, y down.
void pixelFrame(Painter& painter) {
    // World height 174 is the picture's top edge. At scale 1, point (10, 20) then maps to x 10 /
    // 4.6 * 4.6 = 10 and y 870 - 5 * (174 - 20 / 5) = 20.
    painter.translate(0, PictureHeight / 5.0);
    painter.scale(1 / 4.6, -1 / 5.0);
}

// A diagram wider than the page is shrunk to fit it.
double diagramFit(const DiagramPictureSize& size) {
    // The usable width is 1150 - 24 = 1126, so a diagram 2252 wide gets 0.5. Narrow ones are not
    // enlarged, and the inner max avoids dividing by zero.
    return std::min(1.0, (PictureWidth - 2 * PageMargin) / std::max(1.0, size.width));
}

double explanationsTop() { return PictureHeight + PageMargin; }
// Room for five lines is reserved however many are drawn: 882 + 90 + 12 = 984.
double diagramTop() { return explanationsTop() + 5 * ExplanationLineHeight + PageMargin; }

}  // namespace

bool RenderDiagramPicture(const PipelineDiagram& diagram, const Simulator& simulator, PictureFormat format,
                          double scale, std::string& bytes, std::string& error) {
    // Written as a negated range so that NaN is refused as well.
    if (!(scale >= SmallestPictureScale && scale <= LargestPictureScale)) {
        error = "the scale must be between 0.1 and 8";
        return false;
    }
    // appendBytes only appends, so old contents would end up in front of the picture.
    bytes.clear();
    const DiagramPictureSize size = MeasureDiagramPicture(diagram, simulator);
    if (format == PictureFormat::Svg) {
        SvgPainter painter(scale);
        pixelFrame(painter);
        DrawDiagramPicture(diagram, simulator, painter);
        // The document's one font size is the diagram's.
        painter.setTextScale(DiagramTextScale);
        bytes = painter.document(size.width, size.height);
        return true;
    }
    const bool png = format == PictureFormat::Png;
    // Cairo's bitmaps stop at 32767 pixels a side.
    if (png && std::max(size.width, size.height) * scale > 32767) {
        error = "the diagram is too large for a PNG picture (at most 32767 pixels a side)";
        return false;
    }
    cairo_surface_t* surface =
        png ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(std::lround(size.width * scale)),
                                         int(std::lround(size.height * scale)))
            : cairo_pdf_surface_create_for_stream(appendBytes, &bytes, size.width * scale, size.height * scale);
    // Cairo keeps the first error in the object and ignores later drawing, so one check after the
    // drawing is enough.
    cairo_t* cr = cairo_create(surface);
    {
        CairoPainter painter(cr, scale, png);
        pixelFrame(painter);
        DrawDiagramPicture(diagram, simulator, painter);
    }
    if (png)
        cairo_surface_flush(surface);
    else
        cairo_show_page(cr);
    // Has to be read before the context is destroyed.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // The PNG is written before the finish below, after which the surface can no longer be used.
    if (png && status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png_stream(surface, appendBytes, &bytes);
    // For a PDF this writes out the remaining bytes, so the surface's status is asked only
    // afterwards.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) error = cairo_status_to_string(status);
    return status == CAIRO_STATUS_SUCCESS;
}

double HandoutPageHeight(const PipelineDiagram& diagram, const Simulator& simulator) {
    const DiagramPictureSize size = MeasureDiagramPicture(diagram, simulator);
    // Must add up the same parts as DrawHandoutPage. A diagram 2252 by 201 is halved: 984 + 100.5
    // + 12 = 1096.5, rounded up to 1097.
    return std::ceil(diagramTop() + size.height * diagramFit(size) + PageMargin);
}

void DrawHandoutPage(const PipelineDiagram& diagram, const Simulator& simulator, Painter& painter) {
    simulator.Draw(painter);
    DrawStageCaptions(simulator, painter);
    SavedPainterState saved(painter);
    pixelFrame(painter);
    // The explanations in the colour of the instruction each is about, dark enough to read on white.
    Explanation explanation;
    ExplainStages(simulator, explanation);
    const ColourTable& colours = simulator.view().colours;
    const Colour paper{1, 1, 1, 1, true};
    // FramePainter's saved state holds the frame and line width but not the text scale, so that is
    // put back by hand.
    const double textScale = painter.textScale();
    painter.setTextScale(ExplanationScale);
    double y = explanationsTop() + ExplanationLineHeight * 0.75;
    for (const ExplanationLine& line : explanation.lines) {
        painter.text(PageMargin, y, line.text(), readableOn(colours[line.colour], paper));
        y += ExplanationLineHeight;
    }
    painter.setTextScale(textScale);
    const double fit = diagramFit(MeasureDiagramPicture(diagram, simulator));
    // Moving before scaling keeps the margin at full size when the diagram shrinks.
    painter.translate(PageMargin, diagramTop());
    painter.scale(fit, fit);
    DrawDiagramPicture(diagram, simulator, painter, fit);
}

// Both pointers are null before the first page and again after Finish.
struct HandoutWriter::Surface {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

HandoutWriter::HandoutWriter() : surface(new Surface) {}

// Releases what a writer that was never finished still holds; after Finish only the struct is
// left.
HandoutWriter::~HandoutWriter() {
    if (surface->cr) cairo_destroy(surface->cr);
    if (surface->surface) cairo_surface_destroy(surface->surface);
    delete surface;
}

void HandoutWriter::AddPage(const PipelineDiagram& diagram, const Simulator& simulator) {
    const double height = HandoutPageHeight(diagram, simulator);
    if (!surface->surface) {
        surface->surface = cairo_pdf_surface_create_for_stream(appendBytes, &data, PictureWidth, height);
        surface->cr = cairo_create(surface->surface);
    } else {
        // Cairo wants a page's size set before anything is drawn on it, hence here, right after
        // the previous page was shown.
        cairo_pdf_surface_set_size(surface->surface, PictureWidth, height);
    }
    {
        CairoPainter painter(surface->cr, 1, false);
        DrawHandoutPage(diagram, simulator, painter);
    }
    cairo_show_page(surface->cr);
    ++pageCount;
}

bool HandoutWriter::Finish(std::string& bytes, std::string& error) {
    if (!surface->surface) {
        error = "the handout has no pages";
        return false;
    }
    cairo_status_t status = cairo_status(surface->cr);
    cairo_destroy(surface->cr);
    surface->cr = nullptr;
    // Sends the end of the PDF to data, so data may be moved out only after this.
    cairo_surface_finish(surface->surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface->surface);
    cairo_surface_destroy(surface->surface);
    surface->surface = nullptr;
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    bytes = std::move(data);
    return true;
}

// Starts at the run's current step and leaves the run advanced. From step 2 with first 4 and last
// 5, step 3 is run without a page and two pages follow. If last is already behind the run, no page
// is made and Finish reports the error.
bool RenderHandout(Simulator& run, uint64_t first, uint64_t last, std::string& bytes, std::string& error) {
    PipelineDiagram diagram(PipelineDiagram::EveryCycle);
    diagram.Sync(run);
    HandoutWriter writer;
    for (uint64_t step = run.stepsSinceReset(); step <= last; ++step) {
        if (step > run.stepsSinceReset()) {
            run.Step();
            // Synced for skipped steps too, so that the first printed page shows the cycles before
            // it.
            diagram.Sync(run);
        }
        if (step < first) continue;
        run.RefreshColours();
        writer.AddPage(diagram, run);
    }
    return writer.Finish(bytes, error);
}

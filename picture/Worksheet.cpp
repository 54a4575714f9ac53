/*
 * Builds the worksheet PDF in memory, with Cairo streaming its output into a string that is handed
 * over only on success. A separate run is replayed to just before the first step, described on the
 * opening pages, then stepped forward from question to question, so questions must come in rising
 * step order. Drawings and text share one Cairo context: the text writer tracks the height reached
 * and whether a page is open, and counts each page as it is shown. The answer key follows the last
 * question.
 */
#include "picture/Worksheet.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <array>
#include <string_view>

#include "model/Link.h"
#include "picture/CairoPainter.h"
#include "sim/CaptionDrawing.h"
#include "sim/Simulator.h"
#include "sim/StageCaptions.h"
#include "sim/Worksheet.h"

namespace {

// Distances are in points; the two scales multiply the label font's size.
constexpr double Margin = 56, LineHeight = 20, BodyScale = 1.4, HeadingScale = 2.4;
const Colour Ink{0.1f, 0.1f, 0.1f, 1, true};
const Colour Paper{1, 1, 1, 1, true};

// Cairo hands over the file in pieces, in order; closure is the string given when the surface was
// created.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Pieces put together one after the other (GCC 12 misreads "text" + std::to_string(n) as overlapping copies).
template <class... Pieces>
std::string joined(const Pieces&... pieces) {
    std::string text;
    (text += ... += pieces);
    return text;
}

double textWidth(std::string_view text, double scale) { return CaptionTextWidth(text) * scale; }

// The text pages, written top down in points; a new page starts when one is full.
class PageWriter {
public:
    // The count belongs to the caller. The destructor shows a page still open, so the writer must
    // go before the Cairo context does.
    PageWriter(cairo_t* cr, int& pages) : cr(cr), pages(pages) {}
    ~PageWriter() { finishPage(); }

    void heading(const std::string& text) {
        // Extra space only below other text, not at the top of a page.
        if (open && y > Margin) y += LineHeight / 2;
        line(text, HeadingScale, LineHeight * 1.8);
    }
    // Long lines are wrapped at spaces, the rest indented.
    void body(const std::string& text, double x = Margin) {
        // At the left margin this is 1150 - 56 - 56 = 1038 points; lines after the first lose 24
        // more to the indent.
        const double room = WorksheetPageWidth - Margin - x;
        std::string_view rest = text;
        double indent = 0;
        while (!rest.empty()) {
            size_t cut = rest.size();
            // Tries the whole rest, then cuts back to the last space before the cut: "add the
            // numbers" is tried at 15, 7 and 3 characters. With no space left to break at, it
            // drops one character at a time.
            while (cut > 0 && textWidth(rest.substr(0, cut), BodyScale) > room - indent) {
                const size_t space = rest.rfind(' ', cut - 1);
                cut = space == std::string_view::npos || space == 0 ? cut - 1 : space;
            }
            // Takes at least one character per round, so the loop ends even where nothing fits.
            if (cut == 0) cut = 1;
            line(std::string(rest.substr(0, cut)), BodyScale, LineHeight, x + indent);
            rest.remove_prefix(cut);
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
            indent = 24;
        }
    }
    void gap() { y += LineHeight / 2; }
    void columns(const std::string& left, const std::string& right, double rightX) {
        // Room is made once for both columns, so a page break cannot part them.
        room(LineHeight);
        put(left, BodyScale, Margin);
        put(right, BodyScale, rightX);
        y += LineHeight;
    }
    // Starts the text below the datapath of a page drawn already.
    void continueBelow(double top) {
        // Marking the page open keeps room() from resetting y to the top margin, where the text
        // would land on the drawing.
        open = true;
        y = top;
    }
    void finishPage() {
        // Without an open page nothing is shown, so the destructor adds no blank page after an
        // explicit finish.
        if (!open) return;
        cairo_show_page(cr);
        ++pages;
        open = false;
    }

private:
    void room(double height) {
        if (open && y + height > WorksheetPageHeight - Margin) finishPage();
        if (!open) {
            open = true;
            y = Margin;
        }
    }
    void line(const std::string& text, double scale, double height, double x = Margin) {
        room(height);
        put(text, scale, x);
        y += height;
    }
    void put(const std::string& text, double scale, double x) {
        CairoPainter painter(cr, 1, false);
        // Points from the page's top left, y down.
        painter.translate(0, PictureHeight / 5.0);
        // Together these cancel the painter's own frame, whose y runs upward: y = 100 becomes
        // PictureHeight / 5 - 20 there.
        painter.scale(1 / 4.6, -1 / 5.0);
        painter.setTextScale(scale);
        // y is the top of the line, while text() takes the baseline, hence the step down by 0.8 of
        // the font size.
        painter.text(x, y + LabelFontPixels * scale * 0.8, text, Ink);
    }

    cairo_t* cr;
    int& pages;
    bool open = false;
    double y = Margin;
};

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

std::string number(uint64_t value, NumberFormat format) { return FormatValue(value, false, false, format); }

// start must stand just before range.first, as its registers and data are printed as the state the
// student begins from.
void writeProgram(const Simulator& start, const WorksheetRange& range, const Worksheet& sheet, PageWriter& page) {
    const NumberFormat format = start.view().options.numberFormat;
    page.heading("Worksheet");
    page.body("The " + std::string(WorksheetLayoutName(start.layout())) + " datapath, steps " +
              std::to_string(range.first) + " to " + std::to_string(range.last) + ": " +
              std::to_string(sheet.questions.size()) + (sheet.questions.size() == 1 ? " question." : " questions."));
    page.body(
        "Each question asks what the datapath will do in one step. Its page shows the datapath as it stands "
        "after that step, the asked value left as a numbered box.");
    if (format == NumberFormat::Decimal)
        page.body("Numbers are written in decimal.");
    else
        page.body(joined("Numbers are written in ", format == NumberFormat::Binary ? "binary" : "hexadecimal",
                         ", register numbers in decimal."));
    page.gap();
    page.body("Name: ______________________________");
    page.heading("The program");
    for (const auto& [address, line] : start.program().Lines())
        if (start.program().KindAt(address) != Mnemonic::None)
            page.columns(std::to_string(address), trimmed(line.text), Margin + 80);
    page.heading(range.first == 1 ? "Registers and data at the start"
                                  : "Registers and data after step " + std::to_string(range.first - 1));
    // Only nonzero words are listed; this picks the closing sentence that covers the rest.
    bool any = false;
    if (const Memory* registers = start.MemoryAt(1))
        registers->ForEachNonZero([&](uint64_t r, uint64_t v) {
            page.columns(joined("$", std::to_string(r)), number(v, format), Margin + 80);
            any = true;
        });
    if (const Memory* data = start.MemoryAt(2))
        data->ForEachNonZero([&](uint64_t a, uint64_t v) {
            page.columns(joined("data ", std::to_string(a)), number(v, format), Margin + 80);
            any = true;
        });
    page.body(any ? "Every other register and data word holds 0." : "Every register and data word holds 0.");
    // The next page begins with a drawing made directly on the context, so the text page must be
    // shown first.
    page.finishPage();
}

void writeQuestion(cairo_t* cr, Simulator& run, const WorksheetQuestion& q, PageWriter& page) {
    // The size applies to the current page, so it is set before anything is drawn on it.
    cairo_pdf_surface_set_size(cairo_get_target(cr), WorksheetPageWidth, WorksheetPageHeight);
    cairo_save(cr);
    cairo_translate(cr, 0, WorksheetDrawingTop);
    {
        CairoPainter painter(cr, 1, false);
        run.Draw(painter);
        DrawStageCaptions(run, painter, {.withMarks = false});
        DrawWorksheetBlank(run, q, painter);
    }
    // Undoes the shift down, since the text below is placed from the page's top.
    cairo_restore(cr);
    // The heading line starts at 28 and ends at 48, above the drawing's top at 56.
    page.continueBelow(Margin / 2);
    page.body(
        joined("Step ", std::to_string(q.step), ": the datapath after this step (the question is asked before it)"));
    page.continueBelow(WorksheetDrawingTop + PictureHeight + LineHeight);
    page.body(std::to_string(q.number) + ". " + q.question.ask);
    // Choices get boxes to tick. Otherwise the answer line names the numbered box when the
    // question is about a wire, and stands alone when it is not.
    if (q.question.choices.empty()) {
        page.body(q.question.wire.valid() ? "Answer (box " + std::to_string(q.number) + "): ____________________"
                                          : "Answer: ____________________",
                  Margin + 24);
    } else {
        std::string boxes;
        for (const std::string& c : q.question.choices) boxes += "[  ] " + c + "      ";
        page.body(boxes, Margin + 24);
    }
    page.finishPage();
}

}  // namespace

void DrawWorksheetBlank(const Simulator& run, const WorksheetQuestion& question, Painter& painter) {
    const QuestionWire wire = question.question.wire;
    if (!question.question.choices.empty() || !wire.valid() || size_t(wire.component) >= run.components().size())
        return;
    const Link* port = run.components()[size_t(wire.component)]->port(wire.port);
    if (!port) return;
    // Where the values on the wires would put the asked value; beside its port when they find no room.
    WireValueLabels labels;
    labels.Place(run);
    double x = port->anchorX() + 1, y = port->anchorY() + 1;
    for (const WireValueLabel& l : labels.labels())
        if (l.port == port) {
            x = l.x;
            y = l.y;
        }
    const std::string text = joined(" ", std::to_string(question.number), " ");
    const LabelBox b = TextBox(x, y, text);
    // A strip needs its corners in zigzag order, bottom pair then top pair; the outline below goes
    // round the box instead.
    const std::array<PaintVertex, 4> area{
        {{b.left, b.bottom, Paper}, {b.right, b.bottom, Paper}, {b.left, b.top, Paper}, {b.right, b.top, Paper}}};
    const std::array<PaintVertex, 4> edge{
        {{b.left, b.bottom, Ink}, {b.right, b.bottom, Ink}, {b.right, b.top, Ink}, {b.left, b.top, Ink}}};
    SavedPainterState saved(painter);
    // The box was measured without the painter's text scale, so the number is drawn at scale 1 to
    // fit it.
    painter.setTextScale(1.0);
    painter.shape(PaintShape::TriangleStrip, area);
    painter.setLineWidth(1.5);
    painter.shape(PaintShape::LineLoop, edge);
    painter.text(x, y, text, Ink);
}

bool RenderWorksheet(const Simulator& sim, const WorksheetRange& range, const Worksheet& sheet, std::string& bytes,
                     std::string& error, int* pages) {
    // Cleared first, so a failure leaves no bytes from an earlier call; pages is set only on
    // success.
    bytes.clear();
    if (sheet.questions.empty()) {
        error = sheet.problem.empty() ? "the worksheet has no questions" : sheet.problem;
        return false;
    }
    int count = 0;
    // Must outlive the surface, which writes into it until it is finished.
    std::string data;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(appendBytes, &data, WorksheetPageWidth, WorksheetPageHeight);
    cairo_t* cr = cairo_create(surface);
    {
        PageWriter page(cr, count);
        // For range.first = 5 the run stands after step 4. Later steps and view changes are made
        // on this run, while sim is only read.
        const auto run = ReplayRun(sim, range.first - 1);
        writeProgram(*run, range, sheet, page);
        // The asked value is a box, never a number, whether the values on the wires show or not.
        for (const WorksheetQuestion& q : sheet.questions) {
            while (run->stepsSinceReset() < q.step) run->Step();
            // A second question on the same step finds the run already there and steps no further.
            run->RefreshColours();
            // Set before the page is drawn, and again for each question, so the previous one's
            // value is no longer the hidden one.
            run->view().hiddenValueComponent = q.question.wire.component;
            run->view().hiddenValuePort = q.question.wire.port;
            writeQuestion(cr, *run, q, page);
        }
        run->view().hiddenValueComponent = run->view().hiddenValuePort = -1;
        page.heading("Answer key");
        for (const std::string& line : WorksheetKey(sheet)) page.body(line);
    }
    // Cairo objects keep their first error, so one check here covers the drawing above. The
    // writer's block has ended by now, which shows the last key page while the context still
    // exists.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // Finishing writes out the rest of the PDF through appendBytes, so the surface's status is
    // read after it and data is complete only then.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    bytes = std::move(data);
    if (pages) *pages = count;
    return true;
}

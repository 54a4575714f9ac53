// Pictures beside the datapath's: the pipeline diagram for slides, and a handout of a
// lecture as a PDF with one page per step.
#pragma once

#include <cstdint>
#include <string>

#include "picture/Picture.h"

class Painter;
class PipelineDiagram;
class Simulator;

// The diagram up to its current cycle as a file, its size in pixels (points for PDF) times scale.
bool RenderDiagramPicture(const PipelineDiagram& diagram, const Simulator& simulator, PictureFormat format,
                          double scale, std::string& bytes, std::string& error);

// A handout page: the datapath as the window draws it after the step (captions and hint
// included), the stage explanations under it, then the diagram so far. Pixels, 1150 wide.
double HandoutPageHeight(const PipelineDiagram& diagram, const Simulator& simulator);
// In a painter whose frame is the datapath picture's (FramePainter's, or a recording's world).
void DrawHandoutPage(const PipelineDiagram& diagram, const Simulator& simulator, Painter& painter);

// A handout of the steps first to last of a run at its reset (the runner's --handout, the
// window's File > Save Handout...): a page after each, the diagram kept from the reset on.
bool RenderHandout(Simulator& run, uint64_t first, uint64_t last, std::string& bytes, std::string& error);

// Collects the pages of one PDF; each page is as tall as it needs.
class HandoutWriter {
public:
    HandoutWriter();
    ~HandoutWriter();
    HandoutWriter(const HandoutWriter&) = delete;
    HandoutWriter& operator=(const HandoutWriter&) = delete;

    void AddPage(const PipelineDiagram& diagram, const Simulator& simulator);
    int pages() const { return pageCount; }
    // The document's bytes; false with the reason when Cairo could not make it.
    bool Finish(std::string& bytes, std::string& error);

private:
    std::string data;
    struct Surface;
    Surface* surface;
    int pageCount = 0;
};

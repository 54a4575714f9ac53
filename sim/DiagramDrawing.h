// The pipeline diagram as a picture: the window's cells, colours, marks and legend laid out
// in pixels and drawn through a Painter, so a file for slides needs no toolkit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Painter;
class PipelineDiagram;
class Simulator;

// What the marks mean, under the cells (the window's status line says the same).
inline constexpr const char* DiagramMarksLegend =
    "Shaded: current cycle.  Struck through: discarded by a taken branch.  (EX): a bubble.  "
    "Pale and dashed: held by a stall.  Red frame: departs from the program's own run.";

// The diagram's text is 12 pixels, near the window's own font: this times the label size.
inline constexpr double DiagramTextScale = 1.2;

// The diagram's size in pixels at text scale 1: cells, header, label column and the lines under them.
struct DiagramPictureSize {
    double width = 0, height = 0;
};

// Width of a line of text in pixels at a font size, by Helvetica's widths: the same in
// every painter, so the layout of a picture does not depend on the fonts installed.
double EstimatedTextWidth(std::string_view text, double fontPixels);

DiagramPictureSize MeasureDiagramPicture(const PipelineDiagram& diagram, const Simulator& sim);

// Draws the kept cycles up to the diagram's current one, in a frame of pixels with y downwards
// and the origin at the top left of the diagram (the caller sets the frame up). Text keeps
// its size whatever the frame, so a caller that shrinks the frame gives the shrink here too.
void DrawDiagramPicture(const PipelineDiagram& diagram, const Simulator& sim, Painter& painter, double shrink = 1);

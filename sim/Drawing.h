// Colour rules and the OpenGL routines shared by every component's drawing.
// The rule functions never touch OpenGL, so the command-line runner and the
// tests use them without a display.
#pragma once

#include <string_view>

#include "model/Link.h"
#include "model/Types.h"
#include "sim/Colour.h"

class Component;

// Colour-table key of the instruction in a stage: Stage1 + (10 - rotation - stage) mod 5.
ColourKey stageColourKey(int stage);
Colour stageColour(int stage);

// The colour a wire or arrowhead gets before it becomes RGB: a table key and the
// brightness factor (the owner's fade for a stage colour, 1 for InactiveLink).
struct WireColourChoice {
    ColourKey key = ColourKey::InactiveLink;
    float fade = 1.0f;
    friend bool operator==(const WireColourChoice&, const WireColourChoice&) = default;
};

// The colour rule for port P (may be null: active for no kind) of owner O.
WireColourChoice wireColourKey(const Link* port, const Component& owner, const StageKinds& stageKinds,
                               bool singleCycle);
Colour wireColour(const Link* port, const Component& owner, const StageKinds& stageKinds, bool singleCycle);

// First half of the bold rule: the source is active and not hidden by the
// single-instruction highlight, or every data line is bold.
bool isBoldSource(const Component& owner, bool singleCycle);
// Second half: a wire from port P (owner O) into D that carries data, not control.
// It depends only on how the layout is wired, so it can be worked out once per build.
bool isDataWire(const Link& port, const Component& owner, const Component& destination);
// Bold rule for a wire or arrowhead from port P (owner O) into D.
bool isBoldWire(const Link& port, const Component& owner, const Component& destination, bool singleCycle);

// OpenGL; only called while painting.

// Saves the current colour and matrix for the lifetime of a shape's drawing.
class SavedDrawingState {
public:
    SavedDrawingState();
    ~SavedDrawingState();
    SavedDrawingState(const SavedDrawingState&) = delete;
    SavedDrawingState& operator=(const SavedDrawingState&) = delete;
};

// GL state shared by every surface the datapath is drawn on: white clear colour,
// smooth shading, smooth points, alpha blending.
void initDrawingGl();
// Viewport and projection over width x height device pixels, scaled so one world unit is
// 4.6 x 5 pixels times scale (the zoom times the display's device pixels per pixel).
// Line widths and text follow the scale; at scale 1 the drawing is the fixed-scale one.
void setWorldProjection(int width, int height, double scale = 1.0);
// The scale of the last setWorldProjection.
double drawingScale();
// A line width given in pixels of the fixed-scale drawing.
void setLineWidth(float pixels);

void drawBackground();
void drawArrowhead(PortSide side, bool bold);
void setGlColour(const Colour& c);
// Draws text at the current raster position with the drawing's bitmap font; at any
// other scale than 1 with a stroke font of the same size times the scale, as the
// bitmap font cannot grow or shrink.
void drawBitmapText(std::string_view text);
void drawBitmapChar(char c);

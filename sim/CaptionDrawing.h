// Draws the stage captions and the cycle counter over the datapath.
#pragma once

class Painter;
class Simulator;

// In world coordinates, after Simulator::Draw, with the simulator's view state. The window
// raises every line but the cycle counter by `shift` world units, into a strip of their own; a
// worksheet leaves out the line of the marks against the program, whose values would answer
// its questions.
struct CaptionPlacement {
    double shift = 0;
    bool withMarks = true;
};
void DrawStageCaptions(const Simulator& simulator, Painter& painter, CaptionPlacement placement = {});

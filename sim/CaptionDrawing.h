// Draws the stage captions and the cycle counter over the datapath.
#pragma once

class Painter;
class Simulator;

// In world coordinates, after Simulator::Draw, with the simulator's view state. The window
// raises every line but the cycle counter by `shift` world units, into a strip of their own.
void DrawStageCaptions(const Simulator& simulator, Painter& painter, double shift = 0);

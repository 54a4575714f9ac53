// Draws the stage captions and the cycle counter over the datapath.
#pragma once

class Painter;
class Simulator;

// In world coordinates, after Simulator::Draw, with the simulator's view state.
void DrawStageCaptions(const Simulator& simulator, Painter& painter);

// Draws the stage captions and the cycle counter over the datapath.
#pragma once

class Simulator;

// In world coordinates, after Simulator::Draw, with the canvas's projection set.
void DrawStageCaptions(const Simulator& simulator);

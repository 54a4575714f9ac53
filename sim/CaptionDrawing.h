// Draws the stage captions and the cycle counter over the datapath.
#pragma once

class Painter;
class Simulator;

// In world coordinates, after Simulator::Draw, with the simulator's view state. Without
// marks, the line of the marks against the program is left out (a worksheet's, whose values
// would answer its questions).
void DrawStageCaptions(const Simulator& simulator, Painter& painter, bool withMarks = true);

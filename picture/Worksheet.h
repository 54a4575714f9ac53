// A worksheet a teacher prints: the program with the state it starts from, a page per
// questioned step with the datapath as it stands after that step and the asked value left
// as a numbered blank, the questions, and the answer key on its own last page.
#pragma once

#include <string>

class Painter;
class Simulator;
struct Worksheet;
struct WorksheetQuestion;
struct WorksheetRange;

// Pages are the datapath picture's width and A4's proportions, in points.
inline constexpr double WorksheetPageWidth = 1150, WorksheetPageHeight = 1626;
// Where a question page's datapath stands below the page's top.
inline constexpr double WorksheetDrawingTop = 56;

// The question's blank drawn on the datapath (world frame, as Simulator::Draw draws): a
// box with its number where the values on the wires would show the asked value. run stands
// after the question's step. Nothing for a choice question.
void DrawWorksheetBlank(const Simulator& run, const WorksheetQuestion& question, Painter& painter);

// The whole PDF for sheet, made with MakeWorksheet(sim, range); pages tells how many it has.
bool RenderWorksheet(const Simulator& sim, const WorksheetRange& range, const Worksheet& sheet, std::string& bytes,
                     std::string& error, int* pages = nullptr);

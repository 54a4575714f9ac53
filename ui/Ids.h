// Window and command identifiers of the main window. Fixed numbers: the
// settings, the tests and the help book refer to them.
#pragma once

#include <wx/defs.h>

// The areas' own commands sit beside their code, each in a range of its own: ViewControls
// 6030-6039, PracticePanel 6100-6109, SaveSheets 6120-6129, PresentationMode 6130-6139.
namespace ids {
inline constexpr int Step = wxID_FORWARD;  // 5106
inline constexpr int Reset = wxID_STOP;    // 5124
inline constexpr int LayoutSimple = 6002;
inline constexpr int LayoutPipelined = 6003;
inline constexpr int LayoutForwarding = 6004;
inline constexpr int LayoutHazard = 6005;
inline constexpr int FormatBinary = 6011;
inline constexpr int FormatDecimal = 6012;
inline constexpr int FormatHexadecimal = 6013;
inline constexpr int LoadInstructions = 6014;
inline constexpr int Options = 6015;
inline constexpr int HelpContents = 6018;
inline constexpr int About = 6020;
inline constexpr int LoadButton = 6022;
inline constexpr int SaveButton = 6023;
inline constexpr int ParseButton = 6024;
inline constexpr int DataGrid = 6025;
inline constexpr int SimulatorSplitter = 6026;
inline constexpr int EditorSplitter = 6027;
// Lecture controls beside the ones above.
inline constexpr int Back = 6040;
inline constexpr int StepInstruction = 6041;
inline constexpr int RunToEnd = 6042;
inline constexpr int SavePicture = 6043;
inline constexpr int ZoomIn = 6044;
inline constexpr int ZoomOut = 6045;
inline constexpr int ZoomFit = 6046;
inline constexpr int ZoomActual = 6047;
// Play, its pace (the left panel's choice and the menu's items, one per pace) and breakpoints.
inline constexpr int Play = 6070;
inline constexpr int PlayPaceChoice = 6071;
inline constexpr int PlayTimer = 6072;
inline constexpr int ToggleBreakpoint = 6073;
inline constexpr int ClearBreakpoints = 6074;
inline constexpr int PlayPaceFirst = 6080;  // to 6080 + the number of paces - 1
inline constexpr int ExampleFirst = 6200;   // File > Open Example, to ExampleFirst + ExampleCount - 1
inline constexpr int ExampleCount = 64;
inline constexpr int InstructionList = 0;
inline constexpr int RegisterList = 1;
inline constexpr int DataList = 2;
}  // namespace ids

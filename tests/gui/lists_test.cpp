// The simulator page: the three lists, their colours and selection, Step,
// Reset, the sashes and the left panel.
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/grid.h>
#include <wx/settings.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "model/PC.h"
#include "tests/gui/GuiWorld.h"

using namespace gui;

namespace {

constexpr Rgba White{255, 255, 255, 255};

Rgba Stage1() { return DrawingView().colours.asRgb(ColourKey::Stage1); }

bool Selected(MyDatalist& list, long row) { return list.GetItemState(row, wxLIST_STATE_SELECTED) != 0; }

void ChooseInstructionRow(long row) {
    MyDatalist& list = List(ids::InstructionList);
    list.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxListEvent event(wxEVT_LIST_ITEM_SELECTED, ids::InstructionList);
    event.SetEventObject(&list);
    event.m_itemIndex = row;
    list.ProcessWindowEvent(event);
}

// What a user's drag sends: changing while it moves, changed at the end.
void MoveSash(wxSplitterWindow* splitter, int position) {
    wxSplitterEvent changing(wxEVT_SPLITTER_SASH_POS_CHANGING, splitter);
    changing.SetId(splitter->GetId());
    changing.SetSashPosition(position);
    splitter->ProcessWindowEvent(changing);
    splitter->SetSashPosition(position, true);
    wxSplitterEvent event(wxEVT_SPLITTER_SASH_POS_CHANGED, splitter);
    event.SetId(splitter->GetId());
    event.SetSashPosition(position);
    splitter->ProcessWindowEvent(event);
}

// Pixels of the drawing in any of the five instruction colours.
int InstructionColouredPixels(const Picture& picture) {
    int count = 0;
    for (int key = int(ColourKey::Stage1); key <= int(ColourKey::Stage5); ++key) {
        const Rgba c = DrawingView().colours.asRgb(ColourKey(key));
        for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
            if (picture.rgb[i] == c.r && picture.rgb[i + 1] == c.g && picture.rgb[i + 2] == c.b) ++count;
    }
    return count;
}

// A real click on a row of the instruction list, through the toolkit.
void ClickInstructionRow(long row) {
    MyDatalist& list = List(ids::InstructionList);
    list.EnsureVisible(row);
    Pump(30);
    wxRect rect;
    ASSERT_TRUE(list.GetItemRect(row, rect));
    wxUIActionSimulator input;
    input.MouseMove(list.ClientToScreen(rect.GetPosition() + wxPoint(10, rect.height / 2)));
    Pump(30);
    input.MouseClick();
    Pump(80);
}

// Steps until the program counter shows the address (at most two instructions' worth).
void StepUntilPc(uint64_t address) {
    for (int i = 0; i < 40 && Sim().pc()->port(PC::Output)->value() != address; ++i) Button(ids::Step);
    ASSERT_EQ(Sim().pc()->port(PC::Output)->value(), address);
}

const char* SampleProgram = "addi $1, $0, 5\naddi $2, $0, 7\nadd $3, $1, $2\nsw $3, 8($0)\n";

}  // namespace

TEST(StateLists, HaveTheirRowsAddressesAndFirstRowSelected) {
    ResetState();
    struct Case {
        int key;
        int rows;
        int step;
        const char* title;
    };
    for (const Case& c : {Case{ids::InstructionList, 512, 4, "Instr."}, Case{ids::RegisterList, 32, 1, "Addr."},
                          Case{ids::DataList, 512, 1, "Addr."}}) {
        MyDatalist& list = List(c.key);
        EXPECT_EQ(list.GetItemCount(), c.rows);
        EXPECT_EQ(list.GetColumnCount(), 2);
        wxListItem heading;
        heading.SetMask(wxLIST_MASK_TEXT);
        list.GetColumn(0, heading);
        EXPECT_EQ(heading.GetText(), c.title);
        list.GetColumn(1, heading);
        EXPECT_EQ(heading.GetText(), "Data");
        EXPECT_EQ(list.GetItemText(1, 0), wxString::Format("%d", c.step));
        EXPECT_EQ(list.GetItemText(c.rows - 1, 0), wxString::Format("%d", (c.rows - 1) * c.step));
        EXPECT_TRUE(Selected(list, 0)) << c.title;
        // The row the rebuild selects is the instruction the drawing follows; the
        // register and data lists keep no address.
        EXPECT_EQ(list.selectedAddress(), c.key == ids::InstructionList ? 0 : -1) << c.title;
    }
}

TEST(StateLists, ShowTheProgramAndFollowTheSteps) {
    ResetState();
    LoadProgram(SampleProgram);
    MyDatalist& instructions = List(ids::InstructionList);
    MyDatalist& registers = List(ids::RegisterList);
    MyDatalist& data = List(ids::DataList);
    EXPECT_EQ(instructions.GetItemText(0, 1), "8, 0, 1, 5") << "addi split into fields";
    EXPECT_EQ(instructions.GetItemText(2, 1), "0, 1, 2, 3, 32");
    EXPECT_EQ(instructions.GetItemText(4, 1), "0");

    // In the single-cycle layout only the instruction at the program counter is coloured.
    EXPECT_EQ(instructions.RowColour(0), Stage1());
    EXPECT_EQ(instructions.RowColour(1), White);
    wxTextAttr style;
    ASSERT_TRUE(Frame().programEditor()->GetStyle(2, style));
    EXPECT_EQ(style.GetBackgroundColour(), wxColour(Stage1().r, Stage1().g, Stage1().b)) << "program text line 0";

    // A changed instruction word shows only at the next rebuild; register values at once.
    Sim().MemoryAt(0)->Write(12, 0);
    StepUntilPc(4);
    EXPECT_EQ(registers.GetItemText(1, 1), "5");
    EXPECT_EQ(instructions.GetItemText(3, 1), "43, 0, 3, 8");
    EXPECT_EQ(instructions.RowColour(0), White);
    EXPECT_EQ(instructions.RowColour(1), Stage1());
    ASSERT_TRUE(Frame().programEditor()->GetStyle(Frame().programEditor()->XYToPosition(1, 1), style));
    EXPECT_EQ(style.GetBackgroundColour(), wxColour(Stage1().r, Stage1().g, Stage1().b)) << "program text line 1";
    ASSERT_TRUE(Frame().programEditor()->GetStyle(2, style));
    EXPECT_EQ(style.GetBackgroundColour(), *wxWHITE);

    LoadProgram(SampleProgram);
    StepUntilPc(16);
    for (int i = 0; i < 7 && Sim().MemoryAt(2)->Read(8) == 0; ++i) Button(ids::Step);
    EXPECT_EQ(registers.GetItemText(3, 1), "12");
    EXPECT_EQ(data.GetItemText(8, 1), "12") << "sw reached the data list";

    // Reset: the datapath starts again, registers and data empty, the program kept.
    Button(ids::Reset);
    EXPECT_EQ(Sim().pc()->port(PC::Output)->value(), 0u);
    EXPECT_EQ(registers.GetItemText(3, 1), "0");
    EXPECT_EQ(data.GetItemText(8, 1), "0");
    EXPECT_EQ(instructions.GetItemText(0, 1), "8, 0, 1, 5");
    EXPECT_EQ(instructions.RowColour(0), Stage1());

    // Whole words once the fields display is off and the lists are rebuilt.
    DrawingView().options.showInstructionsInFields = false;
    Frame().RefreshLists(true);
    EXPECT_EQ(instructions.GetItemText(0, 1), "536936453");  // 0x20010005
    DrawingView().options.showInstructionsInFields = true;
}

TEST(StateLists, InstructionSelectionHighlightsItsStageAndSurvivesRebuilds) {
    ResetState();
    Menu(ids::LayoutPipelined);
    LoadProgram(SampleProgram);
    Button(ids::Step);
    Button(ids::Step);
    // Address 4 was fetched one step ago: it is in ID now.
    ChooseInstructionRow(1);
    MyDatalist& instructions = List(ids::InstructionList);
    EXPECT_EQ(instructions.selectedAddress(), 4);
    EXPECT_EQ(Sim().stageRing().highlightStage, 1);
    Button(ids::Step);
    EXPECT_EQ(Sim().stageRing().highlightStage, 2) << "the highlight follows the instruction";

    Menu(ids::FormatHexadecimal);
    EXPECT_TRUE(Selected(instructions, 1)) << "the row is selected again after the rebuild";
    EXPECT_FALSE(Selected(instructions, 0));
    EXPECT_EQ(instructions.selectedAddress(), 4);
    EXPECT_TRUE(Selected(List(ids::RegisterList), 0));

    ChooseInstructionRow(100);
    EXPECT_EQ(Sim().stageRing().highlightStage, -1) << "address 400 is nowhere in the pipeline";
    Menu(ids::FormatDecimal);
}

TEST(StateLists, TheRowSelectedByARebuildIsTheOneThePipelinedDrawingFollows) {
    ResetState();
    {
        // A new list has no selection until its first rebuild selects row 0 through the
        // list's own event, as the frame's list does at start.
        auto* fresh = new MyDatalist(4, 512, "Instr.", Frame().controlPanel(), ids::InstructionList);
        EXPECT_EQ(fresh->selectedAddress(), -1);
        fresh->Rebuild();
        Pump(20);
        EXPECT_EQ(fresh->selectedAddress(), 0) << "the selection event of the rebuild was dropped";
        fresh->Destroy();
        Pump(20);
    }
    Menu(ids::LayoutPipelined);
    MyDatalist& instructions = List(ids::InstructionList);
    instructions.SelectRow(1);
    LoadProgram(SampleProgram);
    EXPECT_TRUE(Selected(instructions, 1)) << "a rebuild keeps the chosen row";
    instructions.SelectRow(0);
    LoadProgram(SampleProgram);
    EXPECT_TRUE(Selected(instructions, 0));
    EXPECT_EQ(instructions.selectedAddress(), 0) << "the selection event of the rebuild was dropped";
    EXPECT_EQ(Sim().stageRing().highlightStage, 0) << "address 0 is being fetched";
    EXPECT_GT(InstructionColouredPixels(Capture()), 100) << "the drawing stays black";

    // Real clicks: the row that is already selected, then one whose word is not fetched yet.
    ClickInstructionRow(0);
    EXPECT_TRUE(Selected(instructions, 0));
    EXPECT_EQ(instructions.selectedAddress(), 0);
    EXPECT_GT(InstructionColouredPixels(Capture()), 100);
    ClickInstructionRow(1);
    EXPECT_TRUE(Selected(instructions, 1));
    EXPECT_EQ(instructions.selectedAddress(), 4);
    EXPECT_EQ(Sim().stageRing().highlightStage, -1);
    EXPECT_EQ(InstructionColouredPixels(Capture()), 0) << "only the selected instruction is coloured";
    Button(ids::Step);
    EXPECT_EQ(Sim().stageRing().highlightStage, 0);
    EXPECT_GT(InstructionColouredPixels(Capture()), 100);
}

TEST(StateLists, SashMovesAreSavedAndSetTheColumnWidths) {
    ResetState();
    MyFrame& f = Frame();
    MoveSash(f.simulatorSplit(), 260);
    EXPECT_TRUE(SettingsHas("simulatorsashpos: 260;")) << SettingsText();
    for (const int key : {ids::InstructionList, ids::RegisterList, ids::DataList}) {
        EXPECT_EQ(f.stateList(key).GetColumnWidth(0), 45);
        EXPECT_EQ(f.stateList(key).GetColumnWidth(1), 260 - 75);
    }
    MoveSash(f.editorSplit(), 330);
    EXPECT_TRUE(SettingsHas("editorsashpos: 330;") && SettingsHas("simulatorsashpos: 260;")) << SettingsText();
    EXPECT_EQ(f.dataTable()->GetColSize(0), 330 - f.dataTable()->GetRowLabelSize() - 50);
}

TEST(StateLists, OnlyTheSashTheUserSetsIsStored) {
    ResetState();
    MyFrame& f = Frame();
    Settings& settings = Frame().settings();
    // The stored 200 is shown at the left panel's minimum width; nothing the user did.
    settings.SetInt(setting::SimulatorSashPos, 200);
    settings.SetInt(setting::EditorSashPos, 60);  // below the grid's row labels and margin
    f.RestorePanes();
    Pump(50);
    EXPECT_GT(f.simulatorSplit()->GetSashPosition(), 200);
    EXPECT_GT(f.dataTable()->GetColSize(0), 0);
    Menu(ids::FormatHexadecimal);
    f.SetSize(700, 520);
    Pump(100);
    f.SetSize(0, 0, 1600, 1000);
    Pump(100);
    Menu(ids::FormatDecimal);
    EXPECT_TRUE(SettingsHas("simulatorsashpos: 200;") && SettingsHas("editorsashpos: 60;")) << SettingsText();

    // A real drag of the simulator sash: what the user leaves is what is stored.
    wxSplitterWindow& splitter = *f.simulatorSplit();
    const int before = splitter.GetSashPosition();
    const wxPoint grip = splitter.ClientToScreen(wxPoint(before + splitter.GetSashSize() / 2, 300));
    wxUIActionSimulator input;
    input.MouseMove(grip);
    Pump(30);
    input.MouseDown();
    Pump(30);
    for (int dx = 10; dx <= 60; dx += 10) {
        input.MouseMove(grip + wxPoint(dx, 0));
        Pump(20);
    }
    input.MouseUp();
    Pump(80);
    const int after = splitter.GetSashPosition();
    EXPECT_GT(after, before + 30);
    EXPECT_TRUE(SettingsHas("simulatorsashpos: " + std::to_string(after) + ";")) << SettingsText();
    EXPECT_TRUE(SettingsHas("editorsashpos: 60;")) << "the editor sash was not moved";
    settings.SetInt(setting::EditorSashPos, 200);
    f.RestorePanes();
}

TEST(StateLists, RightClickTogglesTheLeftPanelAndItsSetting) {
    ResetState();
    MyFrame& f = Frame();
    MoveSash(f.simulatorSplit(), 280);
    wxMouseEvent right(wxEVT_RIGHT_UP);
    right.SetEventObject(f.drawingCanvas());
    f.drawingCanvas()->ProcessWindowEvent(right);
    EXPECT_FALSE(f.simulatorSplit()->IsSplit());
    EXPECT_TRUE(SettingsHas("showleftpanel: 0;"));

    // While the panel is hidden a sash move writes nothing.
    const std::string before = SettingsText();
    MoveSash(f.editorSplit(), 250);
    EXPECT_EQ(SettingsText(), before);

    f.drawingCanvas()->ProcessWindowEvent(right);
    EXPECT_TRUE(f.simulatorSplit()->IsSplit());
    EXPECT_EQ(f.simulatorSplit()->GetSashPosition(), 280) << "shown again at the stored position";
    EXPECT_TRUE(SettingsHas("showleftpanel: 1;"));
    EXPECT_EQ(List(ids::DataList).GetColumnWidth(1), 280 - 75);

    // A start with the setting off begins with the panel hidden.
    Frame().settings().SetBool(setting::ShowLeftPanel, false);
    f.AfterShow();
    EXPECT_FALSE(f.simulatorSplit()->IsSplit());
    f.ShowLeftPanel(true, false);
    EXPECT_TRUE(f.simulatorSplit()->IsSplit());
    f.ShowLeftPanel(true, false);
    EXPECT_TRUE(f.simulatorSplit()->IsSplit()) << "show without toggle never hides";
}

TEST(StateLists, LeftClickStepsLikeTheStepButton) {
    ResetState();
    LoadProgram(SampleProgram);
    MyFrame& f = Frame();
    wxMouseEvent left(wxEVT_LEFT_UP);
    left.SetEventObject(f.drawingCanvas());
    for (int i = 0; i < 16 && Sim().MemoryAt(1)->Read(1) == 0; ++i) f.drawingCanvas()->ProcessWindowEvent(left);
    EXPECT_EQ(List(ids::RegisterList).GetItemText(1, 1), "5");
    for (int i = 0; i < 16 && Sim().pc()->port(PC::Output)->value() != 8; ++i)
        f.drawingCanvas()->ProcessWindowEvent(left);
    EXPECT_EQ(List(ids::InstructionList).RowColour(2), Stage1());
}

namespace {
// The list's rows as they are on the screen.
wxImage OnScreen(wxWindow& window) {
    const wxRect rect = window.GetScreenRect();
    wxBitmap bitmap(rect.width, rect.height);
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}
int CountColour(const wxImage& image, const wxRect& area, Rgba c, int tolerance = 8) {
    int n = 0;
    for (int y = std::max(0, area.y); y < std::min(image.GetHeight(), area.GetBottom() + 1); ++y)
        for (int x = std::max(0, area.x); x < std::min(image.GetWidth(), area.GetRight() + 1); ++x)
            n += std::abs(image.GetRed(x, y) - c.r) <= tolerance && std::abs(image.GetGreen(x, y) - c.g) <= tolerance &&
                 std::abs(image.GetBlue(x, y) - c.b) <= tolerance;
    return n;
}
}  // namespace

// The selected row keeps its stage colour (a frame shows the selection, not the system's
// fill), and a breakpoint's mark is a disc at least 12 pixels across.
TEST(StateLists, TheSelectedRowKeepsItsColourAndBreakpointsAreLarge) {
    MyFrame& f = Frame();
    ResetState();
    Menu(ids::LayoutPipelined);
    LoadProgram("ADDI $1, $0, 1\nADDI $2, $0, 2\nADDI $3, $0, 3\n");
    MyDatalist& list = List(ids::InstructionList);
    list.SelectRow(1);
    Button(ids::Step);
    Button(ids::Step);
    f.ToggleBreakpoint(2);
    f.Raise();
    Pump(300);
    const Rgba selectedColour = list.RowColour(1), other = list.RowColour(0);
    ASSERT_FALSE(selectedColour == (Rgba{255, 255, 255, 255})) << "row 1 is in the pipeline";
    wxRect row, unselected, marked;
    ASSERT_TRUE(list.GetItemRect(1, row));
    ASSERT_TRUE(list.GetItemRect(0, unselected));
    ASSERT_TRUE(list.GetItemRect(2, marked));
    const wxImage image = OnScreen(list);
    // Inside the frame, to the right of the text, within what the list shows.
    const int right = std::min(row.GetRight(), list.GetClientSize().x) - 8;
    const wxRect inside(right - row.width / 5, row.y + 4, row.width / 5, row.height - 8);
    EXPECT_GT(CountColour(image, inside, selectedColour), inside.width * inside.height * 3 / 4)
        << "the selected row's stage colour is hidden";
    const wxColour system = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const Rgba systemFill{system.Red(), system.Green(), system.Blue(), 255};
    EXPECT_LT(CountColour(image, inside, systemFill, 2), inside.width * inside.height / 10) << "the system fill";
    // The frame: the row's edge is not its fill, as an unselected row's is.
    const wxRect edge(row.x + row.width / 2, row.y, row.width / 4, 1);
    EXPECT_LT(CountColour(image, edge, selectedColour), edge.width / 2) << "no frame";
    const wxRect otherEdge(unselected.x + unselected.width / 2, unselected.y + 1, unselected.width / 4, 1);
    EXPECT_GT(CountColour(image, otherEdge, other), otherEdge.width / 2);

    // The breakpoint's disc: its red spans at least 12 pixels down one column and along one row.
    int tallest = 0, widest = 0;
    for (int x = marked.x; x < marked.GetRight(); ++x)
        tallest =
            std::max(tallest, CountColour(image, wxRect(x, marked.y, 1, marked.height), Rgba{200, 0, 0, 255}, 40));
    for (int y = marked.y; y < marked.GetBottom(); ++y)
        widest = std::max(widest, CountColour(image, wxRect(marked.x, y, marked.width, 1), Rgba{200, 0, 0, 255}, 40));
    EXPECT_GE(tallest, 12);
    EXPECT_GE(widest, 12);
    f.ToggleBreakpoint(2);
}

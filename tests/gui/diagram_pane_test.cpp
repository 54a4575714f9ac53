// The pipeline diagram docked under the drawing: shown and hidden by Layout > Pipeline
// Diagram, never over the datapath, its legend wrapped to its width, resizable by its sash
// and undocked into the window; and the Help window opening clear of the menu and buttons.
#include <algorithm>
#include <string>

#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/html/helpctrl.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "sim/DiagramDrawing.h"
#include "tests/gui/GuiWorld.h"
#include "ui/DiagramPane.h"
#include "ui/DiagramWindow.h"
#include "ui/ViewControls.h"

using namespace gui;

namespace {

const char* const Program = "ADDI $1, $0, 10\nADDI $2, $0, 20\nADD $3, $1, $2\nSUB $3, $3, $1\nSW $3, 0($0)\n";

void Check(int id, bool on) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetInt(on ? 1 : 0);
    event.SetEventObject(&Frame());
    Frame().ProcessWindowEvent(event);
}

class DockedDiagram : public ::testing::Test {
protected:
    MyFrame& f = Frame();
    wxRect old;

    void SetUp() override {
        ResetState();
        old = f.GetRect();
        Menu(ids::LayoutPipelined);
        LoadProgram(Program);
        for (int i = 0; i < 4; ++i) Button(ids::Step);
        Check(ids::DockDiagram, true);
    }
    void TearDown() override {
        View().ShowDiagram(false);
        View().DockDiagram(false);
        f.SetSize(old);
        Pump(100);
    }
};

}  // namespace

// At both screen sizes: the pane sits under the drawing inside the frame and shares no pixel
// with the drawing's pane; the legend is whole, on as many lines as the width needs; the menu
// item hides it again and the drawing takes the room back. The choice is kept in the view file.
TEST_F(DockedDiagram, UnderTheDrawingAtBothScreenSizesAndToggledByTheMenu) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1920, 1080}, Size{1366, 768}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        f.SetSize(0, 0, size.width, size.height);
        Pump(200);
        const int drawingAlone = f.drawingScroller()->GetScreenRect().height;
        Check(ids::ViewDiagram, true);
        Pump(300);
        DiagramPane* pane = View().pane();
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pane->IsShownOnScreen()) << "the menu item did not show the pane";
        EXPECT_TRUE(f.GetMenuBar()->IsChecked(ids::ViewDiagram));
        EXPECT_FALSE(View().window()->IsShown()) << "docked, the window stays closed";
        const wxRect drawing = f.drawingScroller()->GetScreenRect();
        const wxRect docked = pane->GetScreenRect();
        EXPECT_FALSE(drawing.Intersects(docked)) << "the pane covers the drawing";
        EXPECT_GE(docked.y, drawing.GetBottom()) << "the pane is not under the drawing";
        EXPECT_TRUE(f.GetScreenRect().Contains(docked)) << "the pane reaches out of the frame";
        EXPECT_GE(drawing.height, docked.height) << "the datapath keeps the larger part";
        EXPECT_GT(pane->diagramPanel().GetClientSize().y, pane->diagramPanel().rowHeight())
            << "no row of the grid fits";

        // The legend whole, each of its lines within the pane's width, at the normal and the largest text size.
        for (int percent : {100, 200}) {
            SCOPED_TRACE(std::to_string(percent) + " %");
            Menu(ids::TextSizes[percent == 100 ? 0 : 2]);
            Pump(300);
            const wxStaticText& legend = pane->legend();
            wxString text = legend.GetLabel();
            text.Replace("\n", " ");
            EXPECT_EQ(text, wxString(DiagramMarksLegend));
            EXPECT_LE(legend.GetScreenRect().GetRight(), docked.GetRight()) << "the legend reaches out of the pane";
            wxClientDC dc(const_cast<wxStaticText*>(&legend));
            dc.SetFont(legend.GetFont());
            for (const wxString& line : wxSplit(legend.GetLabel(), '\n'))
                EXPECT_LE(dc.GetTextExtent(line).x, legend.GetSize().x) << "cut: " << line;
            EXPECT_GE(legend.GetSize().y, dc.GetCharHeight() * (1 + int(legend.GetLabel().Freq('\n'))))
                << "the legend's lines do not all show";
            EXPECT_FALSE(f.drawingScroller()->GetScreenRect().Intersects(pane->GetScreenRect()));
        }
        Menu(ids::TextSizes[0]);
        Pump(200);

        Check(ids::ViewDiagram, false);
        Pump(200);
        EXPECT_FALSE(pane->IsShownOnScreen());
        EXPECT_NEAR(f.drawingScroller()->GetScreenRect().height, drawingAlone, 2) << "the drawing takes the room back";
    }
    EXPECT_NE(ViewFileText().find("diagramdocked: 1;"), std::string::npos) << ViewFileText();
}

// Dragging the sash with the mouse gives the pane another height, kept for the next time it
// is shown; its button undocks it into the window, and the menu item docks it back.
TEST_F(DockedDiagram, ResizedByItsSashAndUndockedIntoTheWindow) {
    f.SetSize(0, 0, 1600, 1000);
    Pump(200);
    View().ShowDiagram(true);
    Pump(300);
    wxSplitterWindow* split = f.diagramSplit();
    ASSERT_TRUE(split->IsSplit());
    const int before = View().pane()->GetSize().y;
    const wxPoint sash = split->ClientToScreen(wxPoint(split->GetClientSize().x / 2, split->GetSashPosition() + 2));
    wxUIActionSimulator input;
    input.MouseMove(sash);
    Pump(100);
    input.MouseDown();
    Pump(100);
    input.MouseMove(sash - wxPoint(0, 120));
    Pump(100);
    input.MouseUp();
    Pump(300);
    const int after = View().pane()->GetSize().y;
    EXPECT_GT(after, before + 60) << "the sash did not move";
    EXPECT_NE(ViewFileText().find("diagrampaneheight: " + std::to_string(after) + ";"), std::string::npos)
        << ViewFileText();

    // Undocked by its button: today's window, the pane gone.
    wxWindow* undock = View().pane()->FindWindow("undockDiagram");
    ASSERT_NE(undock, nullptr);
    wxCommandEvent press(wxEVT_BUTTON, undock->GetId());
    press.SetEventObject(undock);
    undock->ProcessWindowEvent(press);
    Pump(300);
    EXPECT_FALSE(split->IsSplit());
    EXPECT_TRUE(View().window()->IsShown());
    EXPECT_FALSE(f.GetMenuBar()->IsChecked(ids::DockDiagram));
    // Docked again: the window closes and the pane comes back at the height it was given.
    Check(ids::DockDiagram, true);
    Pump(300);
    EXPECT_FALSE(View().window()->IsShown());
    ASSERT_TRUE(split->IsSplit());
    EXPECT_NEAR(View().pane()->GetSize().y, after, 3);
}

// Help > Contents opens the help window clear of the frame's menu bar and its stepping buttons,
// the main window maximised or not (under a window manager too, which places what it maps).
TEST(HelpWindow, OpensClearOfTheMenuAndTheStepButtons) {
    ResetState();
    MyFrame& f = Frame();
    const wxRect old = f.GetRect();
    const bool wasMaximised = f.IsMaximized();
    const wxRect maximised;  // empty: the frame maximised
    for (const wxRect frameRect :
         {maximised, wxRect(0, 0, 1920, 1080), wxRect(0, 0, 1366, 768), wxRect(0, 0, 1200, 800)}) {
        SCOPED_TRACE(frameRect.IsEmpty() ? std::string("maximised")
                                         : std::to_string(frameRect.width) + " x " + std::to_string(frameRect.height));
        if (frameRect.IsEmpty()) {
            f.Maximize(true);
            for (int i = 0; i < 100 && !f.IsMaximized(); ++i) Pump(20);
        } else {
            f.Maximize(false);
            for (int i = 0; i < 100 && f.IsMaximized(); ++i) Pump(20);
            f.SetSize(frameRect);
        }
        Pump(300);
        Menu(ids::HelpContents);
        Pump(800);
        wxFrame* viewer = f.helpController().GetFrame();
        ASSERT_NE(viewer, nullptr);
        const wxRect help = viewer->GetScreenRect();
        EXPECT_FALSE(help.Intersects(f.GetMenuBar()->GetScreenRect())) << "covers the menu bar";
        for (int id : {ids::Step, ids::Back, ids::Reset}) {
            wxWindow* button = f.FindWindow(id);
            ASSERT_NE(button, nullptr) << id;
            EXPECT_FALSE(help.Intersects(button->GetScreenRect())) << "covers button " << id;
        }
        viewer->Close(true);
        Pump(200);
    }
    // The window as it was, once the window manager has given it back.
    f.Maximize(wasMaximised);
    for (int i = 0; i < 100 && f.IsMaximized() != wasMaximised; ++i) Pump(20);
    if (!wasMaximised) f.SetSize(old);
    for (int i = 0; i < 100 && f.GetRect() != old; ++i) Pump(20);
    Pump(200);
}

// The pane tells what the window tells under its grid: a branch taken on a stale value
// (ADDI $1 is not yet written back when BEQ compares it) leaves the program in cycle 5.
TEST_F(DockedDiagram, SaysWhereTheRunLeavesTheProgram) {
    LoadProgram("ADDI $1, $0, 1\nBEQ $1, $0, 2\nADDI $2, $0, 5\n");
    View().ShowDiagram(true);
    Pump(100);
    const wxStaticText& line = View().pane()->divergedLine();
    for (int i = 0; i < 3; ++i) Button(ids::Step);
    Pump(30);
    EXPECT_FALSE(line.IsShown());
    Button(ids::Step);
    Pump(30);
    EXPECT_TRUE(line.IsShown());
    EXPECT_EQ(line.GetLabel(), "From cycle 5 on the run no longer follows the program: nothing after that is marked.");
    Button(ids::Reset);
    Pump(30);
    EXPECT_FALSE(line.IsShown());
}

// The main window as a new user meets it: settings file, menus, icons,
// help, accelerators, and the Layout and Format commands.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include <gtk/gtk.h>

#include <wx/grid.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "model/PC.h"
#include "settings/AtomicFile.h"
#include "settings/ViewSettings.h"
#include "tests/gui/GuiWorld.h"
#include "ui/Icons.h"
#include "ui/SaveSheets.h"
#include "ui/ViewControls.h"

using namespace gui;

// Nothing is reset here, so the tab, layout and settings checks describe the window as it starts.
// They hold only if no earlier test in the same run has picked another tab or layout.
TEST(MainWindow, StartsOnTheSimulatorTabAndWritesTheDefaultSettings) {
    const std::string& text = SettingsAtStart();
    // An entry is one line ended by a newline, so 27 newlines stand for 27 entries. A new setting
    // in corvane.conf changes this number here and in the two later tests that count lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 27);
    // rfind with a start position of 0 can match only at index 0, which makes this a "starts with"
    // test. A plain find would also accept the entry further down the file.
    EXPECT_EQ(text.rfind("componentcolour: 191, 191, 153, 255;\n", 0), 0u) << text;
    for (const char* line : {"showsimplelayout: 1;", "showpipelinelayout: 0;", "decimalformat: 1;", "showleftpanel: 1;",
                             "editorsashpos: 200;"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    MyFrame& f = Frame();
    EXPECT_EQ(f.GetTitle(), "Corvane");
    EXPECT_EQ(f.GetMinSize(), wxSize(640, 480));
    auto* notebook = dynamic_cast<wxNotebook*>(f.FindWindow("notebook"));
    ASSERT_NE(notebook, nullptr);
    EXPECT_EQ(notebook->GetPageCount(), 2u);
    // The "&" of the mnemonic is stripped, so the tab may change its shortcut letter without
    // failing this check.
    EXPECT_EQ(wxStripMenuCodes(notebook->GetPageText(0)), "Simulator");
    EXPECT_EQ(wxStripMenuCodes(notebook->GetPageText(1)), "Editor");
    EXPECT_EQ(notebook->GetSelection(), 0);
    EXPECT_EQ(Sim().layout(), LayoutKind::Simple);
    EXPECT_TRUE(f.initialised());
    EXPECT_TRUE(f.drawingCanvas()->drawn()) << "the canvas never painted";
}

// Rows are looked up by id inside the expected menu, so the table says nothing about order.
// Position is checked separately below for the layouts and the Help separator. The check marks
// expect Simple, Decimal and 100% text, so an earlier test must not leave another choice behind.
TEST(MainWindow, MenuBarHasEveryItemWithItsIdKindAndCheckMark) {
    wxMenuBar* bar = Frame().GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const char* titles[] = {"&File", "&Layout", "&Format", "&Edit", "&Help"};
    ASSERT_EQ(bar->GetMenuCount(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(bar->GetMenuLabel(i), titles[i]);

    struct Item {
        size_t menu;
        int id;
        const char* label;
        wxItemKind kind;
        bool checked;
    };
    // Literal numbers pin the id values themselves: renumbering one of those commands fails here.
    // Rows written with an ids constant follow the constant and pin only the label, kind and mark.
    const Item items[] = {
        {0, 6014, "&Load Instructions...", wxITEM_NORMAL, false},
        {1, 6002, "&Simple", wxITEM_RADIO, true},
        {1, 6003, "&Pipelined", wxITEM_RADIO, false},
        {1, 6004, "&Data Forwarding", wxITEM_RADIO, false},
        {1, 6005, "Pipelined with &Hazard Detection", wxITEM_RADIO, false},
        {2, 6011, "&Binary", wxITEM_RADIO, false},
        {2, 6012, "&Decimal", wxITEM_RADIO, true},
        {2, 6013, "&Hexadecimal", wxITEM_RADIO, false},
        {3, 6015, "&Options...", wxITEM_NORMAL, false},
        {4, 6018, "&Contents...", wxITEM_NORMAL, false},
        {4, 6020, "&About...", wxITEM_NORMAL, false},
        {0, ids::SavePicture, "Save &Picture...", wxITEM_NORMAL, false},
        {0, ids::SaveWorksheet, "Save &Worksheet...", wxITEM_NORMAL, false},
        {0, ids::SaveHandout, "Save &Handout...", wxITEM_NORMAL, false},
        {1, ids::ZoomIn, "Zoom &In", wxITEM_NORMAL, false},
        {1, ids::ZoomOut, "Zoom &Out", wxITEM_NORMAL, false},
        {1, ids::ZoomFit, "&Fit to Window", wxITEM_NORMAL, false},
        {1, ids::ZoomActual, "&Actual Size", wxITEM_NORMAL, false},
        {1, ids::TextSizes[0], "&Normal (100%)", wxITEM_RADIO, true},
        {1, ids::TextSizes[1], "&Large (150%)", wxITEM_RADIO, false},
        {1, ids::TextSizes[2], "&Very Large (200%)", wxITEM_RADIO, false},
    };
    for (const Item& item : items) {
        // FindItem also searches submenus, so an item nested below the given menu is found as
        // well.
        wxMenuItem* found = bar->GetMenu(item.menu)->FindItem(item.id);
        ASSERT_NE(found, nullptr) << item.label;
        EXPECT_EQ(found->GetItemLabel(), item.label);
        EXPECT_EQ(found->GetKind(), item.kind) << item.label;
        EXPECT_EQ(found->GetHelp(), "") << item.label;
        // The checked column has meaning for radio rows only; the false in a normal row is filler.
        if (item.kind == wxITEM_RADIO) {
            EXPECT_EQ(found->IsChecked(), item.checked) << item.label;
        }
    }
    // The layouts first, in the order they build on each other.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(bar->GetMenu(1)->FindItemByPosition(i)->GetId(), ids::LayoutSimple + int(i)) << i;
    // The separator counts as an item, so the three are Contents, the separator and About.
    wxMenu* help = bar->GetMenu(4);
    ASSERT_EQ(help->GetMenuItemCount(), 3u);
    EXPECT_TRUE(help->FindItemByPosition(1)->IsSeparator());
    // Load Instructions, Open Example, Save Picture, Save Worksheet and Save Handout.
    EXPECT_EQ(bar->GetMenu(0)->GetMenuItemCount(), 5u);

    // No two commands share an id: a shared one runs the other's handler.
    std::map<int, wxString> seen;
    // A std::function and not auto, because the lambda calls itself for submenus. It captures its
    // own variable by reference, so it must not outlive this test.
    std::function<void(wxMenu*)> walk = [&](wxMenu* menu) {
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSeparator()) continue;
            // A submenu's own entry is not recorded, only the commands inside it, since the entry
            // opens a menu and runs no handler.
            if (item->IsSubMenu()) {
                walk(item->GetSubMenu());
                continue;
            }
            // On a repeated id, emplace leaves the first entry in place and returns an iterator to
            // it with false. That is how the message can name both commands that share the id.
            const auto [at, fresh] = seen.emplace(item->GetId(), item->GetItemLabelText());
            EXPECT_TRUE(fresh) << item->GetItemLabelText() << " and " << at->second << " share " << item->GetId();
        }
    };
    for (size_t m = 0; m < bar->GetMenuCount(); ++m) walk(bar->GetMenu(m));
}

TEST(MainWindow, IconsAreEightImagesTwoPerSizeLargestFirst) {
    const auto& images = IconImages();
    // An assertion that ends the test, because the loop and the checks after it index the images
    // directly.
    ASSERT_EQ(images.size(), 8u);
    const int sizes[] = {48, 48, 32, 32, 24, 24, 16, 16};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(images[i].GetWidth(), sizes[i]);
        EXPECT_EQ(images[i].GetHeight(), sizes[i]);
        ASSERT_TRUE(images[i].HasAlpha());
        EXPECT_EQ(images[i].GetAlpha(0, 0), 0) << "corners are transparent";
        EXPECT_GT(images[i].GetAlpha(sizes[i] / 2, sizes[i] / 2), 200) << "the middle is drawn";
    }
    // The images come in pairs of one size, so slots 0 and 1 are both 48 px and differ only in
    // their drawing. Only this pair is compared.
    EXPECT_FALSE(images[0].IsSameAs(images[1])) << "two designs per size";
    // Asking for an exact size gives an invalid icon when the bundle has none, where a
    // nearest-size lookup could hide a missing image.
    EXPECT_TRUE(Frame().windowIcons().GetIconOfExactSize(16).IsOk());
    EXPECT_TRUE(Frame().windowIcons().GetIconOfExactSize(48).IsOk());
}

TEST(MainWindow, HelpBookIsFoundInTheWorkingFolder) {
    // The book was copied into the working folder before the frame was built.
    wxHtmlHelpData* data =
        Frame().helpController().GetHelpWindow() ? Frame().helpController().GetHelpWindow()->GetData() : nullptr;
    // The help window does not exist until the contents are first displayed. An earlier test may
    // have opened it already, so both states are handled, and the pointer is fetched again after
    // the display.
    if (!data) {
        Frame().helpController().DisplayContents();
        Pump(50);
        data = Frame().helpController().GetHelpWindow() ? Frame().helpController().GetHelpWindow()->GetData() : nullptr;
    }
    ASSERT_NE(data, nullptr);
    // The size is asserted before element 0 is read. A count of 2 would mean that the same or
    // another book was added as well.
    ASSERT_EQ(data->GetBookRecArray().size(), 1u);
    EXPECT_EQ(data->GetBookRecArray()[0].GetTitle(), "Corvane Help");
    wxArrayString pages;
    const wxHtmlHelpDataItems& contents = data->GetContentsArray();
    for (size_t i = 0; i < contents.size(); ++i) pages.push_back(contents[i].name);
    for (const char* title : {"Single-cycle layout", "Pipelined layout", "Data forwarding layout"})
        EXPECT_NE(pages.Index(title), wxNOT_FOUND) << title;
    // The pages are laid out as pages, not shown as their HTML source.
    Frame().helpController().DisplayContents();
    // Lets the viewer load and lay out the page before its text is read.
    Pump(50);
    wxHtmlWindow* page = Frame().helpController().GetHelpWindow()->GetHtmlWindow();
    ASSERT_NE(page, nullptr);
    // ToText returns the text as rendered, without markup. A literal "<h1>" in it would therefore
    // mean that the page was displayed as source.
    const wxString shown = page->ToText();
    EXPECT_NE(shown.Find("Corvane"), wxNOT_FOUND) << shown.Left(300);
    EXPECT_EQ(shown.Find("<h1>"), wxNOT_FOUND) << shown.Left(300);
    // The viewer is a top-level window of its own. Closing it here keeps it from lying over the
    // main window when later tests send real mouse and key events.
    if (wxWindow* frame = Frame().helpController().GetFrame()) frame->Close(true);
    Pump(30);
}

TEST(MainWindow, LayoutCommandsRebuildTheDatapathAndWriteTheSettings) {
    ResetState();
    LoadProgram("add $1, $2, $3\nadd $4, $5, $6\n");
    struct Case {
        int id;
        LayoutKind kind;
        const char* simple;
        const char* pipelined;
        const char* forwarding;
    };
    // Each row gives all three layout entries, so a command that sets the new one without clearing
    // the old one fails. Forwarding appears twice in a row to cover choosing the layout already in
    // use.
    const Case cases[] = {
        {ids::LayoutPipelined, LayoutKind::Pipelined, "showsimplelayout: 0;", "showpipelinelayout: 1;",
         "showforwardinglayout: 0;"},
        {ids::LayoutForwarding, LayoutKind::Forwarding, "showsimplelayout: 0;", "showpipelinelayout: 0;",
         "showforwardinglayout: 1;"},
        {ids::LayoutForwarding, LayoutKind::Forwarding, "showsimplelayout: 0;", "showpipelinelayout: 0;",
         "showforwardinglayout: 1;"},
        {ids::LayoutSimple, LayoutKind::Simple, "showsimplelayout: 1;", "showpipelinelayout: 0;",
         "showforwardinglayout: 0;"},
    };
    for (const Case& c : cases) {
        // The program is stepped on before the command, so that there is progress for the restart
        // to undo.
        Button(ids::Step);
        Button(ids::Step);
        Menu(c.id);
        EXPECT_EQ(Sim().layout(), c.kind);
        EXPECT_EQ(Sim().pc()->port(PC::Output)->value(), 0u) << "a layout change restarts from the first instruction";
        EXPECT_TRUE(SettingsHas(c.simple) && SettingsHas(c.pipelined) && SettingsHas(c.forwarding)) << SettingsText();
        // Row 0 shows "add $1, $2, $3" as its encoded fields: opcode 0, sources 2 and 3,
        // destination 1, function code 32. The destination comes after the sources, unlike in the
        // written instruction.
        EXPECT_EQ(List(ids::InstructionList).RowText(0, 1), "0, 2, 3, 1, 32") << "the program is kept";
    }
}

TEST(MainWindow, FormatCommandsAndTheirKeysRewriteTheListsAndTheSettings) {
    ResetState();
    LoadProgram("addi $1, $0, 26\n");
    Button(ids::Step);
    // Steps until the result reaches register 1, at most eight steps with the one above. The limit
    // ends the loop if the write never comes, and the assertion below then reports it.
    for (int i = 0; i < 7 && Sim().MemoryAt(1)->Read(1) == 0; ++i) Button(ids::Step);
    ASSERT_EQ(Sim().MemoryAt(1)->Read(1), 26u) << "addi should have written register 1";

    struct Case {
        int id;
        NumberFormat format;
        const char* line;
        const char* register1;
    };
    // The value 26 reads differently in each base: 16 + 8 + 2 is 11010 in binary and 1A in
    // hexadecimal. Decimal comes last, so the first key tried further down, Ctrl+H, also has to
    // change the format.
    const Case cases[] = {
        {ids::FormatHexadecimal, NumberFormat::Hexadecimal, "hexadecimalformat: 1;", "1A"},
        {ids::FormatBinary, NumberFormat::Binary, "binaryformat: 1;", "11010"},
        {ids::FormatDecimal, NumberFormat::Decimal, "decimalformat: 1;", "26"},
    };
    for (const Case& c : cases) {
        Menu(c.id);
        EXPECT_EQ(DrawingView().options.numberFormat, c.format);
        EXPECT_TRUE(SettingsHas(c.line)) << SettingsText();
        EXPECT_EQ(List(ids::RegisterList).RowText(1, 1), c.register1);
        EXPECT_EQ(List(ids::RegisterList).RowText(1, 0), "1") << "addresses stay decimal";
    }

    // The same through the keyboard, as the accelerator table routes it.
    MyFrame& f = Frame();
    // Simulated keys go to whichever window has the focus, as a user's would. The frame is raised,
    // given the pointer and focused first, with time for these requests to be handled; otherwise
    // the keys could go elsewhere.
    f.Raise();
    wxUIActionSimulator input;
    const wxPoint middle = f.GetScreenRect().GetPosition() + wxPoint(100, 10);
    input.MouseMove(middle);
    Pump(50);
    f.SetFocus();
    Pump(50);
    struct Key {
        char key;
        NumberFormat format;
        int item;
    };
    const Key keys[] = {{'h', NumberFormat::Hexadecimal, ids::FormatHexadecimal},
                        {'b', NumberFormat::Binary, ids::FormatBinary},
                        {'d', NumberFormat::Decimal, ids::FormatDecimal}};
    // The menu mark is checked along with the drawing option, since a shortcut could change the
    // format and leave the Format menu showing the old one.
    for (const Key& k : keys) {
        input.Char(k.key, wxMOD_CONTROL);
        Pump(80);
        EXPECT_EQ(DrawingView().options.numberFormat, k.format) << "Ctrl+" << k.key;
        EXPECT_TRUE(f.GetMenuBar()->IsChecked(k.item)) << "the Format menu follows Ctrl+" << k.key;
    }
    // Ctrl+D was the last key, so Decimal is set, and Binary, set just before it, must be back to
    // 0.
    EXPECT_TRUE(SettingsHas("decimalformat: 1;") && SettingsHas("binaryformat: 0;"));
    // No other key combination is bound.
    input.Char('s', wxMOD_CONTROL);
    // The window is in Decimal and Simple before these two keys, so finding both unchanged
    // afterwards shows that neither key ran a format or layout command.
    input.Char('l', wxMOD_CONTROL);
    Pump(80);
    EXPECT_EQ(DrawingView().options.numberFormat, NumberFormat::Decimal);
    EXPECT_EQ(Sim().layout(), LayoutKind::Simple);
}

namespace {

// Centre of a GTK menu widget on the screen, once it is shown.
wxPoint ScreenCentre(GtkWidget* widget) {
    // A widget has no GdkWindow before it is realised and is not on the screen before it is
    // mapped. Both cases give wxDefaultPosition, which callers must test before moving the mouse
    // there.
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window || !gtk_widget_get_mapped(widget)) return wxDefaultPosition;
    int x = 0, y = 0;
    // The allocation of a widget without a window of its own is relative to the GdkWindow it draws
    // in, so that window's screen origin is added. With an origin of (100, 50) and a box at (20,
    // 0) of 60 by 24, the centre is (100 + 20 + 30, 50 + 0 + 12), or (150, 62).
    gdk_window_get_origin(window, &x, &y);
    GtkAllocation box;
    gtk_widget_get_allocation(widget, &box);
    return {x + box.x + box.width / 2, y + box.y + box.height / 2};
}

// Opens the Layout menu from the menu bar and clicks an item, with real mouse events.
void ClickLayoutItem(wxUIActionSimulator& input, wxMenuBar& bar, int id) {
    // Index 1 is the Layout menu, as the menu bar test fixes it. An ASSERT in this helper returns
    // from the helper only, so a caller that must stop has to check for the failure itself.
    wxMenu* layout = bar.GetMenu(1);
    const wxPoint title = ScreenCentre(layout->m_owner);
    ASSERT_NE(title, wxDefaultPosition);
    input.MouseMove(title);
    Pump(50);
    input.MouseClick();
    Pump(200);
    // The item can be located only now: until the click on the title has opened the menu, its
    // widgets are not mapped and have no place on the screen.
    const wxPoint item = ScreenCentre(layout->FindItem(id)->GetMenuItem());
    ASSERT_NE(item, wxDefaultPosition) << "the Layout menu did not open";
    input.MouseMove(item);
    Pump(80);
    input.MouseClick();
    Pump(150);
}

}  // namespace

// Counts the commands and also checks their effect. Picking a radio item that is already checked
// changes no mark, yet it must still send one command and restart the program.
TEST(MainWindow, ChoosingTheCheckedLayoutAgainRebuildsByKeyboardAndMouse) {
    ResetState();
    LoadProgram("add $1, $2, $3\nadd $4, $5, $6\n");
    MyFrame& f = Frame();
    int events = 0;
    // Skip passes the event on to the frame's own handler. Without it this lambda would consume
    // the command, and the layout would not be rebuilt.
    auto count = [&events](wxCommandEvent& event) {
        ++events;
        event.Skip();
    };
    // The id range includes both ends, so Simple, Pipelined and Data Forwarding are counted.
    // Hazard Detection has the next id and lies outside it; the Unbind below must name the same
    // range.
    f.Bind(wxEVT_MENU, count, ids::LayoutSimple, ids::LayoutForwarding);
    // Unbound however the test ends: a later test's menu command must not reach this frame's lambda.
    struct Unbinder {
        // Both members are references. Unbind recognises a lambda by the address of the object
        // that was bound, so a copy of it would not match. As the guard is declared after the
        // counter and the lambda, it is destroyed before them.
        MyFrame& frame;
        decltype(count)& handler;
        ~Unbinder() { frame.Unbind(wxEVT_MENU, handler, ids::LayoutSimple, ids::LayoutForwarding); }
    } unbind{f, count};

    wxUIActionSimulator input;
    input.MouseMove(f.GetScreenRect().GetPosition() + wxPoint(300, 10));
    Pump(50);
    f.SetFocus();
    Pump(50);
    // A rebuilt datapath starts at 0, so the counter must be off 0 beforehand or the later check
    // for a restart would prove nothing. The limit of 20 steps keeps a stuck program from looping
    // forever.
    auto stepAway = [] {
        for (int i = 0; i < 20 && Sim().pc()->port(PC::Output)->value() == 0; ++i) Button(ids::Step);
        ASSERT_NE(Sim().pc()->port(PC::Output)->value(), 0u);
    };

    // Keyboard: Alt+L opens the Layout menu, S picks "Simple", which is checked.
    stepAway();
    // The letters are the mnemonics in the labels "&Layout" and "&Simple". The pause between them
    // lets the menu open, so that the second key goes to the menu and not to the frame.
    input.Char('l', wxMOD_ALT);
    Pump(150);
    input.Char('s');
    Pump(150);
    EXPECT_EQ(events, 1) << "one command for the checked item";
    EXPECT_EQ(Sim().layout(), LayoutKind::Simple);
    EXPECT_EQ(Sim().pc()->port(PC::Output)->value(), 0u) << "restarted from the first instruction";

    // A different layout still gives exactly one command.
    input.Char('l', wxMOD_ALT);
    // Changing a radio choice alters two items, the old one going off and the new one coming on.
    // Only the new one may send a command, so the count goes from 1 to 2.
    Pump(150);
    input.Char('p');
    Pump(150);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(Sim().layout(), LayoutKind::Pipelined);

    // Mouse: open the menu from the menu bar and click the checked "Pipelined".
    stepAway();
    wxMenuBar* bar = f.GetMenuBar();
    // The wrapper ends this test when the helper fails; otherwise the checks below would run
    // although nothing had been clicked.
    ASSERT_NO_FATAL_FAILURE(ClickLayoutItem(input, *bar, ids::LayoutPipelined));
    EXPECT_EQ(events, 3);
    EXPECT_EQ(Sim().layout(), LayoutKind::Pipelined);
    EXPECT_EQ(Sim().pc()->port(PC::Output)->value(), 0u);
    EXPECT_TRUE(bar->IsChecked(ids::LayoutPipelined));
}

namespace {
// Counts newline characters, so a last line without one is not counted. The cast removes the
// signed result of std::count for comparison with unsigned numbers.
size_t Lines(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }
}  // namespace

// The hazard detection layout picked as a user picks it, by keyboard and by mouse: it is
// built and restarted, and kept as Data Forwarding in corvane.conf plus the record in
// corvane-view.conf; any other layout clears the record.
TEST(MainWindow, HazardDetectionFromTheMenuIsKeptInBothFiles) {
    // The second instruction needs the register that lw is still loading, the classic case for
    // hazard detection. The test checks the choice, the restart and the files, not the stall
    // itself.
    ResetState();
    LoadProgram("lw $1, 0($0)\nadd $2, $1, $1\nadd $3, $2, $2\n");
    MyFrame& f = Frame();
    wxMenuBar* bar = f.GetMenuBar();
    wxUIActionSimulator input;
    input.MouseMove(f.GetScreenRect().GetPosition() + wxPoint(300, 10));
    Pump(50);
    f.SetFocus();
    Pump(50);
    // Relies on h, d, p and s each belonging to one item of the open Layout menu. A new item there
    // with one of these mnemonics would make the key ambiguous.
    auto byKeyboard = [&input](char mnemonic) {
        input.Char('l', wxMOD_ALT);
        Pump(150);
        input.Char(mnemonic);
        Pump(150);
    };
    auto byMouse = [&input, bar](int id) { ClickLayoutItem(input, *bar, id); };

    struct Case {
        char mnemonic;  // by keyboard, or 0: by mouse
        int item;
        LayoutKind kind;
        const char* conf;  // the one layout entry set in corvane.conf
        const char* record;
    };
    // Each row starts from the layout the previous one left, so the order matters. Hazard and
    // Forwarding write the same entry to corvane.conf and only the record tells them apart: going
    // from one to the other must turn hazardlayout from 1 to 0 while corvane.conf still names
    // forwarding.
    const Case cases[] = {
        {'h', ids::LayoutHazard, LayoutKind::Hazard, "showforwardinglayout: 1;", "hazardlayout: 1;"},
        {'d', ids::LayoutForwarding, LayoutKind::Forwarding, "showforwardinglayout: 1;", "hazardlayout: 0;"},
        {0, ids::LayoutHazard, LayoutKind::Hazard, "showforwardinglayout: 1;", "hazardlayout: 1;"},
        {0, ids::LayoutHazard, LayoutKind::Hazard, "showforwardinglayout: 1;", "hazardlayout: 1;"},  // checked
        {'p', ids::LayoutPipelined, LayoutKind::Pipelined, "showpipelinelayout: 1;", "hazardlayout: 0;"},
        {'h', ids::LayoutHazard, LayoutKind::Hazard, "showforwardinglayout: 1;", "hazardlayout: 1;"},
        {'s', ids::LayoutSimple, LayoutKind::Simple, "showsimplelayout: 1;", "hazardlayout: 0;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxStripMenuCodes(bar->GetLabel(c.item)).ToStdString() +
                     (c.mnemonic ? " by keyboard" : " by mouse"));
        // The previous row restarted the program, so it has to be stepped off address 0 again
        // before the restart check can mean anything.
        for (int i = 0; i < 20 && Sim().pc()->port(PC::Output)->value() == 0; ++i) Button(ids::Step);
        ASSERT_NE(Sim().pc()->port(PC::Output)->value(), 0u);
        if (c.mnemonic)
            byKeyboard(c.mnemonic);
        else
            byMouse(c.item);
        // Compared as integers so that a failure prints plain numbers.
        EXPECT_EQ(int(Sim().layout()), int(c.kind));
        EXPECT_EQ(Sim().pc()->port(PC::Output)->value(), 0u) << "restarted from the first instruction";
        EXPECT_TRUE(bar->IsChecked(c.item));
        const std::string conf = SettingsText();
        EXPECT_EQ(Lines(conf), 27u);
        // Adds 1 for each layout entry found set. The total must be exactly 1, which catches both
        // an old entry left at 1 and a choice that cleared them all.
        int set = 0;
        for (const char* entry : {"showsimplelayout: 1;", "showpipelinelayout: 1;", "showforwardinglayout: 1;"})
            set += conf.find(entry) != std::string::npos;
        EXPECT_TRUE(set == 1 && SettingsHas(c.conf)) << conf;
        EXPECT_NE(ViewFileText().find(c.record), std::string::npos) << ViewFileText();
    }
}

TEST(MainWindow, HelpContentsAndAboutPrintNothingAndNameNoPerson) {
    std::string printed;
    {
        // What the toolkit prints on standard error while the help viewer opens and closes.
        StandardErrorCapture captured;
        // The event is handed straight to the frame, so no menu opens and only the help viewer's
        // own output is captured.
        wxCommandEvent contents(wxEVT_MENU, ids::HelpContents);
        Frame().ProcessWindowEvent(contents);
        Pump(200);
        if (wxWindow* help = Frame().helpController().GetFrame()) help->Close(true);
        Pump(100);
        // Under a window manager GTK complains about the toolkit's own help frame opened over
        // a maximised window; a program of a frame and the help controller alone does the
        // same (docs/gtk-help-messages.md), so those lines are not ours. Anything else is.
        std::istringstream lines(captured.Text());
        std::string line;
        // What remains after the filter is collected in a string that outlives the capture. The
        // check therefore runs after the capture has ended, and a failure shows the offending
        // lines.
        while (std::getline(lines, line))
            if (!line.empty() && line.find("gtk_box_gadget_distribute") == std::string::npos &&
                line.find("Negative content height") == std::string::npos)
                printed += line + "\n";
    }
    EXPECT_EQ(printed, "");

    const wxAboutDialogInfo about = Frame().AboutInfo();
    EXPECT_EQ(about.GetName(), "Corvane");
    ASSERT_EQ(about.GetDevelopers().size(), 1u);
    EXPECT_EQ(about.GetDevelopers()[0], "The Corvane developers");
    EXPECT_FALSE(about.HasLicence()) << "the About box gives no licence text";
}

TEST(MainWindow, HelpWithoutTheBookSaysWhatIsMissingAndWhere) {
    namespace fs = std::filesystem;
    const fs::path home = fs::current_path();
    const fs::path bare = home / "no-help-here";
    fs::create_directories(bare);
    // The frame must be built while the bare folder is current, as that is where it looks for the
    // book. The old folder is restored at once, because the rest of the run uses relative paths.
    fs::current_path(bare);
    auto* second = new MyFrame("Corvane", wxPoint(50, 50), wxSize(450, 340));
    fs::current_path(home);
    EXPECT_FALSE(second->helpBookFound());
    wxCommandEvent contents(wxEVT_MENU, ids::HelpContents);
    second->ProcessWindowEvent(contents);
    Pump(50);
    wxHtmlHelpWindow* window = second->helpController().GetHelpWindow();
    ASSERT_NE(window, nullptr) << "no help viewer opened";
    const wxString shown = window->GetHtmlWindow()->ToText();
    EXPECT_NE(shown.Find("Corvane.htb was not found in the working folder"), wxNOT_FOUND) << shown;
    // The current folder is already the original one again, so the name shown must have been taken
    // when the frame was built.
    EXPECT_NE(shown.Find(bare.filename().string()), wxNOT_FOUND) << "names the folder: " << shown;
    if (wxWindow* helpFrame = second->helpController().GetFrame()) helpFrame->Close(true);
    // A top-level window is not deleted at once by Destroy but later, from the event loop, so
    // events are pumped afterwards. The frame must not be deleted by hand as well.
    second->Destroy();
    Pump(50);
    // Also shows that the working folder was restored, since the path given to exists is relative.
    EXPECT_TRUE(Frame().helpBookFound() == fs::exists("Corvane.htb"));
}

TEST(MainWindow, ACleanStartPrintsNothing) {
    namespace fs = std::filesystem;
    // The program runs as a separate process in a folder of its own, so it writes its own settings
    // file and leaves the one used by this test's window alone.
    const fs::path folder = fs::current_path() / "clean-start";
    fs::create_directories(folder);
    // Long enough to lay out, maximise, fill the lists and paint; then ended.
    const std::string command =
        "cd '" + folder.string() + "' && timeout -s TERM 4 '" CORVANE_WINDOW_PATH "' >out.txt 2>err.txt";
    // Only -1, meaning that no child process could be started, is an error here. The time limit
    // ends the program on purpose and timeout then reports a non-zero status, so a check for 0
    // would fail on a good run.
    const int status = std::system(command.c_str());
    EXPECT_NE(status, -1);
    // Opened only after the command has returned, when both files are complete.
    std::ifstream err(folder / "err.txt"), out(folder / "out.txt");
    std::stringstream errText, outText;
    errText << err.rdbuf();
    outText << out.rdbuf();
    EXPECT_EQ(errText.str(), "");
    EXPECT_EQ(outText.str(), "");
    EXPECT_TRUE(fs::exists(folder / "corvane.conf")) << "the program did not get as far as its settings";
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t Occurrences(const wxString& text, const wxString& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A corvane.conf that is a folder can be neither read nor replaced, even by root:
// both are told once, with the system's reason, however often the settings are saved.
TEST(MainWindow, SettingsThatCannotBeReadOrSavedAreToldOnce) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::current_path() / "settings-folder";
    // Creates a folder under the settings file's own name, which is what blocks both the reading
    // and the saving.
    fs::create_directories(folder / Settings::FileName);
    const std::string path = (folder / Settings::FileName).string();
    std::string saveReason;
    // Confirms that the obstacle works and fetches the system's reason for the failed save. The
    // expected message is built from it below, so that wording is not fixed in the test.
    ASSERT_FALSE(WriteFileAtomically(path, "", &saveReason));
    {
        FrameIn second(folder);
        MyFrame& f = *second.frame;
        // Each command changes a stored value and so causes a save that fails. Format and layout
        // both end where they began.
        for (const int id : {ids::FormatHexadecimal, ids::LayoutPipelined, ids::FormatDecimal, ids::LayoutSimple}) {
            wxCommandEvent event(wxEVT_MENU, id);
            f.ProcessWindowEvent(event);
            Pump(20);
        }
        f.ShowLeftPanel(false, false);
        f.ShowLeftPanel(true, false);
        Pump(50);
        const wxString unread = "The settings file " + path + " could not be read (Is a directory)";
        const wxString unsaved = "The settings could not be saved to " + path + ": " + saveReason + ".";
        // Both complaints must arrive together in a single message, and the size is asserted
        // before element 0 is read.
        ASSERT_EQ(second.messages.size(), 1u);
        EXPECT_EQ(Occurrences(second.messages[0], unread), 1u) << second.messages[0];
        EXPECT_EQ(Occurrences(second.messages[0], unsaved), 1u) << second.messages[0];
        const wxString box = f.messagesBox()->GetValue();
        EXPECT_EQ(Occurrences(box, unread), 1u) << box;
        EXPECT_EQ(Occurrences(box, unsaved), 1u) << box;

        // Saving again once the way is free writes the file, and says nothing.
        fs::remove(folder / Settings::FileName);
        wxCommandEvent hexadecimal(wxEVT_MENU, ids::FormatHexadecimal);
        f.ProcessWindowEvent(hexadecimal);
        Pump(20);
        // The count is still 1, so the successful save added no message. The 27 lines below show
        // that the whole file was written, not just the changed entry.
        EXPECT_EQ(second.messages.size(), 1u);
        std::ifstream in(path);
        EXPECT_EQ(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'), 27);
    }
    // Runs after the block has closed the second window, so nothing is still using the folder.
    fs::remove_all(folder);
}

// A stored sash position from a wider screen or a corrupt file is kept within
// the window from the start: each pane keeps its minimum width, the data column
// fits its pane, and GTK has nothing to complain about.
TEST(MainWindow, StoredSashPositionsBeyondTheWindowAreKeptWithinIt) {
    namespace fs = std::filesystem;
    // 5000 is simply wider than the window. 2147483647 is the largest 32-bit int, so adding even 1
    // to it before limiting it would overflow.
    for (const int stored : {5000, 2147483647}) {
        SCOPED_TRACE(stored);
        const fs::path folder = fs::current_path() / "wide-sashes";
        fs::create_directories(folder);
        {
            // Written and saved in a block of its own before the window exists, because the window
            // takes its sash positions from the file as it starts.
            Settings settings((folder / Settings::FileName).string());
            settings.SetInt(setting::SimulatorSashPos, stored);
            settings.SetInt(setting::EditorSashPos, stored);
            ASSERT_TRUE(settings.Save());
        }
        // Declared outside the window's block, so it covers the building, use and closing of the
        // window. Its text is read only once the window is gone.
        StandardErrorCapture errors;
        {
            FrameIn second(folder);
            MyFrame& f = *second.frame;
            auto* book = dynamic_cast<wxNotebook*>(f.FindWindow("notebook"));
            ASSERT_NE(book, nullptr);
            // The Editor page is brought to the front and given time for its layout before its
            // panes are measured; the Simulator page gets the same treatment below.
            book->SetSelection(1);
            Pump(150);
            wxSplitterWindow& editor = *f.editorSplit();
            EXPECT_GE(editor.GetWindow2()->GetSize().x, 200) << "Parse and the text keep their room";
            EXPECT_LE(f.dataTable()->GetRowLabelSize() + f.dataTable()->GetColSize(0), f.dataTable()->GetClientSize().x)
                << "the data column fits its pane";
            book->SetSelection(0);
            Pump(100);
            wxSplitterWindow& simulator = *f.simulatorSplit();
            EXPECT_GE(simulator.GetWindow2()->GetSize().x, 400) << "the drawing keeps its room";
            MyDatalist& list = f.stateList(ids::InstructionList);
            // Both columns together must fit the visible width, or the list would need to scroll
            // sideways.
            EXPECT_LE(list.GetColumnWidth(0) + list.GetColumnWidth(1), list.GetClientSize().x);
            EXPECT_TRUE(second.messages.empty());
        }
        EXPECT_EQ(errors.Text(), "");
        fs::remove_all(folder);
    }
}

// A new window takes its layout from both files; corvane.conf naming another layout
// (an older Corvane wrote it, or a hand) wins over the record.
TEST(MainWindow, ANewWindowStartsInTheLayoutOfBothFiles) {
    namespace fs = std::filesystem;
    struct Case {
        LayoutKind conf;     // the layout corvane.conf names
        const char* view;    // corvane-view.conf, or none
        LayoutKind started;  // the layout the window starts in
        int item;
    };
    // The record counts only beside forwarding: Forwarding with 1 starts in Hazard, while
    // Pipelined with 1 stays Pipelined. A record of 0 and a missing view file give the same
    // result, plain Forwarding.
    const Case cases[] = {
        {LayoutKind::Forwarding, "hazardlayout: 1;\n", LayoutKind::Hazard, ids::LayoutHazard},
        {LayoutKind::Pipelined, "hazardlayout: 1;\n", LayoutKind::Pipelined, ids::LayoutPipelined},
        {LayoutKind::Simple, "hazardlayout: 1;\n", LayoutKind::Simple, ids::LayoutSimple},
        {LayoutKind::Forwarding, "hazardlayout: 0;\n", LayoutKind::Forwarding, ids::LayoutForwarding},
        {LayoutKind::Forwarding, nullptr, LayoutKind::Forwarding, ids::LayoutForwarding},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.view ? c.view : "no view file") + " beside layout " + std::to_string(int(c.conf)));
        const fs::path folder = fs::current_path() / "layout-files";
        fs::create_directories(folder);
        {
            Settings settings((folder / Settings::FileName).string());
            // All three entries are written from one layout value, so exactly one is true in each
            // case.
            settings.SetBool(setting::ShowSimpleLayout, c.conf == LayoutKind::Simple);
            settings.SetBool(setting::ShowPipelineLayout, c.conf == LayoutKind::Pipelined);
            settings.SetBool(setting::ShowForwardingLayout, c.conf == LayoutKind::Forwarding);
            ASSERT_TRUE(settings.Save());
        }
        // A null view leaves the file out altogether, which is not the same as writing an empty
        // one.
        if (c.view) {
            ASSERT_TRUE(WriteFileAtomically((folder / ViewSettings::FileName).string(), c.view));
        }
        {
            FrameIn second(folder);
            EXPECT_EQ(int(second.frame->simulation().layout()), int(c.started));
            EXPECT_TRUE(second.frame->GetMenuBar()->IsChecked(c.item));
            EXPECT_TRUE(second.messages.empty());
        }
        // Needed between cases as well as at the end: a view file left by one case would otherwise
        // still be there for the last one, which expects none.
        fs::remove_all(folder);
    }
}

// The record that cannot be saved is told once, like every preference save, and the layout is still shown.
TEST(MainWindow, AHazardRecordThatCannotBeSavedIsToldOnce) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::current_path() / "view-folder";
    fs::create_directories(folder / ViewSettings::FileName);
    std::string saveReason;
    // Proves that the folder in the file's place stops the save, and keeps the system's reason for
    // the expected message.
    ASSERT_FALSE(WriteFileAtomically((folder / ViewSettings::FileName).string(), "", &saveReason));
    {
        FrameIn second(folder);
        Pump(50);
        // Messages already there after the start, such as one about reading the record, are left
        // out of the count; only those caused by the commands below matter.
        const size_t atStart = second.messages.size();
        // The record changes to 1, 0 and 1 again, so three saves fail while a single complaint is
        // allowed. Ending on Hazard also shows that the failure does not undo the layout.
        for (const int id : {ids::LayoutHazard, ids::LayoutForwarding, ids::LayoutHazard}) {
            wxCommandEvent event(wxEVT_MENU, id);
            second.frame->ProcessWindowEvent(event);
            Pump(20);
        }
        Pump(50);
        EXPECT_EQ(second.frame->simulation().layout(), LayoutKind::Hazard);
        // The later messages are joined before counting, so a repeat is caught whether it comes in
        // the same message or in another one.
        wxString told;
        for (size_t i = atStart; i < second.messages.size(); ++i) told += second.messages[i];
        const wxString unsaved =
            wxString("The view preferences could not be saved to ") + ViewSettings::FileName + ": " + saveReason + ".";
        EXPECT_EQ(Occurrences(told, unsaved), 1u) << told;
        std::ifstream in(folder / Settings::FileName);
        std::stringstream conf;
        conf << in.rdbuf();
        // Hazard Detection is kept in corvane.conf as forwarding, so this entry is the part of the
        // choice that could still be saved.
        EXPECT_NE(conf.str().find("showforwardinglayout: 1;"), std::string::npos)
            << "corvane.conf is saved all the same";
    }
    fs::remove_all(folder);
}

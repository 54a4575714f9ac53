// The editor page: parsing with its messages and red lines, the initial-data grid,
// and definition files through the file-dialog and overwrite-question seams.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "asm/Scanner.h"
#include "asm/ShownText.h"
#include "model/Link.h"
#include "model/PC.h"
#include "sim/Hazards.h"
#include "tests/gui/GuiWorld.h"
#include "ui/EditorPage.h"

using namespace gui;
namespace fs = std::filesystem;

namespace {

// The whole message after a parse without errors, and also the beginning of longer ones: a failed
// write or a program over 128 lines adds its notice behind it, after a blank line.
constexpr const char* Success = "Instructions successfully parsed. Your program is now ready to run.";
constexpr const char* Listed = "These errors are listed below and highlighted above.\n\n";

// A file that cannot be opened gives an empty string rather than an exception, so a missing file
// shows as a failed comparison. Nothing is translated on the way, which lets the tests compare
// carriage returns and odd bytes exactly.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The frame comes from Frame() and is not built here, so text, grid values and dialog hooks left
// by one test would still be there for the next. SetUp and TearDown both clear them for that
// reason, and files go to a folder that exists only while a test runs.
class Editor : public ::testing::Test {
protected:
    MyFrame& f = Frame();
    fs::path folder;

    void SetUp() override {
        ResetState();
        ClearGrid();
        // The process id keeps two runs at the same time out of each other's files; the removal
        // that follows clears what an aborted process with the same id may have left.
        folder = fs::temp_directory_path() / ("corvane-editor-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    void TearDown() override {
        // The hooks are dropped because some tests install lambdas that refer to their own local
        // variables, which no longer exist once the test body has returned.
        f.editor().chooseDefinitionFile = nullptr;
        f.editor().askReplace = nullptr;
        ClearGrid();
        f.programEditor()->Clear();
        f.SyncInitialData(false);
        fs::remove_all(folder);
    }

    // Writes the cells directly, which raises no cell-changed event, unlike EditCell. Row r
    // belongs to data memory word r, so 512 rows cover addresses 0 to 511.
    void ClearGrid() {
        for (int r = 0; r < 512; ++r) f.dataTable()->SetCellValue(r, 0, "0");
    }

    // Goes through the button's own event, so reading the text, rewriting it, colouring it and
    // reporting are tested together. The text has to be valid UTF-8, since FromUTF8 yields an
    // empty string for anything else.
    void Parse(const std::string& text) {
        f.programEditor()->SetValue(wxString::FromUTF8(text));
        Button(ids::ParseButton);
    }

    // The user typed text into a cell and left it.
    void EditCell(int row, const wxString& text) {
        // SetCellValue raises no event by itself, so the one a user's edit would cause is built by
        // hand. The text must be in the cell first: the event carries just the row and column.
        f.dataTable()->SetCellValue(row, 0, text);
        wxGridEvent changed(ids::DataGrid, wxEVT_GRID_CELL_CHANGED, f.dataTable(), row, 0);
        f.dataTable()->GetEventHandler()->ProcessEvent(changed);
    }

    // Both readers convert to UTF-8, so expected texts with characters outside ASCII are written
    // as their bytes in the tests.
    std::string Text() const { return std::string(f.programEditor()->GetValue().utf8_str()); }
    std::string Messages() const { return std::string(f.messagesBox()->GetValue().utf8_str()); }

    // Whether the characters of line n of the program text are red.
    bool LineIsRed(int n) const {
        long start = 0;
        for (int i = 0; i < n; ++i) start += f.programEditor()->GetLineLength(i) + 1;
        wxTextAttr style;
        // A position without a readable style counts as not red, so a test expecting red fails
        // here instead of passing by accident.
        if (!f.programEditor()->GetStyle(start, style)) return false;
        return style.HasTextColour() && style.GetTextColour() == *wxRED;
    }

    // Answers the file dialog with a path in the test folder (empty: cancelled).
    void ChooseFile(const std::string& name) {
        // The path is captured by value because the hook is called after this function has
        // returned. The hook ignores its argument, so the same answer serves both Save and Load.
        const std::string path = name.empty() ? "" : (folder / name).string();
        f.editor().chooseDefinitionFile = [path](bool) { return wxString(path); };
    }
};

TEST_F(Editor, CorrectProgramIsRewrittenCanonicallyAndReported) {
    Parse("lw $8, 0($0)\n\n   add $9,$8,$8\nSw $9 , 4 ( $0 )\n");
    EXPECT_EQ(Text(), "LW $8, 0($0)\nADD $9, $8, $8\nSW $9, 4($0)\n") << "blank line gone, canonical forms";
    EXPECT_EQ(Messages(), Success);
    for (int line = 0; line < 3; ++line) EXPECT_FALSE(LineIsRed(line)) << line;
    EXPECT_TRUE(Sim().assembled());
    // The instruction memory is addressed in bytes, so address 4 is the second word. Its fields
    // are rs 8 (0x01000000), rt 8 (0x00080000), rd 9 (0x4800) and function 32 (0x20), together
    // 0x01084820; the dropped blank line takes up no word.
    EXPECT_EQ(Sim().MemoryAt(0)->Read(4), 0x01084820u) << "ADD $9, $8, $8 loaded into the instruction memory";
    // The same word as the list shows it in decimal: opcode 0, rs 8, rt 8, rd 9, function 32.
    EXPECT_EQ(List(ids::InstructionList).GetItemText(1, 1), "0, 8, 8, 9, 32");
}

TEST_F(Editor, FaultyProgramsShowTheirLinesInRedAndTheMessageForms) {
    // The red lines are counted from 0. In the second case the correct first and last lines are
    // still rewritten in capitals, while the three faulty ones between them stay exactly as typed.
    struct Case {
        const char* text;
        const char* shown;
        std::vector<int> redLines;
        const char* messages;
    } cases[] = {
        {"addi $1, $0, 40000\n",
         "addi $1, $0, 40000\n",
         {0},
         "There was 1 error when parsing the instructions.\n"
         "These errors are listed below and highlighted above.\n\n"
         "Immediate number was outside allowable bounds (-32768..32767).\n"},
        {"add $1, $2, $3\nlw $1 4($2)\nnop nop\nmul $1, $2, $3\naddi $2, $0, 1\n",
         "ADD $1, $2, $3\nlw $1 4($2)\nnop nop\nmul $1, $2, $3\nADDI $2, $0, 1\n",
         {1, 2, 3},
         "There were 3 errors when parsing the instructions.\n"
         "These errors are listed below and highlighted above.\n\n"
         "',' is required.\nEnd of line required after instruction.\nInstruction is required.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Parse(c.text);
        EXPECT_EQ(Text(), c.shown);
        EXPECT_EQ(Messages(), c.messages);
        const std::string shown = c.shown;
        const int lines = int(std::count(shown.begin(), shown.end(), '\n'));
        // Goes through the correct lines as well, so red spilling over onto a neighbour of a
        // faulty line is caught too.
        for (int line = 0; line < lines; ++line) {
            const bool red = std::find(c.redLines.begin(), c.redLines.end(), line) != c.redLines.end();
            EXPECT_EQ(LineIsRed(line), red) << "line " << line;
        }
        EXPECT_FALSE(Sim().assembled());
        // The second case begins with a correct ADD, whose word is not 0; reading 0 shows that
        // even the good lines of a faulty program stay out of the memory.
        EXPECT_EQ(Sim().MemoryAt(0)->Read(0), 0u) << "a faulty program is not loaded";
    }
}

TEST_F(Editor, GridKeepsOnlyWholeNonZeroIntegersWithin32Bits) {
    // A refused text turns the cell into 0 instead of keeping the previous value. The stored
    // column holds the unsigned 32-bit pattern, so -7 is 4294967296 - 7 = 4294967289. The value
    // -2147483648 is refused as well, although 2147483647 is accepted.
    struct Case {
        int row;
        const char* typed;
        const char* cell;
        uint64_t stored;  // data memory and initial data, as 32-bit pattern
        const char* listed;
    } cases[] = {
        {0, "", "0", 0, "0"},
        {1, "99999999999", "0", 0, "0"},
        {2, "-7", "-7", 4294967289u, "-7"},
        {3, "2147483647", "2147483647", 2147483647u, "2147483647"},
        {4, "-2147483648", "0", 0, "0"},
        {5, "1.5", "0", 0, "0"},
        {6, "0x10", "0", 0, "0"},
        {7, "12", "12", 12, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EditCell(c.row, "5");  // something in force first, so "becomes 0" is a change
        EditCell(c.row, c.typed);
        EXPECT_EQ(f.dataTable()->GetCellValue(c.row, 0), c.cell);
        // The data memory is addressed by word, so the row is the address. The running memory and
        // the initial data are separate values, and an edit has to reach both.
        EXPECT_EQ(Sim().MemoryAt(2)->Read(uint64_t(c.row)), c.stored);
        EXPECT_EQ(uint64_t(Sim().InitialData(uint64_t(c.row))), c.stored);
        EXPECT_EQ(List(ids::DataList).GetItemText(c.row, 1), c.listed);
    }
    Menu(ids::FormatHexadecimal);
    EXPECT_EQ(List(ids::DataList).GetItemText(2, 1), "-7") << "signed in every format but binary";
    Menu(ids::FormatBinary);
    EXPECT_EQ(List(ids::DataList).GetItemText(2, 1), "11111111111111111111111111111001");
    EXPECT_EQ(f.dataTable()->GetCellValue(2, 0), "-7") << "the grid stays decimal";
}

// Typed with the keyboard into the grid, the whole text meets the rule: the
// cell editor must not drop the characters it dislikes on the way.
TEST_F(Editor, TypedCellTextIsJudgedAsAWhole) {
    // The simulated mouse and keyboard act on what is on the screen, so the grid's page has to be
    // selected and the frame raised before the first click.
    auto* book = dynamic_cast<wxNotebook*>(f.FindWindow("notebook"));
    ASSERT_NE(book, nullptr);
    book->SetSelection(1);
    f.Raise();
    Pump(200);
    struct Case {
        const char* typed;
        const char* cell;
        uint64_t stored;
    } cases[] = {
        {"99999999999", "0", 0},  // not 999999999
        {"1.5", "0", 0},          // not 15
        {"0x10", "0", 0},         // not 10
        {"12a", "0", 0},         {"-7", "-7", 4294967289u}, {"2147483647", "2147483647", 2147483647u},
    };
    wxUIActionSimulator input;
    wxGrid& grid = *f.dataTable();
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EditCell(row, "5");
        // Click the cell, type, press Enter.
        const wxRect cell = grid.CellToRect(row, 0);
        // CellToRect gives coordinates in the unscrolled grid, CalcScrolledPosition moves them to
        // where the cell is now seen, and ClientToScreen makes them usable by the simulated mouse.
        // The inner grid window is the base because the row and column labels lie outside it.
        input.MouseMove(grid.GetGridWindow()->ClientToScreen(grid.CalcScrolledPosition(cell.GetPosition()) +
                                                             wxPoint(cell.width / 2, cell.height / 2)));
        Pump(50);
        input.MouseClick();
        Pump(100);
        // Without this check a click that missed would send the typed text to another cell, and
        // the failure would look like a wrong rule for numbers.
        ASSERT_EQ(grid.GetGridCursorRow(), row) << "the click reached the cell";
        // Typing on a selected cell opens its editor and replaces the 5 put there before, so the
        // expected value comes from these characters alone.
        input.Text(c.typed);
        Pump(50);
        input.Char(WXK_RETURN);
        Pump(100);
        EXPECT_FALSE(grid.IsCellEditControlShown());
        EXPECT_EQ(grid.GetCellValue(row, 0).ToStdString(), c.cell);
        EXPECT_EQ(Sim().MemoryAt(2)->Read(uint64_t(row)), c.stored);
        EXPECT_EQ(uint64_t(Sim().InitialData(uint64_t(row))), c.stored);
        ++row;
    }
    // Goes back to the first page, where the program editor is, for the tests that follow.
    book->SetSelection(0);
    Pump(100);
}

// Editing a cell leaves its editor control behind, hidden: wheel notches over the
// grid afterwards scroll it without a complaint from GTK.
TEST_F(Editor, WheelOverTheGridAfterEditingACellIsQuiet) {
    // The shell's exit status tells whether the tool is there; a machine without it skips the test
    // instead of failing it.
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "xdotool is not installed";
    auto* book = dynamic_cast<wxNotebook*>(f.FindWindow("notebook"));
    ASSERT_NE(book, nullptr);
    book->SetSelection(1);
    f.Raise();
    Pump(200);
    wxUIActionSimulator input;
    wxGrid& grid = *f.dataTable();
    grid.Scroll(0, 0);
    const wxRect cell = grid.CellToRect(2, 0);
    input.MouseMove(grid.GetGridWindow()->ClientToScreen(grid.CalcScrolledPosition(cell.GetPosition()) +
                                                         wxPoint(cell.width / 2, cell.height / 2)));
    Pump(50);
    input.MouseClick();
    Pump(100);
    input.Text("42");
    Pump(50);
    input.Char(WXK_RETURN);
    Pump(100);
    ASSERT_EQ(grid.GetCellValue(2, 0), "42") << "the cell was edited";

    // The starting position is read after the edit, because Return moves the grid's cursor and may
    // scroll the view.
    int startX = 0, startY = 0;
    grid.GetViewStart(&startX, &startY);
    // Capturing starts after the edit, so the text checked below comes from the wheel alone.
    StandardErrorCapture errors;
    // On X11 the wheel arrives as mouse buttons: 5 is a notch down and 4 a notch up. Three down
    // and one up leave the view below its start. The pointer still rests where the edited cell was
    // clicked.
    for (const char* button : {"5", "5", "5", "4"}) {
        ASSERT_EQ(std::system((std::string("xdotool click ") + button).c_str()), 0);
        Pump(150);
    }
    int x = 0, y = 0;
    grid.GetViewStart(&x, &y);
    // Makes sure the wheel events arrived; otherwise the empty error text below would prove
    // nothing.
    EXPECT_GT(y, startY) << "the wheel did not reach the grid";
    EXPECT_EQ(errors.Text(), "");
    grid.Scroll(0, 0);
    book->SetSelection(0);
    Pump(100);
}

// Return in the last, partly visible row stores the value and moves on to the row below,
// scrolled into view, without a complaint from GTK about the editor it leaves hidden.
TEST_F(Editor, ReturnInThePartlyVisibleLastRowIsQuiet) {
    auto* book = dynamic_cast<wxNotebook*>(f.FindWindow("notebook"));
    ASSERT_NE(book, nullptr);
    book->SetSelection(1);
    f.Raise();
    Pump(200);
    wxGrid& grid = *f.dataTable();
    grid.Scroll(0, 0);
    Pump(100);
    // The first row whose bottom lies below the grid window's.
    const int height = grid.GetGridWindow()->GetClientSize().y;
    int row = 0;
    // With rows 20 pixels high and a window of 95, the bottoms lie at 19, 39, 59, 79 and 99, so
    // the loop stops at row 4, of which 15 pixels show. The bound on the row number ends the
    // search in a window taller than the grid.
    while (row < grid.GetNumberRows() - 1 &&
           grid.CalcScrolledPosition(grid.CellToRect(row, 0).GetBottomLeft()).y < height)
        ++row;
    const wxRect cell = grid.CellToRect(row, 0);
    const wxPoint top = grid.CalcScrolledPosition(cell.GetPosition());
    // More than two pixels of the row must show, which leaves room for the click below to land
    // inside it.
    ASSERT_LT(top.y + 2, height) << "row " << row << " shows at least a little";
    EditCell(row, "0");
    wxUIActionSimulator input;
    // Starts before the click here, so that complaints while the cell editor opens, closes and
    // scrolls are all collected.
    StandardErrorCapture errors;
    // Aims 3 pixels below the row's top, or at the last visible pixel if that is nearer: with the
    // top at 92 and a height of 95 it is min(3, 2) = 2. The middle of the cell could lie below the
    // window's edge.
    input.MouseMove(
        grid.GetGridWindow()->ClientToScreen(top + wxPoint(cell.width / 2, std::min(3, height - top.y - 1))));
    Pump(50);
    input.MouseClick();
    Pump(100);
    ASSERT_EQ(grid.GetGridCursorRow(), row) << "the click reached the cell";
    input.Text("9");
    Pump(50);
    input.Char(WXK_RETURN);
    Pump(200);
    EXPECT_EQ(grid.GetCellValue(row, 0), "9");
    EXPECT_EQ(Sim().MemoryAt(2)->Read(uint64_t(row)), 9u);
    // The cursor moves on to the next row, which lay below the window's edge before Return; the
    // hidden editor stays behind.
    EXPECT_EQ(grid.GetGridCursorRow(), row + 1);
    EXPECT_FALSE(grid.IsCellEditControlShown());
    EXPECT_EQ(errors.Text(), "");
    EditCell(row, "0");
    grid.Scroll(0, 0);
    book->SetSelection(0);
    Pump(100);
}

TEST_F(Editor, SaveAddsTheSuffixAndAsksBeforeReplacing) {
    EditCell(0, "-5");
    EditCell(3, "9");
    // The text is set without pressing Parse, so its canonical form in the file and in the editor
    // can only come from Save itself.
    f.programEditor()->SetValue("lw $8, 0($0)\nadd $9, $8, $8\n");
    std::vector<std::pair<wxString, wxString>> questions;
    int answer = wxID_NO;
    // The answer is captured by reference, so the test can change it from No to Yes later without
    // installing the hook again.
    f.editor().askReplace = [&](const wxString& text, const wxString& caption) {
        questions.emplace_back(text, caption);
        return answer;
    };

    ChooseFile("prog");
    Button(ids::SaveButton);
    const std::string saved = ReadFile(folder / "prog.def");
    // Searching backwards from position 0 tests whether the file starts with this text. Data words
    // are written unsigned, so the -5 of row 0 appears as 4294967296 - 5 = 4294967291.
    EXPECT_EQ(saved.rfind("LW $8, 0($0)\nADD $9, $8, $8\nData:\n4294967291, 0, 0, 9, 0, ", 0), 0u) << saved;
    // Two program lines, the line "Data:" and 512 words at 16 to a line, which makes 32 lines.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 2 + 1 + 32);
    EXPECT_EQ(Text(), "LW $8, 0($0)\nADD $9, $8, $8\n") << "saving parses first";
    EXPECT_TRUE(questions.empty());

    ChooseFile("prog.DEF");
    Button(ids::SaveButton);
    EXPECT_TRUE(fs::exists(folder / "prog.DEF.def")) << "the suffix test is case-sensitive";

    // Saving over an existing file asks; No writes nothing even after an edit.
    f.programEditor()->SetValue("nop\n");
    ChooseFile("prog");
    Button(ids::SaveButton);
    ASSERT_EQ(questions.size(), 1u);
    // The question names the file as it was chosen, without the suffix, although the file found to
    // exist is prog.def.
    EXPECT_EQ(questions[0].first, "prog already exists.\nDo you want to replace it?");
    EXPECT_EQ(questions[0].second, "Warning");
    EXPECT_EQ(ReadFile(folder / "prog.def"), saved);

    answer = wxID_YES;
    ChooseFile("prog.def");
    Button(ids::SaveButton);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[1].first, "prog.def already exists.\nDo you want to replace it?");
    EXPECT_EQ(ReadFile(folder / "prog.def").rfind("NOP\nData:\n4294967291, ", 0), 0u);

    ChooseFile("");
    // The editor would write the same contents again, so comparing the text could not reveal a
    // save. The time of the last write can.
    const auto before = fs::last_write_time(folder / "prog.def");
    Button(ids::SaveButton);
    EXPECT_EQ(fs::last_write_time(folder / "prog.def"), before) << "a cancelled dialog saves nothing";
}

// Every failed write says why, in the system's words.
TEST_F(Editor, UnwritableFileIsReportedWithTheReason) {
    // A directory that already has the suffixed name makes the write fail with a reason of its
    // own.
    fs::create_directory(folder / "taken.def");
    struct Case {
        std::string name;
        const char* reason;
    } cases[] = {
        {"no-such-folder/prog", "No such file or directory"},
        {std::string(260, 'n'), "File name too long"},
        {"taken", "Is a directory"},
    };
    // Answers Yes to any question about replacing, since "taken.def" already exists and the test
    // is about the write that comes after.
    f.editor().askReplace = [](const wxString&, const wxString&) { return wxID_YES; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ChooseFile(c.name);
        f.programEditor()->SetValue("nop\n");
        Button(ids::SaveButton);
        // Save parses before it writes, so the success message stands first, and the reported path
        // is the one with the suffix added.
        const std::string expected = std::string(Success) + "\n\nThe file " + (folder / c.name).string() +
                                     ".def could not be written: " + c.reason + ".\n";
        EXPECT_EQ(Messages(), expected);
    }
    // A failed save must not create the missing folder on its way, nor replace the directory that
    // stood under the chosen name.
    EXPECT_FALSE(fs::exists(folder / "no-such-folder"));
    EXPECT_TRUE(fs::is_directory(folder / "taken.def"));
}

TEST_F(Editor, LoadingReplacesEditorGridAndMessagesAndResetsTheSimulator) {
    {
        std::ofstream out(folder / "hand.def");
        // Written by hand to differ from what Save produces: lower case, carriage returns, a blank
        // line, five data words instead of 512 and no newline at the end. Rows without a word in
        // the file become 0.
        out << "addi $1, $0, 5\r\n\r\nlw $2, 3($0)\nData:\n0, 0, 0, 4294967295\n7";
    }
    // Gives the editor, row 9 of the grid and the program counter something the load has to
    // replace; otherwise the checks below could pass without any loading.
    Parse("nop\n");
    EditCell(9, "44");
    for (int i = 0; i < 9; ++i) Button(ids::Step);
    ASSERT_NE(Sim().pc()->port(PC::Output)->value(), 0u);

    // The button and the menu item send different events but have to lead to the same result, so
    // both go through the same checks.
    for (int source : {ids::LoadButton, ids::LoadInstructions}) {
        SCOPED_TRACE(source);
        ChooseFile("hand.def");
        if (source == ids::LoadButton)
            Button(source);
        else
            Menu(source);
        EXPECT_EQ(Text(), "ADDI $1, $0, 5\nLW $2, 3($0)\n");
        EXPECT_EQ(Messages(), Success);
        EXPECT_EQ(f.dataTable()->GetCellValue(3, 0), "-1");
        EXPECT_EQ(f.dataTable()->GetCellValue(4, 0), "7");
        EXPECT_EQ(f.dataTable()->GetCellValue(9, 0), "0") << "the grid is the file's";
        EXPECT_EQ(Sim().MemoryAt(2)->Read(3), 4294967295u);
        EXPECT_EQ(Sim().pc()->port(PC::Output)->value(), 0u) << "reset at the first instruction";
        EXPECT_EQ(Sim().MemoryAt(1)->Read(1), 0u) << "registers cleared";
        EXPECT_TRUE(Sim().assembled());
        EXPECT_EQ(List(ids::DataList).GetItemText(4, 1), "7");
    }

    // Running the loaded program shows it used the file's data.
    for (int i = 0; i < 30 && Sim().MemoryAt(1)->Read(2) == 0; ++i) Button(ids::Step);
    EXPECT_EQ(Sim().MemoryAt(1)->Read(2), 4294967295u);

    // A cancel changes nothing.
    ChooseFile("");
    f.programEditor()->SetValue("nop\n");
    Button(ids::LoadButton);
    EXPECT_EQ(Text(), "nop\n");
}

// A file that cannot be loaded costs the user nothing: the editor, the grid and
// the simulator keep what they had, and the messages say why.
TEST_F(Editor, FileThatCannotBeReadKeepsEverything) {
    fs::create_directory(folder / "folder.def");
    {
        std::ofstream out(folder / "huge.def");
        // The spaces alone reach the limit, so the program and data around them push the file over
        // it.
        out << "nop\n" << std::string(MaxSourceBytes, ' ') << "\nData: 1\n";
    }
    struct Case {
        const char* name;
        const char* reason;
    } cases[] = {
        {"missing.def", "No such file or directory"},
        {"folder.def", "Is a directory"},
        {"huge.def", "more than the 1048576"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parse("addi $1, $0, 5\nnop\n");
        f.programEditor()->AppendText("add $2, $1, $1\n");  // typed, not yet parsed
        EditCell(4, "17");
        // Moves the run away from its start, so an unwanted reset would show in the program
        // counter.
        for (int i = 0; i < 3; ++i) Button(ids::Step);
        const std::string text = Text(), messages = Messages();
        const uint64_t pc = Sim().pc()->port(PC::Output)->value(), word = Sim().MemoryAt(0)->Read(0);

        ChooseFile(c.name);
        ::testing::internal::CaptureStdout();
        Button(ids::LoadButton);
        // Reading the text also ends the capture, which is needed before the next round can start
        // its own.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "File Error\n");
        EXPECT_EQ(Text(), text) << "the unsaved editor text stays";
        EXPECT_EQ(f.dataTable()->GetCellValue(4, 0), "17");
        EXPECT_EQ(Sim().MemoryAt(2)->Read(4), 17u);
        EXPECT_EQ(Sim().pc()->port(PC::Output)->value(), pc) << "the simulator is where it was";
        EXPECT_EQ(Sim().MemoryAt(0)->Read(0), word);
        const std::string notice = "The file " + (folder / c.name).string() + " could not be read: ";
        // The notice is added behind the earlier messages after a blank line; those messages still
        // describe the program in the editor.
        EXPECT_EQ(Messages().rfind(messages + "\n\n" + notice, 0), 0u) << Messages();
        // The search begins behind the earlier messages, so the reason has to be in the new
        // notice.
        EXPECT_NE(Messages().find(c.reason, messages.size()), std::string::npos) << Messages();
    }
}

// Lines beyond the 128 words of the instruction memory stay in the editor, red,
// with a message; Save says that it writes only the first 128.
TEST_F(Editor, LinesBeyondTheInstructionMemoryAreKept) {
    std::string typed, shown;
    for (int i = 0; i < 131; ++i) {
        typed += i == 129 ? "add $1, $2\n" : "addi $1, $1, " + std::to_string(i) + "\n";
        shown += i == 129 ? "add $1, $2\n" : "ADDI $1, $1, " + std::to_string(i) + "\n";
    }
    const std::string notice =
        "The program has more than 128 lines: lines 129 to 131 do not fit in the 128-word instruction memory. "
        "Lines beyond the 128th are kept above in red, but they are not run and Save does not write them.\n";
    // The second round parses what the first left in the editor: text, colours and messages must
    // come out the same again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "typed" : "parsed again");
        if (round == 0)
            Parse(typed);
        else
            Button(ids::ParseButton);
        EXPECT_EQ(Text(), shown);
        for (int line : {0, 127, 128, 129, 130}) EXPECT_EQ(LineIsRed(line), line >= 128) << "line " << line;
        EXPECT_EQ(Messages(), std::string("There was 1 error when parsing the instructions.\n") + Listed +
                                  "',' is required.\n\n" + notice);
    }
    // One line too many, and no error: the first 128 are loaded and run.
    f.programEditor()->SetValue(typed.substr(0, typed.find("addi $1, $1, 128")) + "nop\n");
    Button(ids::ParseButton);
    EXPECT_EQ(Messages(), std::string(Success) +
                              "\n\nThe program has more than 128 lines: line 129 does not fit in the 128-word "
                              "instruction memory. Lines beyond the 128th are kept above in red, but they are not "
                              "run and Save does not write them.\n");
    EXPECT_TRUE(LineIsRed(128));
    EXPECT_FALSE(LineIsRed(127));
    EXPECT_TRUE(Sim().assembled());
    EXPECT_EQ(Sim().MemoryAt(0)->Read(508), 0x20210000u + 127);

    ChooseFile("long");
    Button(ids::SaveButton);
    const std::string saved = ReadFile(folder / "long.def");
    EXPECT_EQ(saved.rfind(shown.substr(0, shown.find("ADDI $1, $1, 128")) + "Data:\n", 0), 0u);
    EXPECT_NE(Messages().find("\n\nOnly the first 128 lines are written to " + (folder / "long.def").string() +
                              ": line 129 does not fit in the 128-word instruction memory.\n"),
              std::string::npos)
        << Messages();
    EXPECT_EQ(Text().substr(Text().size() - 4), "NOP\n") << "saving keeps the line in the editor";
}

// Bytes a text control cannot hold (NUL, text that is not UTF-8) survive Load
// then Save unchanged, shown in a visible form and red.
TEST_F(Editor, LinesOfAnyBytesSurviveLoadThenSave) {
    // The length is given because the NUL would otherwise end the string: 4 + 12 + 8 + 15 = 39
    // bytes.
    std::string file = std::string("NOP\nadd $1\0, $2\nsub \xe9t\xe9\nADD $1, $2, $3\n", 39) +
                       "lw $1 4($2)\r\nsub \xe8t\xe8\n\xff\xfe\nData:\n";
    // The data is laid out as Save writes it, 16 words to a line, so that the whole file can be
    // compared byte for byte.
    for (int i = 0; i < 512; ++i) file += std::string(i == 0 ? "7" : "0") + ", " + (i % 16 == 15 ? "\n" : "");
    {
        std::ofstream out(folder / "bytes.def", std::ios::binary);
        out << file;
    }
    ChooseFile("bytes.def");
    Button(ids::LoadButton);
    EXPECT_EQ(Text(),
              "NOP\nadd $1\xe2\x90\x80, $2\nsub \xef\xbf\xbdt\xef\xbf\xbd\nADD $1, $2, $3\n"
              "lw $1 4($2)\nsub \xef\xbf\xbdt\xef\xbf\xbd\n\xef\xbf\xbd\xef\xbf\xbd\n");
    for (int line = 0; line < 7; ++line) EXPECT_EQ(LineIsRed(line), line != 0 && line != 3) << "line " << line;
    EXPECT_NE(Messages().find("There were 5 errors"), std::string::npos) << Messages();

    f.editor().askReplace = [](const wxString&, const wxString&) { return wxID_YES; };
    ChooseFile("bytes.def");
    Button(ids::SaveButton);
    EXPECT_EQ(ReadFile(folder / "bytes.def"), file);

    // An edited line is taken as typed; the lines left alone keep their bytes.
    wxString text = f.programEditor()->GetValue();
    text.Replace(wxString::FromUTF8("add $1\xe2\x90\x80, $2"), "add $1, $2, $4");
    f.programEditor()->SetValue(text);
    ChooseFile("bytes.def");
    Button(ids::SaveButton);
    std::string expected = file;
    // Offset 4 lies just behind "NOP\n", and the old line is 11 bytes long with its NUL. The new
    // line is correct, so it is saved in capitals.
    expected.replace(4, 11, "ADD $1, $2, $4");
    EXPECT_EQ(ReadFile(folder / "bytes.def"), expected);
}

// A line of almost 1 MiB (the file is within the size limit) is shown cut, with a
// line naming it; left alone it is parsed and saved whole.
TEST_F(Editor, LongLineIsShownCutAndSavedWhole) {
    const std::string longLine = "lw " + std::string(1000000, 'x');
    std::string file = "NOP\n" + longLine + "\nADD $1, $2, $3\nData:\n";
    for (int i = 0; i < 512; ++i) file += std::string("0, ") + (i % 16 == 15 ? "\n" : "");
    {
        std::ofstream out(folder / "long.def", std::ios::binary);
        out << file;
    }
    ChooseFile("long.def");
    Button(ids::LoadButton);
    const std::string shown = Text();
    EXPECT_LT(shown.size(), 2 * LongestShownLine) << "the editor holds the whole line";
    // The cut line is its first 4,096 bytes followed by a note of the full length: 3 for "lw " and
    // 1,000,000 for the rest.
    EXPECT_EQ(shown, "NOP\n" + longLine.substr(0, LongestShownLine) + " \xe2\x80\xa6 [cut: 1,000,003 bytes in all]\n" +
                         "ADD $1, $2, $3\n");
    EXPECT_TRUE(LineIsRed(1));
    EXPECT_NE(Messages().find("Line 2 holds 1,000,003 bytes, more than the 4,096 the editor shows of a line"),
              std::string::npos)
        << Messages();

    // The Editor tab shown again lays out only what the editor holds.
    auto* book = dynamic_cast<wxNotebook*>(f.FindWindow("notebook"));
    ASSERT_NE(book, nullptr);
    book->SetSelection(1);
    Pump(50);
    book->SetSelection(0);
    EXPECT_EQ(Text(), shown);

    // Another line edited, the long one left alone: saved byte for byte but the edit.
    wxString text = f.programEditor()->GetValue();
    text.Replace("NOP", "SUB $1, $2, $3");
    f.programEditor()->SetValue(text);
    f.editor().askReplace = [](const wxString&, const wxString&) { return wxID_YES; };
    ChooseFile("long.def");
    Button(ids::SaveButton);
    // Leaves out the three bytes of "NOP" and keeps everything from its newline on, so the long
    // line must come back in full and without the note.
    EXPECT_EQ(ReadFile(folder / "long.def"), "SUB $1, $2, $3" + file.substr(3));
}

namespace {

// What the run shows: every wire, the instructions in flight, registers, data and the marks.
std::string RunState(const Simulator& sim) {
    // One string lets a single comparison cover two runs. The commas keep values such as 1, 23 and
    // 12, 3 from looking alike.
    std::string s;
    // Ports are read from 0 upwards until port() returns null, so the components need not tell how
    // many they have.
    for (const Component* c : sim.components())
        for (int i = 0; const Link* p = c->port(i); ++i) s += std::to_string(p->value()) + ",";
    for (uint64_t slot : sim.slotAddresses()) s += std::to_string(slot) + ",";
    for (uint64_t r = 0; r < 32; ++r) s += std::to_string(sim.MemoryAt(1)->Read(r)) + ",";
    for (uint64_t a = 0; a < 512; ++a) s += std::to_string(sim.MemoryAt(2)->Read(a)) + ",";
    return s + "|" + HazardSentence(HazardsInEx(sim)) + "|" + BranchMarkSentence(BranchMarkInMem(sim)) + "|" +
           std::to_string(DivergedCycle(sim));
}

}  // namespace

// The Parse button after a run whose stores changed the data memory starts the run the runner
// starts from the same definition file: the loads read the grid's words, marks included.
TEST_F(Editor, ParseAfterARunStartsTheRunnersRun) {
    const std::string program = "lw $1, 0($0)\nadd $2, $1, $1\nlw $3, 1($0)\nsw $3, 4($0)\nsub $4, $3, $1\n";
    for (int layout : {ids::LayoutSimple, ids::LayoutForwarding, ids::LayoutHazard}) {
        SCOPED_TRACE(layout);
        Menu(layout);
        EditCell(0, "7");
        EditCell(1, "-3");
        // The three NOPs give ADDI time to write register 1 before the stores read it, so words 0
        // and 1 become 99 on the pipelined layouts too.
        Parse("addi $1, $0, 99\nnop\nnop\nnop\nsw $1, 0($0)\nsw $1, 1($0)\n");
        for (int i = 0; i < 80; ++i) Sim().Step();
        ASSERT_EQ(Sim().MemoryAt(2)->Read(0), 99u) << "the run before changed the data memory";
        // The grid still holds 7 and -3 while the memory holds 99, so Parse has to bring the
        // grid's words back for the loads to agree with the runner.
        Parse(program);
        ASSERT_NE(Messages().find(Success), std::string::npos);

        Simulator runner;
        runner.SetLayout(Sim().layout());
        ASSERT_EQ(runner.LoadProgramText(program + "Data:\n7, -3\n"), Simulator::Load::Ready);
        // Step 0 compares the two before either has moved, which separates a different start from
        // a run that drifts apart later.
        for (int step = 0; step <= 40; ++step) {
            ASSERT_EQ(RunState(Sim()), RunState(runner)) << "after step " << step;
            Sim().Step();
            runner.Step();
        }
        if (layout == ids::LayoutForwarding) continue;  // its load-use hazards change what is stored
        EXPECT_EQ(uint32_t(Sim().MemoryAt(1)->Read(2)), 14u) << "7 + 7 loaded from the grid";
        // The memory returns the unsigned pattern 4294967293; the two casts read its 32 bits as
        // the signed number -3.
        EXPECT_EQ(int32_t(uint32_t(Sim().MemoryAt(2)->Read(4))), -3);
    }
    Menu(ids::LayoutSimple);
}

// A program text larger than any program is refused before it reaches the assembler.
TEST_F(Editor, OversizedTextIsNotParsed) {
    Parse("nop\n");
    const uint64_t word = Sim().MemoryAt(0)->Read(0);
    // The newline puts the text exactly one byte over the limit of 1048576.
    f.programEditor()->SetValue(std::string(MaxSourceBytes, 'x') + "\n");
    Button(ids::ParseButton);
    EXPECT_NE(Messages().find("holds 1048577 bytes, more than the 1048576 a program may have; it was not parsed."),
              std::string::npos)
        << Messages().substr(0, 200);
    EXPECT_EQ(Text().size(), MaxSourceBytes + 1) << "the text stays";
    EXPECT_EQ(Sim().MemoryAt(0)->Read(0), word);
}

TEST_F(Editor, SavedProgramLoadsBackTheSame) {
    EditCell(0, "-5");
    // The last row and the largest accepted value take both ends of the data through the file.
    EditCell(511, "2147483647");
    f.programEditor()->SetValue("lw $1, 0($0)\nbeq $1, $0, -2\nslt $3, $1, $2\nsw $3, 511($0)\n");
    f.editor().askReplace = [](const wxString&, const wxString&) { return wxID_YES; };
    ChooseFile("round");
    Button(ids::SaveButton);
    std::vector<uint64_t> words;
    // Four instructions at byte addresses 0, 4, 8 and 12; dividing the address by 4 gives the
    // index into this list below.
    for (uint64_t a = 0; a < 16; a += 4) words.push_back(Sim().MemoryAt(0)->Read(a));
    const std::string text = Text();

    // Wipes the grid and replaces the program, so what is compared afterwards can only have come
    // from the file.
    ClearGrid();
    Parse("nop\n");
    ChooseFile("round.def");
    Button(ids::LoadButton);
    EXPECT_EQ(Text(), text);
    for (uint64_t a = 0; a < 16; a += 4) EXPECT_EQ(Sim().MemoryAt(0)->Read(a), words[a / 4]) << a;
    EXPECT_EQ(f.dataTable()->GetCellValue(0, 0), "-5");
    EXPECT_EQ(f.dataTable()->GetCellValue(511, 0), "2147483647");
    EXPECT_EQ(Messages(), Success);
}

}  // namespace

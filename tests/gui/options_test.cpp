// The Options dialog: its controls, the colour chooser, and Edit > Options applying
// the result to the window, the drawing and the settings file.
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <tuple>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "tests/gui/GuiWorld.h"
#include "ui/MyDialog.h"

using namespace gui;

namespace {

// Ids of the display check boxes in the order the dialog shows them. The order matters: the
// structure test compares entry k with the k-th box in the sizer. Each id must also have a box,
// since the Cancel test dereferences CheckBox(k) for every entry.
constexpr SettingId Boxes[] = {13, 14, 18, 19, 20, 21, 22};

// Sends the button event straight to the button's handler, so the dialog need not be on screen.
// ProcessEvent is synchronous, so the chooser has answered and the working copy is settled on
// return. The ASSERT leaves only this helper; the calling test goes on after a missing button.
void Click(MyDialog& dialog, SettingId id) {
    wxBitmapButton* button = dialog.ColourButton(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// The chooser answers with this colour (or cancels when none is given).
void Choose(MyDialog& dialog, SettingId id, std::optional<wxColour> answer) {
    // The hook stays installed after Choose returns, so the answer is captured by value. Returning
    // false plays the cancelled chooser and leaves the offered data untouched.
    dialog.chooseColour = [answer](wxWindow*, wxColourData& data) {
        if (answer) data.SetColour(*answer);
        return answer.has_value();
    };
    Click(dialog, id);
}

// Samples the middle of the 20 by 20 bitmap, away from its edges.
Pixel ButtonPixel(MyDialog& dialog, SettingId id) {
    const wxImage image = dialog.ColourButton(id)->GetBitmapLabel().ConvertToImage();
    return {image.GetRed(10, 10), image.GetGreen(10, 10), image.GetBlue(10, 10)};
}

// Counts exact matches only, so a blended pixel at the edge of a line does not count. The data is
// three bytes a pixel, and the i + 2 bound keeps an incomplete last triple from being read.
long Count(const Picture& picture, Pixel colour) {
    long n = 0;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        n += Pixel{picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]} == colour;
    return n;
}

// Pixels inside a component's box that differ between two pictures.
long Differences(const Picture& a, const Picture& b, const Component& c) {
    long n = 0;
    // Starts one pixel inside the box and stops before its far edge: with y = 10 and a height of
    // 40 it compares rows 11 to 49. Changes on the outline or outside it are not counted.
    for (int y = int(c.y) + 1; y < int(c.y) + c.boxHeight(); ++y)
        for (int x = int(c.x) + 1; x < int(c.x) + c.boxWidth(); ++x) n += !(a.At(x, y) == b.At(x, y));
    return n;
}

// Puts the settings back after each test. SetUp saves every colour and switch, and TearDown writes
// them back even when an ASSERT ended the test early, so a changed colour cannot leak into the
// next test.
class Options : public ::testing::Test {
protected:
    MyFrame& f = Frame();
    // Indexed by the setting id itself, so ids 1 to 12 need 13 elements and element 0 is unused.
    std::array<Rgba, 13> colours{};
    // Indexed the same way: ids 13 to 22 are filled and the lower elements stay false.
    std::array<bool, 23> bools{};

    void SetUp() override {
        // The reset comes first, so what is saved is the state every test starts from.
        ResetState();
        for (SettingId i = 1; i <= 12; ++i) colours[i] = Frame().settings().GetColour(i);
        for (SettingId i = 13; i <= 22; ++i) bools[i] = Frame().settings().GetBool(i);
    }

    void TearDown() override {
        // Drops a hook that a test may have left behind, so no later opening of the dialog calls
        // into a finished test.
        f.runOptionsDialog = nullptr;
        Settings& settings = Frame().settings();
        for (SettingId i = 1; i <= 12; ++i) {
            settings.SetColour(i, colours[i]);
            // The settings and the drawing hold separate copies of the colours, so both are
            // written. The cast relies on colour setting ids and ColourKey values having the same
            // numbers.
            DrawingView().colours.set(ColourKey(i), colours[i]);
        }
        for (SettingId i = 13; i <= 22; ++i) settings.SetBool(i, bools[i]);
        settings.Save();
        // Must follow the loop that restores the drawing's colours, or the simulator would refresh
        // from the test's colours.
        Sim().RefreshColours();
        ResetState();
    }

    // Edit > Options, with the dialog edited and closed by the test.
    void RunOptions(const std::function<void(MyDialog&)>& edit, int answer) {
        // The return value stands for the modal dialog's result, so nothing waits for a user. The
        // hook captures edit and answer by reference, which holds only because it is cleared again
        // before this function returns.
        f.runOptionsDialog = [&](MyDialog& dialog) {
            edit(dialog);
            return answer;
        };
        Menu(ids::Options);
        f.runOptionsDialog = nullptr;
    }

    // One complete round through the dialog, closed with OK. A test can therefore check the
    // window, the drawing and the settings file directly after it.
    void Tick(SettingId id, bool value) {
        RunOptions([&](MyDialog& d) { d.CheckBox(id)->SetValue(value); }, wxID_OK);
    }
};

TEST_F(Options, DialogHasTheColourGridAndTheDisplayOptionsInOrder) {
    // The dialog is built but never shown; the test walks its sizers from the top down. The
    // pointers are asserted before use, so a changed layout fails cleanly instead of crashing.
    MyDialog dialog(f.settings(), &f, -1, f.windowIcons(), "Options");
    EXPECT_EQ(dialog.GetTitle(), "Options");
    EXPECT_EQ(dialog.GetName(), "dialogBox");

    wxSizer* top = dialog.GetSizer();
    ASSERT_NE(top, nullptr);
    // The colours, the display options, the practice questions, the buttons.
    ASSERT_EQ(top->GetItemCount(), 4u);
    // The size_t is needed: a plain 0 also converts to the window and sizer pointers that other
    // GetItem overloads take, and the call would be ambiguous.
    auto* colourBox = dynamic_cast<wxStaticBoxSizer*>(top->GetItem(size_t(0))->GetSizer());
    ASSERT_NE(colourBox, nullptr);
    EXPECT_EQ(colourBox->GetStaticBox()->GetLabel(), "&Colours");
    auto* grid = dynamic_cast<wxFlexGridSizer*>(colourBox->GetItem(size_t(0))->GetSizer());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetRows(), 5);
    EXPECT_EQ(grid->GetCols(), 6);
    EXPECT_EQ(grid->GetVGap(), 3);
    EXPECT_EQ(grid->GetHGap(), 3);
    EXPECT_TRUE(grid->IsColGrowable(0));
    // Only the columns may differ in width; the rows all get the same height.
    EXPECT_EQ(grid->GetFlexibleDirection(), wxHORIZONTAL);

    // Row by row: a label and its button (id), or an empty pair.
    const std::vector<std::pair<const char*, int>> cells = {
        {"&Component:", 1},
        {"&Inactive link:", 11},
        {"&Stage 1:", 3},
        {"&Pipeline register:", 2},
        {"&Text:", 8},
        {"&Stage 2:", 4},
        {"&Component fade:", 9},
        {"&Border:", 10},
        {"&Stage 3:", 5},
        {"", 0},
        {"&Background:", 12},
        {"&Stage 4:", 6},
        {"", 0},
        {"", 0},
        {"&Stage 5:", 7},
    };
    // Fifteen pairs of two items, which fills the 5 rows of 6 columns exactly.
    ASSERT_EQ(grid->GetItemCount(), 30u);
    for (size_t k = 0; k < cells.size(); ++k) {
        SCOPED_TRACE(k);
        // Pair k sits at items 2k and 2k + 1. "&Stage 1:" is k = 2, so items 4 and 5, the last
        // pair of the first row.
        auto* label = dynamic_cast<wxStaticText*>(grid->GetItem(2 * k)->GetWindow());
        wxWindow* second = grid->GetItem(2 * k + 1)->GetWindow();
        ASSERT_TRUE(label && second);
        EXPECT_EQ(label->GetLabel(), cells[k].first);
        // An empty pair still takes up two cells with blank texts; without them the following
        // labels would slide into the wrong column.
        if (cells[k].second == 0) {
            EXPECT_EQ(dynamic_cast<wxStaticText*>(second)->GetLabel(), "");
            continue;
        }
        EXPECT_EQ(label->GetName(), "staticText");
        EXPECT_EQ(second->GetId(), cells[k].second);
        EXPECT_EQ(second->GetName(), "button");
        EXPECT_EQ(second, dialog.ColourButton(cells[k].second));
        const wxBitmap bitmap = dialog.ColourButton(cells[k].second)->GetBitmapLabel();
        EXPECT_EQ(bitmap.GetWidth(), 20);
        EXPECT_EQ(bitmap.GetHeight(), 20);
        const Rgba c = Frame().settings().GetColour(cells[k].second);
        EXPECT_EQ(ButtonPixel(dialog, cells[k].second), (Pixel{c.r, c.g, c.b}));
        // The button's bitmap and the dialog's working copy are checked separately, since one
        // could be right while the other is stale.
        EXPECT_EQ(dialog.GetColour(cells[k].second), c);
    }

    auto* optionBox = dynamic_cast<wxStaticBoxSizer*>(top->GetItem(size_t(1))->GetSizer());
    ASSERT_NE(optionBox, nullptr);
    EXPECT_EQ(optionBox->GetStaticBox()->GetLabel(), "&Display options");
    const char* labels[] = {"Show left panel",
                            "Split instructions into fields",
                            "Show control lines",
                            "Show program counter lines",
                            "Show pop-ups",
                            "Highlight single instruction on pipelined layouts",
                            "Show bold data lines at all times"};
    ASSERT_EQ(optionBox->GetItemCount(), 7u);
    for (size_t k = 0; k < 7; ++k) {
        auto* box = dynamic_cast<wxCheckBox*>(optionBox->GetItem(k)->GetWindow());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetLabel(), labels[k]);
        EXPECT_EQ(box->GetName(), "check");
        EXPECT_EQ(box, dialog.CheckBox(Boxes[k]));
        EXPECT_EQ(box->GetValue(), Frame().settings().GetBool(Boxes[k]));
    }
    // An id without a display check box gives null, not a neighbouring box.
    EXPECT_EQ(dialog.CheckBox(15), nullptr);

    // A box per kind of practice question, in two columns, every one ticked at first.
    auto* practiceBox = dynamic_cast<wxStaticBoxSizer*>(top->GetItem(size_t(2))->GetSizer());
    ASSERT_NE(practiceBox, nullptr);
    EXPECT_EQ(practiceBox->GetStaticBox()->GetLabel(), "&Practice questions");
    auto* kinds = dynamic_cast<wxGridSizer*>(practiceBox->GetItem(size_t(0))->GetSizer());
    ASSERT_NE(kinds, nullptr);
    EXPECT_EQ(kinds->GetCols(), 2);
    const char* kindLabels[] = {"ALU result",   "Write-back register", "Write-back value", "Load word",
                                "Store word",   "Branch taken",        "Next PC",          "Forwarding A",
                                "Forwarding B", "Load-use stall",      "Branch flush",     "Control signals"};
    ASSERT_EQ(kinds->GetItemCount(), std::size(kindLabels));
    for (size_t k = 0; k < std::size(kindLabels); ++k) {
        auto* box = dynamic_cast<wxCheckBox*>(kinds->GetItem(k)->GetWindow());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetLabel(), kindLabels[k]);
        EXPECT_EQ(box, dialog.PracticeKindBox(int(k)));
        EXPECT_TRUE(box->GetValue());
    }
    // Kinds count from 0, so 11 is the last box and 12 is the first index past the end.
    EXPECT_EQ(dialog.PracticeKindBox(12), nullptr);
}

TEST_F(Options, ColourButtonOpensTheFullChooserOnTheWorkingCopy) {
    MyDialog dialog(f.settings(), &f, -1, f.windowIcons(), "Options");
    wxColourData offered;
    wxWindow* parent = nullptr;
    dialog.chooseColour = [&](wxWindow* p, wxColourData& data) {
        parent = p;
        // Copied before the answer is set, so this holds what the dialog offered and not what the
        // chooser sent back.
        offered = data;
        data.SetColour(wxColour(10, 200, 30));
        return true;
    };
    Click(dialog, setting::Stage1Colour);
    EXPECT_EQ(parent, &dialog);
    EXPECT_TRUE(offered.GetChooseFull());
    EXPECT_EQ(offered.GetColour(), wxColour(255, 0, 0)) << "preselected: the working copy";
    EXPECT_EQ(dialog.GetColour(setting::Stage1Colour), (Rgba{10, 200, 30, 255}));
    EXPECT_EQ(ButtonPixel(dialog, setting::Stage1Colour), (Pixel{10, 200, 30})) << "the button shows it at once";

    Choose(dialog, setting::Stage1Colour, wxColour(0, 0, 99));
    EXPECT_EQ(dialog.GetColour(setting::Stage1Colour), (Rgba{0, 0, 99, 255})) << "the last choice wins";
    Choose(dialog, setting::Stage1Colour, std::nullopt);
    EXPECT_EQ(dialog.GetColour(setting::Stage1Colour), (Rgba{0, 0, 99, 255})) << "a cancelled chooser changes nothing";
    EXPECT_EQ(ButtonPixel(dialog, setting::Stage1Colour), (Pixel{0, 0, 99}));
    // Three rounds with the chooser have changed only the dialog; the stored colour is still the
    // red it began with.
    EXPECT_EQ(Frame().settings().GetColour(setting::Stage1Colour), (Rgba{255, 0, 0, 255})) << "only a working copy";
}

TEST_F(Options, CancelChangesNothingButWritesTheSettingsFile) {
    const std::string before = SettingsText();
    const Picture picture = Capture();
    // With the old file gone, the comparison after the dialog shows that Cancel writes the file
    // again, not merely that it left one alone.
    std::filesystem::remove(Settings::FileName);
    RunOptions(
        [](MyDialog& d) {
            // Both kinds of setting are changed before cancelling, so a leak of either would show
            // in the text, the options or the pixels.
            for (SettingId k : Boxes) d.CheckBox(k)->SetValue(false);
            Choose(d, setting::BackgroundColour, wxColour(1, 2, 3));
            Choose(d, setting::Stage1Colour, wxColour(4, 5, 6));
        },
        wxID_CANCEL);
    EXPECT_EQ(SettingsText(), before);
    EXPECT_TRUE(f.simulatorSplit()->IsSplit());
    EXPECT_TRUE(DrawingView().options.showControlLines);
    EXPECT_TRUE(DrawingView().options.boldDataLines);
    EXPECT_EQ(Capture().rgb, picture.rgb) << "the drawing is unchanged";
}

TEST_F(Options, OkWithoutChangesRewritesTheSameFileAndRefreshes) {
    const std::string before = SettingsText();
    // Removed for the same reason as in the Cancel test: equal text afterwards has to come from a
    // new write.
    std::filesystem::remove(Settings::FileName);
    LoadProgram("nop\n");
    // Writes the word directly into memory, past the program loader, so the list is not told of it
    // and keeps its old text until something rebuilds it.
    Sim().MemoryAt(0)->Write(0, 0x8D280004);
    EXPECT_EQ(List(ids::InstructionList).GetItemText(0, 1), "0") << "instruction words change only on a rebuild";
    RunOptions([](MyDialog&) {}, wxID_OK);
    EXPECT_EQ(SettingsText(), before);
    EXPECT_EQ(List(ids::InstructionList).GetItemText(0, 1), "35") << "lists rebuilt";
}

TEST_F(Options, EachCheckBoxTakesEffectAndIsWritten) {
    LoadProgram("lw $8, 4($9)\nadd $1, $2, $3\n");
    Component* control = Find(ComponentKind::MainControl);
    Component* pcAdder = Find(ComponentKind::ALU, "Add");
    Component* alu = Find(ComponentKind::ALU, "ALU");
    // The adder is picked by its label, so isPcPath confirms that it is a component the program
    // counter switch is meant to hide.
    ASSERT_TRUE(control && pcAdder && alu && pcAdder->isPcPath());
    // The centre of the ALU, used below as the point where the mouse hovers.
    const int ax = int(alu->x) + alu->boxWidth() / 2, ay = int(alu->y) + alu->boxHeight() / 2;
    // Every pixel of this colour is counted, whatever it belongs to, so only the change between
    // two counts means anything.
    const Pixel inactive{0, 0, 0};

    // Left panel: hidden and its setting written.
    Tick(setting::ShowLeftPanel, false);
    EXPECT_FALSE(f.simulatorSplit()->IsSplit());
    EXPECT_TRUE(SettingsHas("showleftpanel: 0;"));
    Tick(setting::ShowLeftPanel, true);
    EXPECT_TRUE(f.simulatorSplit()->IsSplit());
    EXPECT_TRUE(SettingsHas("showleftpanel: 1;"));

    // Fields: the instruction list shows whole words.
    Tick(setting::ShowInstructionsInFields, false);
    // The word put together from its fields: 35 << 26, 9 << 21, 8 << 16 and 4 add up to
    // 2368208900, the same instruction that reads "35, 9, 8, 4" when split.
    EXPECT_EQ(List(ids::InstructionList).GetItemText(0, 1), "2368208900");
    EXPECT_TRUE(SettingsHas("showinstructionsinfields: 0;"));
    Tick(setting::ShowInstructionsInFields, true);
    EXPECT_EQ(List(ids::InstructionList).GetItemText(0, 1), "35, 9, 8, 4");

    // Control and program-counter lines vanish from the pixels.
    for (auto [id, key, component, option] :
         {std::tuple{setting::ShowControlLines, "showcontrollines", control, &DisplayOptions::showControlLines},
          std::tuple{setting::ShowPcLines, "showpclines", pcAdder, &DisplayOptions::showPcLines}}) {
        SCOPED_TRACE(key);
        // Taken anew in each round, with the option still on, to serve as the reference for both
        // the hidden and the restored picture.
        const Picture shown = Capture();
        Tick(id, false);
        EXPECT_FALSE(DrawingView().options.*option);
        EXPECT_TRUE(SettingsHas(std::string(key) + ": 0;"));
        const Picture hidden = Capture();
        EXPECT_GT(Differences(shown, hidden, *component), 20);
        // Some changed pixels alone would also fit a component that was only recoloured. Its
        // centre must equal the pixel at (1, 1), which is background.
        EXPECT_EQ(hidden.At(component->x + component->boxWidth() / 2.0, component->y + component->boxHeight() / 2.0),
                  Pixel(hidden.At(1, 1)))
            << "only background where the component was";
        Tick(id, true);
        // Switching back on must give the identical picture, which also means the second round
        // starts from the same drawing as the first.
        EXPECT_EQ(Capture().rgb, shown.rgb);
    }

    // Pop-ups off: hovering the ALU opens nothing.
    f.drawingCanvas()->ForgetLastItem();
    EXPECT_TRUE(f.drawingCanvas()->TipAt(ax, ay).open);
    Tick(setting::ShowPopups, false);
    f.drawingCanvas()->ForgetLastItem();
    EXPECT_FALSE(f.drawingCanvas()->TipAt(ax, ay).open);
    EXPECT_TRUE(SettingsHas("showpopups: 0;"));
    Tick(setting::ShowPopups, true);

    // Bold lines at all times: fewer thick inactive wires without it.
    const long boldAlways = Count(Capture(), inactive);
    Tick(setting::ShowBoldDataLines, false);
    EXPECT_FALSE(DrawingView().options.boldDataLines);
    EXPECT_TRUE(SettingsHas("showbolddatalines: 0;"));
    // The margin of 500 pixels makes sure that whole wires became thinner, not just a few stray
    // pixels.
    EXPECT_LT(Count(Capture(), inactive), boldAlways - 500);
    Tick(setting::ShowBoldDataLines, true);

    // Highlighting: on a pipelined layout, with the selected row's instruction nowhere in
    // the pipeline, it leaves no stage colour.
    Menu(ids::LayoutPipelined);
    // Row 100 is address 400, at four bytes a row. Three steps from the start of a two-instruction
    // program do not get near it.
    List(ids::InstructionList).SelectRow(100);
    for (int i = 0; i < 3; ++i) Button(ids::Step);
    // Looks the colours up at each call and adds the five exact counts. Two stages sharing one
    // colour would be counted twice, which does not matter for a test against zero or a lower
    // bound.
    auto stagePixels = [] {
        const Picture p = Capture();
        long n = 0;
        for (ColourKey k :
             {ColourKey::Stage1, ColourKey::Stage2, ColourKey::Stage3, ColourKey::Stage4, ColourKey::Stage5}) {
            const Rgba c = DrawingView().colours.asRgb(k);
            n += Count(p, Pixel{c.r, c.g, c.b});
        }
        return n;
    };
    EXPECT_EQ(stagePixels(), 0);
    Tick(setting::HighlightSingleInstruction, false);
    EXPECT_FALSE(DrawingView().options.highlightSingleInstruction);
    EXPECT_TRUE(SettingsHas("highlightsingleinstruction: 0;"));
    // Nothing but the switch has changed since the count of zero, so the colours that appear now
    // come from the instructions that were held back.
    EXPECT_GT(stagePixels(), 500);
}

TEST_F(Options, ChosenColoursReachTheCanvasAndTheSettingsFile) {
    const long redBefore = Count(Capture(), Pixel{255, 0, 0});
    // A baseline of zero would make the checks for vanished red and for enough green pass or fail
    // for the wrong reason, so the test stops here.
    ASSERT_GT(redBefore, 0) << "the program counter's wire is drawn in stage colour 1";
    RunOptions(
        [](MyDialog& d) {
            Choose(d, setting::Stage1Colour, wxColour(10, 200, 30));
            Choose(d, setting::BackgroundColour, wxColour(240, 230, 200));
        },
        wxID_OK);
    EXPECT_TRUE(SettingsHas("stage1colour: 10, 200, 30, 255;"));
    EXPECT_TRUE(SettingsHas("backgroundcolour: 240, 230, 200, 255;"));
    EXPECT_EQ(DrawingView().colours.asRgb(ColourKey::Stage1), (Rgba{10, 200, 30, 255}));
    const Picture picture = Capture();
    // No red pixel may remain: one wire still drawn from an old copy of the colour would fail
    // this.
    EXPECT_EQ(Count(picture, Pixel{255, 0, 0}), 0);
    // Half the old count is a loose bound; it asks that the wires are drawn in the new colour
    // without fixing an exact number of pixels.
    EXPECT_GT(Count(picture, Pixel{10, 200, 30}), redBefore / 2);
    EXPECT_EQ(picture.At(1, 1), (Pixel{240, 230, 200}));
    EXPECT_EQ(List(ids::InstructionList).RowColour(0), (Rgba{10, 200, 30, 255})) << "the list follows";
}

// A preset fills the five stage colours (and the wire width that goes with it); they are
// written as any chosen colours are, the wire width to the view preferences.
TEST_F(Options, PalettePresetsFillTheStageColoursAndTheWireWidth) {
    const std::string settingsBefore = SettingsText();
    // Takes the text before the first colon of each line, in file order. Comparing two such lists
    // catches a key that was added, lost or moved while ignoring the values.
    auto keys = [](const std::string& text) {
        std::vector<std::string> names;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) names.push_back(line.substr(0, line.find(':')));
        return names;
    };
    // SetSelection sends no event of its own, so the one a user's choice would cause is built by
    // hand, with the index in it.
    auto choose = [](wxChoice* choice, int index) {
        choice->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetInt(index);
        event.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(event);
    };
    // Gives -1 for an unknown name. The ASSERT_GE on the result has to come before it is cast to
    // size_t and used as an index.
    auto find = [](const char* name) {
        for (size_t p = 0; p < StagePalettes.size(); ++p)
            if (std::string(StagePalettes[p].name) == name) return int(p);
        return -1;
    };
    Button(ids::Step);
    Button(ids::Step);
    // A separate dialog that only shows what is preselected from the settings. It is never run, so
    // nothing from it is applied.
    MyDialog probe(f.settings(), &f, -1, f.windowIcons(), "Options");
    ASSERT_NE(probe.PaletteChoice(), nullptr);
    EXPECT_EQ(probe.PaletteChoice()->GetStringSelection(), "Standard");
    EXPECT_EQ(probe.PaletteChoice()->GetString(probe.PaletteChoice()->GetCount() - 1), "Custom");
    EXPECT_EQ(probe.WirePercent(), 100);

    long thinPixels = 0;
    // Standard comes last on purpose: TearDown restores colours and switches but does not set the
    // wire width itself, so the final round is what brings the width back.
    for (const char* name : {"Projector", "Colour-blind safe", "Standard"}) {
        SCOPED_TRACE(name);
        const int preset = find(name);
        ASSERT_GE(preset, 0);
        const StagePalette& palette = StagePalettes[size_t(preset)];
        RunOptions(
            [&](MyDialog& d) {
                // The checks are inside the callback because the dialog and its working copy can
                // be reached only while it runs. They show that the preset fills the buttons
                // before OK is pressed.
                choose(d.PaletteChoice(), preset);
                for (int s = 0; s < 5; ++s) {
                    const Rgba c = palette.stages[size_t(s)];
                    // Stage colour ids are consecutive, so adding s to the first gives the id of
                    // stage s + 1.
                    EXPECT_EQ(d.GetColour(setting::Stage1Colour + s), c);
                    EXPECT_EQ(ButtonPixel(d, setting::Stage1Colour + s), (Pixel{c.r, c.g, c.b}));
                }
                EXPECT_EQ(d.WirePercent(), palette.wirePercent);
            },
            wxID_OK);
        for (int s = 0; s < 5; ++s) {
            const Rgba c = palette.stages[size_t(s)];
            EXPECT_TRUE(SettingsHas("stage" + std::to_string(s + 1) + "colour: " + std::to_string(c.r) + ", " +
                                    std::to_string(c.g) + ", " + std::to_string(c.b) + ", 255;"));
            EXPECT_EQ(DrawingView().colours.asRgb(ColourKey(int(ColourKey::Stage1) + s)), c);
        }
        const std::string text = SettingsText();
        // One line for each setting, so this number changes whenever a setting is added to the
        // file or removed from it.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 27);
        EXPECT_EQ(keys(text), keys(settingsBefore)) << "the settings file keeps its keys";
        EXPECT_NE(ViewFileText().find("wirewidthpercent: " + std::to_string(palette.wirePercent) + ";"),
                  std::string::npos);

        // The same colours at the normal width, then at the preset's: thicker wires cover more pixels.
        const Rgba first = palette.stages[0];
        // The palette is already stored, so these two rounds differ only in wire width and the
        // pixel counts can be compared.
        RunOptions([](MyDialog& d) { d.SetWirePercent(100); }, wxID_OK);
        thinPixels = Count(Capture(), Pixel{first.r, first.g, first.b});
        ASSERT_GT(thinPixels, 0);
        RunOptions([&](MyDialog& d) { d.SetWirePercent(palette.wirePercent); }, wxID_OK);
        const long pixels = Count(Capture(), Pixel{first.r, first.g, first.b});
        // For 1000 pixels at the normal width, a preset of 200 % or more has to give over 1500. At
        // exactly 100 % the two pictures must agree to the pixel; widths in between are not
        // compared.
        if (palette.wirePercent >= 200) {
            EXPECT_GT(pixels, thinPixels * 3 / 2) << "wires at " << palette.wirePercent << " %";
        } else if (palette.wirePercent == 100) {
            EXPECT_EQ(pixels, thinPixels);
        }
    }
    // A stage colour of one's own is no preset.
    RunOptions(
        [](MyDialog& d) {
            // One changed stage is enough to turn the choice to "Custom" while the dialog is open.
            // Cancelling keeps this colour out of the settings.
            Choose(d, setting::Stage3Colour, wxColour(1, 2, 3));
            EXPECT_EQ(d.PaletteChoice()->GetStringSelection(), "Custom");
        },
        wxID_CANCEL);
}

}  // namespace

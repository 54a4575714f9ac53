// Layout > Show Values on the canvas: every value the drawing places shows as ink where it
// was placed, nothing else moves, and the choice is kept in corvane-view.conf.
#include <wx/menu.h>

#include <sstream>

#include "sim/Simulator.h"
#include "tests/gui/GuiWorld.h"
#include "ui/Ids.h"
#include "ui/MyFrame.h"
#include "ui/ViewControls.h"

using namespace gui;

namespace {

// Processing the event by hand does not tick the menu item, so the IsChecked test below holds only
// if the frame ticks it itself.
void Check(int id, bool on) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetInt(on ? 1 : 0);
    event.SetEventObject(&Frame());
    Frame().ProcessWindowEvent(event);
}

// Off again whatever the test did, so the other tests draw without values.
struct ValuesOffAfter {
    // Runs also when a failed ASSERT returns early from the test.
    ~ValuesOffAfter() { Check(ids::ViewValues, false); }
};

int Differing(const Picture& a, const Picture& b, double left, double bottom, double right, double top) {
    int n = 0;
    for (int y = std::max(0, int(bottom * 5)); y <= std::min(a.height - 1, int(top * 5)); ++y)
        for (int x = std::max(0, int(left * 4.6)); x <= std::min(a.width - 1, int(right * 4.6)); ++x) {
            const size_t i = (size_t(y) * size_t(a.width) + size_t(x)) * 3;
            n += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
        }
    return n;
}

TEST(ValuesOnWires, MenuItemDrawsThemWhereTheyArePlacedAndIsKept) {
    ResetState();
    ValuesOffAfter off;
    Menu(ids::LayoutForwarding);
    LoadProgram("ADDI $1, $0, 12\nADDI $2, $0, 5\nNOP\nNOP\nADD $3, $1, $2\nSUB $4, $1, $2\n");
    // Six steps bring the ADD, fifth in the program, to EX, where the ALU gives 17.
    for (int i = 0; i < 6; ++i) Button(ids::Step);
    const Picture plain = Capture();
    ASSERT_GT(plain.width, 0);

    Check(ids::ViewValues, true);
    EXPECT_TRUE(Frame().GetMenuBar()->IsChecked(ids::ViewValues));
    EXPECT_NE(ViewFileText().find("showvalues: 1;"), std::string::npos) << ViewFileText();
    const Picture shown = Capture();
    const auto labels = Sim().wireValues().labels();
    ASSERT_GT(labels.size(), 10u);
    bool seventeen = false;  // the ALU's 12 + 5
    for (const WireValueLabel& l : labels) {
        seventeen |= l.text.view() == "17" && l.port->owner()->kind == ComponentKind::ALU;
        // The box starts slightly below the label's origin, and more than three changed pixels
        // must lie in it.
        EXPECT_GT(Differing(plain, shown, l.x, l.y - 0.6, l.x + 1.5, l.y + 2), 3) << l.text.view();
    }
    EXPECT_TRUE(seventeen);

    Check(ids::ViewValues, false);
    EXPECT_NE(ViewFileText().find("showvalues: 0;"), std::string::npos);
    const Picture again = Capture();
    EXPECT_EQ(again.rgb, plain.rgb) << "without values the drawing is as before";

    // The choice belongs to the view file, so the settings file must not gain a line.
    std::istringstream conf(SettingsText());
    int lines = 0;
    for (std::string line; std::getline(conf, line);) ++lines;
    EXPECT_EQ(lines, 27);
}

}  // namespace

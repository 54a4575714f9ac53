// File > Save Worksheet... and File > Save Handout..., chosen with clicks on the menu and
// answered with keys typed into their dialogs: the worksheet asks about the steps after the
// current one and answers as corvane-run --questions does, the handout has the pages and
// the texts of corvane-run --handout for the same steps.
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/uiaction.h>

#include "tests/gui/GuiWorld.h"
#include "ui/FileWrites.h"
#include "ui/SaveSheets.h"

using namespace gui;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

wxPoint ScreenCentre(GtkWidget* widget) {
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window || !gtk_widget_get_mapped(widget)) return wxDefaultPosition;
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    GtkAllocation box;
    gtk_widget_get_allocation(widget, &box);
    return {x + box.x + box.width / 2, y + box.y + box.height / 2};
}

std::string shell(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

std::string quoted(const fs::path& p) {
    std::string q = "'";
    q += p.string();
    q += '\'';
    return q;
}

int pageCount(const fs::path& pdf) {
    std::istringstream in(shell("pdfinfo " + quoted(pdf) + " 2>/dev/null"));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
    return -1;
}

std::string text(const fs::path& pdf) { return shell("pdftotext -layout " + quoted(pdf) + " - 2>/dev/null"); }

class SheetSaving : public ::testing::Test {
protected:
    MyFrame& f = Frame();
    wxUIActionSimulator input;
    std::vector<wxString> messages;
    const fs::path folder = fs::current_path() / "sheets";
    const std::string example = std::string(CORVANE_SOURCE_DIR) + "/examples/hazards.def";
    fs::path chosen;
    // What each field of the dialog gets typed into it, in the order Tab reaches them.
    std::vector<std::string> typed;
    int dialogs = 0;
    // The button the dialog was closed with (shown modeless, it keeps no return code).
    int answer = wxID_NONE;

    void Show(wxDialog& dialog) {
        ++dialogs;
        answer = wxID_NONE;
        dialog.Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
            answer = e.GetId();
            e.Skip();
        });
        dialog.Show();
    }

    void SetUp() override {
        ResetState();
        fs::create_directories(folder);
        f.Raise();
        f.showMessage = [this](const wxString& t) { messages.push_back(t); };
        f.sheetSaving().chooseFile = [this](const wxString&, const wxString&) {
            return wxString::FromUTF8(chosen.string());
        };
        f.sheetSaving().runDialog = [this](wxDialog& dialog) { return TypeInto(dialog); };
        f.LoadFile(wxString::FromUTF8(example));
        Menu(ids::LayoutHazard);
        Button(ids::Step);
        Button(ids::Step);
        Pump(100);
    }
    void TearDown() override {
        for (int i = 0; i < 200 && f.fileWrites().pending() > 0; ++i) Pump(20);
        f.showMessage = nullptr;
        f.sheetSaving().chooseFile = nullptr;
        f.sheetSaving().runDialog = nullptr;
        fs::remove_all(folder);
        Menu(ids::LayoutSimple);
        Pump(50);
    }

    bool PumpUntil(const std::function<bool()>& condition, int ms) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (!condition() && Clock::now() < end) Pump(10);
        return condition();
    }

    // The dialog shown, each field's text replaced by typing, Tab between them, Return for OK.
    int TypeInto(wxDialog& dialog) {
        Show(dialog);
        dialog.Raise();
        EXPECT_TRUE(PumpUntil([&] { return dialog.IsShownOnScreen(); }, 2000));
        Pump(200);
        for (size_t i = 0; i < typed.size(); ++i) {
            if (i > 0) {
                input.Char(WXK_TAB);
                Pump(60);
            }
            // The field's text selected, as reaching it with Tab selects it.
            input.Char('a', wxMOD_CONTROL);
            Pump(30);
            input.Text(typed[i].c_str());
            Pump(60);
        }
        input.Char(WXK_RETURN);
        PumpUntil([&] { return !dialog.IsShown(); }, 2000);
        return answer;
    }

    // Opens the File menu with a click on its title and clicks the item.
    void ClickFileItem(int id) {
        wxMenu* file = f.GetMenuBar()->GetMenu(0);
        const wxPoint title = ScreenCentre(file->m_owner);
        ASSERT_NE(title, wxDefaultPosition);
        input.MouseMove(title);
        Pump(30);
        input.MouseClick();
        wxPoint item = wxDefaultPosition;
        ASSERT_TRUE(PumpUntil(
            [&] {
                item = ScreenCentre(file->FindItem(id)->GetMenuItem());
                return item != wxDefaultPosition;
            },
            2000));
        input.MouseMove(item);
        Pump(60);
        input.MouseClick();
        Pump(100);
    }

    bool Written(const fs::path& path) {
        return PumpUntil([&] { return f.fileWrites().pending() == 0 && fs::exists(path); }, 10000);
    }
};

}  // namespace

// Two steps taken; the dialog asks for 5 steps (3 to 7), 3 questions, seed 4: the worksheet has
// the program's page, one a question and the key, and its key is what the runner's --questions
// --seed 4 picks for those steps.
TEST_F(SheetSaving, WorksheetAsksAboutTheStepsAfterTheCurrentOne) {
    chosen = folder / "sheet.pdf";
    typed = {"5", "3", "4"};
    ClickFileItem(ids::SaveWorksheet);
    ASSERT_EQ(dialogs, 1);
    ASSERT_TRUE(Written(chosen)) << (messages.empty() ? "" : messages.back().utf8_string());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(pageCount(chosen), 5);

    // The runner's answers for the same steps and seed, in the same working folder's settings.
    std::istringstream json(
        shell("'" CORVANE_RUN_PATH "' --questions --json --seed 4 --steps 7 --layout hazard '" + example + "'"));
    std::vector<std::pair<int, std::string>> picks;
    int step = 0;
    for (std::string line; std::getline(json, line);) {
        ++step;
        const size_t at = line.find("\"answer\": \"");
        if (step < 3 || at == std::string::npos) continue;
        const size_t from = at + 11;
        picks.emplace_back(step, line.substr(from, line.find('"', from) - from));
    }
    ASSERT_EQ(picks.size(), 5u);
    const std::string sheet = text(chosen);
    const size_t key = sheet.find("Answer key");
    ASSERT_NE(key, std::string::npos);
    // Three of five, spread: the first, the middle and the last.
    const size_t asked[] = {0, 2, 4};
    for (size_t n = 0; n < 3; ++n) {
        const auto& [s, answer] = picks[asked[n]];
        const std::string line = std::to_string(n + 1) + ". step " + std::to_string(s) + ": " + answer;
        EXPECT_NE(sheet.find(line, key), std::string::npos) << line << "\n" << sheet.substr(key);
    }

    // The runner's worksheet for the same steps, count and seed: the same texts.
    const fs::path cli = folder / "cli.pdf";
    ASSERT_EQ(std::system(("'" CORVANE_RUN_PATH "' --worksheet " + quoted(cli) +
                           " --steps 3-7 --count 3 --seed 4 --layout hazard '" + example + "'")
                              .c_str()),
              0);
    EXPECT_EQ(text(cli), sheet);
}

// With two steps taken, a handout of 3 steps more has the pages 2 to 5 of --handout --steps 2-5.
TEST_F(SheetSaving, HandoutHasTheRunnersPagesForTheSameSteps) {
    chosen = folder / "handout.pdf";
    typed = {"3"};
    ClickFileItem(ids::SaveHandout);
    ASSERT_EQ(dialogs, 1);
    ASSERT_TRUE(Written(chosen)) << (messages.empty() ? "" : messages.back().utf8_string());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(pageCount(chosen), 4);
    const fs::path cli = folder / "cli.pdf";
    ASSERT_EQ(std::system(
                  ("'" CORVANE_RUN_PATH "' --handout " + quoted(cli) + " --steps 2-5 --layout hazard '" + example + "'")
                      .c_str()),
              0);
    EXPECT_EQ(pageCount(cli), 4);
    const std::string window = text(chosen);
    EXPECT_NE(window.find("cycle 3"), std::string::npos);
    EXPECT_EQ(window, text(cli));
}

// A click on Cancel in the dialog writes nothing and asks for no file.
TEST_F(SheetSaving, CancelWritesNothing) {
    chosen = folder / "never.pdf";
    f.sheetSaving().runDialog = [this](wxDialog& dialog) {
        Show(dialog);
        EXPECT_TRUE(PumpUntil([&] { return dialog.IsShownOnScreen(); }, 2000));
        Pump(100);
        wxWindow* cancel = dialog.FindWindow(wxID_CANCEL);
        EXPECT_NE(cancel, nullptr);
        if (cancel) {
            input.MouseMove(cancel->GetScreenRect().GetPosition() + cancel->GetSize() / 2);
            Pump(60);
            input.MouseClick();
        }
        PumpUntil([&] { return !dialog.IsShown(); }, 2000);
        EXPECT_EQ(answer, wxID_CANCEL);
        return answer;
    };
    bool asked = false;
    f.sheetSaving().chooseFile = [&](const wxString&, const wxString&) {
        asked = true;
        return wxString::FromUTF8(chosen.string());
    };
    for (int id : {ids::SaveWorksheet, ids::SaveHandout}) {
        ClickFileItem(id);
        Pump(200);
    }
    EXPECT_EQ(dialogs, 2);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(fs::exists(chosen));
}

// A program with assembly errors has nothing to ask or draw: a message, no dialog, no file.
TEST_F(SheetSaving, AProgramWithErrorsGetsAMessage) {
    chosen = folder / "never.pdf";
    LoadProgram("add $1, $2\n");
    ASSERT_FALSE(Sim().assembled());
    for (int id : {ids::SaveWorksheet, ids::SaveHandout}) {
        messages.clear();
        ClickFileItem(id);
        Pump(100);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].Find("no assembled program"), wxNOT_FOUND) << messages[0];
    }
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(fs::exists(chosen));
}

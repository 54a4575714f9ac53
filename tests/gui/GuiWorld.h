// The one real main window shared by the GUI suite, and what the tests use
// to drive it and to read back what a user would see.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/Component.h"
#include "sim/Simulator.h"
#include "ui/Ids.h"
#include "ui/MyDatalist.h"
#include "ui/MyFrame.h"
#include "ui/MyGLCanvas.h"

struct Pixel {
    int r, g, b;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};
std::ostream& operator<<(std::ostream& out, const Pixel& p);

class ViewControls;

namespace gui {

// The frame, created and shown (and painted once) on first use.
MyFrame& Frame();
// The settings file as the frame wrote it at start (the folder had none before).
const std::string& SettingsAtStart();
Simulator& Sim();
// The frame's view state: colours, display options, colour ring and highlight.
ViewState& DrawingView();
MyDatalist& List(int key);

// Lets the toolkit handle pending events for about ms milliseconds.
void Pump(int ms = 30);

// Sends a menu command or a button click to the frame as the toolkit would.
void Menu(int id);
void Button(int id);

// Assembles program text through the simulator and shows it as a parse does.
void LoadProgram(const std::string& text);

// Back to a known state: simple layout, decimal, default display options,
// left panel shown, nothing selected in the instruction list.
void ResetState();

// The settings file in the working folder.
std::string SettingsText();
// The view preferences file in the working folder.
std::string ViewFileText();
// The frame's captions, diagram and view preferences.
ViewControls& View();
bool SettingsHas(const std::string& line);

// The canvas drawn off-screen; pixel at a world point (x right, y up).
struct Picture {
    std::vector<unsigned char> rgb;
    int width = 0, height = 0;
    Pixel At(double worldX, double worldY) const;
    // True when some pixel within `radius` pixels of the world point has the colour (± tolerance).
    bool Near(double worldX, double worldY, Pixel colour, int radius = 2, int tolerance = 3) const;
};
Picture Capture();

// What the process writes to its standard error (GTK's warnings among it) while
// this lives; the stream is the terminal's again when it goes.
class StandardErrorCapture {
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
    std::string Text() const;

private:
    int saved = -1;
    std::string path;
};

// The first component of the current layout with this type code (and label, when given).
// By type code, so a main control is found in every layout.
Component* Find(ComponentKind kind, const std::string& label = "");

// Builds, shows and paints a second main window in `folder` (its working folder
// while this lives, as the settings file is named relative to it).
class FrameIn {
public:
    explicit FrameIn(const std::filesystem::path& folder) : home(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
        frame = new MyFrame("Corvane", wxPoint(50, 50), wxSize(450, 340));
        frame->showMessage = [this](const wxString& text) { messages.push_back(text); };
        frame->Show(true);
        frame->SetSize(0, 0, 1600, 1000);
        frame->AfterShow();
        for (int i = 0; i < 200 && !frame->drawingCanvas()->drawn(); ++i) Pump(10);
    }
    ~FrameIn() {
        frame->Destroy();
        Pump(50);
        std::filesystem::current_path(home);
    }
    MyFrame* frame;
    std::vector<wxString> messages;

private:
    std::filesystem::path home;
};

}  // namespace gui

// The real window under a display: the cost of one clock step as the user
// sees it (step, list refresh, redraw), of start-up to the first paint, and of
// loading a program with a long line and showing it again.
// With --screenshots DIR [--width PIXELS] it instead writes a picture of the window in each
// layout, a program loaded and a few steps taken (the README's pictures).
#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "sim/Simulator.h"
#include "ui/Ids.h"
#include "ui/MyApp.h"
#include "ui/MyDatalist.h"
#include "ui/MyFrame.h"
#include "ui/MyGLCanvas.h"

namespace {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// A loop that keeps all three lists busy: registers and data change every few steps.
const char* const Program =
    "lw $1, 0($0)\naddi $2, $0, 4\naddi $3, $0, 0\nnop\nlw $4, 0($2)\naddi $1, $1, -1\n"
    "addi $2, $2, 4\nadd $3, $3, $4\nsw $3, 100($2)\nbeq $1, $0, 2\nnop\nbeq $0, $0, -8\nnop\n";

void Pump(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < end);
}

MyFrame* OpenFrame() {
    auto* frame = new MyFrame("Corvane", wxPoint(50, 50), wxSize(450, 340));
    frame->Show(true);
    frame->SetSize(0, 0, 1600, 1000);  // no window manager to maximise it
    wxTheApp->SetTopWindow(frame);
    frame->AfterShow();
    for (int i = 0; i < 2000 && !frame->drawingCanvas()->drawn(); ++i) Pump(1);
    return frame;
}

void LoadProgram(MyFrame& frame) {
    frame.programEditor()->SetValue(Program);
    wxCommandEvent parse(wxEVT_BUTTON, ids::ParseButton);
    frame.ProcessWindowEvent(parse);
    frame.simulation().MemoryAt(ids::DataList)->Write(0, 20);
    for (int i = 1; i < 512; ++i) frame.simulation().MemoryAt(ids::DataList)->Write(i, i * 3);
    frame.RefreshLists(true);
}

MyFrame* shared = nullptr;

void StepPath(benchmark::State& state) {
    MyFrame& frame = *shared;
    const int layouts[] = {ids::LayoutSimple, ids::LayoutPipelined, ids::LayoutForwarding};
    wxCommandEvent choose(wxEVT_MENU, layouts[state.range(0)]);
    frame.ProcessWindowEvent(choose);
    LoadProgram(frame);
    // Every row of the instruction list coloured by a selection, as a student would have it.
    frame.stateList(ids::InstructionList).SelectRow(0);
    for (auto _ : state) {
        frame.StepOnce();
        glFinish();
    }
    Pump(20);
}
BENCHMARK(StepPath)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("layout")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The two halves of the step path on the forwarding layout, to see where the time goes.
void ForwardingPart(benchmark::State& state) {
    MyFrame& frame = *shared;
    wxCommandEvent choose(wxEVT_MENU, ids::LayoutForwarding);
    frame.ProcessWindowEvent(choose);
    LoadProgram(frame);
    frame.stateList(ids::InstructionList).SelectRow(0);
    for (auto _ : state) {
        frame.simulation().Step();
        if (state.range(0) == 0) {
            frame.RefreshLists(false);
        } else {
            frame.drawingCanvas()->Render();
            glFinish();
        }
    }
    Pump(20);
}
BENCHMARK(ForwardingPart)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("render")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Lets the toolkit finish what it has queued: GTK lays text out from idle handlers.
void Settle() {
    for (int i = 0; i < 3; ++i) wxTheApp->Yield(true);
}

// A program file of `lines` lines of `bytes` bytes each after a NOP (the file within
// the 1 MiB limit): Load as the button does it (tab 0), or the Editor tab shown and
// left again once loaded (tab 1).
void LongLines(benchmark::State& state) {
    MyFrame& frame = *shared;
    auto* notebook = dynamic_cast<wxNotebook*>(frame.FindWindow("notebook"));
    const std::string path = "long-lines.def";
    {
        std::ofstream out(path, std::ios::binary);
        out << "NOP\n";
        for (int64_t i = 0; i < state.range(2); ++i)
            out << "lw " << std::string(size_t(state.range(1)) - 3, 'x') << "\n";
        out << "ADD $1, $2, $3\nData:\n";
    }
    for (auto _ : state) {
        if (state.range(0) == 0) {
            frame.LoadFile(path);
            Settle();
        } else {
            state.PauseTiming();
            frame.LoadFile(path);
            Settle();
            state.ResumeTiming();
            notebook->SetSelection(1);
            Settle();
            notebook->SetSelection(0);
            Settle();
        }
    }
    frame.programEditor()->Clear();
    std::filesystem::remove(path);
}
BENCHMARK(LongLines)
    ->ArgNames({"tab", "bytes", "lines"})
    ->Args({0, 100, 1})
    ->Args({0, 64 << 10, 1})
    ->Args({0, 1000000, 1})
    ->Args({0, 4096, 255})
    ->Args({0, 20, 40000})
    ->Args({1, 100, 1})
    ->Args({1, 1000000, 1})
    ->Args({1, 4096, 255})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void StartUpToFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        MyFrame* frame = OpenFrame();
        state.PauseTiming();
        frame->Destroy();
        Pump(50);
        state.ResumeTiming();
    }
}
BENCHMARK(StartUpToFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The window as the X server shows it (the GL canvas included), scaled to `width`.
bool SaveWindow(MyFrame& frame, const std::string& path, int width) {
    Pump(300);
    frame.drawingCanvas()->Render();
    Pump(200);
    const wxRect rect = frame.GetScreenRect();
    const std::string command = "import -window root -crop " + std::to_string(rect.width) + "x" +
                                std::to_string(rect.height) + "+" + std::to_string(rect.x) + "+" +
                                std::to_string(rect.y) + " +repage '" + path + "'";
    if (std::system(command.c_str()) != 0) return false;
    wxImage image(path, wxBITMAP_TYPE_PNG);
    if (!image.IsOk()) return false;
    image.Rescale(width, rect.height * width / rect.width, wxIMAGE_QUALITY_BICUBIC);
    return image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

int Screenshots(const std::filesystem::path& folder, int width) {
    std::filesystem::create_directories(folder);
    MyFrame& frame = *shared;
    frame.SetSize(0, 0, 1480, 920);
    struct Shot {
        int layout;
        int steps;
        const char* file;
    };
    const Shot shots[] = {{ids::LayoutSimple, 4, "layout-simple.png"},
                          {ids::LayoutPipelined, 4, "layout-pipelined.png"},
                          {ids::LayoutForwarding, 5, "layout-forwarding.png"}};
    int failures = 0;
    for (const Shot& shot : shots) {
        wxCommandEvent choose(wxEVT_MENU, shot.layout);
        frame.ProcessWindowEvent(choose);
        LoadProgram(frame);
        for (int i = 0; i < shot.steps; ++i) {
            wxCommandEvent step(wxEVT_BUTTON, ids::Step);
            frame.ProcessWindowEvent(step);
        }
        // The pipelined layouts colour only the instruction chosen in the list: choose one in flight.
        frame.stateList(ids::InstructionList).SelectRow(shot.layout == ids::LayoutSimple ? 0 : 1);
        frame.RefreshLists(true);
        frame.drawingCanvas()->Render();
        const std::string path = (folder / shot.file).string();
        if (!SaveWindow(frame, path, width)) ++failures;
        std::printf("%s\n", path.c_str());
    }
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "needs an X display (xvfb-run works)\n");
        return 1;
    }
    std::string shots;
    int width = 800;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshots") == 0) shots = argv[i + 1];
        if (std::strcmp(argv[i], "--width") == 0) width = std::max(100, std::atoi(argv[i + 1]));
    }

    // A working folder of its own, so the user's settings file stays untouched.
    const auto work = std::filesystem::temp_directory_path() / "corvane-gui-bench";
    const auto shotsFolder = shots.empty() ? std::filesystem::path() : std::filesystem::absolute(shots);
    std::filesystem::create_directories(work);
    std::filesystem::remove(work / "corvane.conf");
    std::filesystem::current_path(work);

    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
    InstallPrintingAssertHandler();
    const auto glutStart = std::chrono::steady_clock::now();
    glutInit(&argc, argv);
    const double glutMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - glutStart).count();
    shared = OpenFrame();

    int status = 0;
    if (!shots.empty()) {
        status = Screenshots(shotsFolder, width);
    } else {
        std::printf("glutInit: %.1f ms (once per process, add it to the start-up figure)\n", glutMs);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    shared->Destroy();
    Pump(50);
    wxEntryCleanup();
    return status;
}

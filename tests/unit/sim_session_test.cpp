// One way for every front end to load a program, restart, step back and hear the diagnostics.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Reports.h"
#include "TempFolder.h"
#include "clock_ops.h"
#include "model/Mux3.h"
#include "sim/Hazards.h"
#include "sim/StepControl.h"
#include "sim_support.h"
#include "tests/LoopProgram.h"

using namespace simtest;

namespace {

constexpr LayoutKind Layouts[] = {LayoutKind::Simple, LayoutKind::Pipelined, LayoutKind::Forwarding};
constexpr const char* Examples[] = {"array-sum", "branch-flush",      "count-loop", "data-hazard",
                                    "load-use",  "every-instruction", "maximum"};

std::string examplePath(const char* name) { return std::string(CORVANE_SOURCE_DIR) + "/examples/" + name + ".def"; }

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a load leaves besides the run's state: the source as it came, the program, its
// messages and the instruction memory.
std::string programState(const Simulator& sim) {
    std::string s = sim.program().ProgramText() + "|" + sim.DefinitionText() + "|";
    for (int n = 0; n < sim.program().ErrorCount(); ++n) s += sim.ErrorMessage(n) + "|";
    for (uint64_t a = 0; a <= LastInstructionAddress; a += 4) s += std::to_string(sim.MemoryAt(0)->Read(a)) + ",";
    return s;
}

}  // namespace

// The file is read and then goes through the text call: the same program, the same run.
TEST(Session, LoadingAFileEqualsLoadingItsText) {
    unittest::TempFolder folder{"corvane-session"};
    std::vector<std::string> paths;
    for (const char* name : Examples) paths.push_back(examplePath(name));
    // Odd texts too: no Data label, carriage returns, stray bytes, nothing at all.
    paths.push_back(folder.Write("plain.def", "addi $1, $0, 4\nsw $1, 0($0)\n").string());
    paths.push_back(folder.Write("crlf.def", "addi $1, $0, 5\r\nsw $1, 8($0)\r\nData:\r\n-5, 7").string());
    paths.push_back(folder.Write("junk.def", std::string("nop\n\0\xff\x80 add\nData: 3, x, 4", 24)).string());
    paths.push_back(folder.Write("empty.def", "").string());
    for (const std::string& path : paths) {
        for (LayoutKind kind : Layouts) {
            SCOPED_TRACE(path + " on " + layoutName(kind));
            Simulator fromFile, fromText;
            fromFile.SetLayout(kind);
            fromText.SetLayout(kind);
            const Simulator::Load byFile = fromFile.LoadProgramFile(path);
            const Simulator::Load byText = fromText.LoadProgramText(fileText(path));
            ASSERT_NE(byFile, Simulator::Load::Unreadable);
            EXPECT_EQ(byFile, byText);
            EXPECT_EQ(programState(fromFile), programState(fromText));
            for (int step = 0; step <= 12; ++step) {
                ASSERT_TRUE(snapshot(fromFile) == snapshot(fromText)) << "after step " << step;
                fromFile.Step();
                fromText.Step();
            }
        }
    }
}

// Whatever came before (steps, stores, another layout, another program), a restart leaves
// exactly what a new simulator shows once it has loaded the program on that layout.
TEST(Session, RestartGivesTheStateOfAFreshSession) {
    const std::string text = fileText(examplePath("array-sum"));
    for (LayoutKind kind : Layouts) {
        SCOPED_TRACE(layoutName(kind));
        Simulator fresh;
        fresh.SetLayout(kind);
        ASSERT_EQ(fresh.LoadProgramText(text), Simulator::Load::Ready);

        Simulator used;
        used.SetLayout(LayoutKind::Pipelined);
        used.LoadProgramText(std::string(LoopProgram) + "Data: 9, 9, 9");
        steps(used, 17);
        used.LoadProgramText(text);
        steps(used, 23);
        used.SetLayout(kind);
        EXPECT_TRUE(snapshot(used) == snapshot(fresh)) << "a layout change restarts the run";
        EXPECT_EQ(programState(used), programState(fresh));
        steps(used, 31);
        used.ResetLayout();
        EXPECT_TRUE(snapshot(used) == snapshot(fresh)) << "Reset";
        EXPECT_EQ(used.stepsSinceReset(), 0u);
        EXPECT_NE(dataAt(used, 0), 0) << "the initial data is in the data memory";
        EXPECT_EQ(programState(used), programState(fresh));
    }
}

// Back is a replay from the restart, the same on every layout and for every front end.
TEST(Session, StepBackEqualsAFreshRunOfOneStepFewer) {
    for (const char* name : {"branch-flush", "load-use", "array-sum"}) {
        const std::string text = fileText(examplePath(name));
        for (LayoutKind kind : Layouts) {
            SCOPED_TRACE(std::string(name) + " on " + layoutName(kind));
            Simulator stepped;
            stepped.SetLayout(kind);
            stepped.LoadProgramText(text);
            steps(stepped, 26);
            for (int n = 25; n >= 23; --n) {
                ASSERT_TRUE(stepped.StepBack());
                Simulator fresh;
                fresh.SetLayout(kind);
                fresh.LoadProgramText(text);
                steps(fresh, n);
                EXPECT_TRUE(snapshot(stepped) == snapshot(fresh)) << n << " steps";
                EXPECT_EQ(stepped.stepsSinceReset(), uint64_t(n));
            }
        }
    }
}

// The owner's sink hears "File Error" and every invalid-input report, in order; the core
// itself prints nothing on either standard stream.
TEST(Session, DiagnosticsReachTheOwnersSinkOnly) {
    unittest::TempFolder folder{"corvane-session"};
    Simulator sim;
    unittest::Reports reports;
    sim.SetDiagnostics(reports.sink);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    sim.SetLayout(LayoutKind::Forwarding);
    EXPECT_EQ(sim.LoadProgramFile((folder.path() / "missing.def").string()), Simulator::Load::Unreadable);
    EXPECT_EQ(sim.LoadProgramFile(folder.path().string()), Simulator::Load::Unreadable);
    sim.LoadProgramText(std::string(LoopProgram) + "Data: 2");
    steps(sim, 6);
    Component& mux = named(sim, "forwardAMux");
    mux.setPortValue(Mux3::Control, 7);
    clockops::evaluate(mux);
    const std::string report = "Invalid Input: ComponentID: " + std::to_string(mux.id) + "\n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(reports.text, "File Error\nFile Error\n" + report);

    // Set again, the sink reaches the components already built; an empty one drops the lines.
    unittest::Reports later;
    sim.SetDiagnostics(later.sink);
    clockops::evaluate(mux);
    EXPECT_EQ(later.text, report);
    sim.SetDiagnostics({});
    testing::internal::CaptureStdout();
    clockops::evaluate(mux);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(later.text, report);
}

namespace {

// What a front end shows of a run besides the datapath: the marks and the program's data as 32-bit words.
std::string shownState(const Simulator& sim) {
    std::string s = HazardSentence(HazardsInEx(sim)) + "|" + BranchMarkSentence(BranchMarkInMem(sim)) + "|" +
                    std::to_string(DivergedCycle(sim)) + "|";
    for (uint64_t i = 0; i < DataWords; ++i) s += std::to_string(uint32_t(sim.InitialData(i))) + ",";
    return s;
}

std::string definitionOf(const std::string& text, const std::vector<int64_t>& words) {
    std::string def = text + "Data:\n";
    for (int64_t w : words) def += std::to_string(w) + ", ";
    return def;
}

}  // namespace

// One order for every front end: the window's Parse (after a run whose stores changed the
// data memory), the page's (after a Parse that failed) and the runner's load of the same
// definition start the same run and go on alike, marks included; the loads read the data words.
TEST(Session, EveryFrontEndStartsTheSameRunFromTheSameProgramAndData) {
    struct Case {
        const char* name;
        std::string text;
        std::map<uint64_t, int64_t> data;
    };
    const Case cases[] = {
        {"loads then a use",
         "lw $1, 0($0)\nlw $2, 1($0)\nadd $3, $1, $2\nsw $3, 2($0)\n",
         {{0, 7}, {1, 4294967293}, {2, 50}}},
        {"loop", LoopProgram, {{0, 3}, {8, 11}}},
    };
    const std::string storer = "addi $1, $0, 99\nnop\nnop\nnop\nsw $1, 0($0)\nsw $1, 1($0)\nsw $1, 8($0)\n";
    for (const Case& c : cases) {
        std::vector<int64_t> words(DataWords, 0);
        for (const auto& [index, value] : c.data) words[index] = value;
        for (LayoutKind kind :
             {LayoutKind::Simple, LayoutKind::Pipelined, LayoutKind::Forwarding, LayoutKind::Hazard}) {
            SCOPED_TRACE(std::string(c.name) + " on " + layoutName(kind));
            Simulator runner;
            runner.SetLayout(kind);
            ASSERT_EQ(runner.LoadProgramText(definitionOf(c.text, words)), Simulator::Load::Ready);

            Simulator window;
            window.SetLayout(kind);
            ASSERT_EQ(window.Parse(storer, words), Simulator::Load::Ready);
            steps(window, 80);
            ASSERT_EQ(dataAt(window, 0), 99) << "the run before changed the data memory";
            ASSERT_EQ(window.Parse(c.text, words), Simulator::Load::Ready);

            Simulator page;
            page.SetLayout(kind);
            ASSERT_EQ(page.Parse(c.text + "add $1\n", words), Simulator::Load::Errors);
            ASSERT_EQ(page.Parse(c.text, words), Simulator::Load::Ready);

            for (int step = 0; step <= 30; ++step) {
                SCOPED_TRACE("after step " + std::to_string(step));
                ASSERT_TRUE(snapshot(window) == snapshot(runner));
                ASSERT_TRUE(snapshot(page) == snapshot(runner));
                ASSERT_EQ(shownState(window), shownState(runner));
                ASSERT_EQ(shownState(page), shownState(runner));
                for (Simulator* sim : {&runner, &window, &page}) sim->Step();
            }
        }
    }
    // What the loads read, by the program's meaning: 7 + -3 stored at word 2.
    Simulator sim;
    sim.SetLayout(LayoutKind::Simple);
    std::vector<int64_t> words(DataWords, 0);
    words[0] = 7;
    words[1] = 4294967293;
    ASSERT_EQ(sim.Parse(cases[0].text, words), Simulator::Load::Ready);
    steps(sim, 60);
    EXPECT_EQ(reg(sim, 3), 4);
    EXPECT_EQ(dataAt(sim, 2), 4);
}

// Ids count in registry order and go on across rebuilds, so a report names one part;
// each simulator counts its own.
TEST(ComponentIds, ConsecutiveAndNeverResetWithinOneSimulator) {
    Simulator first, second;
    first.SetLayout(LayoutKind::Pipelined);
    const auto parts = first.components();
    for (size_t i = 0; i < parts.size(); ++i) ASSERT_EQ(parts[i]->id, int(i));
    const int built = int(parts.size());
    first.SetLayout(LayoutKind::Pipelined);
    EXPECT_EQ(first.components().front()->id, built) << "a rebuild gives no ids back";
    EXPECT_EQ(first.components().back()->id, 2 * built - 1);
    second.SetLayout(LayoutKind::Pipelined);
    EXPECT_EQ(second.components().front()->id, 0) << "another simulator's parts took none of these";
}

// The page's way into the core. Everything the page shows comes from here, through the
// simulator's session calls (load, restart, step back) as every front end uses them.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "asm/DataWord.h"
#include "asm/Isa.h"
#include "asm/Scanner.h"
#include "asm/ShownText.h"
#include "asm/Sizes.h"
#include "model/PC.h"
#include "picture/SvgPainter.h"
#include "settings/ReadFile.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"
#include "sim/CaptionDrawing.h"
#include "sim/DiagramDrawing.h"
#include "sim/ExampleList.h"
#include "sim/Explanation.h"
#include "sim/LayoutChoice.h"
#include "sim/MomentLink.h"
#include "sim/PipelineDiagram.h"
#include "sim/Popup.h"
#include "sim/PracticeSession.h"
#include "sim/ProgramNotices.h"
#include "sim/Readout.h"
#include "sim/Simulator.h"
#include "sim/StepControl.h"
#include "view/DisplayKeys.h"
#include "view/IconArt.h"
#include "view/ViewState.h"
#include "view/ViewZoom.h"

using emscripten::val;

namespace {

// Limit on the messages Parsed hands to the page in one result.
constexpr int MaxMessages = 500;

std::string Hex(Rgba c) {
    // Eight characters hold the hash sign, six digits and the terminating zero. Alpha is dropped:
    // 255, 128, 0 gives #ff8000.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string Hex(const Colour& c) {
    // Rounds to the nearest byte, where ColourTable::asRgb truncates: 0.5 becomes 128 here and 127
    // there. The clamp keeps the value within what uint8_t can hold.
    auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return Hex(Rgba{byte(c.r), byte(c.g), byte(c.b), 255});
}

val Strings(const std::vector<std::string>& items) {
    val out = val::array();
    for (size_t i = 0; i < items.size(); ++i) out.set(int(i), items[i]);
    return out;
}

}  // namespace

class WebSession {
public:
    WebSession() : store("/corvane.conf"), preferences(ViewPath), sim(view), diagram(PipelineDiagram::WindowCycles) {
        words.assign(DataWords, 0);
        view.frontEnd = FrontEnd::Page;
        // The browser's console, as the window's standard output.
        sim.SetDiagnostics([](std::string_view line) { std::cout << line << '\n' << std::flush; });
        sim.SetClockObserver(&diagram);
        sim.SetLayout(LayoutKind::Simple);
        ApplyStore();
        diagram.Sync(sim);
    }
    ~WebSession() { sim.SetClockObserver(nullptr); }
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;

    // Preferences: the settings file's text, kept by the page in local storage. A text larger
    // than a settings file may be is refused as the file would be: false, and the defaults.
    bool ReadSettings(const std::string& text) {
        store.ResetToDefaults();
        const bool taken = text.size() <= SettingsFileLimit.bytes;
        if (taken) {
            std::istringstream in(text);
            store.Read(in);
        }
        ApplyStore();
        return taken;
    }
    std::string SettingsText() const { return store.Text(); }
    // The view preferences' text, kept beside it: its record tells the hazard detection layout
    // from Data Forwarding, which corvane.conf has for both.
    bool ReadViewSettings(const std::string& text) {
        preferences = ViewSettings(ViewPath);
        const bool taken = text.size() <= SettingsFileLimit.bytes;
        if (taken) {
            std::istringstream in(text);
            preferences.Read(in);
        }
        ApplyStore();
        return taken;
    }
    std::string ViewSettingsText() const { return preferences.Text(); }
    // Each bold wire's value on the drawing, kept with the view preferences.
    bool ShowsValues() const { return preferences.showValues; }
    void ShowValues(bool show) { view.showValues = preferences.showValues = show; }
    std::string ColourOf(int id) const { return Hex(store.GetColour(id)); }
    void SetColour(int id, int r, int g, int b) {
        store.SetColour(id, Rgba{uint8_t(r), uint8_t(g), uint8_t(b), 255});
        ApplyStore();
    }
    bool Flag(int id) const { return store.GetBool(id); }
    void SetFlag(int id, bool on) {
        store.SetBool(id, on);
        // The three formats and the three layout entries are radio groups in the settings file.
        auto radio = [&](int first) {
            if (id < first || id > first + 2 || !on) return;
            for (int k = first; k <= first + 2; ++k) store.SetBool(k, k == id);
        };
        radio(setting::ShowSimpleLayout);
        radio(setting::BinaryFormat);
        ApplyStore();
    }
    void ResetSettings() {
        store.ResetToDefaults();
        RecordLayout(ChosenLayout(store, ViewSettings(ViewPath)), store, preferences);
        ApplyStore();
    }
    int Layout() const { return int(sim.layout()); }
    int Format() const { return int(view.options.numberFormat); }

    // The program: the editor's text and the data words, one per line. A program with errors
    // is shown with its lines marked while the last one without errors goes on running.
    val Parse(const std::string& text, const std::string& data) {
        val badWords = TakeWords(data);
        val out = val::object();
        const std::string source = shown.Restore(text);
        if (source.size() > MaxSourceBytes) {
            out.set("tooLarge", true);
            return out;
        }
        const uint64_t steps = sim.stepsSinceReset();
        sim.Parse(source, words);
        out = Parsed();
        out.set("badWords", badWords);
        // Save writes what the editor holds, errors and all, as the window's Save does.
        saved = sim.DefinitionText();
        savedNotice = ExcessSavedNotice(sim.program(), SavedName);
        if (sim.program().ErrorCount() == 0) {
            goodSource = source;
            goodWords = words;
        } else {
            Reinstate(steps);
            out.set("keptNotice", KeptProgramNotice(steps));
        }
        return out;
    }

    // A definition file's bytes, as the desktop's Load takes them. One with errors is shown,
    // marked, while the last program without errors goes on running.
    val LoadDefinition(const val& file) { return LoadText(Bytes(file)); }

    // The examples bundled with the page, as the README beside them lists them: {file, description}.
    static val Examples() {
        std::string readme, problem;
        val out = val::array();
        if (ReadRegularFile(ExamplesFolder + std::string(ExampleIndexName), ProgramFileLimit, readme, problem) !=
            FileRead::Done)
            return out;
        int n = 0;
        for (const ExampleEntry& entry : ExampleList(readme)) {
            val item = val::object();
            item.set("file", entry.file);
            item.set("description", entry.description);
            out.set(n++, item);
        }
        return out;
    }
    // One of them loaded as a file of that name is; {problem} when there is none such.
    val LoadExample(const std::string& file) {
        std::string text, problem;
        const bool listed = file.find('/') == std::string::npos && file.find("..") == std::string::npos;
        if (!listed || ReadRegularFile(ExamplesFolder + file, ProgramFileLimit, text, problem) != FileRead::Done) {
            val out = val::object();
            out.set("problem", listed ? problem : std::string("no such example"));
            return out;
        }
        return LoadText(std::move(text));
    }

    val LoadText(const std::string& bytes) {
        val parsed = val::object();
        if (bytes.size() > MaxSourceBytes) {
            parsed.set("tooLarge", true);
            return parsed;
        }
        const uint64_t steps = sim.stepsSinceReset();
        const std::vector<int64_t> typed = words;
        sim.LoadProgramText(bytes);
        for (uint64_t i = 0; i < DataWords; ++i) words[i] = sim.InitialData(i);
        parsed = Parsed();
        parsed.set("data", DataWordsText());
        if (sim.program().ErrorCount() == 0) return parsed;
        words = typed;
        Reinstate(steps);
        parsed.set("keptNotice", KeptProgramNotice(steps));
        return parsed;
    }
    // The bytes the window's Save writes, as a Uint8Array of the page's own.
    // The bytes the window's Save writes for the program last parsed, as a Uint8Array of the page's own.
    val DefinitionBytes() const {
        return val::global("Uint8Array")
            .new_(val(emscripten::typed_memory_view(saved.size(), reinterpret_cast<const uint8_t*>(saved.data()))));
    }
    std::string SavedNotice() const { return savedNotice; }
    static std::string SavedFileName() { return SavedName; }
    static double MaxProgramBytes() { return double(MaxSourceBytes); }
    static std::string TooLargeFile(const std::string& name, double bytes) {
        return TooLargeFileNotice(name, uint64_t(bytes));
    }
    static bool IsDataWord(const std::string& text) { return ParseDataWord(text).has_value(); }

    void SetLayout(int kind) {
        const auto layout = LayoutKind(std::clamp(kind, 0, LayoutCount - 1));
        sim.SetLayout(layout);
        RecordLayout(layout, store, preferences);
    }
    void Step() {
        if (practice.on()) practice.BeforeStep(sim, practiceTyped);
        practiceTyped.clear();
        sim.Step();
    }
    void StepInstructionNow() { StepInstruction(sim); }
    void Reset() { sim.ResetLayout(); }
    bool Back() {
        practice.BeforeBack(sim);
        return sim.StepBack();
    }
    val RunToEndNow() {
        const RunResult run = RunToEnd(sim);
        val out = val::object();
        out.set("steps", double(run.steps));
        out.set("finished", run.finished);
        out.set("atBreakpoint", run.atBreakpoint);
        return out;
    }
    double Steps() const { return double(sim.stepsSinceReset()); }
    bool Finished() const { return ProgramFinished(sim); }
    bool AtBreakpointNow() const { return AtBreakpoint(sim); }
    bool ToggleBreakpoint(int address) { return sim.breakpoints().Toggle(uint64_t(address)); }
    bool Breakpoint(int address) const { return sim.breakpoints().Has(uint64_t(address)); }
    void SelectInstruction(int address) { sim.SelectInstruction(uint64_t(std::max(address, 0)), address >= 0); }

    // The drawing, with the captions as the window shows them or without as the runner's picture.
    std::string Svg(bool captions) {
        FollowPractice();
        SvgPainter painter(1.0);
        sim.Draw(painter);
        if (captions) DrawStageCaptions(sim, painter);
        return painter.document();
    }

    // A sentence per stage, as the window's panel shows them: {stage, text, colour}, the colour
    // of the instruction the line is about ("" for none).
    val Explain() const {
        Explanation explanation;
        ExplainStages(sim, explanation);
        val out = val::array();
        for (const ExplanationLine& line : explanation.lines) {
            val item = val::object();
            item.set("stage", std::string(ExplanationStageName(line.stage)));
            item.set("text", std::string(line.sentence()));
            item.set("colour", line.colour == ColourKey::Text ? std::string() : Hex(view.colours[line.colour]));
            out.call<void>("push", item);
        }
        return out;
    }

    // Column 1 of a list (0 instructions, 1 registers, 2 data) in the current format.
    val List(int key) const {
        val out = val::array();
        const NumberFormat format = view.options.numberFormat;
        const Memory* memory = sim.MemoryAt(key);
        if (key == 0) {
            const bool fields = view.options.showInstructionsInFields;
            for (uint64_t i = 0; i < InstructionRows; ++i)
                out.set(int(i), fields ? sim.InstructionFieldsText(i * 4)
                                       : FormatValue(memory ? memory->Read(i * 4) : 0, true, false, format));
            return out;
        }
        const uint64_t rows = key == 1 ? 32 : DataWords;
        const QuestionCell hidden = practice.HiddenCell(sim);
        for (uint64_t i = 0; i < rows; ++i)
            out.set(int(i), hidden.list == key && hidden.address == i
                                ? std::string("?")
                                : FormatValue(memory ? memory->Read(i) : 0, false, false, format));
        return out;
    }
    // Background of each instruction row: the colour of the stage that holds it.
    val InstructionColours() const {
        val out = val::array();
        for (uint64_t i = 0; i < InstructionRows; ++i) out.set(int(i), Hex(sim.InstructionColour(i * 4)));
        return out;
    }
    val Written(int key) const {
        val out = val::array();
        const uint64_t rows = key == 1 ? 32 : DataWords;
        for (uint64_t i = 0; i < rows; ++i)
            if (sim.WrittenInLastStep(key, i)) out.call<void>("push", double(i));
        return out;
    }
    double Pc() const {
        return sim.pc() && sim.pc()->port(PC::Output) ? double(uint32_t(sim.pc()->port(PC::Output)->value())) : 0;
    }

    // The pop-up for a point of the drawing in world units: the core's text, as the desktop shows it.
    val PopupAt(int mx, int my) const { return PopupObject(::PopupAt(sim, mx, my, view.options)); }

    // The inspector line for a point of the drawing in world units; the hint over nothing.
    std::string InspectAt(int mx, int my) {
        if (practice.HidesAt(sim, mx, my, view.options)) return HiddenValueText;
        const std::string_view line = readout.LineAt(sim, mx, my, view.options);
        return std::string(line.empty() ? Readout::Hint : line);
    }
    static std::string ReadoutHint() { return std::string(Readout::Hint); }

    // The pipeline diagram's extent: the kept cycles, the number of rows, and the rows of the
    // current cycle, so the page draws only what is in view and follows the clock as the window does.
    val DiagramShape() const {
        val out = val::object();
        out.set("first", double(diagram.firstCycle()));
        out.set("last", double(diagram.cycle()));
        out.set("rows", double(diagram.rows().size()));
        std::string note = DroppedCyclesNote(diagram);
        if (diagram.diverged() != 0) note += (note.empty() ? "" : " ") + DivergedSentence(diagram.diverged());
        out.set("note", note);
        const auto [first, last] = diagram.RowsIn(diagram.cycle());
        out.set("currentFirst", double(first));
        out.set("currentEnd", double(last));
        return out;
    }
    // Rows [fromRow, toRow) with their cells in cycles [fromCycle, toCycle], within what is kept.
    val DiagramRows(double fromRow, double toRow, double fromCycle, double toCycle) const {
        val rows = val::array();
        const auto list = diagram.rows();
        const size_t end = size_t(std::clamp(toRow, 0.0, double(list.size())));
        const uint64_t from = uint64_t(std::max(fromCycle, double(diagram.firstCycle())));
        const uint64_t to = uint64_t(std::clamp(toCycle, 0.0, double(diagram.cycle())));
        int shown = 0;
        for (size_t r = size_t(std::clamp(fromRow, 0.0, double(end))); r < end; ++r) {
            val row = val::object();
            row.set("address", double(list[r].address));
            row.set("text", RowText(list[r], sim));
            row.set("colour", Hex(view.colours[list[r].colour]));
            val cells = val::array(), marks = val::array();
            for (uint64_t cycle = from; cycle <= to; ++cycle) {
                const DiagramCell cell = diagram.CellAt(r, cycle);
                cells.set(int(cycle - from), CellText(cell, diagram.layout()));
                // What a marked cell means, as the window's tip and the runner's lines say it.
                marks.set(int(cycle - from), MarkedCellLine(list[r], cell, sim));
            }
            row.set("cells", cells);
            row.set("marks", marks);
            rows.set(shown++, row);
        }
        return rows;
    }
    // The kept cycles as the runner's fixed-width text diagram.
    std::string DiagramTextNow() const { return DiagramText(diagram, sim); }

    // Practice (sim/PracticeSession.h): the page's answer field is handed over as it is typed,
    // marked by the next Step; the question, the marking and the score come back in one object.
    void SetPractice(bool on) {
        practice.SetOn(on);
        practiceTyped.clear();
        FollowPractice();
    }
    void SetPracticeSeed(double seed) { practice.SetSeed(uint64_t(std::max(seed, 0.0))); }
    void PracticeType(const std::string& typed) { practiceTyped = typed.substr(0, 200); }
    double PracticeKinds() const { return double(practice.kinds()); }
    void SetPracticeKinds(double kinds) {
        preferences.practiceKinds = int(std::clamp(kinds, 0.0, double(EveryQuestionKind)));
        practice.SetKinds(QuestionKindSet(preferences.practiceKinds));
        FollowPractice();
    }
    static val PracticeKindLabels() {
        val out = val::array();
        for (int k = 0; k < QuestionKindCount; ++k) out.set(k, std::string(QuestionKindLabel(QuestionKind(k))));
        return out;
    }
    val PracticeState() {
        FollowPractice();
        val out = val::object();
        out.set("on", practice.on());
        out.set("result", practice.result());
        out.set("score", ScoreText(practice.rightCount(), practice.askedCount()));
        out.set("right", practice.rightCount());
        out.set("asked", practice.askedCount());
        out.set("step", double(sim.stepsSinceReset() + 1));
        out.set("asks", double(practice.asks()));
        if (const Question* q = practice.question(sim)) {
            out.set("kind", std::string(QuestionKindKey(q->kind)));
            out.set("ask", q->ask);
            out.set("choices", Strings(q->choices));
        }
        return out;
    }

    // The lines under the diagram, as the window's diagram window and the text diagram give
    // them: what the cells and the marks mean, each marked cell's line and the run's figures.
    val DiagramNotes() const {
        val out = val::object();
        out.set("cells", std::string(DiagramLegend(diagram.layout())));
        out.set("marks", std::string(DiagramMarksLegend));
        out.set("hazardLegend", std::string(HazardLegend));
        out.set("hazards", Strings(MarkedLines(diagram, sim)));
        out.set("figures", RunFiguresText(diagram.figures()));
        return out;
    }

    // The link that opens the page at this moment (the program running, its data, layout and
    // step) with the row at selectedAddress selected: {link}, or {problem} when it is too long.
    val MomentLinkNow(const std::string& base, int selectedAddress) const {
        val out = val::object();
        const std::optional<std::string> link = MomentLink(MomentOf(sim, uint64_t(std::max(selectedAddress, 0))), base);
        if (link)
            out.set("link", *link);
        else
            out.set("problem", std::string(MomentTooLong));
        return out;
    }
    // The moment in a link, loaded and run to its step as Parse and Step would: what Parse
    // returns, with the data words, layout, steps and row; {problem} when the link is no good,
    // and then nothing has changed.
    val OpenMoment(const std::string& link) {
        MomentRead read = ReadMoment(link);
        if (!read.moment) {
            val out = val::object();
            out.set("problem", read.problem);
            return out;
        }
        const Moment& moment = *read.moment;
        std::fill(words.begin(), words.end(), 0);
        for (const auto& [index, word] : moment.data) words[index] = word;
        SetLayout(int(moment.layout));
        sim.Parse(moment.program, words);
        val out = Parsed();
        saved = sim.DefinitionText();
        savedNotice = ExcessSavedNotice(sim.program(), SavedName);
        if (sim.program().ErrorCount() == 0) {
            goodSource = moment.program;
            goodWords = words;
        }
        for (uint64_t i = 0; i < moment.steps; ++i) sim.Step();
        out.set("badWords", val::array());
        out.set("data", DataWordsText());
        out.set("layout", int(moment.layout));
        out.set("steps", double(moment.steps));
        out.set("row", double(moment.row));
        return out;
    }

    // No program and every data word 0, as a fresh page starts, for a link that cannot be opened.
    val OpenEmpty() {
        std::fill(words.begin(), words.end(), 0);
        sim.LoadProgramText("Data:\n");
        sim.ResetLayout();
        goodSource.clear();
        goodWords.assign(DataWords, 0);
        saved = sim.DefinitionText();
        savedNotice.clear();
        val out = Parsed();
        out.set("badWords", val::array());
        return out;
    }

    // The application icon as RGBA pixels, for the manifest's icons.
    static val IconPixelsOf(int size) {
        const std::vector<uint8_t> pixels = IconPixels(std::clamp(size, 1, 1024), IconDesign::Alu);
        return val::global("Uint8Array").new_(val(emscripten::typed_memory_view(pixels.size(), pixels.data())));
    }

    // The page's pop-up, along the wires too (PopupAlongWiresAt), in the shape of PopupAt's.
    val PopupAlongWires(int mx, int my) const { return PopupObject(PopupAlongWiresAt(sim, mx, my, view.options)); }

    // Text Size, as the window's choice: 100, 150 or 200 percent, kept with the view preferences.
    int TextPercent() const { return preferences.textPercent; }
    void SetTextPercent(int percent) {
        preferences.textPercent = ViewSettings::ChosenTextPercent(percent);
        view.textScale = preferences.textPercent / 100.0;
    }
    static val TextPercents() {
        val out = val::array();
        for (int p : ViewSettings::TextPercents) out.call<void>("push", p);
        return out;
    }
    // The drawing's zoom, kept with the view preferences; not chosen: fitted to the pane.
    int ZoomPercent() const { return preferences.zoomPercent; }
    bool ZoomChosen() const { return preferences.zoomChosen; }
    void SetZoom(int percent, bool chosen) {
        preferences.zoomPercent =
            std::clamp(percent, ViewSettings::SmallestZoomPercent, ViewSettings::LargestZoomPercent);
        preferences.zoomChosen = chosen;
    }
    // The window's zoom steps and its fitted zoom, in percent.
    static int ZoomStep(int percent, bool in) {
        const ViewZoom at{percent / 100.0};
        return int(std::lround((in ? at.In() : at.Out()) * 100));
    }
    static int FittingZoom(int width, int height) { return int(ViewZoom::Fitting(width, height) * 1000) / 10; }

private:
    // A pop-up as the page shows it; the value a practice question asks about stays hidden.
    val PopupObject(const std::optional<Popup>& popup) const {
        val out = val::object();
        if (!popup || popup->empty()) return out;
        out.set("text", practice.Hides(sim, popup->component, popup->port) ? HiddenValueText : popup->text);
        out.set("left", popup->area.left), out.set("bottom", popup->area.bottom);
        out.set("right", popup->area.right), out.set("top", popup->area.top);
        out.set("component", popup->component != nullptr);
        return out;
    }

    static constexpr uint64_t InstructionRows = 512;
    static constexpr const char* ViewPath = "/corvane-view.conf";
    static constexpr const char* SavedName = "program.def";
    static constexpr const char* ExamplesFolder = "/examples/";

    // The question about the coming step, and its wire drawn as "?" until then.
    void FollowPractice() {
        practice.Follow(sim);
        const QuestionWire hidden = practice.HiddenWire(sim);
        view.hiddenValueComponent = hidden.component;
        view.hiddenValuePort = hidden.port;
    }

    void ApplyStore() {
        practice.SetKinds(QuestionKindSet(preferences.practiceKinds));
        view.colours = ColourTable::FromSettings(store);
        LoadDisplayOptions(store, view.options);
        view.showValues = preferences.showValues;
        view.textScale = ViewSettings::ChosenTextPercent(preferences.textPercent) / 100.0;
        // The components keep their colours from the table until told.
        sim.RefreshColours();
        const LayoutKind layout = ChosenLayout(store, preferences);
        if (sim.layout() != layout) sim.SetLayout(layout);
    }

    // The typed words as data memory keeps them; the rows of those that are no word, which read 0.
    val TakeWords(const std::string& data) {
        std::istringstream in(data);
        std::string line;
        val bad = val::array();
        int badCount = 0;
        for (uint64_t i = 0; i < DataWords; ++i) {
            const bool typed = bool(std::getline(in, line));
            words[i] = typed ? StoredDataWord(line) : 0;
            if (typed && !ParseDataWord(line)) {
                val item = val::object();
                item.set("index", double(i));
                item.set("notice", InvalidDataWordNotice(i, line));
                bad.set(badCount++, item);
            }
        }
        return bad;
    }
    static std::string Bytes(const val& array) {
        const std::vector<uint8_t> bytes = emscripten::convertJSArrayToNumberVector<uint8_t>(array);
        return std::string(bytes.begin(), bytes.end());
    }
    // The last program without errors again, run to the step it was at, as Back runs one again.
    void Reinstate(uint64_t steps) {
        sim.Parse(goodSource, goodWords);
        for (uint64_t i = 0; i < steps; ++i) sim.Step();
    }
    std::string DataWordsText() const {
        std::string text;
        for (uint64_t i = 0; i < DataWords; ++i) text += std::to_string(int32_t(uint32_t(words[i]))) + "\n";
        return text;
    }

    // The editor's text rewritten from the assembled lines, the lines to mark and the messages.
    val Parsed() {
        val out = val::object();
        shown.Clear();
        std::string text;
        val marked = val::array();
        int lineNumber = 0, markedCount = 0;
        for (const auto& [address, line] : sim.program().Lines()) {
            if (line.text.empty()) continue;
            std::string_view bytes = line.text;
            const bool broken = bytes.back() == '\n';
            if (broken) bytes.remove_suffix(1);
            text += shown.Show(bytes);
            if (broken) text += '\n';
            if (line.error || address > LastInstructionAddress) marked.set(markedCount++, lineNumber);
            ++lineNumber;
        }
        std::vector<std::string> messages;
        for (int k = 0; k < MaxMessages; ++k) {
            std::string message = sim.ErrorMessage(k);
            if (message.empty()) break;
            messages.push_back(std::move(message));
        }
        out.set("text", text);
        out.set("marked", marked);
        out.set("errors", sim.program().ErrorCount());
        out.set("messages", Strings(messages));
        out.set("cutNotice", shown.CutLinesNotice());
        out.set("excessNotice", ExcessLinesNotice(sim.program()));
        out.set("assembled", sim.assembled());
        return out;
    }

    Settings store;
    ViewSettings preferences;
    ViewState view;
    Simulator sim;
    PipelineDiagram diagram;
    ShownText shown;
    std::vector<int64_t> words;
    std::string goodSource;
    std::string saved = sim.DefinitionText();
    std::string savedNotice;
    std::vector<int64_t> goodWords = std::vector<int64_t>(DataWords, 0);
    Readout readout;
    PracticeSession practice;
    std::string practiceTyped;
};

EMSCRIPTEN_BINDINGS(corvane) {
    emscripten::class_<WebSession>("Session")
        .constructor<>()
        .function("readSettings", &WebSession::ReadSettings)
        .function("settingsText", &WebSession::SettingsText)
        .function("readViewSettings", &WebSession::ReadViewSettings)
        .function("viewSettingsText", &WebSession::ViewSettingsText)
        .function("showsValues", &WebSession::ShowsValues)
        .function("showValues", &WebSession::ShowValues)
        .function("colour", &WebSession::ColourOf)
        .function("setColour", &WebSession::SetColour)
        .function("flag", &WebSession::Flag)
        .function("setFlag", &WebSession::SetFlag)
        .function("resetSettings", &WebSession::ResetSettings)
        .function("layout", &WebSession::Layout)
        .function("format", &WebSession::Format)
        .function("parse", &WebSession::Parse)
        .class_function("isDataWord", &WebSession::IsDataWord)
        .function("loadDefinition", &WebSession::LoadDefinition)
        .class_function("examples", &WebSession::Examples)
        .function("loadExample", &WebSession::LoadExample)
        .function("definitionBytes", &WebSession::DefinitionBytes)
        .function("savedNotice", &WebSession::SavedNotice)
        .class_function("savedFileName", &WebSession::SavedFileName)
        .class_function("tooLargeFile", &WebSession::TooLargeFile)
        .class_function("maxProgramBytes", &WebSession::MaxProgramBytes)
        .function("setLayout", &WebSession::SetLayout)
        .function("step", &WebSession::Step)
        .function("stepInstruction", &WebSession::StepInstructionNow)
        .function("reset", &WebSession::Reset)
        .function("back", &WebSession::Back)
        .function("runToEnd", &WebSession::RunToEndNow)
        .function("steps", &WebSession::Steps)
        .function("finished", &WebSession::Finished)
        .function("atBreakpoint", &WebSession::AtBreakpointNow)
        .function("toggleBreakpoint", &WebSession::ToggleBreakpoint)
        .function("breakpoint", &WebSession::Breakpoint)
        .function("selectInstruction", &WebSession::SelectInstruction)
        .function("svg", &WebSession::Svg)
        .function("list", &WebSession::List)
        .function("instructionColours", &WebSession::InstructionColours)
        .function("written", &WebSession::Written)
        .function("pc", &WebSession::Pc)
        .function("popupAt", &WebSession::PopupAt)
        .function("inspectAt", &WebSession::InspectAt)
        .class_function("inspectorHint", &WebSession::ReadoutHint)
        .function("diagramShape", &WebSession::DiagramShape)
        .function("diagramRows", &WebSession::DiagramRows)
        .function("diagramText", &WebSession::DiagramTextNow)
        .function("explain", &WebSession::Explain)
        .function("setPractice", &WebSession::SetPractice)
        .function("setPracticeSeed", &WebSession::SetPracticeSeed)
        .function("practiceType", &WebSession::PracticeType)
        .function("practiceKinds", &WebSession::PracticeKinds)
        .function("setPracticeKinds", &WebSession::SetPracticeKinds)
        .class_function("practiceKindLabels", &WebSession::PracticeKindLabels)
        .function("practiceState", &WebSession::PracticeState)
        .function("diagramNotes", &WebSession::DiagramNotes)
        .function("momentLink", &WebSession::MomentLinkNow)
        .function("openMoment", &WebSession::OpenMoment)
        .function("openEmpty", &WebSession::OpenEmpty)
        .class_function("iconPixels", &WebSession::IconPixelsOf)
        .function("popupAlongWires", &WebSession::PopupAlongWires)
        .function("textPercent", &WebSession::TextPercent)
        .function("setTextPercent", &WebSession::SetTextPercent)
        .class_function("textPercents", &WebSession::TextPercents)
        .function("zoomPercent", &WebSession::ZoomPercent)
        .function("zoomChosen", &WebSession::ZoomChosen)
        .function("setZoom", &WebSession::SetZoom)
        .class_function("zoomStep", &WebSession::ZoomStep)
        .class_function("fittingZoom", &WebSession::FittingZoom);
}

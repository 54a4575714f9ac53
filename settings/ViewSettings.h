// The view preferences kept apart from corvane.conf: stage captions on the
// drawing, the stage explanations under it, the pipeline diagram window, the drawing's zoom, the
// text size, the pace of Play, the record of the hazard detection layout, the wire width, the values on the wires
// and the kinds of practice question.
// Same entry form
// ("key: 1;"), read over the defaults, written whole and atomically after every change.
#pragma once

#include <istream>
#include <string>

class ViewSettings {
public:
    static constexpr const char* FileName = "corvane-view.conf";

    // Reads the file at path when it exists; a file that is not a regular one or holds more
    // than SettingsFileLimit (64 KiB) leaves the defaults.
    explicit ViewSettings(std::string path = FileName);
    // Why the file could not be read, as a sentence to show; empty when it was read or did not exist.
    const std::string& loadProblem() const { return problem; }
    // A file that is there but could not be read whole is left as it is until the user's
    // word (AllowReplacing); Save writes nothing until then.
    bool keepsFile() const { return keep; }
    void AllowReplacing() { keep = false; }
    // Whether any preference differs from what the file gave at start (the defaults when it gave nothing).
    bool changedSinceRead() const { return Text() != textAtStart; }

    bool showCaptions = true;
    // The panel under the drawing that explains every stage in words.
    bool showExplanation = true;
    bool showDiagram = false;
    // The drawing's zoom: fitted to the window, or a percentage (100: one world unit is 4.6 x 5 pixels).
    static constexpr int SmallestZoomPercent = 25;
    static constexpr int LargestZoomPercent = 400;
    bool fitToWindow = false;
    int zoomPercent = 100;
    // Whether the user ever chose a zoom; until then a window larger than the drawing shows it fitted.
    bool zoomChosen = false;

    // Text on the drawing, its captions, the pop-ups and the diagram, in percent of the normal size.
    static constexpr int TextPercents[] = {100, 150, 200};
    int textPercent = 100;
    // The Text Size a stored percentage stands for: the largest of TextPercents not above it.
    static int ChosenTextPercent(int percent) {
        int chosen = TextPercents[0];
        for (int p : TextPercents)
            if (p <= percent) chosen = p;
        return chosen;
    }

    // Play's pace in tenths of a step per second: 0.5 to 20 steps per second.
    static constexpr int SlowestPlayTenths = 5;
    static constexpr int FastestPlayTenths = 200;
    int playTenths = 20;

    // The diagram window's place and size on the screen; Unplaced until it has been shown.
    static constexpr int Unplaced = -100000;
    int diagramX = Unplaced, diagramY = Unplaced;
    int diagramWidth = 0, diagramHeight = 0;
    // The diagram in a pane under the drawing instead of its own window, and the pane's height
    // in pixels (0 until the user drags it: a third of the drawing's column).
    bool diagramDocked = true;
    int diagramPaneHeight = 0;
    // The diagram's own zoom, in percent of its normal size.
    static constexpr int SmallestDiagramZoom = 50;
    static constexpr int LargestDiagramZoom = 400;
    int diagramZoomPercent = 100;

    // corvane.conf's Data Forwarding stands for the hazard detection layout (sim/LayoutChoice.h).
    bool hazardLayout = false;

    // Wires on the drawing at this many percent of their normal width (thicker for a projector).
    static constexpr int WirePercents[] = {100, 150, 200};
    int wirePercent = 100;

    // Each bold wire's value on the drawing (Layout > Show Values).
    bool showValues = false;

    // The kinds of practice question chosen in Options, one bit each (sim/Questions.h); all twelve at first.
    static constexpr int EveryPracticeKind = (1 << 12) - 1;
    int practiceKinds = EveryPracticeKind;

    // Entries over the current values; unknown keys and malformed entries are skipped,
    // numbers out of range are brought into it.
    void Read(std::istream& in);
    std::string Text() const;
    // False when the file could not be written or is kept (keepsFile); reason then says why.
    bool Save(std::string* reason = nullptr) const;
    const std::string& filePath() const { return path; }

private:
    std::string path;
    std::string problem;
    bool keep = false;
    std::string textAtStart;
};

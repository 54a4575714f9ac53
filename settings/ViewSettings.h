// The view preferences kept apart from corvane.conf: stage captions on the
// drawing, the pipeline diagram window and the drawing's zoom. Same entry form ("key: 1;"), read
// over the defaults, written whole and atomically after every change.
#pragma once

#include <istream>
#include <string>

class ViewSettings {
public:
    static constexpr const char* FileName = "corvane-view.conf";

    // Reads the file at path when it exists.
    explicit ViewSettings(std::string path = FileName);

    bool showCaptions = true;
    bool showDiagram = false;
    // The drawing's zoom: fitted to the window, or a percentage (100: one world unit is 4.6 x 5 pixels).
    static constexpr int SmallestZoomPercent = 25;
    static constexpr int LargestZoomPercent = 400;
    bool fitToWindow = false;
    int zoomPercent = 100;

    // Entries over the current values; unknown keys and malformed entries are skipped.
    void Read(std::istream& in);
    std::string Text() const;
    // False when the file could not be written; reason then says why.
    bool Save(std::string* reason = nullptr) const;

private:
    std::string path;
};

// How the drawing is shown (its zoom, or fitted to the window), kept in a small
// file of its own beside corvane.conf, which keeps exactly its own entries.
#pragma once

#include <istream>
#include <string>

struct ViewOptions {
    static constexpr const char* FileName = "corvane-view.conf";
    static constexpr int SmallestZoomPercent = 25;
    static constexpr int LargestZoomPercent = 400;

    bool fitToWindow = false;
    int zoomPercent = 100;  // 100: one world unit is 4.6 x 5 pixels

    // Entries of the stream over the current values; unknown keys and malformed
    // lines are skipped, a zoom outside the range is brought into it.
    void Read(std::istream& in);
    // Reads path when it exists; the defaults stay otherwise.
    void Load(const std::string& path);
    std::string Text() const;
    // Writes path atomically; false with the reason when it could not.
    bool Save(const std::string& path, std::string* reason = nullptr) const;
};

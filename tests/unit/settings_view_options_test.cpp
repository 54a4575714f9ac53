// The view-options file: what it keeps, and what it does with bad entries.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "settings/ViewOptions.h"

// Each row goes through a string stream, so the test needs no file. A number that parses but lies
// outside 25 to 400 moves to the nearer end, while text that does not parse as a number leaves the
// default of 100.
TEST(ViewOptions, ReadsItsEntriesAndSkipsWhatItCannotUse) {
    struct Case {
        const char* text;
        bool fit;
        int zoom;
        const char* why;
    };
    const Case cases[] = {
        {"fittowindow: 1;\nzoompercent: 150;\n", true, 150, "both entries"},
        {"zoompercent: 9999;\n", false, 400, "a zoom past the largest is brought into range"},
        {"zoompercent: -5;\n", false, 25, "and below the smallest"},
        {"fittowindow: 2;\nzoompercent: 12x;\nzoom: 300;\nfittowindow 1;\n", false, 100, "malformed lines keep the defaults"},
        {"zoompercent: 99999999999999999999999;\n", false, 100, "a number that does not fit is malformed"},
        {"  fittowindow : 1 ;\r\n", true, 100, "spaces and a carriage return"},
        {"", false, 100, "an empty file"},
    };
    for (const Case& c : cases) {
        // New options for every row: the expected 100 and false are then the defaults, not values
        // left by the row before.
        ViewOptions options;
        std::istringstream in(c.text);
        options.Read(in);
        EXPECT_EQ(options.fitToWindow, c.fit) << c.why;
        EXPECT_EQ(options.zoomPercent, c.zoom) << c.why;
    }
}

TEST(ViewOptions, WhatIsSavedIsReadBack) {
    unittest::TempFolder folder;
    const std::string path = (folder.path() / ViewOptions::FileName).string();
    ViewOptions missing;
    // Nothing has been saved yet, so this load finds no file and must keep the defaults.
    missing.Load(path);
    EXPECT_FALSE(missing.fitToWindow);
    EXPECT_EQ(missing.zoomPercent, 100);

    ViewOptions saved;
    saved.fitToWindow = true;
    // Both values differ from the defaults, so a load that did nothing would fail below.
    saved.zoomPercent = 175;
    ASSERT_TRUE(saved.Save(path));
    ViewOptions loaded;
    loaded.Load(path);
    EXPECT_TRUE(loaded.fitToWindow);
    EXPECT_EQ(loaded.zoomPercent, 175);

    std::string reason;
    // The parent folder does not exist, so the file cannot be created.
    EXPECT_FALSE(saved.Save((folder.path() / "no-such-folder" / "x.conf").string(), &reason));
    EXPECT_FALSE(reason.empty());
}

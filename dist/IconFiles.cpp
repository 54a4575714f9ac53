// corvane-icon-files FOLDER SIZE...: writes FOLDER/SIZExSIZE/apps/corvane.png
// for each size, drawn by the code that draws the window icons, so the
// desktop shows the same picture as the window's title bar.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include "ui/Icons.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: corvane-icon-files FOLDER SIZE...\n");
        return 1;
    }
    wxInitializer wx;
    if (!wx.IsOk()) return 1;
    wxImage::AddHandler(new wxPNGHandler);
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "corvane-icon-files: bad size '%s'\n", argv[i]);
            return 1;
        }
        const std::string dir = std::string(argv[1]) + "/" + argv[i] + "x" + argv[i] + "/apps";
        if (!wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) ||
            !ApplicationIcon(size).SaveFile(dir + "/corvane.png", wxBITMAP_TYPE_PNG)) {
            std::fprintf(stderr, "corvane-icon-files: cannot write %s/corvane.png\n", dir.c_str());
            return 1;
        }
    }
    return 0;
}

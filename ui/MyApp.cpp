#include "ui/MyApp.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/MyFrame.h"

namespace {

void PrintAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                 const wxString& message) {
    std::fprintf(stderr, "wx assertion failed: %s:%d in %s: %s %s\n", file.utf8_str().data(), line,
                 function.utf8_str().data(), condition.utf8_str().data(), message.utf8_str().data());
}

}  // namespace

void InstallPrintingAssertHandler() { wxSetAssertHandler(PrintAssert); }

bool MyApp::OnInit() {
    InstallPrintingAssertHandler();
    int argcCopy = argc;
    // glutInit may rearrange the vector it is given; wx keeps its own.
    std::vector<char*> args;
    std::vector<std::string> storage;
    for (int i = 0; i < argc; ++i) storage.push_back(argv[i].ToStdString());
    for (auto& s : storage) args.push_back(s.data());
    args.push_back(nullptr);
    glutInit(&argcCopy, args.data());

    frame = new MyFrame("Corvane", wxPoint(50, 50), wxSize(450, 340));
    frame->Show(true);
    // Window managers take the maximised state reliably only from a shown window, and
    // the frame may already count itself maximised from before it was shown.
    frame->Maximize(true);
    SetTopWindow(frame);
    frame->AfterShow();
    // The desktop launcher could not make or enter the settings folder and started
    // Corvane in a temporary one; it says why here, where a user started from a menu sees it.
    if (const char* problem = std::getenv("CORVANE_FOLDER_PROBLEM"); problem && *problem)
        frame->TellSettingsProblem("Corvane could not use its settings folder (" + wxString::FromUTF8(problem).Trim() +
                                   "). It was started in the temporary folder " + wxGetCwd() +
                                   " instead, where settings are kept only until the computer restarts.");
    return true;
}

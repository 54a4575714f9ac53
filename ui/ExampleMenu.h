// File > Open Example: the example programs with their lines from the README beside them.
#pragma once

#include <functional>

#include <wx/string.h>

class wxFrame;
class wxMenu;

// The examples folder: the working folder's examples/ when it has the README, else the
// installed one, else the source tree's; empty when none is found.
wxString ExamplesFolder(const wxString& workingFolder, const wxString& installedFolder);

// Appends the submenu to the File menu; choosing an entry calls open with the file's path.
// Without an examples folder the submenu holds one disabled line saying so.
void AddExampleMenu(wxMenu* fileMenu, wxFrame* frame, const wxString& folder,
                    std::function<void(const wxString&)> open);

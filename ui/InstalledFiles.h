// Where an installed Corvane finds its help book and example programs when
// the working folder has none of its own. A build tree has no installed
// folder, and everything is looked up in the working folder as always.
#pragma once

#include <utility>

#include <wx/string.h>

// share/corvane beside the running program's bin folder; empty when absent.
wxString InstalledDataFolder();

// The help book to add: "Corvane.htb" as a bare name when the working folder
// holds one or nothing is installed, otherwise the installed book.
wxString HelpBookFile(const wxString& workingFolder, const wxString& installedFolder);

// Whether the help viewer may open path: a regular file of at most 64 MiB, so a pipe
// or a device under the book's name cannot keep the window from starting.
bool UsableHelpBook(const wxString& path);

// The folder the first Load dialog opens in: the examples folder (installed or the
// source tree's, as File > Open Example finds it) when the working folder holds no
// .def file; empty means the working folder.
wxString FirstLoadFolder(const wxString& workingFolder, const wxString& examplesFolder);

// Sends only the first Load dialog to the examples; later ones open where the
// toolkit left off.
class LoadFolderChoice {
public:
    explicit LoadFolderChoice(wxString examplesFolder) : examples(std::move(examplesFolder)) {}
    // The folder for the next Load dialog; empty means where the toolkit left off.
    wxString Next(const wxString& workingFolder);

private:
    wxString examples;
    bool offered = false;
};

// Where an installed Corvane finds its help book and example programs when
// the working folder has none of its own. A build tree has no installed
// folder, and everything is looked up in the working folder as always.
#pragma once

#include <wx/string.h>

// share/corvane beside the running program's bin folder; empty when absent.
wxString InstalledDataFolder();

// The help book to add: "Corvane.htb" as a bare name when the working folder
// holds one or nothing is installed, otherwise the installed book.
wxString HelpBookFile(const wxString& workingFolder, const wxString& installedFolder);

// The folder the first Load dialog opens in: the installed examples when the
// working folder holds no .def file; empty means the working folder.
wxString FirstLoadFolder(const wxString& workingFolder, const wxString& installedFolder);

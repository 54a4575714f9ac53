/*
 * Decides where the help book and the first Load dialog look, by testing what is on disk at the
 * time of the call. The installed folder is worked out from the running program's own path; the
 * working folder has precedence over it and over the examples. Not finding something is no error:
 * the functions fall back to a bare name or an empty string.
 */
#include "ui/InstalledFiles.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include "settings/ReadFile.h"

#ifndef CORVANE_DATA_FROM_BIN
#define CORVANE_DATA_FROM_BIN "../share/corvane"
#endif

wxString InstalledDataFolder() {
    const wxString bin = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    // With the program in /usr/bin and the default above, /usr/bin/../share/corvane becomes
    // /usr/share/corvane.
    wxFileName folder = wxFileName::DirName(bin + "/" + CORVANE_DATA_FROM_BIN);
    folder.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return folder.DirExists() ? folder.GetPath() : wxString();
}

bool UsableHelpBook(const wxString& path) {
    std::string reason;
    return CheckRegularFile(std::string(path.fn_str()), {size_t(64) << 20, "a help book"}, reason) == FileRead::Done;
}

wxString HelpBookFile(const wxString& workingFolder, const wxString& installedFolder) {
    const wxString name = "Corvane.htb";
    if (UsableHelpBook(wxFileName(workingFolder, name).GetFullPath()) || installedFolder.empty()) return name;
    const wxFileName installed(installedFolder, name);
    return UsableHelpBook(installed.GetFullPath()) ? installed.GetFullPath() : name;
}

wxString FirstLoadFolder(const wxString& workingFolder, const wxString& examplesFolder) {
    if (examplesFolder.empty()) return "";
    const wxFileName examples = wxFileName::DirName(examplesFolder);
    if (!examples.DirExists()) return "";
    wxLogNull quiet;  // an unreadable working folder is no reason for a message box
    wxDir working(workingFolder);
    wxString ignored;
    // One match is enough to stay in the working folder. A folder that cannot be opened counts as
    // having none.
    if (working.IsOpened() && working.GetFirst(&ignored, "*.def", wxDIR_FILES)) return "";
    return examples.GetPath();
}

wxString LoadFolderChoice::Next(const wxString& workingFolder) {
    if (offered) return "";
    // Set before the lookup, so the first call uses up the offer even when it yields an empty
    // string.
    offered = true;
    return FirstLoadFolder(workingFolder, examples);
}

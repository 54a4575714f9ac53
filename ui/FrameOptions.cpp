// Edit > Options.
#include "ui/MyFrame.h"

// The Options dialog arrives with its own file; until then the command only
// keeps its promise that the settings file is written.
void MyFrame::OnOptions(wxCommandEvent&) { Settings::Instance().Save(); }

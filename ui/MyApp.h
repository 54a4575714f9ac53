// The application object: GLUT for the drawing's text, then the main window.
#pragma once

#include <wx/app.h>

class MyFrame;

class MyApp : public wxApp {
public:
    bool OnInit() override;

private:
    MyFrame* frame = nullptr;
};

// Failed toolkit assertions are printed to standard error instead of opening
// a dialog that would stop an unattended run.
void InstallPrintingAssertHandler();

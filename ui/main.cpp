/*
 * wxIMPLEMENT_APP supplies the program's entry point, which creates and runs a MyApp.
 */
#include "ui/MyApp.h"

wxIMPLEMENT_APP(MyApp);

// GTK sends no menu event when the user picks a radio item that is already
// checked; these items send one anyway, by mouse and keyboard alike.
#pragma once

class wxMenuItem;

void SendEventWhenRechosen(wxMenuItem* item);

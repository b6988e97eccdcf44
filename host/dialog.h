// The host's settings menu: the main dialog, the about box, the screen and keyboard dialogs.
// They edit DialogParams, a working copy of the settings, which only Okay carries over.
#pragma once
#include "host/configuration.h"
#include "host/sdlgui.h"

// The working copy of the settings that the dialogs edit.
extern HostConfiguration DialogParams;

extern DialogObject maindlg[];
extern DialogObject aboutdlg[];
extern DialogObject screendlg[];
extern DialogObject keyboarddlg[];

// The menu (short-cut F12): 1 when the changes were applied. A Quit chosen in the menu, or a
// quit event while it is open, ends the process with exit code 0.
int Dialog_DoProperty();
// 1 when left with Okay; 0 with Cancel, Quit, a quit event, or when the font is unusable.
int Dialog_MainDlg();
void Dialog_ScreenDlg();
void Dialog_KeyboardDlg();
// Applies DialogParams: settings, key remap table and full-screen mode.
void Dialog_CopyDialogParamsToConfiguration();

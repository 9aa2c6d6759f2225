/*
 * Holds two menu handlers of the main window, both with empty bodies.
 */
#include "ui/frmMain.h"

void frmMain::mnuViewRandomize_Click() {}
void frmMain::mnuFileMerge_Click() {}

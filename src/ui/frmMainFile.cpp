/*
 * Holds menu handlers; Exit calls close, whose closeEvent then asks Form_QueryUnload.
 */
#include "ui/frmMain.h"

void frmMain::mnuFileNew_Click() {}
void frmMain::mnuFileOpen_Click() {}
void frmMain::mnuFileSave_Click() {}
void frmMain::mnuFileExit_Click() { close(); }
void frmMain::mnuViewExternal_Click() {}
bool frmMain::Form_QueryUnload() { return true; }

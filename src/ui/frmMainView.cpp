/*
 * Creates and frees the window's ViewState and holds empty view handlers.
 */
#include "ui/frmMain.h"

struct frmMain::ViewState {
};

void frmMain::createView()
{
    m_view = new ViewState;
}

void frmMain::destroyView()
{
    delete m_view;
    // Deleting null does nothing, so a second call is harmless.
    m_view = nullptr;
}

void frmMain::refreshView() {}
void frmMain::mnuTypes_Click(int) {}
void frmMain::mnuSideOptionA_Click(int) {}
void frmMain::mnuSideOption_Click(int) {}
void frmMain::addSideItems() {}

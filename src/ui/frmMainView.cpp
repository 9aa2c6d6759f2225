#include "ui/frmMain.h"

struct frmMain::ViewState {
};

void frmMain::createView()
{
    m_view = std::make_unique<ViewState>();
}

void frmMain::destroyView()
{
    m_view.reset();
}

void frmMain::refreshView() {}
void frmMain::mnuTypes_Click(int) {}
void frmMain::mnuSideOptionA_Click(int) {}
void frmMain::mnuSideOption_Click(int) {}
void frmMain::addSideItems() {}

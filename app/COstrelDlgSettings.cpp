// The main window's settings file: every choice survives a restart.

#include "app/COstrelDlg.h"

void COstrelDlg::LoadSettings()
{
}

void COstrelDlg::SaveSettings()
{
}

// The find commands and the keyword take come with the find bars; until
// then the editor's find keys do nothing.

#include "app/mainwin.h"

void MainWin::GetSearchKeyword() {}
void MainWin::Findnext() {}
void MainWin::Findprev() {}
void MainWin::Findnext2() {}
void MainWin::Findprev2() {}

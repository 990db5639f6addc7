#include "core/editor/colsmode.h"

ColsMode::ColsMode(TextEdit* edit, QObject* parent) : QObject(parent), m_edit(edit)
{
}

ColsMode::~ColsMode()
{
    emit ColsAreaChanged(-1, -1);
}

void ColsMode::SetArea() {}
void ColsMode::ShowArea() {}
void ColsMode::RefreshArea() {}
void ColsMode::InsertText(const QString&, bool) {}
void ColsMode::KeyPress(QKeyEvent*, const QString&) {}
void ColsMode::SelectArea() {}
void ColsMode::InsertWord() {}
void ColsMode::InsertNumber() {}
void ColsMode::DeleteWord(int) {}
void ColsMode::DeleteToLineEdge(int) {}
void ColsMode::AlignWord() {}
void ColsMode::AppendWord() {}
void ColsMode::Swap() {}
void ColsMode::InsertNumberAdd() {}
void ColsMode::AlignLineEnd() {}

/*
 * Builds the compare window in two stages and passes on what happens in it. The constructor sets
 * up an empty stack, a progress bar and a close button, then leaves the rest to a timer. When that
 * fires, slotIdle creates the compare widget, connects its signals and runs the compare, whose
 * progress comes back through the slots here. The close button and Escape both end in closeEvent,
 * where the window's fate is decided.
 */
#include "compare/comparedialog.h"

#include "compare/compareeditor.h"
#include "compare/comparesettings.h"
#include "compare/comparewidget.h"
#include "compare/comparewindowframe.h"
#include "compare/grephandoff.h"
#include "core/widgets/dialogdefault.h"
#include "core/widgets/screenfit.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

CompareDialog::CompareDialog(const QString& left, const QString& right, int leftLine_, int rightLine_,
    QWidget* parent)
    : QDialog(parent)
    , leftFile(left)
    , rightFile(right)
    , leftLine(leftLine_)
    , rightLine(rightLine_)
{
    setObjectName(QStringLiteral("CompareDialog"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("Tab1 と Tab2 のカーソル以降を比較"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(4);
    grid->setContentsMargins(4, 4, 4, 4);
    stackWidget = new QStackedWidget(this);
    stackWidget->setObjectName(QStringLiteral("stackWidget"));
    stackWidget->addWidget(new QWidget);
    stackWidget->addWidget(new QWidget);
    grid->addWidget(stackWidget, 0, 0, 1, 3);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setFixedWidth(200);
    progressBar->setValue(24);
    grid->addWidget(progressBar, 1, 1);
    btnClose = new QPushButton(QStringLiteral("終了"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setMaximumWidth(100);
    // Never the first focus: a Space meant for the text would end the program.
    btnClose->setFocusPolicy(Qt::ClickFocus);
    grid->addWidget(btnClose, 1, 2);
    // Connects on_btnClose_clicked by name, so the button must already exist as a child with its
    // object name set.
    QMetaObject::connectSlotsByName(this);
    DialogDefault::pressNothingOnReturn(this);

    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    resize(ScreenFit::boundedSize(this, CompareSettings::Instance()->mekkelsize));
    // With this as the context object, the timer does nothing if the dialog is destroyed first.
    QTimer::singleShot(100, this, &CompareDialog::slotIdle);
}

void CompareDialog::slotIdle()
{
    // A second call would otherwise build another widget and run the compare again.
    if (compareWidget)
        return;
    compareWidget = new CompareWidget(leftFile, rightFile, true, stackWidget);
    connect(compareWidget, &CompareWidget::GrepPathExec, this, &CompareDialog::GrepPathExec);
    connect(compareWidget, &CompareWidget::DiffTextCount, this, &CompareDialog::onDiffTextCount);
    connect(compareWidget, &CompareWidget::DiffProgressValue, this, &CompareDialog::onDiffProgressValue);
    progressBar->hide();
    stackWidget->insertWidget(0, compareWidget);
    // Inserting at or before the current page keeps the old page current and moves its index up,
    // so the blank page would stay in front without this.
    stackWidget->setCurrentIndex(0);
    // The compare widget widens the window to what its bars need; where the
    // window manager put it, that may run off the screen.
    ScreenFit::keepOnScreen(this);
    progressBar->show();
    progressBar->setValue(0);
    // Both lines go in one lower than the constructor got them: 1 becomes 0. The signals are
    // connected by now, so progress sent during the run reaches the bar.
    compareWidget->RunAndJump(leftLine - 1, rightLine - 1);
    progressBar->hide();
    // The keys go to the text from the start (the run disabled the widget,
    // which took any focus away).
    compareWidget->LeftEditor()->setFocus(Qt::OtherFocusReason);
}

void CompareDialog::onDiffTextCount(int linecnt)
{
    CompareWindowFrame::startProgress(progressBar, &progressMaximum, linecnt);
}

void CompareDialog::onDiffProgressValue(int value)
{
    CompareWindowFrame::progress(progressBar, progressMaximum, value);
}

void CompareDialog::GrepPathExec(QString keyword, QString path)
{
    GrepHandOff::searchFolderOf(this, keyword, path);
}

void CompareDialog::on_btnClose_clicked()
{
    close();
}

void CompareDialog::reject()
{
    // Escape closes the help windows first, and the window only when none
    // are open.
    if (compareWidget && compareWidget->CloseHelp())
        return;
    // QDialog::reject would hide the window without a close event, skipping closeEvent.
    close();
}

// The base handler is left out because it calls reject, which would call close again.
// compareWidget is still null if the window closes before slotIdle has run.
void CompareDialog::closeEvent(QCloseEvent* event)
{
    if (CompareWindowFrame::close(this, compareWidget))
        event->accept();
    else
        event->ignore();
}

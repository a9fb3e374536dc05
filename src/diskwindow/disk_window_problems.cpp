// The disk window's Problems panel: made when first needed, filled from the
// catalogue's problems, shown by Check Image.
#include "disk_window.h"
#include "disk_window_shared.h"
#include "reason_text.h"

#include <QDockWidget>
#include <QListWidget>
#include <QStatusBar>

QDockWidget *DiskWindow::ProblemsDock()
{
    MakeProblemsPanel();
    return problemsDock_;
}

QListWidget *DiskWindow::ProblemsList()
{
    MakeProblemsPanel();
    return problemsList_;
}

void DiskWindow::MakeProblemsPanel()
{
    // Both accessors come through here, so the panel is made once and their pointers are set when
    // they return.
    if (problemsDock_)
        return;
    problemsDock_ = new QDockWidget(tr("Problems"), this);
    problemsDock_->setObjectName(QStringLiteral("problemsDock"));
    problemsList_ = new QListWidget(problemsDock_);
    problemsList_->setObjectName(QStringLiteral("problemsList"));
    problemsDock_->setWidget(problemsList_);
    // Hidden before it joins the shown window, which would show it otherwise.
    problemsDock_->hide();
    addDockWidget(Qt::BottomDockWidgetArea, problemsDock_);
    ui_.viewMenu->addAction(problemsDock_->toggleViewAction());
    // Earlier calls returned at once for want of a list, so the problems already known are filled
    // in now.
    UpdateProblems();
}

void DiskWindow::UpdateProblems()
{
    if (!problemsList_)
        return; // filled when it is made
    // Without a document the list stays empty; "No problems found." is kept for an image that was
    // really checked.
    problemsList_->clear();
    if (!document_)
        return;
    for (const disk::DiskProblem &problem : document_->Catalogue().problems) {
        const QString text = ReasonText(problem.reason);
        // A problem with no path is shown by its reason alone, without a leading colon.
        problemsList_->addItem(problem.path.empty() ? text
                                                       : QString::fromStdString(problem.path) + QStringLiteral(": ") + text);
    }
    if (document_->Catalogue().problems.empty())
        problemsList_->addItem(tr("No problems found."));
}

void DiskWindow::CheckImage()
{
    if (!document_)
        return;
    // Reads the image again first, so the check covers the file as it is now. The count below must
    // be taken after this, from the new catalogue.
    Reload();
    // Called through the accessor because the panel may not have been made yet.
    ProblemsDock()->show();
    const std::size_t count = document_->Catalogue().problems.size();
    statusBar()->showMessage(count == 0 ? tr("The check finds no problems.")
                                        : tr("The check finds %n problem(s).", nullptr, static_cast<int>(count)));
}

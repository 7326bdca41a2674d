/*
 * Carries out the edit, find, print and window actions on whichever view is active when the action
 * fires, so no view is remembered between commands. UpdateViewActions sets which actions are
 * shown, enabled and checked, and has to be called again when the view, its selection or its undo
 * state changes. Print, preview and page setup share one printer object, so a choice made in one
 * holds for the others. PrintFile works apart from them, with its own printer and no dialog.
 */
#include "workbench/ui/ViewCommands.h"

#include <Qsci/qsciprinter.h>

#include <QAction>
#include <QMdiArea>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QDir>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#include "workbench/ui/DocumentArea.h"
#include "workbench/ui/FindReplaceDialogs.h"
#include "workbench/ui/QuorbelCommands.h"
#include "workbench/ui/QuorbelDocument.h"
#include "workbench/ui/QuorbelPrompts.h"
#include "workbench/ui/QuorbelText.h"
#include "workbench/ui/QuorbelView.h"
#include "workbench/SearchWord.h"
#include "workbench/WorkbenchPaths.h"

using Command = QuorbelCommand;

ViewCommands::ViewCommands(QWidget* window, DocumentArea& documents, const QuorbelActions& actions)
    : m_window(window), m_documents(documents), m_actions(actions), m_printer(std::make_unique<QsciPrinter>())
{
    m_printer->setColorMode(QPrinter::GrayScale);
    // The slot may be a member function or a lambda; connect takes both with this as the context,
    // which ends the connection when this object goes.
    auto on = [this](Command command, auto slot) { connect(m_actions(command), &QAction::triggered, this, slot); };
    auto onView = [this](Command command, auto member) {
        connect(m_actions(command), &QAction::triggered, this, [this, member] {
            // Tested at each trigger, since an action may fire when no view is open.
            if (QuorbelView* view = m_documents.ActiveView())
                member(*view);
        });
    };
    onView(Command::Undo, [](QuorbelView& view) { view.undo(); });
    onView(Command::Redo, [](QuorbelView& view) { view.redo(); });
    onView(Command::Cut, [](QuorbelView& view) { view.cut(); });
    onView(Command::Copy, [](QuorbelView& view) { view.copy(); });
    onView(Command::Paste, [](QuorbelView& view) { view.paste(); });
    onView(Command::SelectAll, [](QuorbelView& view) { view.selectAll(true); });
    onView(Command::WordHelp, [](QuorbelView& view) { view.WordHelp(); });
    // Qt flips the mark of a checkable action before triggered is sent, so OnReadOnly goes by the
    // document's state, not by the mark. The connection is to triggered rather than toggled, so
    // the setChecked calls in UpdateViewActions do not call OnReadOnly again.
    m_actions(Command::ReadOnly)->setCheckable(true);
    on(Command::ReadOnly, &ViewCommands::OnReadOnly);
    on(Command::Find, &ViewCommands::OnFind);
    on(Command::FindNext, &ViewCommands::OnFindNext);
    on(Command::Replace, &ViewCommands::OnReplace);
    on(Command::Print, &ViewCommands::OnPrint);
    on(Command::PrintPreview, &ViewCommands::OnPrintPreview);
    on(Command::PrintSetup, &ViewCommands::OnPrintSetup);
    on(Command::NewWindow, [this] { m_documents.NewWindow(); });
    on(Command::Cascade, [this] { m_documents.Area()->cascadeSubWindows(); });
    on(Command::Tile, [this] { m_documents.Area()->tileSubWindows(); });
}

ViewCommands::~ViewCommands() = default;

// Works in two passes: first everything follows whether there is a document, then the commands
// that depend on the selection, the undo history or write access are narrowed. The order matters,
// because the first pass enables them all.
void ViewCommands::UpdateViewActions()
{
    QuorbelView* view = m_documents.ActiveView();
    QuorbelDocument* document = view ? view->Document() : nullptr;
    const bool hasDocument = document != nullptr;
    for (Command command : {Command::Close, Command::Save, Command::SaveAs, Command::Print, Command::PrintPreview})
        m_actions(command)->setVisible(hasDocument);
    for (Command command : {Command::Cut, Command::Copy, Command::Paste, Command::Save, Command::Print,
                            Command::WordHelp, Command::SearchWord, Command::Undo, Command::Redo,
                            Command::SelectAll, Command::ReadOnly, Command::Find, Command::FindNext,
                            Command::Replace, Command::NewWindow, Command::Cascade, Command::Tile})
        m_actions(command)->setEnabled(hasDocument);
    // The first pass has already disabled the commands; only the check mark is left to clear.
    if (view == nullptr) {
        m_actions(Command::ReadOnly)->setChecked(false);
        return;
    }
    // Write access is asked of the view, while the check mark below shows the document's own flag.
    // In a read-only view with text selected, Copy is enabled but Cut, Paste, Undo and Redo are
    // not.
    const bool writable = !view->isReadOnly();
    m_actions(Command::Cut)->setEnabled(writable && view->hasSelectedText());
    m_actions(Command::Copy)->setEnabled(view->hasSelectedText());
    m_actions(Command::Paste)->setEnabled(writable);
    m_actions(Command::Undo)->setEnabled(writable && view->isUndoAvailable());
    m_actions(Command::Redo)->setEnabled(writable && view->isRedoAvailable());
    m_actions(Command::ReadOnly)->setChecked(document->IsReadOnly());
}

void ViewCommands::OnReadOnly()
{
    QuorbelDocument* document = m_documents.ActiveDocument();
    if (document == nullptr)
        return;
    if (document->IsReadOnly()) {
        document->SetReadOnly(false);
    } else {
        document->SetReadOnly(true);
        // Shown only when the protection is switched on; switching it off is silent.
        PromptsInUse().ShowMessage(kReadOnlyText, "", WorkbenchUi::Icon::Information);
    }
    // Brings the mark and the editing commands in line with the new state, as the click has
    // already moved the mark by itself.
    UpdateViewActions();
}

void ViewCommands::OnFind()
{
    QuorbelView* view = m_documents.ActiveView();
    if (view == nullptr)
        return;
    // The dialog holds a reference to this view and lives on the stack, so it is gone when the
    // command returns.
    FindDialog dialog(*view, m_window);
    PromptsInUse().ExecDialog(dialog);
}

void ViewCommands::OnFindNext()
{
    QuorbelView* view = m_documents.ActiveView();
    if (view == nullptr)
        return;
    // With nothing searched for yet there is no text to repeat, so the command opens the Find
    // dialog instead.
    if (theSearchState.lastFind.text.empty()) {
        OnFind();
        return;
    }
    FindNextInView(*view);
}

void ViewCommands::OnReplace()
{
    QuorbelView* view = m_documents.ActiveView();
    if (view == nullptr)
        return;
    ReplaceDialog dialog(*view, m_window);
    PromptsInUse().ExecDialog(dialog);
}

void ViewCommands::OnPrint()
{
    QuorbelView* view = m_documents.ActiveView();
    if (view == nullptr)
        return;
    QPrintDialog dialog(m_printer.get(), m_window);
    // The dialog writes its choices into m_printer, so an accepted dialog needs nothing copied
    // before printing.
    if (PromptsInUse().ExecDialog(dialog) == QDialog::Accepted)
        m_printer->printRange(view);
}

void ViewCommands::OnPrintPreview()
{
    QuorbelView* view = m_documents.ActiveView();
    if (view == nullptr)
        return;
    QPrintPreviewDialog dialog(m_printer.get(), m_window);
    // The preview asks for its pages again when the layout changes, for instance on a switch to
    // landscape, so this may run several times for one dialog. The connection ends with the
    // dialog, before the captured view pointer goes out of use.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this, view] { m_printer->printRange(view); });
    PromptsInUse().ExecDialog(dialog);
}

void ViewCommands::OnPrintSetup()
{
    // Needs no view: the page layout goes into m_printer and serves later prints and previews.
    QPageSetupDialog dialog(m_printer.get(), m_window);
    PromptsInUse().ExecDialog(dialog);
}

bool ViewCommands::PrintFile(const QString& path, QString* pdfPath)
{
    // Must be asked before the file is opened, since afterwards the document is found in either
    // case.
    const bool wasOpen = m_documents.FindDocument(path) != nullptr;
    QuorbelView* view = m_documents.OpenDocumentFile(path);
    if (view == nullptr)
        return false;
    // A fresh printer, so the layout and printer chosen in the dialogs do not affect this job.
    QsciPrinter printer;
    printer.setColorMode(QPrinter::GrayScale);
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    QString pdf;
    // Without a default printer the output is a PDF beside the source. Only the last extension is
    // replaced: /work/main.c gives /work/main.pdf, and /work/a.b.c gives /work/a.b.pdf.
    if (defaultPrinter.isNull()) {
        const QFileInfo file(path);
        pdf = file.absolutePath() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(".pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    } else {
        printer.setPrinterName(defaultPrinter.printerName());
    }
    printer.setDocName(view->Document()->Title());
    // The printer opens its file by a UTF-8 name: beside a file whose name is not UTF-8 the PDF is
    // made under a temporary name, then moved into place by its bytes.
    const std::string pdfBytes = PathFromQt(pdf);
    // Qt puts random letters in place of the XXXXXX and removes the file when this object is
    // destroyed, so it has to live until the copy below is done.
    QTemporaryFile staged(QDir::tempPath() + QStringLiteral("/quorbel-XXXXXX.pdf"));
    // The order of the tests matters: open() creates the file, and is reached only for a PDF whose
    // name is not UTF-8. If it fails, the printer keeps the name set above.
    const bool byBytes = !pdf.isEmpty() && !IsUtf8Name(pdfBytes) && staged.open();
    if (byBytes)
        printer.setOutputFileName(staged.fileName());
    printer.printRange(view);
    if (byBytes) {
        std::error_code error;
        // Copied rather than renamed, because the temporary folder may be on another file system,
        // which a rename cannot cross. An older PDF of that name is replaced.
        std::filesystem::copy_file(PathFromQt(staged.fileName()), pdfBytes,
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error)
            ShowWorkbenchMessage("Cannot write " + NameForMessage(pdfBytes) + ": " + error.message());
    }
    // A document the user already had open stays open. Closing comes after printing, which still
    // needs the view.
    if (!wasOpen)
        m_documents.CloseDocument(view->Document());
    // Left empty when the job went to a real printer, so the caller can tell the two cases apart.
    if (pdfPath)
        *pdfPath = pdf;
    return true;
}

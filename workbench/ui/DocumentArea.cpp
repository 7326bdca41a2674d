/*
 * Keeps the open documents, their windows in the MDI area and the two menu lists that depend on
 * them in step. A document is registered first, which connects its signals, and then gets a view
 * inside a frame window; the frame asks back here before it closes. Title, modified state and
 * window changes all run through UpdateTitles, which ends in StateChanged, the signal the main
 * window listens to. When a document reports its last view closed, it leaves the list and is
 * deleted from the event loop. Closing in bulk shares one flag that silences the per-window save
 * offer.
 */
#include "workbench/ui/DocumentArea.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "workbench/ui/QuorbelDocument.h"
#include "workbench/ui/QuorbelPrompts.h"
#include "workbench/ui/QuorbelText.h"
#include "workbench/ui/QuorbelView.h"
#include "workbench/ui/SettingsDialog.h"
#include "workbench/IdeSettings.h"
#include "workbench/ProjectInfo.h"
#include "workbench/WorkbenchPaths.h"

namespace {

// Menu texts of recent files keep the file's name and shorten the folder beyond this length.
constexpr std::size_t kRecentMenuTextLength = 50;

// By the name's bytes: Qt's file classes read a name that is not UTF-8 as another.
std::string CanonicalPath(const QString& path)
{
    const std::filesystem::path bytes(PathFromQt(path));
    std::error_code error;
    // Resolves symbolic links and "..", but needs an existing file. For a missing one the fallback
    // below only tidies the text: "src/../main.c" becomes "main.c" under the current directory.
    const std::filesystem::path canonical = std::filesystem::canonical(bytes, error);
    if (!error)
        return canonical.string();
    return std::filesystem::absolute(bytes, error).lexically_normal().string();
}

QString DocumentFilter()
{
    return QStringLiteral("Source Files (*.*)");
}

// The save offer of a modified document: true when the caller may go on (saved, or not wanted).
bool OfferToSave(DocumentArea& area, QuorbelDocument* document)
{
    // A Yes counts only if the save succeeds: a failed write or a cancelled Save As also returns
    // false, so the caller keeps the document open.
    switch (PromptsInUse().AskSaveChanges(TextFromQt(document->Title()))) {
    case QuorbelPrompts::SaveAnswer::Cancel: return false;
    case QuorbelPrompts::SaveAnswer::Yes: return area.SaveDocument(document);
    case QuorbelPrompts::SaveAnswer::No: return true;
    }
    return true;
}

// A window of the document area: one view. Closing the last view of a modified document offers
// to save it first.
class QuorbelChildFrame : public QMdiSubWindow {
public:
    QuorbelChildFrame(DocumentArea& area, QuorbelView* view) : m_area(area)
    {
        setWidget(view);
        // An accepted close deletes the frame, and with it the view, which is its child widget.
        setAttribute(Qt::WA_DeleteOnClose);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (!m_area.CanCloseSubWindow(this)) {
            event->ignore();
            return;
        }
        QMdiSubWindow::closeEvent(event);
        // The window is deleted later; its document counts its views without it from now on.
        auto* view = qobject_cast<QuorbelView*>(widget());
        // The base class may still refuse the close, so the view is detached only once the event
        // is accepted. The document is read before RemoveView, while the view still refers to it.
        if (event->isAccepted() && view && view->Document()) {
            QuorbelDocument* document = view->Document();
            document->RemoveView(view);
            // The remaining windows are retitled because the numbers shift: when one of two views
            // closes, the other loses its ":1" or ":2".
            if (!document->Views().empty())
                m_area.UpdateTitles(document);
        }
    }

private:
    DocumentArea& m_area;
};

}  // namespace

DocumentArea::DocumentArea(QWidget* window) : m_area(new QMdiArea(window))
{
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setDocumentMode(true);
    connect(m_area, &QMdiArea::subWindowActivated, this, &DocumentArea::OnSubWindowActivated);
    // Loaded here so that the list is ready when AddRecentFilesTo fills its menu entries.
    m_recent.Load();
}

DocumentArea::~DocumentArea()
{
    // The views and documents go while this object still exists; nothing they signal on the way
    // reaches it any more.
    m_area->disconnect(this);
    for (QuorbelDocument* document : m_documents)
        document->disconnect(this);
    // Windows go before documents, because each view refers to its document. subWindowList returns
    // a list of its own, so deleting windows does not disturb the iteration.
    qDeleteAll(m_area->subWindowList());
    qDeleteAll(m_documents);
    m_documents.clear();
}

// Builds the window around a new view and makes it the active one. The signals are connected
// before the window is shown, so the first state change is already handled.
QuorbelView* DocumentArea::AddView(QuorbelDocument* document)
{
    auto* view = new QuorbelView(document);
    auto* frame = new QuorbelChildFrame(*this, view);
    m_area->addSubWindow(frame);
    // The window title depends on whether the window is maximized, so each change of state sets it
    // anew. A view already detached from its document is skipped.
    connect(frame, &QMdiSubWindow::windowStateChanged, this, [this, view] {
        if (view->Document())
            UpdateTitles(view->Document());
    });
    // Views in the background may report positions too; only the active one may reach the status
    // display.
    connect(view, &QuorbelView::PositionChanged, this, [this, view](const QString& text) {
        if (view == ActiveView())
            emit PositionChanged(text);
    });
    auto stateOfActive = [this, view] {
        if (view == ActiveView())
            emit StateChanged();
    };
    connect(view, &QsciScintilla::copyAvailable, this, stateOfActive);
    connect(view, &QsciScintillaBase::SCN_UPDATEUI, this, stateOfActive);
    UpdateTitles(document);
    // Maximizing raises windowStateChanged, and the handler above then replaces the title just set
    // with an empty one.
    frame->showMaximized();
    m_area->setActiveSubWindow(frame);
    view->setFocus();
    emit StateChanged();
    return view;
}

// Callers must add a view straight afterwards: OpenDocumentFile takes the first view of a
// registered document without checking that there is one.
QuorbelDocument* DocumentArea::RegisterDocument(QuorbelDocument* document)
{
    m_documents.push_back(document);
    connect(document, &QuorbelDocument::ModifiedChanged, this, [this, document] { UpdateTitles(document); });
    connect(document, &QuorbelDocument::TitleChanged, this, [this, document] { UpdateTitles(document); });
    connect(document, &QuorbelDocument::ReadOnlyChanged, this, &DocumentArea::StateChanged);
    connect(document, &QuorbelDocument::LastViewClosed, this, &DocumentArea::OnDocumentGone);
    return document;
}

QuorbelView* DocumentArea::NewDocument()
{
    return AddView(RegisterDocument(new QuorbelDocument(TextToQt(m_untitled.Next()), this)));
}

QuorbelDocument* DocumentArea::FindDocument(const QString& path) const
{
    // Both sides are made canonical, so a relative name or a symbolic link finds the document
    // opened under another spelling. Untitled documents have no path and never match.
    const std::string wanted = CanonicalPath(path);
    for (QuorbelDocument* document : m_documents)
        if (!document->Path().isEmpty() && CanonicalPath(document->Path()) == wanted)
            return document;
    return nullptr;
}

void DocumentArea::Activate(QuorbelView* view)
{
    for (QMdiSubWindow* window : m_area->subWindowList())
        if (window->widget() == view)
            m_area->setActiveSubWindow(window);
    view->setFocus();
}

QuorbelView* DocumentArea::OpenDocumentFile(const QString& path)
{
    if (QuorbelDocument* open = FindDocument(path)) {
        QuorbelView* view = open->Views().front();
        Activate(view);
        return view;
    }
    // Opened, dropped or named on the command line: a name the recent files and the menus
    // cannot keep is refused before anything is read.
    if (const std::string refusal = FileNameRefusal(PathFromQt(path)); !refusal.empty()) {
        ShowWorkbenchMessage(refusal);
        return nullptr;
    }
    // Owned here until the load succeeds: a failure deletes the document before it was registered,
    // leaving neither a list entry nor a window.
    auto document = std::make_unique<QuorbelDocument>(QString(), this);
    QString error;
    if (!document->Load(path, &error)) {
        ShowWorkbenchMessage(TextFromQt(QStringLiteral("Cannot open %1:\n%2").arg(NameToShow(PathFromQt(path)), error)));
        return nullptr;
    }
    QuorbelView* view = AddView(RegisterDocument(document.release()));
    // The document's own path is recorded, after a successful load only, so an unreadable file
    // never enters the recent list.
    AddRecentFile(view->Document()->Path());
    return view;
}

QuorbelView* DocumentArea::NewWindow()
{
    QuorbelDocument* document = ActiveDocument();
    return document ? AddView(document) : nullptr;
}

void DocumentArea::OnSubWindowActivated(QMdiSubWindow* window)
{
    // A null window is not stored; ActiveView needs the previous one while the area has no active
    // window.
    if (window)
        m_lastActive = window;
    emit StateChanged();
}

QuorbelView* DocumentArea::ActiveView() const
{
    QMdiSubWindow* window = m_area->activeSubWindow();
    // When the main window loses the focus to another program, the area deactivates its window
    // (and says so before it counts itself inactive, so its current window is none yet either):
    // the document stays the one the user works in. A closed window has left the list.
    if (window == nullptr && m_lastActive && m_area->subWindowList().contains(m_lastActive.data()))
        window = m_lastActive;
    // Last resort, when no earlier window is remembered or the remembered one has closed: the
    // area's current window, which may itself be null.
    if (window == nullptr && !m_area->subWindowList().isEmpty())
        window = m_area->currentSubWindow();
    return window ? qobject_cast<QuorbelView*>(window->widget()) : nullptr;
}

QuorbelDocument* DocumentArea::ActiveDocument() const
{
    QuorbelView* view = ActiveView();
    return view ? view->Document() : nullptr;
}

void DocumentArea::OnDocumentGone(QuorbelDocument* document)
{
    m_documents.erase(std::remove(m_documents.begin(), m_documents.end(), document), m_documents.end());
    // The signal comes from the document itself, so deletion waits for the event loop and the code
    // still running on it can finish.
    document->deleteLater();
    // StateChanged is put off until the close in progress has unwound, so listeners see the final
    // set of windows. With this object as context, the timer does nothing once the area is gone.
    QTimer::singleShot(0, this, [this] { emit StateChanged(); });
}

// The number is the view's place among its own document's windows, in the order the area lists
// them. If main.c has the first and third windows and another document the second, they are
// "main.c:1" and "main.c:2". The numbers are not stored, so closing a window moves later ones up.
QString DocumentArea::ViewTitle(const QuorbelView* view) const
{
    const QuorbelDocument* document = view ? view->Document() : nullptr;
    if (document == nullptr)
        return QString();
    if (document->Views().size() < 2)
        return document->Title();
    int number = 0;
    for (QMdiSubWindow* window : m_area->subWindowList()) {
        auto* other = qobject_cast<QuorbelView*>(window->widget());
        if (other == nullptr || other->Document() != document)
            continue;
        ++number;
        if (other == view)
            break;
    }
    return document->Title() + QStringLiteral(":%1").arg(number);
}

void DocumentArea::UpdateTitles(QuorbelDocument* document)
{
    // Every window of the document is visited, not just the one that changed, since adding or
    // removing a view can alter the suffix of the others.
    for (QMdiSubWindow* window : m_area->subWindowList()) {
        auto* view = qobject_cast<QuorbelView*>(window->widget());
        if (view == nullptr || view->Document() != document)
            continue;
        // A maximized window shows no title bar of its own, and a title would be repeated in the
        // main window's ("quorbel - main.c - [main.c]"): the main window names the document.
        window->setWindowTitle(window->isMaximized() ? QString() : ViewTitle(view) + QStringLiteral("[*]"));
        // Qt shows the "[*]" in the title as an asterisk while this flag is set and as nothing
        // otherwise.
        window->setWindowModified(document->IsModified());
    }
    emit StateChanged();
}

bool DocumentArea::SaveDocument(QuorbelDocument* document)
{
    // An untitled document has no file to write to, so the result is that of Save As, where
    // cancelling gives false.
    if (document->Path().isEmpty())
        return SaveDocumentAs(document);
    QString error;
    if (!document->Save(document->Path(), &error)) {
        ShowWorkbenchMessage(TextFromQt(QStringLiteral("Cannot save %1:\n%2").arg(NameToShow(PathFromQt(document->Path())), error)));
        return false;
    }
    return true;
}

bool DocumentArea::SaveDocumentAs(QuorbelDocument* document)
{
    // A saved document proposes its own file; a new one leaves the folder to the dialog.
    const std::string proposed = PathFromQt(document->Path());
    const std::string path = RunFileDialog(FileDialogRequest::Kind::Save, "Save As", proposed, TextFromQt(DocumentFilter()));
    if (path.empty())
        return false;
    // Checked before writing, as on opening, so no file is created under a name that the recent
    // list cannot keep.
    if (const std::string refusal = FileNameRefusal(path); !refusal.empty()) {
        ShowWorkbenchMessage(refusal);
        return false;
    }
    QString error;
    if (!document->Save(PathToQt(path), &error)) {
        ShowWorkbenchMessage(TextFromQt(QStringLiteral("Cannot save %1:\n%2").arg(NameToShow(path), error)));
        return false;
    }
    // Needed here but not in SaveDocument: a document that already has a path entered the list
    // when it was opened or first saved.
    AddRecentFile(document->Path());
    return true;
}

template <typename Close>
void DocumentArea::CloseWithoutOffer(Close close)
{
    // The former value is put back rather than false, so a nested call does not switch the offer
    // on again for the outer one.
    const bool wasClosing = m_closingWithoutOffer;
    m_closingWithoutOffer = true;
    close();
    m_closingWithoutOffer = wasClosing;
}

bool DocumentArea::CloseDocument(QuorbelDocument* document)
{
    // Asked once, before any window closes, so a cancel leaves all views open.
    if (document->IsModified() && !OfferToSave(*this, document))
        return false;
    // After a No the document is still modified, and without the flag its last window would ask a
    // second time.
    CloseWithoutOffer([this, document] {
        for (QMdiSubWindow* window : m_area->subWindowList()) {
            auto* view = qobject_cast<QuorbelView*>(window->widget());
            if (view && view->Document() == document)
                window->close();
        }
    });
    return true;
}

bool DocumentArea::CanCloseSubWindow(QMdiSubWindow* window)
{
    if (m_closingWithoutOffer)
        return true;
    auto* view = qobject_cast<QuorbelView*>(window->widget());
    if (view == nullptr || view->Document() == nullptr)
        return true;
    QuorbelDocument* document = view->Document();
    // While another view stays open the edits stay with it, so only the last view has to ask.
    if (document->Views().size() > 1 || !document->IsModified())
        return true;
    return OfferToSave(*this, document);
}

bool DocumentArea::OfferToSaveModified()
{
    // The loop runs over a copy, so a change to m_documents while a prompt is open does not
    // invalidate its iterators. Cancelling stops at once but undoes nothing: with three modified
    // documents and a cancel at the second, the first stays saved and the third is not asked
    // about.
    const std::vector<QuorbelDocument*> documents = m_documents;
    for (QuorbelDocument* document : documents)
        if (document->IsModified() && !OfferToSave(*this, document))
            return false;
    return true;
}

void DocumentArea::CloseAllDocuments()
{
    // Unsaved edits are dropped here; a caller that wants to keep them runs OfferToSaveModified
    // first and stops if it returns false.
    CloseWithoutOffer([this] { m_area->closeAllSubWindows(); });
}

bool DocumentArea::AnyDocumentModified() const
{
    return std::any_of(m_documents.begin(), m_documents.end(),
                       [](const QuorbelDocument* document) { return document->IsModified(); });
}

void DocumentArea::ApplySettingsFont()
{
    for (QuorbelDocument* document : m_documents)
        for (QuorbelView* view : document->Views())
            view->ApplySettingsFont(ViewFontSize(theIdeSettings.FontSize), EditorFaceName(theIdeSettings.FontName));
}

void DocumentArea::ApplyLexerSettings()
{
    for (QuorbelDocument* document : m_documents)
        for (QuorbelView* view : document->Views())
            view->ApplyLexerSettings();
}

void DocumentArea::AddWindowListTo(QMenu* menu)
{
    m_windowMenu = menu;
    m_windowListSeparator = menu->addSeparator();
    m_windowListSeparator->setVisible(false);
    connect(menu, &QMenu::aboutToShow, this, &DocumentArea::FillWindowList);
}

void DocumentArea::FillWindowList()
{
    // Deleting an action also takes it out of the menu, so the list is rebuilt from nothing each
    // time and cannot show closed windows.
    for (QAction* action : m_windowActions)
        delete action;
    m_windowActions.clear();
    const QuorbelView* active = ActiveView();
    int number = 0;
    for (QMdiSubWindow* window : m_area->subWindowList()) {
        auto* view = qobject_cast<QuorbelView*>(window->widget());
        if (view == nullptr || view->Document() == nullptr)
            continue;
        // Counted after the check above, so skipped windows leave no gaps. The ninth item begins
        // "&9 ", the tenth plain "10 ".
        ++number;
        // The first nine are reached by their digit, as in every window list.
        const QString prefix = number < 10 ? QStringLiteral("&%1 ").arg(number) : QStringLiteral("%1 ").arg(number);
        QString title = ViewTitle(view);
        // A single "&" would mark a shortcut letter: "a&b.c" has to be passed as "a&&b.c" to
        // appear as it is.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* action = new QAction(prefix + title, m_windowMenu);
        action->setCheckable(true);
        action->setChecked(view == active);
        action->setStatusTip(view->Document()->Path().isEmpty() ? view->Document()->Title()
                                                                : NameToShow(PathFromQt(view->Document()->Path())));
        // The action outlives the menu's opening, and its view may be deleted meanwhile; the
        // guarded pointer then turns null and the item does nothing.
        QPointer<QuorbelView> target(view);
        connect(action, &QAction::triggered, this, [this, target] {
            if (target)
                Activate(target);
        });
        m_windowMenu->addAction(action);
        m_windowActions.push_back(action);
    }
    m_windowListSeparator->setVisible(number > 0);
}

// Creates all the slots once, hidden; afterwards UpdateRecentFiles only changes their text, path
// and visibility, so their place before `before` stays fixed.
void DocumentArea::AddRecentFilesTo(QMenu* menu, QAction* before)
{
    m_recentSeparator = menu->insertSeparator(before);
    for (int i = 0; i < kRecentFileCount; ++i) {
        auto* action = new QAction(menu);
        action->setVisible(false);
        // The path is read from the action when it is chosen, because a slot stands for a
        // different file once the list changes.
        connect(action, &QAction::triggered, this, [this, action] { OpenDocumentFile(action->data().toString()); });
        menu->insertAction(before, action);
        m_recentActions.push_back(action);
    }
    UpdateRecentFiles();
}

void DocumentArea::AddRecentFile(const QString& path)
{
    m_recent.Add(PathFromQt(path));
    // Stored on each addition, so the list does not depend on an orderly exit.
    m_recent.Store();
    UpdateRecentFiles();
}

void DocumentArea::UpdateRecentFiles()
{
    // Slot i shows entry i. With two recent files, slots 0 and 1 are shown, while 2 and 3 are
    // hidden and cleared, and the list is never asked for an entry past its count.
    for (int i = 0; i < static_cast<int>(m_recentActions.size()); ++i) {
        QAction* action = m_recentActions[static_cast<std::size_t>(i)];
        const bool listed = i < m_recent.Count();
        action->setVisible(listed);
        action->setData(listed ? PathToQt(m_recent.At(i)) : QString());
        action->setText(listed ? TextToQt(m_recent.MenuText(i, kRecentMenuTextLength)) : QString());
        // The menu text may have its folder shortened; the status tip gives the whole path.
        action->setStatusTip(action->data().toString());
    }
    // Null until AddRecentFilesTo has run; files opened before that still enter the list, and the
    // menu picks them up when it is built.
    if (m_recentSeparator)
        m_recentSeparator->setVisible(m_recent.Count() > 0);
}

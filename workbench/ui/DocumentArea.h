#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

#include "grlib/GrRecentFileList.h"
#include "workbench/QuorbelStartup.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QuorbelDocument;
class QuorbelView;

// The documents and their views in the main window's document area: one maximized window per
// view, new documents titled "Quorbel1", "Quorbel2", ..., opening (an open file is activated, not
// read twice), saving and closing with the offer to save, and the File menu's recent files kept in
// the profile.
class DocumentArea : public QObject {
    Q_OBJECT
public:
    static constexpr int kRecentFileCount = 4;

    // The area is a child of `window`, which shows it; the window outlives this object.
    explicit DocumentArea(QWidget* window);
    ~DocumentArea() override;

    QMdiArea* Area() const { return m_area; }

    // A new empty document in a window of its own.
    QuorbelView* NewDocument();
    // Opens `path`, or activates it when it is open already; the document's first view, or null
    // when the file cannot be read (the reason is shown).
    QuorbelView* OpenDocumentFile(const QString& path);
    // A further view of the active document.
    QuorbelView* NewWindow();
    // The view the user works in: the area's active window, or, while another program's window
    // has the focus (the area then has no active window), the one that was active last.
    QuorbelView* ActiveView() const;
    QuorbelDocument* ActiveDocument() const;
    // Brings the window of `view` to the front with the keyboard focus.
    void Activate(QuorbelView* view);
    const std::vector<QuorbelDocument*>& Documents() const { return m_documents; }
    QuorbelDocument* FindDocument(const QString& path) const;

    // Saves to the document's file, or asks for a name when it has none; false when not saved.
    bool SaveDocument(QuorbelDocument* document);
    bool SaveDocumentAs(QuorbelDocument* document);
    // Closes every view of the document after offering to save it; false when the user cancelled.
    bool CloseDocument(QuorbelDocument* document);
    // Offers each modified document for saving; false when the user cancelled.
    bool OfferToSaveModified();
    // Closes every document without offering to save it.
    void CloseAllDocuments();
    bool AnyDocumentModified() const;

    // Every view takes the settings' font / the lexer settings in use again.
    void ApplySettingsFont();
    void ApplyLexerSettings();

    // The Window menu's list of the open windows, at the end of `menu`: one item per window,
    // numbered, the active one checked; choosing an item activates its window. Filled each time
    // the menu opens.
    void AddWindowListTo(QMenu* menu);

    // The recent-file entries go into `menu` before `before`.
    void AddRecentFilesTo(QMenu* menu, QAction* before);
    const GrRecentFileList& RecentFiles() const { return m_recent; }

    // The titles of the document's windows: its title, with ":1", ":2" when it has several views.
    void UpdateTitles(QuorbelDocument* document);
    // The title of the window of `view` as UpdateTitles gives it, whether or not it is shown.
    QString ViewTitle(const QuorbelView* view) const;
    // False when closing the window must wait: the last view of a modified document whose save
    // offer was cancelled.
    bool CanCloseSubWindow(QMdiSubWindow* window);

signals:
    // The active view, a document's modified or read-only state, or a selection changed: the
    // frame enables its commands again.
    void StateChanged();
    // The active view's caret moved.
    void PositionChanged(const QString& text);

private:
    QuorbelDocument* RegisterDocument(QuorbelDocument* document);
    QuorbelView* AddView(QuorbelDocument* document);
    void OnDocumentGone(QuorbelDocument* document);
    void AddRecentFile(const QString& path);
    void UpdateRecentFiles();
    void FillWindowList();
    // Runs `close` with the save offer of the windows' close switched off.
    template <typename Close>
    void CloseWithoutOffer(Close close);

    void OnSubWindowActivated(QMdiSubWindow* window);

    QMdiArea* m_area;
    // The window active last: the area reports none while the main window is inactive.
    QPointer<QMdiSubWindow> m_lastActive;
    std::vector<QuorbelDocument*> m_documents;
    UntitledNames m_untitled;
    GrRecentFileList m_recent{kRecentFileCount};
    std::vector<QAction*> m_recentActions;
    QAction* m_recentSeparator = nullptr;
    QMenu* m_windowMenu = nullptr;
    QAction* m_windowListSeparator = nullptr;
    std::vector<QAction*> m_windowActions;
    bool m_closingWithoutOffer = false;
};

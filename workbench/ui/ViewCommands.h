#pragma once
#include <QObject>

#include <memory>

class DocumentArea;
class QsciPrinter;
class QuorbelActions;
class QWidget;

// The commands on the active view and its document: the Edit menu (undo, clipboard, select all,
// read-only, find and replace), printing, word help and the Window menu; and which of the
// document commands are shown and enabled.
class ViewCommands : public QObject {
    Q_OBJECT
public:
    // Dialogs open over `window`; it and `documents` outlive this object.
    ViewCommands(QWidget* window, DocumentArea& documents, const QuorbelActions& actions);
    ~ViewCommands() override;

    // Shows the commands of a source window only while one is open and enables them by the
    // active view's state.
    void UpdateViewActions();

    // The print form of the command line: prints the file without a dialog, on the default
    // printer, or into a PDF beside the file ("main.c" gives "main.pdf") when there is none. A
    // document opened for it closes again. The PDF's path, or "" for a printer; false when the file
    // could not be opened.
    bool PrintFile(const QString& path, QString* pdfPath = nullptr);

private:
    void OnReadOnly();
    void OnFind();
    void OnFindNext();
    void OnReplace();
    void OnPrint();
    void OnPrintPreview();
    void OnPrintSetup();

    QWidget* m_window;
    DocumentArea& m_documents;
    const QuorbelActions& m_actions;
    std::unique_ptr<QsciPrinter> m_printer;
};

inline constexpr const char* kReadOnlyText = "Document now read-only!";

// The source editor: byte-faithful load and save, the colouring against the engine's blocks, the
// block-comment state across lines, Find, read-only, two views of one document, wheel, font and
// status bar.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QWheelEvent>
#include <QtTest>

#include <unistd.h>

#include <memory>

#include "workbench/ui/DocumentArea.h"
#include "grlib/ui/testing/GrFindLayoutCheck.h"
#include "workbench/ui/FindReplaceDialogs.h"
#include "workbench/ui/QuorbelDocument.h"
#include "workbench/ui/QuorbelLexer.h"
#include "workbench/ui/QuorbelMainWindow.h"
#include "QuorbelQtTestSupport.h"
#include "workbench/ui/QuorbelView.h"
#include "workbench/ui/SearchCombo.h"
#include "workbench/ui/WordHelpPopup.h"
#include "workbench/IdeLexer.h"
#include "workbench/IdeSettings.h"
#include "workbench/SearchWord.h"
#include "workbench/SyntaxColouring.h"
#include "workbench/WordHelp.h"

using Command = QuorbelMainWindow::Command;

// Types into real editor views and reads back what Scintilla holds: bytes, styles, selection and
// margin widths. Most tests call Open, which writes a file into the bench's folder, opens it
// through the main window and gives the view the focus; then they send keys or trigger commands.
// Dialogs are played by a dialogHandler set before the command, and messages collect in the
// bench's prompts for exact comparison. Colour checks go through ColourAll and then ColourAt,
// since styles are read from the buffer and have to be computed first. A new bench and window for
// each test keep documents and messages apart.
class QuorbelEditorQtTest : public QObject {
    Q_OBJECT

private:
    // Declared before the window, which uses the bench's prompts and so has to be destroyed first.
    std::unique_ptr<TestWorkbench> m_bench;
    std::unique_ptr<QuorbelMainWindow> m_window;

    // Opens a file holding `bytes` in a shown main window; its view has the focus.
    QuorbelView* Open(const QByteArray& bytes, const char* name = "source.a51")
    {
        const QString path = m_bench->Folder() + QLatin1String(name);
        WriteBytes(path, bytes);
        // Null when the file could not be opened, so the callers check the result before they use
        // it.
        QuorbelView* view = m_window->OpenDocumentFile(path);
        if (view) {
            view->setFocus();
            // Delivers the pending focus and layout events, so that keys sent next find the view
            // ready.
            QCoreApplication::processEvents();
        }
        return view;
    }

    static void ColourAll(QuorbelView* view)
    {
        // Scintilla otherwise styles text as it is needed for painting. From 0 to -1 means the
        // whole document, so lines off the screen have their styles too.
        view->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    }

    // Takes a byte position in the document, not a column. The lexer turns the style number stored
    // there back into the engine's colour index, so the tests do not depend on how styles are
    // numbered.
    static ColourIndex ColourAt(QuorbelView* view, long position)
    {
        const long style = view->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(position));
        return view->Lexer()->ColourOfStyle(static_cast<int>(style));
    }

    // Worked out at each call, because the tests can load another lexer into theIdeLexer.
    static ColourIndex Comment() { return MakeColourIndex(theIdeLexer.comments); }

private slots:
    void init()
    {
        m_bench = std::make_unique<TestWorkbench>();
        // The lexer is loaded before the window is built, so views start with its colours and
        // keywords.
        LoadStartupLexer("default.ini", "tool.tdf");
        m_window = std::make_unique<QuorbelMainWindow>();
        m_window->resize(900, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        // The window and its views go while the bench's prompts still exist.
        m_window.reset();
        m_bench.reset();
    }

    void loadAndSaveAreByteFaithful_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QByteArray>("typedLineEnd");
        // The byte E9 followed by a blank is not valid UTF-8, so this file has to be kept as
        // single bytes, and FF must come back unchanged.
        QTest::newRow("CR LF, Windows-1252") << QByteArray("mov a,#0\r\n; caf\xE9 \x80\x93 \xFF\r\n\tnop\r\n") << false
                                            << QByteArray("\r\n");
        // The literal is split before the e because a hex escape would take that letter as another
        // digit.
        QTest::newRow("LF, UTF-8") << QByteArray("; gr\xC3\xBC\xC3\x9F" "e\n\tnop\n") << true << QByteArray("\n");
        QTest::newRow("CR alone") << QByteArray("a\rb\r") << true << QByteArray("\r");
        // The length is given because the constructor would otherwise stop at the NUL. A file
        // without a line end gets LF for typed lines.
        QTest::newRow("no line end, a NUL byte") << QByteArray("x\0y", 3) << true << QByteArray("\n");
        // The file has two CR LF and one LF. The LF has to survive, while a newly typed line gets
        // CR LF.
        QTest::newRow("mixed line ends stay as they are") << QByteArray("a\r\nb\nc\r\n") << true << QByteArray("\r\n");
    }

    void loadAndSaveAreByteFaithful()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        QFETCH(QByteArray, typedLineEnd);
        QuorbelView* view = Open(bytes);
        QVERIFY(view);
        QuorbelDocument* document = view->Document();
        // Loading must neither convert the bytes nor mark the document as changed.
        QCOMPARE(document->Bytes(), bytes);
        QCOMPARE(document->IsUtf8(), utf8);
        QVERIFY(!document->IsModified());

        const QString copy = m_bench->Folder() + QStringLiteral("copy.a51");
        // Saved under another name, so the comparison reads newly written bytes and not the file
        // that was opened.
        QVERIFY(document->Save(copy));
        QCOMPARE(ReadBytes(copy), bytes);

        // Typed at the start: a new line takes the file's line-end style.
        view->setCursorPosition(0, 0);
        QTest::keyClicks(view, QStringLiteral("z"));
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(document->IsModified());
        QVERIFY(document->Save(copy));
        // For the CR row this expects z, CR, then a, CR, b, CR: the old bytes follow the typed
        // line untouched.
        QCOMPARE(ReadBytes(copy), "z" + typedLineEnd + bytes);
        QVERIFY(!document->IsModified());
    }

    // A document saved through a hard link or a link to a file not made yet stays linked: the
    // other name sees the text, and the link names the new file.
    void aSaveKeepsHardLinksAndDanglingLinks()
    {
        QuorbelView* view = Open(QByteArray("\tnop\n"));
        QVERIFY(view);
        QuorbelDocument* document = view->Document();
        const QString file = m_bench->Folder() + QStringLiteral("linked.a51");
        const QString other = m_bench->Folder() + QStringLiteral("other.a51");
        QVERIFY(document->Save(file));
        // Both names now stand for one file on disk. The call is POSIX and wants names in the file
        // system's encoding.
        QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()) == 0);
        view->setCursorPosition(0, 0);
        QTest::keyClicks(view, QStringLiteral("z"));
        QVERIFY(document->Save(file));
        // The second name sees the new text only if the save writes into the existing file.
        // Replacing it with a new file would leave the old text here.
        QCOMPARE(ReadBytes(other), QByteArray("z\tnop\n"));

        const QString dangling = m_bench->Folder() + QStringLiteral("dangling.a51");
        // The target is relative, so it resolves in the folder of the link. made.a51 does not
        // exist until the save below.
        QVERIFY(QFile::link(QStringLiteral("made.a51"), dangling));
        QVERIFY(document->Save(dangling));
        // The link must still be a link. Had the save replaced it, the text would be in
        // dangling.a51 itself.
        QVERIFY(QFileInfo(dangling).isSymLink());
        QCOMPARE(ReadBytes(m_bench->Folder() + QStringLiteral("made.a51")), QByteArray("z\tnop\n"));
    }

    void windows1252ShowsAsLatin1()
    {
        QuorbelView* view = Open(QByteArray("; caf\xE9\r\n"));
        QVERIFY(view);
        // The single byte E9 shows as one character, and the CR LF is part of the line's text.
        QCOMPARE(view->text(0), QStringLiteral("; caf\u00e9\r\n"));
    }

    void stylesEqualTheEngineBlocks()
    {
        // The lines mix labels, keywords, numbers, strings, a quote inside a comment and a block
        // comment that runs across an empty line, so the carried state matters.
        const QByteArray source = "start:\tmov\ta, #0FFh\t; load\r\n"
                                  "\tdjnz\tr7, start ; \"in a comment\"\r\n"
                                  "/* block\r\n"
                                  "\r\n"
                                  "   still */ setb c\r\n"
                                  "\t.db\t\"text\", 'c', 0x0D\r\n"
                                  "xmov 12h3 1.5 cafe\r\n";
        QuorbelView* view = Open(source);
        QVERIFY(view);
        ColourAll(view);
        // Splitting at LF leaves the CR on each piece and gives one empty piece after the last
        // line end.
        const QList<QByteArray> lines = source.split('\n');
        unsigned state = 0;
        long lineStart = 0;
        int checked = 0;
        for (const QByteArray& withEnd : lines) {
            // A copy is shortened for the engine, which gets the line without its CR. The original
            // keeps its length for the position count below.
            QByteArray line = withEnd;
            if (line.endsWith('\r'))
                line.chop(1);
            std::vector<TextBlock> blocks;
            const unsigned stateIn = state;
            // The returned state goes into the next line. This is how the open comment reaches the
            // empty line and the line that closes it.
            state = ColourLine(stateIn, std::string_view(line.constData(), static_cast<std::size_t>(line.size())), &blocks);
            for (int column = 0; column < line.size(); ++column) {
                ColourIndex expected = 0;
                // The last block that starts at or before the column wins. With blocks at columns
                // 0 and 7, column 6 takes the first and column 7 the second. Without a block the
                // expected colour is 0.
                for (const TextBlock& block : blocks)
                    if (block.column <= column)
                        expected = block.colour;
                QCOMPARE(ColourAt(view, lineStart + column), expected);
                ++checked;
            }
            // The 1 stands for the LF that split() removed; the CR is still counted in withEnd.
            // The first line has 26 characters and a CR, so the second starts at 28.
            lineStart += withEnd.size() + 1;
        }
        // Makes sure the loop really compared characters and did not pass on an empty list.
        QVERIFY(checked > 100);
        // The keyword is bold, the comment is not: the styles carry the bold flag.
        QVERIFY(IsBoldIndex(ColourAt(view, static_cast<long>(source.indexOf("mov")))));
        QVERIFY(!IsBoldIndex(ColourAt(view, static_cast<long>(source.indexOf("; load")))));
    }

    void typingABlockCommentRecoloursTheLinesBelow()
    {
        QuorbelView* view = Open("\tnop\n\tmov a, #1\n\tret\n");
        QVERIFY(view);
        ColourAll(view);
        // Column 1 is the first letter after the tab, here the r of ret.
        const long lastLine = view->PositionOf(2, 1);
        QVERIFY(ColourAt(view, lastLine) != Comment());

        // Typing on the first line has to change the colours of lines that were not touched
        // themselves.
        view->setCursorPosition(0, 0);
        QTest::keyClicks(view, QStringLiteral("/*"));
        view->repaint();
        ColourAll(view);
        // The positions are asked for again because the two typed characters have moved the text
        // behind them.
        QCOMPARE(ColourAt(view, view->PositionOf(1, 1)), Comment());
        QCOMPARE(ColourAt(view, view->PositionOf(2, 1)), Comment());

        // Closing it on the second line gives the third its own colours back.
        view->setCursorPosition(1, view->lineLength(1) - 1);
        // lineLength counts the line feed, so one less is the end of the text: of 11 characters,
        // column 10 lies just after the 1.
        QTest::keyClicks(view, QStringLiteral("*/"));
        ColourAll(view);
        QVERIFY(ColourAt(view, view->PositionOf(2, 1)) != Comment());
        // The text before the closing mark stays a comment.
        QCOMPARE(ColourAt(view, view->PositionOf(1, 1)), Comment());
    }

    void colourRolesFollowTheLexer()
    {
        QuorbelView* view = Open("\tnop\n");
        QVERIFY(view);
        const long background = view->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK,
                                                    static_cast<unsigned long>(QsciScintillaBase::STYLE_DEFAULT));
        // The view's default style has to carry the background of the loaded lexer, and the caret
        // the plain-text colour.
        QCOMPARE(static_cast<Rgb>(background), theIdeLexer.background);
        QCOMPARE(static_cast<Rgb>(view->SendScintilla(QsciScintillaBase::SCI_GETCARETFORE)), theIdeLexer.plain.colour);
        // A dark background: the caret takes the plain-text colour, so it stays visible.
        InstallBuiltInLexer();
        // The call before replaces the global lexer. This one passes it on to the open views.
        m_window->ApplyLexerSettings();
        QCOMPARE(static_cast<Rgb>(view->SendScintilla(QsciScintillaBase::SCI_GETCARETFORE)), theIdeLexer.plain.colour);
        // Confirms that the built-in lexer really has a black background, without which the caret
        // check would not cover the dark case.
        QCOMPARE(theIdeLexer.background, MakeRgb(0, 0, 0));
    }

    void findWrapsAndSaysWhatItCannotFind()
    {
        QuorbelView* view = Open("alpha beta\ngamma BETA\n");
        QVERIFY(view);
        // The handler presses Find Next once and does not close the dialog itself, so the match it
        // made is what the checks after the trigger see.
        m_bench->prompts.dialogHandler = [](QDialog& dialog) {
            auto& find = static_cast<FindDialog&>(dialog);
            // The suite's one find layout: the buttons in a column at the right, Match case in Options.
            const QStringList deviations = GrFindLayoutDeviations(find);
            QVERIFY2(deviations.isEmpty(), qPrintable(deviations.join(QStringLiteral("; "))));
            find.TextBox()->setEditText(QStringLiteral("beta"));
            QTest::mouseClick(find.FindNextButton(), Qt::LeftButton);
        };
        view->setCursorPosition(0, 0);
        m_window->Action(Command::Find)->trigger();
        int line = 0, index = 0;
        view->getCursorPosition(&line, &index);
        QCOMPARE(line, 0);
        QCOMPARE(view->selectedText(), QStringLiteral("beta"));
        QTest::keyClick(view, Qt::Key_F3);
        QCOMPARE(view->selectedText(), QStringLiteral("BETA"));
        QTest::keyClick(view, Qt::Key_F3);
        view->getCursorPosition(&line, &index);
        QCOMPARE(line, 0);
        QCOMPARE(view->selectedText(), QStringLiteral("beta"));
        // Wrapping past the end is silent. A message is kept for a word that is nowhere in the
        // text.
        QVERIFY(m_bench->prompts.messages.empty());

        m_bench->prompts.dialogHandler = [](QDialog& dialog) {
            auto& find = static_cast<FindDialog&>(dialog);
            find.TextBox()->setEditText(QStringLiteral("zeta"));
            QTest::mouseClick(find.FindNextButton(), Qt::LeftButton);
            QVERIFY(find.isVisible());  // not found: the dialog stays
            find.reject();
        };
        m_window->Action(Command::Find)->trigger();
        // F3 takes up the failed word again, so there are two equal messages: one from the
        // dialog's button and one from this key.
        QTest::keyClick(view, Qt::Key_F3);
        QCOMPARE(m_bench->prompts.messages,
                 (std::vector<std::string>{"Cannot find string  zeta", "Cannot find string  zeta"}));
    }

    // Find stays open for the next hit: Enter after Enter goes to Find Next, so the match found is
    // never replaced by a line break; Esc closes the dialog and the editor keeps the match.
    void enterInFindFindsTheNextHitAndNeverTypesOverTheMatch()
    {
        QuorbelView* view = Open("alpha beta\ngamma BETA\n");
        QVERIFY(view);
        // Kept for comparison after each Enter: had a Return reached the editor, it would have
        // replaced the selected match.
        const QString before = view->text();
        view->setCursorPosition(0, 0);
        m_bench->prompts.dialogHandler = [view, before](QDialog& dialog) {
            // Keys go to the focus widget, and that exists only in an active window, so the dialog
            // is made active before the typing.
            QApplication::setActiveWindow(&dialog);
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            auto& find = static_cast<FindDialog&>(dialog);
            QTest::mouseClick(find.TextBox()->lineEdit(), Qt::LeftButton);
            QWidget* focus = QApplication::focusWidget();
            // The focus may be on the combo box or on the line edit inside it, and both count.
            QVERIFY(focus == find.TextBox() || find.TextBox()->isAncestorOf(focus));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("beta"));
            for (const int expectedLine : {0, 1, 0}) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QVERIFY(find.isVisible());
                int line = 0, index = 0;
                view->getCursorPosition(&line, &index);
                QCOMPARE(line, expectedLine);
                // Lowered because the second hit is written BETA.
                QCOMPARE(view->selectedText().toLower(), QStringLiteral("beta"));
                QCOMPARE(view->text(), before);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!find.isVisible());
        };
        // Sent to the view as a shortcut, so the key binding is tested together with the command.
        QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
        // One dialog served all three searches. None of the Enters closed and reopened it.
        QCOMPARE(m_bench->prompts.dialogTitles.size(), std::size_t{1});
        QCOMPARE(view->text(), before);
        QCOMPARE(view->selectedText(), QStringLiteral("beta"));
        QVERIFY(m_bench->prompts.messages.empty());
    }

    // Replace has Find's layout: the buttons in a column at the right, the check boxes in Options.
    void replaceHasTheFindLayout()
    {
        QuorbelView* view = Open("alpha beta\n");
        QVERIFY(view);
        // Built directly on the view, because the layout check needs no command and no search.
        ReplaceDialog replace(*view, m_window.get());
        replace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&replace));
        const QStringList deviations = GrFindLayoutDeviations(replace);
        QVERIFY2(deviations.isEmpty(), qPrintable(deviations.join(QStringLiteral("; "))));
    }

    // Keys go where the user's keys go, to the widget with the focus: Enter after Enter in the
    // search box finds the next occurrence each time and never types into the document.
    void enterAfterEnterInTheSearchBoxFindsTheNextOccurrence()
    {
        QuorbelView* view = Open("mov a,#1\nmov a,#2\n");
        QVERIFY(view);
        const QString before = view->text();
        SearchCombo* box = m_window->SearchBox();
        QApplication::setActiveWindow(m_window.get());
        // The focus is set once, before the loop. From here the keys go to whatever widget has it,
        // so a search that moved the focus away would be noticed.
        box->lineEdit()->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("mov"));
        // Two rounds over the two hits, so wrapping is checked and also the step after it.
        for (int expectedLine : {0, 1, 0, 1}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(view->text(), before);
            // The box has to keep the focus after a hit, or the next Return would go into the
            // document over the selected word.
            QVERIFY(QApplication::focusWidget() == box || box->isAncestorOf(QApplication::focusWidget()));
            int line = 0, index = 0;
            view->getCursorPosition(&line, &index);
            QCOMPARE(line, expectedLine);
            QCOMPARE(view->selectedText(), QStringLiteral("mov"));
        }
        // The toolbar's search button hands the focus to the view, with the match selected.
        m_window->Action(Command::SearchWord)->trigger();
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view));
        QCOMPARE(view->text(), before);
    }

    // A document that is not UTF-8 holds Windows-1252 bytes: the typed word is looked for in
    // those bytes, so non-ASCII words are found there as in a UTF-8 document.
    void theSearchBoxFindsNonAsciiWordsInBothEncodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // In Windows-1252 the euro sign is the one byte 80, and the two letters after Gr are FC
        // and DF. The UTF-8 row spells the same text with three, two and two bytes.
        QTest::newRow("Windows-1252") << QByteArray("; \x80 Gr\xFC\xDF" "e\n");
        QTest::newRow("UTF-8") << QByteArray("; \xE2\x82\xAC Gr\xC3\xBC\xC3\x9F" "e\n");
    }
    void theSearchBoxFindsNonAsciiWordsInBothEncodings()
    {
        QFETCH(QByteArray, bytes);
        QuorbelView* view = Open(bytes);
        QVERIFY(view);
        SearchCombo* box = m_window->SearchBox();
        box->lineEdit()->setFocus();
        // QtTest types ASCII keys only: the word is put into the box as a paste would.
        box->setEditText(QString::fromUtf8("gr\xC3\xBC\xC3\x9F" "e"));
        // The word in the box starts with a small g and the text with a capital one, so letter
        // case is ignored beside the non-ASCII letters.
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QVERIFY(m_bench->prompts.messages.empty());
        // The two line numbers are not needed and share one variable.
        int from = 0, to = 0, ignored = 0;
        view->getSelection(&ignored, &from, &ignored, &to);
        // In the UTF-8 row the word begins at byte 6, because the euro sign takes three bytes, yet
        // the index has to be 4 as in the other row.
        QCOMPARE(from, 4);  // in characters: "; ", the euro sign, a blank
        QCOMPARE(view->selectedText(), QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e"));
    }

    // The line numbers past 99,999 fit: the margin grows with the number of the last line, and
    // shrinks back when the lines go.
    void theLineNumberMarginGrowsPastFiveDigits()
    {
        QuorbelView* view = Open("\tnop\n");
        QVERIFY(view);
        const int fiveDigits = view->marginWidth(0);
        // A loose lower bound, half the width of five zeros in the view's font, since the margin
        // may be drawn in a smaller one.
        QVERIFY(fiveDigits >= view->fontMetrics().horizontalAdvance(QStringLiteral("00000")) / 2);
        QByteArray lines;
        for (int i = 0; i < 120000; ++i)
            lines += "\tnop\n";
        view->selectAll(true);
        // Replaces the selected text in a single call, which is much quicker than typing and is
        // taken back by the one undo below.
        view->SendScintilla(QsciScintillaBase::SCI_REPLACESEL, 0UL, lines.constData());
        // With 120000 line feeds the last line number has six digits, one more than the starting
        // margin is made for.
        QVERIFY(view->lines() > 99999);
        // The margin follows once the editor has taken the change (its next update).
        QTRY_VERIFY(view->marginWidth(0) > fiveDigits);
        view->undo();
        // The margin must return to exactly its first width, again after the editor's next update.
        QTRY_COMPARE(view->marginWidth(0), fiveDigits);
    }

    // The main window's title names the program and the active document once.
    void theWindowTitleNamesTheDocumentOnce()
    {
        QuorbelView* view = Open("\tnop\n", "main.a51");
        QVERIFY(view);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("quorbel - main.a51"));
        m_window->NewDocument();
        // A new document has no file name yet and appears under a numbered name.
        QCOMPARE(m_window->windowTitle(), QStringLiteral("quorbel - Quorbel1"));
        m_window->Area()->closeAllSubWindows();
        // Retried because the title may follow the closing of the windows a little later.
        QTRY_COMPARE(m_window->windowTitle(), QStringLiteral("quorbel"));
    }

    // The documents are maximized: the main window's title marks unsaved changes.
    void theWindowTitleMarksUnsavedChanges()
    {
        QuorbelView* view = Open("\tnop\n", "a.c");
        QVERIFY(view);
        // A maximized window shows no title bar of its own, so the mark has to appear in the main
        // window's title.
        QVERIFY(m_window->Area()->activeSubWindow()->isMaximized());
        QTest::keyClicks(view, QStringLiteral("mov"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("quorbel - a.c *"));
        QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(m_bench->prompts.messages.empty());
        QCOMPARE(m_window->windowTitle(), QStringLiteral("quorbel - a.c"));
        // Typing after the save brings the mark back. The undo then returns to the saved state,
        // not to an empty history, and that has to clear it.
        QTest::keyClick(view, Qt::Key_X);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("quorbel - a.c *"));
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("quorbel - a.c"));
    }

    // The Window menu lists the open windows, the active one checked; a digit activates one.
    void theWindowMenuListsTheOpenWindows()
    {
        // The files differ in one point: the second name holds an ampersand, which a menu would
        // otherwise take as the mark of an access key.
        QuorbelView* first = Open("\tnop\n", "a.c");
        QuorbelView* second = Open("\tret\n", "b&c.c");
        // A second view on the active document, so its two windows are told apart as :1 and :2
        // while a.c stays without a number.
        QuorbelView* third = m_window->Documents().NewWindow();
        QVERIFY(first && second && third);
        QApplication::setActiveWindow(m_window.get());
        // Alt+W opens the menu by its access key, as a user would, so the list is seen in the
        // state it has when it appears.
        QTest::keyClick(m_window.get(), Qt::Key_W, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("&Window"));
        QStringList texts;
        QStringList checked;
        const QList<QAction*> actions = menu->actions();
        // The window entries begin two places after Word Help, because a separator stands between;
        // that separator is checked below.
        for (qsizetype i = actions.indexOf(m_window->Action(Command::WordHelp)) + 2; i < actions.size(); ++i) {
            texts << actions[i]->text();
            if (actions[i]->isChecked())
                checked << actions[i]->text();
        }
        // The ampersand of the file name is doubled so that it shows as itself. The single one
        // before the digit makes the digit the access key.
        QCOMPARE(texts, (QStringList{QStringLiteral("&1 a.c"), QStringLiteral("&2 b&&c.c:1"),
                                     QStringLiteral("&3 b&&c.c:2")}));
        QCOMPARE(checked, QStringList{QStringLiteral("&3 b&&c.c:2")});
        QVERIFY(actions[actions.indexOf(m_window->Action(Command::WordHelp)) + 1]->isSeparator());

        // The digit is the access key of the entry "&1 a.c". Choosing it closes the menu and
        // activates that window.
        QTest::keyClick(menu, Qt::Key_1);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        QCOMPARE(m_window->ActiveView(), first);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("quorbel - a.c"));

        // Opened again, the list follows: the active window is checked, a closed one is gone.
        m_window->Documents().CloseDocument(second->Document());
        // The document with two views was closed as a whole, so both its entries have to be gone
        // when the menu opens again.
        QTest::keyClick(m_window.get(), Qt::Key_W, Qt::AltModifier);
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        texts.clear();
        checked.clear();
        // Here the window entries are picked out by being checkable. Read-only is checkable as
        // well and is left out by name.
        for (QAction* action : menu->actions())
            if (action->isCheckable() && action != m_window->Action(Command::ReadOnly)) {
                texts << action->text();
                if (action->isChecked())
                    checked << action->text();
            }
        QCOMPARE(texts, QStringList{QStringLiteral("&1 a.c")});
        QCOMPARE(checked, QStringList{QStringLiteral("&1 a.c")});
        // Closes the menu, so no popup is left open when cleanup destroys the window.
        QTest::keyClick(menu, Qt::Key_Escape);
    }

    void toolbarSearchWordWraps()
    {
        QuorbelView* view = Open("loop: djnz r7, loop2\nloop2: ret\n");
        QVERIFY(view);
        SearchCombo* box = m_window->SearchBox();
        box->setEditText(QStringLiteral("LOOP2"));
        // The key goes where typing goes: the box's line edit.
        box->lineEdit()->setFocus();
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QCOMPARE(view->selectedText(), QStringLiteral("loop2"));
        int line = 0, index = 0;
        view->getCursorPosition(&line, &index);
        QCOMPARE(line, 0);
        QTest::keyClick(box, Qt::Key_Return);
        view->getCursorPosition(&line, &index);
        QCOMPARE(line, 1);
        QTest::keyClick(box, Qt::Key_Return);
        view->getCursorPosition(&line, &index);
        QCOMPARE(line, 0);
        // Three searches for one word leave a single entry in the list, and SearchWords keeps it
        // as it was first typed.
        QCOMPARE(box->count(), 1);
        QCOMPARE(SearchWords, std::vector<std::string>{"LOOP2"});
        box->setEditText(QStringLiteral("loop2"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->count(), 1);  // the same word in other case is not listed again
        box->setEditText(QStringLiteral("nowhere"));
        QTest::keyClick(box, Qt::Key_Return);
        // This is the one message of the test, so the wrapped searches before it were silent.
        QCOMPARE(m_bench->prompts.messages, std::vector<std::string>{"Cannot find string  nowhere"});
    }

    void readOnlyToggles()
    {
        QuorbelView* view = Open("\tnop\n");
        QVERIFY(view);
        QAction* readOnly = m_window->Action(Command::ReadOnly);
        readOnly->trigger();
        QVERIFY(view->Document()->IsReadOnly());
        QVERIFY(readOnly->isChecked());
        // Turning read-only on is announced. Turning it off later adds nothing, so the count stays
        // at 1.
        QCOMPARE(m_bench->prompts.messages, std::vector<std::string>{"Document now read-only!"});
        QTest::keyClicks(view, QStringLiteral("xyz"));
        // The typed letters are dropped. Paste is disabled too, so the commands follow the state
        // as well as the keys.
        QCOMPARE(view->Document()->Bytes(), QByteArray("\tnop\n"));
        QVERIFY(!m_window->Action(Command::Paste)->isEnabled());

        readOnly->trigger();
        QVERIFY(!view->Document()->IsReadOnly());
        QVERIFY(!readOnly->isChecked());
        QCOMPARE(m_bench->prompts.messages.size(), 1u);
        QTest::keyClicks(view, QStringLiteral("x"));
        // The x lands at the start, since the cursor did not move while the keys were ignored.
        QCOMPARE(view->Document()->Bytes(), QByteArray("x\tnop\n"));
    }

    void twoViewsShareOneBuffer()
    {
        QuorbelView* first = Open("\tnop\n");
        QVERIFY(first);
        // Opens another view on the active document instead of loading the file again, so both
        // views return the same Document().
        QuorbelView* second = m_window->Documents().NewWindow();
        QVERIFY(second && second != first);
        QCOMPARE(second->Document(), first->Document());
        second->setFocus();
        QTest::keyClicks(second, QStringLiteral("abc"));
        QCOMPARE(first->text(), QStringLiteral("abc\tnop\n"));
        QVERIFY(first->Document()->IsModified());
        // The undo history belongs to the shared buffer: an undo in the first view takes back all
        // of abc, typed in the second.
        first->undo();
        QCOMPARE(second->text(), QStringLiteral("\tnop\n"));
        QCOMPARE(m_window->Area()->subWindowList().size(), 2);
        // Side by side, each window's title bar names the document and the view.
        m_window->Action(Command::Tile)->trigger();
        // The [*] is Qt's placeholder for the modified mark. windowTitle() returns it as written,
        // even when no star is shown.
        QCOMPARE(m_window->Area()->subWindowList().at(0)->windowTitle(), QStringLiteral("source.a51:1[*]"));
        QCOMPARE(m_window->Area()->subWindowList().at(1)->windowTitle(), QStringLiteral("source.a51:2[*]"));

        // Closing one of two views asks nothing; the last view of a modified document asks.
        QTest::keyClicks(second, QStringLiteral("x"));
        // The second view is the active one. Its document stays open in the first view, so nothing
        // can be lost and no question comes.
        m_window->Area()->activeSubWindow()->close();
        QVERIFY(m_bench->prompts.saveOffers.empty());
        QCOMPARE(m_window->Area()->subWindowList().size(), 1);
        // Cancel has to stop the closing, so after the offer to save, the last window is still
        // there.
        m_bench->prompts.saveAnswers = {QuorbelPrompts::SaveAnswer::Cancel};
        m_window->Area()->subWindowList().at(0)->close();
        QCOMPARE(m_bench->prompts.saveOffers, std::vector<std::string>{"source.a51"});
        QCOMPARE(m_window->Area()->subWindowList().size(), 1);
    }

    void wheelScrollsOneLineMoreThanUsual()
    {
        QByteArray text;
        // 200 lines are more than the window can show, so the wheel has room to scroll.
        for (int i = 0; i < 200; ++i)
            text += "\tnop\n";
        QuorbelView* view = Open(text);
        QVERIFY(view);
        const int before = view->firstVisibleLine();
        const QPoint at = view->viewport()->rect().center();
        // An angle of -120 is one notch of a usual wheel, turned towards the user, which scrolls
        // down.
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
        // With Qt's usual setting of 3 lines a notch moves the view by 4. The setting is read at
        // run time, as the desktop can change it.
        QCOMPARE(view->firstVisibleLine(), before + QApplication::wheelScrollLines() + 1);
    }

    void hasNoContextMenu()
    {
        QuorbelView* view = Open("\tnop\n");
        QVERIFY(view);
        const QPoint at = view->viewport()->rect().center();
        // The event is sent straight to the viewport as a right click would. A menu left open by
        // it would be the active popup.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &event);
        QVERIFY(QApplication::activePopupWidget() == nullptr);
    }

    void statusBarShowsLineAndColumn()
    {
        QuorbelView* view = Open("nop\n\tmov a,b\n");
        QVERIFY(view);
        view->setCursorPosition(1, 2);
        // The cursor stands behind the tab and the m. The tab reaches to column 8 and the m to 9,
        // and counting from 1 gives 10.
        QCOMPARE(m_window->PositionLabel()->text(), QStringLiteral("Ln 2, Col 10"));
        // Home goes to the first letter after the indent and not to the line start, so the column
        // is 8 plus 1.
        QTest::keyClick(view, Qt::Key_Home);
        QCOMPARE(m_window->PositionLabel()->text(), QStringLiteral("Ln 2, Col 9"));
    }

    void fontSizeTakesFiveBits()
    {
        // 40 is 101000 in binary, and its lower five bits are 01000, which is the 8 expected
        // below. 12 fits in five bits and stays 12.
        theIdeSettings.FontSize = 40;
        QuorbelView* view = Open("\tnop\n");
        QVERIFY(view);
        QCOMPARE(view->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, 0UL), 8L);
        theIdeSettings.FontSize = 12;
        // Changing the setting does not touch views that are already open. This call passes the
        // new size on to them.
        m_window->Documents().ApplySettingsFont();
        QCOMPARE(view->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, 0UL), 12L);
    }

    void printsAndPreviewsTheDocument()
    {
        QByteArray text;
        for (int i = 0; i < 150; ++i)
            text += "\tmov\ta, #" + QByteArray::number(i) + "\t; line " + QByteArray::number(i) + "\n";
        // 150 numbered lines are more than one page holds, which the page count at the end relies
        // on.
        QVERIFY(Open(text));
        const QString pdf = m_bench->Folder() + QStringLiteral("printed.pdf");
        // The print dialog is not filled in by hand: its printer is pointed at a PDF file, so the
        // test needs no real printer.
        m_bench->prompts.dialogHandler = [pdf](QDialog& dialog) {
            auto& print = static_cast<QPrintDialog&>(dialog);
            print.printer()->setOutputFormat(QPrinter::PdfFormat);
            print.printer()->setOutputFileName(pdf);
            // done() ends the dialog with the given result directly, without going through
            // accept().
            print.done(QDialog::Accepted);
        };
        m_window->Action(Command::Print)->trigger();
        QVERIFY(ReadBytes(pdf).startsWith("%PDF"));

        int pages = 0;
        // The preview widget is looked up as a child of the dialog, so the test does not depend on
        // how the dialog is laid out.
        m_bench->prompts.dialogHandler = [&pages](QDialog& dialog) {
            auto* preview = dialog.findChild<QPrintPreviewWidget*>();
            QVERIFY(preview);
            // Makes the preview draw the document now, so that the page count is that of the
            // printed text.
            preview->updatePreview();
            pages = preview->pageCount();
        };
        m_window->Action(Command::PrintPreview)->trigger();
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    }

    void wordHelpShowsTheSelectedKeyword()
    {
        QuorbelView* view = Open("\tDjnz r7, x\n");
        QVERIFY(view);
        m_window->Action(Command::WordHelp)->trigger();
        // Nothing is selected yet, so the command asks for a word instead of looking one up at the
        // cursor.
        QCOMPARE(m_bench->prompts.messages, std::vector<std::string>{kSelectWordText});
        // Columns 1 to 5 hold Djnz, with a capital D. The expected text is built from the
        // lower-case word, so the lookup has to ignore case.
        view->setSelection(0, 1, 0, 5);
        m_window->Action(Command::WordHelp)->trigger();
        std::string word = "djnz";
        std::string help;
        // The help is fetched with the engine's own function, so the test does not repeat the
        // wording of the lexer's help text.
        QVERIFY(FindKeywordHelp(word, help));
        QCOMPARE(m_bench->prompts.messages.back(), WordHelpText(word, help));
        QCOMPARE(m_bench->prompts.titles.back(), std::string("help"));
    }

    // The popup of WordHelp as the command builds it, without running it: a word of the sdcc lexer
    // shows its help from the lexer file, a word the lexer does not hold shows nothing, and no
    // message reaches the prompts in use.
    void wordHelpPopupIsTheCommandsBox()
    {
        // Replaces the lexer that init loaded, and does so before the file is opened, so the view
        // and the lookup both use the C words.
        LoadStartupLexer("sdcc.ini", "tool.tdf");
        QuorbelView* view = Open("void main(void)\n{\n    while (n)\n        djnz(n);\n}\n", "main.c");
        QVERIFY(view);
        struct Case {
            int line, from, to;
            const char* text;   // null: no popup
        };
        const Case cases[] = {
            {2, 4, 9, "while:\t loop tested at its start\n\t while (expr) statement"},
            {0, 0, 4, "void:\t type: nothing"},
            {3, 8, 12, nullptr},   // djnz is an 8051 word, not one of C's
        };
        for (const Case& c : cases) {
            view->setSelection(c.line, c.from, c.line, c.to);
            // The caller owns the returned box. A null result means that there is no help to show.
            std::unique_ptr<QMessageBox> box = WordHelpPopup(*view, m_window.get());
            // Building the box must leave the bench's prompts in place as the current interface,
            // whether or not a box was made.
            QCOMPARE(CurrentWorkbenchUi(), static_cast<WorkbenchUi*>(&m_bench->prompts));
            if (c.text == nullptr) {
                QVERIFY(!box);
                continue;
            }
            QVERIFY(box);
            QCOMPARE(box->text(), QString::fromLatin1(c.text));
            QCOMPARE(box->windowTitle(), QStringLiteral("help"));
            QCOMPARE(box->icon(), QMessageBox::Information);
            // The box is built but not shown, so nothing waits for a user here.
            QVERIFY(!box->isVisible());
        }
        QVERIFY(m_bench->prompts.messages.empty());
    }
};

// Supplies main() and runs the private slots in order, each _data slot giving the rows of the test
// it is named after. The .moc include belongs to the Q_OBJECT class defined above.
QTEST_MAIN(QuorbelEditorQtTest)
#include "QuorbelEditorQtTest.moc"

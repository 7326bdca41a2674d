// Vardel's dialog driven with real keys and mouse clicks, offscreen: its first state, sections
// and words, the file it saves, the section view, the help test beside Quorbel's word help, and
// the question before unsaved changes are lost. Message boxes, questions and file dialogs are
// answered by recording interfaces, so nothing waits.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>

#include "syntaxdef/LexSettings.h"
#include "syntaxdef/SectionModel.h"
#include "syntaxdef/tests/VardelUiFake.h"
#include "syntaxdef/ui/CAboutDlg.h"
#include "syntaxdef/ui/CColorCombo.h"
#include "syntaxdef/ui/CSectionViewDlg.h"
#include "syntaxdef/ui/CVardelDlg.h"
#include "syntaxdef/ui/VardelQtUi.h"
#include "workbench/IdeLexer.h"
#include "workbench/WordHelp.h"
#include "workbench/WorkbenchPaths.h"
#include "workbench/WorkbenchUi.h"

namespace {

// Takes the place of the real message boxes and file dialogs: it stores what it was asked and
// answers at once. File answers are used up in order. With none left it returns an empty name,
// which is also what VardelQtUi returns for a cancelled dialog, so an unexpected request does not
// block a test.
class RecordingWorkbench : public WorkbenchUi {
public:
    struct Message {
        std::string text;
        std::string title;
        Icon icon;
    };
    void ShowMessage(const std::string& text, const std::string& title, Icon icon) override
    {
        messages.push_back({text, title, icon});
    }
    std::string AskFileName(const FileDialogRequest& request) override
    {
        // The request is stored before any answer is chosen, so tests can check its title and
        // count whichever way it is answered.
        dialogs.push_back(request);
        if (fileDialog)
            return fileDialog(request);
        if (fileAnswers.empty())
            return "";
        std::string answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
    std::vector<Message> messages;
    std::vector<FileDialogRequest> dialogs;
    std::deque<std::string> fileAnswers;
    // When set, answers the file dialogs instead of fileAnswers.
    std::function<std::string(const FileDialogRequest&)> fileDialog;
};

// Answers the question box once it is up, recording its text; the box runs its own event loop
// inside the key press that asks it.
void AnswerQuestion(QStringList& questions, QMessageBox::StandardButton button)
{
    // This must be called before the key press or call that opens the box, since that one blocks
    // until the box closes. The poll sits on the heap because it runs after this function has
    // returned. `questions` is held by reference and must live until the box is answered.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [&questions, button, poll] {
        // While a file dialog is open, it is itself the active modal widget. The cast then gives
        // null and the poll tries again 20 ms later, until the question stands on top.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            QTimer::singleShot(20, *poll);
            return;
        }
        // The text is read before the click, because the click ends the box's event loop and its
        // owner may then delete it.
        questions << box->text();
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    };
    QTimer::singleShot(20, *poll);
}

std::string ReadFile(const QString& path)
{
    // Binary mode keeps line ends and bytes above 127 as they are on disk, which the byte
    // comparisons of the saved files depend on. WriteFile does the same in the other direction.
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const QString& path, const std::string& bytes)
{
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << bytes;
}

QString ShippedLexer()
{
    // DEBRIX_SOURCE_DIR is a string literal set by the build, joined to the rest at compile time.
    // Tests that use this path read the lexer in the source tree, so they must save elsewhere.
    return QStringLiteral(DEBRIX_SOURCE_DIR "/workbench/ini/default.ini");
}

}  // namespace

// Qt Test runs init before and cleanup after each test slot, and once per data row, so each run
// has a new dialog and a new temporary folder. The section model, the lexer settings, the IDE
// lexer and the folder settings belong to the whole process, so both functions reset them, or one
// test would show up in the next.
class CVardelDlgQtTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void AFreshStartShowsANewDefinition();
    void ColourListsPaintTheirColour();
    void ASwatchListDrawsTheColourBesideItsName();
    void AddingASectionSelectsItAndEnablesTheWordControls();
    void AddUpdateAndDeleteAWord();
    void DeletingASectionAsksFirst();
    void SaveWritesTheExpectedFile();
    void LoadAndSaveKeepTheFilesBytes();
    void TheSectionViewShowsEverySection();
    void TheHelpTestShowsWhatQuorbelsWordHelpShows();
    void ClosingAsksBeforeUnsavedChangesAreLost_data();
    void ClosingAsksBeforeUnsavedChangesAreLost();
    void ClosingWithoutChangesAsksNothing();
    void AboutShowsTheProgramsText();
    void TheProgramsBoxesAndFileDialog();
    void TheSaveDialogAsksBeforeItCreatesAFile();
    void AShippedFileIsSavedIntoTheUsersOwnFolder();
    void TheSaveDialogOffersToCreateAMissingFolder();
    void TheDialogFitsA1024PixelScreen();
    void AWrappedHelpLineKeepsItsIndent();
    void TheTitleMarksUnsavedChanges();
    void TheHelpTestKeepsTheBlanksBetweenInstructionForms();
    void CloseIsTheDesktopsCloseWithItsMnemonic();

private:
    template <typename T>
    T* Find(const char* name) const
    {
        // Widgets are found by object name, so renaming one in the dialog breaks the tests here. A
        // wrong name aborts the run through qFatal: QVERIFY cannot be used in a function that
        // returns a value, and a null pointer would crash at the caller.
        T* widget = m_dialog->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    void Click(const char* buttonName) const { QTest::mouseClick(Find<QPushButton>(buttonName), Qt::LeftButton); }
    void Type(const char* editName, const QString& text) const;
    // Opens a list with a click and clicks the item showing `text` in its popup.
    void Choose(const char* listName, const QString& text) const;
    // A name below the ini folder of this run's temporary folder; "regs.ini" becomes
    // "<folder>/ini/regs.ini". The file need not exist.
    QString Path(const char* name) const { return m_folder->filePath(QStringLiteral("ini/") + QLatin1String(name)); }
    // Leaves the new section chosen and the name field empty, so a test can go straight on to add
    // words or a second section.
    void AddSectionNamed(const QString& name) const
    {
        Type("sectionName", name);
        Click("addSection");
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    RecordingWorkbench m_workbench;
    RecordingVardelUi m_questions;
    // Declared last and therefore destroyed first, before the question recorder it was built with
    // and before the folder.
    std::unique_ptr<CVardelDlg> m_dialog;
};

// The order counts: the folder and the recorder must be in place and the shared state empty before
// the dialog is built, since the dialog shows that state from its first moment.
void CVardelDlgQtTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("ini")));
    SetStartDirectory(m_folder->path().toStdString());
    m_workbench = RecordingWorkbench();
    m_questions = RecordingVardelUi();
    SetWorkbenchUi(&m_workbench);
    ClearSectionModel();
    ResetLexSettings();
    ResetIdeLexer();
    m_dialog = std::make_unique<CVardelDlg>(m_questions);
    // The tests send real clicks and check isVisible, so the window has to be on screen before the
    // first one starts.
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

void CVardelDlgQtTest::cleanup()
{
    // The dialog goes first, while the recorders and the shared state it works on are still there.
    // The pointer to the recorder is cleared next, and the temporary folder is deleted last.
    m_dialog.reset();
    SetWorkbenchUi(nullptr);
    ClearSectionModel();
    ResetLexSettings();
    ResetIdeLexer();
    ResetStartDirectory();
    SetProgramFolder("");
    m_folder.reset();
}

// Replaces the field's text as a user would: click for the focus, select everything, delete, type.
// An empty `text` therefore leaves the field empty, which the tests use for a word without help.
void CVardelDlgQtTest::Type(const char* editName, const QString& text) const
{
    auto* edit = Find<QLineEdit>(editName);
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Goes through the popup instead of setting the index, so the dialog gets the same signals as from
// a user. A failed check in here returns from this helper only: Qt Test marks the test as failed,
// but the caller's next line still runs.
void CVardelDlgQtTest::Choose(const char* listName, const QString& text) const
{
    auto* list = Find<QComboBox>(listName);
    const int row = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(row >= 0, qPrintable(text));
    QTest::mouseClick(list, Qt::LeftButton);
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    // A release right after the click that opened the popup is taken as part of that click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // The popup's view may show a column or a root other than the model's first, so the index is
    // built from the list's own settings.
    const QModelIndex index = view->model()->index(row, list->modelColumn(), view->rootIndex());
    // A long list shows only some of its rows; without scrolling, the row's rectangle could lie
    // outside the viewport and the click would miss it.
    view->scrollTo(index);
    const QPoint centre = view->visualRect(index).center();
    // The popup's current item follows the mouse. Waiting until it is the wanted row makes sure
    // that the click picks that row and not the one chosen before.
    QTest::mouseMove(view->viewport(), centre);
    QTRY_COMPARE(view->currentIndex(), index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(list->currentText(), text);
}

void CVardelDlgQtTest::AFreshStartShowsANewDefinition()
{
    // The expected starting state, list by list. The names are compared as the program spells
    // them, so "middlegray" is one word here too.
    const struct {
        const char* list;
        const char* colour;
    } colours[] = {
        {"colour_background", "black"}, {"colour_source", "green"},       {"colour_numbers", "white"},
        {"colour_special-chars", "red"}, {"colour_string-delimiter", "white"}, {"colour_char-delimiter", "white"},
        {"colour_comment-line", "middlegray"}, {"sectionColour", "white"},
    };
    for (const auto& c : colours)
        QCOMPARE(Find<QComboBox>(c.list)->currentText(), QString::fromLatin1(c.colour));
    QCOMPARE(Find<QLineEdit>("text_special-chars")->text(), QStringLiteral("= +-/*=<>!%&|~@#^(){}[].,';\"?"));
    QCOMPARE(Find<QLineEdit>("text_string-delimiter")->text(), QStringLiteral("\""));
    QCOMPARE(Find<QLineEdit>("text_char-delimiter")->text(), QStringLiteral("'"));
    QCOMPARE(Find<QLineEdit>("text_comment-line")->text(), QStringLiteral(";"));
    for (const char* bold : {"bold_source", "bold_numbers", "bold_comment-line", "sectionBold"})
        QVERIFY(!Find<QCheckBox>(bold)->isChecked());
    QCOMPARE(Find<QComboBox>("sectionGroups")->count(), 0);
    // The names belong to lists, buttons and edits alike, hence the common base QWidget. The name
    // goes along as the failure message, since the line alone would not tell which control was
    // enabled.
    for (const char* control : {"words", "deleteWord", "word", "helpText", "addWord", "updateWord", "testHelp"})
        QVERIFY2(!Find<QWidget>(control)->isEnabled(), control);
    // isVisible is false for any child of a hidden window, so this says something only because
    // init has shown the dialog.
    QVERIFY(!Find<QCheckBox>("withHelp")->isVisible());
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Vardel"));
}

void CVardelDlgQtTest::ColourListsPaintTheirColour()
{
    // One list gets a new colour and the other keeps its starting one, so both a chosen and an
    // initial colour are checked.
    Choose("colour_numbers", QStringLiteral("oliv"));
    for (const auto& [name, rgb] :
         {std::pair{"colour_source", qRgb(0, 255, 0)}, std::pair{"colour_numbers", qRgb(128, 128, 0)}}) {
        auto* list = Find<CColorCombo>(name);
        QStyleOptionComboBox option;
        option.initFrom(list);
        // The style decides where the edit field lies inside the list, so its rectangle is asked
        // for instead of assumed; the drop-down arrow stays outside the sample.
        const QRect field =
            list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        const QImage image = list->grab().toImage();
        // The grabbed image counts device pixels, the field's rectangle logical ones. At a ratio
        // of 2 the centre (50, 10) is found at pixel (100, 20).
        const qreal ratio = image.devicePixelRatio();
        const QPoint centre(qRound(field.center().x() * ratio), qRound(field.center().y() * ratio));
        QCOMPARE(QColor(image.pixel(centre)).rgb(), rgb);
    }
    QCOMPARE(Find<CColorCombo>("colour_numbers")->toolTip(), QStringLiteral("oliv"));
}

void CVardelDlgQtTest::ASwatchListDrawsTheColourBesideItsName()
{
    CColorCombo list(CColorCombo::Mode::Swatch);
    QCOMPARE(list.count(), 19);
    QCOMPARE(list.itemText(5), QStringLiteral("mangenta"));
    // With nothing chosen the number is -1, while SelectedColour still gives a usable colour, 0.
    // Code that must tell "none" from colour 0 has to ask for the number.
    QCOMPARE(list.SelectedNumber(), -1);
    QCOMPARE(int(list.SelectedColour()), 0);
    list.SelectColour(4);
    // The list has 19 entries, so 40 is out of range. Such a number is ignored and the earlier
    // choice, 4, stays.
    list.SelectColour(40);
    QCOMPARE(int(list.SelectedColour()), 4);
    list.resize(list.sizeHint());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QStyleOptionComboBox option;
    option.initFrom(&list);
    const QRect field = list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list);
    const QImage image = list.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    // Takes logical coordinates and does the scaling itself, so the two samples below can be given
    // as fractions of the field. In a field 160 wide they lie 20 and 140 from its left edge.
    auto pixel = [&](int x, int y) { return QColor(image.pixel(qRound(x * ratio), qRound(y * ratio))).rgb(); };
    // The swatch fills the left quarter of the field; the name stands in the rest.
    QCOMPARE(pixel(field.left() + field.width() / 8, field.center().y()), qRgb(255, 0, 0));
    QVERIFY(pixel(field.left() + field.width() * 7 / 8, field.center().y()) != qRgb(255, 0, 0));
}

void CVardelDlgQtTest::AddingASectionSelectsItAndEnablesTheWordControls()
{
    // Colour and bold are set before the section is added, because a new section takes them from
    // these controls. Blue is stored as number 1, as the check of the style shows.
    Choose("sectionColour", QStringLiteral("blue"));
    QTest::mouseClick(Find<QCheckBox>("sectionBold"), Qt::LeftButton);
    AddSectionNamed(QStringLiteral("opcodes"));
    QCOMPARE(Find<QComboBox>("sectionGroups")->currentText(), QStringLiteral("opcodes"));
    QCOMPARE(Find<QLineEdit>("sectionName")->text(), QString());
    for (const char* control : {"words", "deleteWord", "word", "helpText", "addWord", "updateWord", "testHelp"})
        QVERIFY2(Find<QWidget>(control)->isEnabled(), control);
    SectionStyle style;
    QVERIFY(GetSectionStyle("opcodes", style));
    QCOMPARE(int(style.colour), 1);
    QCOMPARE(style.bold, 1);

    // Section names differing only in case count as the same name: the second one brings a
    // message, and the list still holds one entry.
    AddSectionNamed(QStringLiteral("Opcodes"));
    QCOMPARE(m_workbench.messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(m_workbench.messages[0].text), QString::fromLatin1(kSectionExists));
    QCOMPARE(Find<QComboBox>("sectionGroups")->count(), 1);
}

void CVardelDlgQtTest::AddUpdateAndDeleteAWord()
{
    AddSectionNamed(QStringLiteral("opcodes"));
    // The words are added in the order mov, ADD, #db, while the list shows #db, ADD, mov. The list
    // is thus sorted, and the selection has to follow the new word to its sorted place instead of
    // going to the last row.
    for (const auto& [word, help] : {std::pair{"mov", "move"}, std::pair{"ADD", "add"}, std::pair{"#db", "byte"}}) {
        Type("word", QString::fromLatin1(word));
        Type("helpText", QString::fromLatin1(help));
        Click("addWord");
    }
    auto* words = Find<QComboBox>("words");
    QCOMPARE(words->count(), 3);
    QCOMPARE(words->itemText(0), QStringLiteral("#db"));
    QCOMPARE(words->itemText(1), QStringLiteral("ADD"));
    QCOMPARE(words->itemText(2), QStringLiteral("mov"));
    // The word added last is selected.
    QCOMPARE(words->currentText(), QStringLiteral("#db"));

    Choose("words", QStringLiteral("mov"));
    QCOMPARE(Find<QLineEdit>("word")->text(), QStringLiteral("mov"));
    QCOMPARE(Find<QLineEdit>("helpText")->text(), QStringLiteral("move"));
    Type("helpText", QStringLiteral("move a byte|MOV A,Rn"));
    Click("updateWord");
    // mov is the third word in sorted order, hence index 2. The check reads the section model
    // itself, so it proves that the change went further than the edit fields.
    QCOMPARE(ListSectionEntries("opcodes")[2], (WordEntry{"opcodes", "mov", "move a byte|MOV A,Rn"}));

    Choose("words", QStringLiteral("ADD"));
    // The word field now says mov while the list still has ADD chosen, so the two possible targets
    // of a delete differ.
    Type("word", QStringLiteral("mov"));
    Click("deleteWord");
    QCOMPARE(words->count(), 2);
    QCOMPARE(words->itemText(0), QStringLiteral("#db"));
    // The chosen word went, not the typed one.
    QCOMPARE(words->itemText(1), QStringLiteral("mov"));
    QCOMPARE(Find<QLineEdit>("word")->text(), QString());
    QCOMPARE(Find<QLineEdit>("helpText")->text(), QString());
    QVERIFY(m_workbench.messages.empty());
}

void CVardelDlgQtTest::DeletingASectionAsksFirst()
{
    AddSectionNamed(QStringLiteral("opcodes"));
    AddSectionNamed(QStringLiteral("data"));
    // The answers are used in order: the first click is refused and both sections stay, the second
    // is agreed to. The section added last, "data", is the chosen one and goes.
    m_questions.yesNoAnswers = {false, true};
    Click("deleteSection");
    QCOMPARE(Find<QComboBox>("sectionGroups")->count(), 2);
    Click("deleteSection");
    QCOMPARE(m_questions.questions, (std::vector<std::string>{kDeleteSectionQuestion, kDeleteSectionQuestion}));
    auto* sections = Find<QComboBox>("sectionGroups");
    QCOMPARE(sections->count(), 1);
    QCOMPARE(sections->itemText(0), QStringLiteral("opcodes"));
    // No neighbour is chosen in place of the deleted section, and without a chosen section the
    // word controls are disabled again.
    QCOMPARE(sections->currentIndex(), -1);
    QVERIFY(!Find<QWidget>("word")->isEnabled());
}

void CVardelDlgQtTest::SaveWritesTheExpectedFile()
{
    Choose("colour_numbers", QStringLiteral("cyan"));
    QTest::mouseClick(Find<QCheckBox>("bold_source"), Qt::LeftButton);
    Type("text_comment-line", QStringLiteral("//"));
    Type("text_char-delimiter", QStringLiteral("`"));
    Choose("sectionColour", QStringLiteral("red"));
    AddSectionNamed(QStringLiteral("regs"));
    Type("word", QStringLiteral("R0"));
    Type("helpText", QStringLiteral("register 0"));
    Click("addWord");
    // The words are entered as R0, acc but written as acc, R0. The sorting thus disregards case:
    // by plain byte values the capital R would come before the small a.
    Type("word", QStringLiteral("acc"));
    Type("helpText", QString());
    Click("addWord");
    m_workbench.fileAnswers = {Path("regs.ini").toStdString()};
    Click("saveLexFile");
    QCOMPARE(m_workbench.dialogs.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(m_workbench.dialogs[0].title), QStringLiteral("save Lex"));
    QCOMPARE(m_dialog->windowTitle(), Path("regs.ini"));
    // The whole file is compared, so a change in key order, spacing or defaults shows here. The
    // choices made above appear as cyan=3, red=4 and SourceBold=1. The word without help still
    // gets its line, an empty "regsHelp_1=", which keeps the numbering of words and helps in step.
    QCOMPARE(QString::fromStdString(ReadFile(Path("regs.ini"))),
             QStringLiteral("[MAIN]\nVersion=1.00.000\nSourceBackground=0\nSourceColor=2\nSourceBold=1\n"
                            "NumberColor=3\nNumberBold=0\nSpecialChars== +-/*=<>!%&|~@#^(){}[].,';\"?\n"
                            "SpecialCharsColor=4\nSpecialCharsBold=0\nStringDelimiter=\"\nStringColor=7\n"
                            "StringBold=0\nCharDelimiter=`\nCharColor=7\nCharBold=0\nCommentBlockStart=\n"
                            "CommentBlockEnd=\nCommentLine=//\nCommentLine2=;\nCommentColor=18\nCommentBold=0\n"
                            "\n[SECTIONS]\ncount=1\nsection_1=regs\n"
                            "\n[regs]\ncolor=4\nbold=0\ncount=2\nhelp=1\n"
                            "regs_1=acc\nregsHelp_1=\nregs_2=R0\nregsHelp_2=register 0\n"));
    QVERIFY(m_workbench.messages.empty());
}

void CVardelDlgQtTest::LoadAndSaveKeepTheFilesBytes()
{
    // Latin-1 bytes, not UTF-8: the edits show them and give the same bytes back.
    const std::string original = "[MAIN]\nVersion=1.00.000\nSpecialChars=\xA7,;\nStringDelimiter=\xB4\n"
                                 "[SECTIONS]\ncount=1\nsection_1=s\n"
                                 "[s]\ncount=1\nhelp=1\ns_1=gr\xFC\xDF\nsHelp_1=\xE4rger\n";
    // A lone byte such as 0xA7 is not valid UTF-8, so decoding the file that way would lose it.
    // Read as Latin-1 it becomes U+00A7 and turns back into the same single byte.
    WriteFile(Path("latin.ini"), original);
    // The two answers are used in turn: the first names the file to load, the second the file to
    // save.
    m_workbench.fileAnswers = {Path("latin.ini").toStdString(), Path("copy.ini").toStdString()};
    Click("loadLexFile");
    QCOMPARE(m_dialog->windowTitle(), Path("latin.ini"));
    QCOMPARE(Find<QLineEdit>("text_special-chars")->text(), QStringLiteral("\u00A7,;"));
    Choose("sectionGroups", QStringLiteral("s"));
    Choose("words", QStringLiteral("gr\u00FC\u00DF"));
    QCOMPARE(Find<QLineEdit>("helpText")->text(), QStringLiteral("\u00E4rger"));
    // Updating the word unchanged sends its name and help from the edit fields back into the
    // model, so the saved bytes have passed through the controls in both directions.
    Click("updateWord");
    Click("saveLexFile");
    const std::string copy = ReadFile(Path("copy.ini"));
    QVERIFY(copy.find("SpecialChars=\xA7,;\n") != std::string::npos);
    QVERIFY(copy.find("StringDelimiter=\xB4\n") != std::string::npos);
    QVERIFY(copy.find("s_1=gr\xFC\xDF\nsHelp_1=\xE4rger\n") != std::string::npos);
}

void CVardelDlgQtTest::TheSectionViewShowsEverySection()
{
    m_workbench.fileAnswers = {ShippedLexer().toStdString()};
    Click("loadLexFile");
    QCOMPARE(Find<QComboBox>("sectionGroups")->count(), 5);
    Click("viewSections");
    // The click returns although the view is modal, because the view is opened without an event
    // loop of its own. That lets the test go on and look at it.
    CSectionViewDlg* view = m_dialog->SectionView();
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible());
    QVERIFY(view->isModal());
    QPlainTextEdit* text = view->TextView();
    QVERIFY(text->isReadOnly());
    QString expected = QString::fromStdString(SectionViewText());
    // SectionViewText ends its lines with a carriage return and a line feed, while QPlainTextEdit
    // gives back plain line feeds.
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(text->toPlainText(), expected);
    QVERIFY(text->toPlainText().startsWith(
        QStringLiteral("[ opcodes ]\nACALL\tabsolute call within the current 2 KB page|ACALL addr11\n")));
    QTest::keyClick(text, Qt::Key_Escape);
    // The accessor turns null once the view is gone. That may take a turn of the event loop, so
    // the check is repeated for a while instead of being made once.
    QTRY_VERIFY(!m_dialog->SectionView());
    // Esc closed the view, not the program.
    QVERIFY(m_dialog->isVisible());
}

void CVardelDlgQtTest::TheHelpTestShowsWhatQuorbelsWordHelpShows()
{
    m_workbench.fileAnswers = {ShippedLexer().toStdString()};
    Click("loadLexFile");
    Choose("sectionGroups", QStringLiteral("opcodes"));
    for (const char* word : {"CJNE", "ADD", "NOP"}) {
        // Each round expects exactly two messages, the dialog's at index 0 and the word help's at
        // index 1, so the list has to start empty.
        m_workbench.messages.clear();
        Choose("words", QString::fromLatin1(word));
        Click("testHelp");
        // The word help works on the IDE's own lexer, so the same file is read into that one
        // before the word is looked up. Both texts then come from the same entry.
        QVERIFY(ReadLexerSections(ShippedLexer().toStdString(), 1, "MAIN"));
        ShowWordHelp(word);
        QCOMPARE(m_workbench.messages.size(), std::size_t(2));
        const RecordingWorkbench::Message& test = m_workbench.messages[0];
        const RecordingWorkbench::Message& ide = m_workbench.messages[1];
        QCOMPARE(QString::fromStdString(test.text), QString::fromStdString(ide.text));
        QCOMPARE(QString::fromStdString(test.title), QStringLiteral("help"));
        QCOMPARE(ide.title, test.title);
        QVERIFY(test.icon == WorkbenchUi::Icon::Information && ide.icon == test.icon);
        QVERIFY(test.text.starts_with(std::string(word) + ":\t "));
    }
}

void CVardelDlgQtTest::ClosingAsksBeforeUnsavedChangesAreLost_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    // The answers travel through the table as plain ints and are cast back to the enum in the
    // test.
    const int save = int(VardelUi::UnsavedAnswer::Save);
    const int discard = int(VardelUi::UnsavedAnswer::Discard);
    const int cancel = int(VardelUi::UnsavedAnswer::Cancel);
    // Four ways to close times three answers give twelve rows, named for example "escape, cancel".
    // Only cancel keeps the dialog open, and only save writes a file.
    for (const char* how : {"escape", "enter in the word field", "close button", "close box"}) {
        QTest::addRow("%s, cancel", how) << QString::fromLatin1(how) << cancel << false << false;
        QTest::addRow("%s, discard", how) << QString::fromLatin1(how) << discard << true << false;
        QTest::addRow("%s, save", how) << QString::fromLatin1(how) << save << true << true;
    }
}

void CVardelDlgQtTest::ClosingAsksBeforeUnsavedChangesAreLost()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    // The added section is the unsaved change; without it the dialog would close without a
    // question.
    AddSectionNamed(QStringLiteral("opcodes"));
    m_questions.unsavedAnswers = {VardelUi::UnsavedAnswer(answer)};
    // A file name is ready in each row, also where nothing may be saved. If the file exists
    // afterwards, it is therefore the answer that led to it, not the lack of a name.
    m_workbench.fileAnswers = {Path("kept.ini").toStdString()};
    if (how == QLatin1String("escape")) {
        QTest::keyClick(Find<QLineEdit>("sectionName"), Qt::Key_Escape);
    } else if (how == QLatin1String("enter in the word field")) {
        // The word is typed but not added. After a cancel it must still be in its field, which is
        // checked at the end for this row.
        Type("word", QStringLiteral("typed"));
        QTest::keyClick(Find<QLineEdit>("word"), Qt::Key_Return);
    } else if (how == QLatin1String("close button")) {
        Click("close");
    } else {
        // QDialog answers a close event with reject, as it does Esc, so both reach the dialog's
        // done. If done leaves the dialog visible, the close event is ignored.
        m_dialog->close();
    }
    // The list must match exactly, so a path that asked twice for one close would fail too.
    QCOMPARE(m_questions.questions, std::vector<std::string>{kUnsavedChangesQuestion});
    QCOMPARE(!m_dialog->isVisible(), closed);
    QCOMPARE(QFileInfo::exists(Path("kept.ini")), saved);
    if (!closed) {
        QCOMPARE(Find<QComboBox>("sectionGroups")->currentText(), QStringLiteral("opcodes"));
        if (how == QLatin1String("enter in the word field"))
            QCOMPARE(Find<QLineEdit>("word")->text(), QStringLiteral("typed"));
    }
    if (saved)
        QVERIFY(ReadFile(Path("kept.ini")).find("section_1=opcodes\n") != std::string::npos);
}

void CVardelDlgQtTest::ClosingWithoutChangesAsksNothing()
{
    m_workbench.fileAnswers = {ShippedLexer().toStdString()};
    Click("loadLexFile");
    // Choosing a section and typing a word that is not added change the controls but not the
    // definition, so neither may count as an unsaved change.
    Choose("sectionGroups", QStringLiteral("sfr"));
    Type("word", QStringLiteral("typed, not added"));
    QTest::keyClick(Find<QLineEdit>("word"), Qt::Key_Return);
    QVERIFY(m_questions.questions.empty());
    QVERIFY(!m_dialog->isVisible());
}

void CVardelDlgQtTest::AboutShowsTheProgramsText()
{
    Click("about");
    CAboutDlg* about = m_dialog->AboutBox();
    QVERIFY(about);
    QTRY_VERIFY(about->isVisible());
    QCOMPARE(about->windowTitle(), QStringLiteral("About Vardel"));
    QCOMPARE(about->findChild<QLabel*>(QStringLiteral("aboutText"))->text(),
             QStringLiteral("Editor for LexFiles V 1.1 beta"));
    // Enter closes the About box alone. Its pointer turns null and the main dialog stays, although
    // Enter in the main dialog would close that one.
    QTest::keyClick(about, Qt::Key_Return);
    QTRY_VERIFY(!m_dialog->AboutBox());
    QVERIFY(m_dialog->isVisible());
}

void CVardelDlgQtTest::TheProgramsBoxesAndFileDialog()
{
    // The boxes are built but not run, so their buttons and texts can be read without an event
    // loop or an answer.
    std::unique_ptr<QMessageBox> unsaved(MakeUnsavedChangesBox(m_dialog.get(), kUnsavedChangesQuestion));
    QCOMPARE(unsaved->standardButtons(), QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(unsaved->defaultButton(), unsaved->button(QMessageBox::Save));
    // escapeButton returns a QAbstractButton pointer and button a QPushButton pointer. QCOMPARE
    // wants both sides of one type, hence the cast.
    QCOMPARE(unsaved->escapeButton(), static_cast<QAbstractButton*>(unsaved->button(QMessageBox::Cancel)));
    QCOMPARE(unsaved->text(), QString::fromLatin1(kUnsavedChangesQuestion));
    QVERIFY(UnsavedAnswerOf(QMessageBox::Save) == VardelUi::UnsavedAnswer::Save);
    QVERIFY(UnsavedAnswerOf(QMessageBox::Discard) == VardelUi::UnsavedAnswer::Discard);
    QVERIFY(UnsavedAnswerOf(QMessageBox::Cancel) == VardelUi::UnsavedAnswer::Cancel);

    std::unique_ptr<QMessageBox> help(
        MakeVardelMessageBox(m_dialog.get(), "MOV:\t move", "help", WorkbenchUi::Icon::Information));
    QCOMPARE(help->windowTitle(), QStringLiteral("help"));
    QCOMPARE(help->icon(), QMessageBox::Information);
    // A text with tabs shows as a table, in this box as in the one the help test runs.
    QCOMPARE(help->textFormat(), Qt::RichText);
    QCOMPARE(help->text(), TabbedTextAsTable(QStringLiteral("MOV:\t move")));

    const FileDialogRequest request =
        MakeFileDialogRequest(FileDialogRequest::Kind::Save, kSaveLexTitle, AppDir(), kLexFileFilter);
    std::unique_ptr<QFileDialog> files(MakeVardelFileDialog(m_dialog.get(), request));
    QCOMPARE(files->windowTitle(), QStringLiteral("save Lex"));
    QCOMPARE(files->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(files->nameFilters(), (QStringList{QStringLiteral("LEX-Files (*.ini)"), QStringLiteral("all Files (*)")}));
    QCOMPARE(files->defaultSuffix(), QStringLiteral("ini"));
    // The temporary folder may be reached through a symbolic link, so both paths are resolved
    // before they are compared.
    QCOMPARE(QDir(files->directory()).canonicalPath(), QDir(m_folder->path()).canonicalPath());
}

void CVardelDlgQtTest::TheSaveDialogAsksBeforeItCreatesAFile()
{
    const FileDialogRequest request =
        MakeFileDialogRequest(FileDialogRequest::Kind::Save, kSaveLexTitle, AppDir() + "ini/", kLexFileFilter);
    std::unique_ptr<WorkbenchFileDialog> files(MakeVardelFileDialog(m_dialog.get(), request));
    // open returns at once, unlike exec, so the test can type into the dialog itself.
    files->open();
    QVERIFY(QTest::qWaitForWindowExposed(files.get()));
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    QStringList questions;
    const auto answerWith = [&questions](QMessageBox::StandardButton button) { AnswerQuestion(questions, button); };

    QTest::keyClicks(name, QStringLiteral("new"));
    // The answer is arranged before Enter is pressed, because the key press does not return until
    // the question has been closed.
    answerWith(QMessageBox::No);
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_COMPARE(questions.size(), 1);
    QCOMPARE(questions[0], CreateFileQuestion(Path("new.ini")));
    // A refused question leaves the dialog open with no path chosen. The typed name stays in the
    // field, so the second Enter below asks about the same file.
    QVERIFY(files->isVisible());
    QCOMPARE(files->ChosenPath(), std::string());

    answerWith(QMessageBox::Yes);
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_VERIFY(!files->isVisible());
    QCOMPARE(questions.size(), 2);
    QCOMPARE(files->result(), int(QDialog::Accepted));
    // The typed "new" has received the suffix ini from the dialog.
    QCOMPARE(QString::fromStdString(files->ChosenPath()), Path("new.ini"));
    QVERIFY2(!QFile::exists(Path("new.ini")), "the dialog only names the file");
}

void CVardelDlgQtTest::TheTitleMarksUnsavedChanges()
{
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Vardel"));
    QTest::mouseClick(Find<QCheckBox>("bold_source"), Qt::LeftButton);
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Vardel *"));
    // Ticking the box and unticking it again removes the mark. The title thus reflects whether the
    // values differ from the last saved or loaded ones, not whether anything was touched.
    QTest::mouseClick(Find<QCheckBox>("bold_source"), Qt::LeftButton);
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Vardel"));

    Type("text_comment-line", QStringLiteral("#"));
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Vardel *"));
    m_workbench.fileAnswers = {Path("t.ini").toStdString()};
    Click("saveLexFile");
    // After a save the title carries the file's path instead of the program's name, and the saved
    // state is the new point of comparison.
    QCOMPARE(m_dialog->windowTitle(), Path("t.ini"));
    AddSectionNamed(QStringLiteral("regs"));
    QCOMPARE(m_dialog->windowTitle(), Path("t.ini") + QStringLiteral(" *"));
}


// Vardel started where the user has no "ini" folder, a shipped lexer loaded: Save makes the user's
// own "ini" folder once the user agrees and proposes the file there; the shipped file stays as it
// was.
void CVardelDlgQtTest::AShippedFileIsSavedIntoTheUsersOwnFolder()
{
    const QString bin = m_folder->filePath(QStringLiteral("prefix/bin/"));
    QVERIFY(QDir().mkpath(bin + QStringLiteral("ini")));
    const QString shipped = bin + QStringLiteral("ini/sdcc.ini");
    QVERIFY(QFile::copy(QStringLiteral(DEBRIX_SOURCE_DIR "/workbench/ini/sdcc.ini"), shipped));
    const std::string shippedBytes = ReadFile(shipped);
    // The program folder now has an ini folder with the shipped copy, while the start folder loses
    // the one that init made. This is the situation of a program started from the desktop.
    SetProgramFolder(bin.toStdString());
    QVERIFY(QDir(m_folder->filePath(QStringLiteral("ini"))).removeRecursively());
    QVERIFY(m_dialog->LoadFile(shipped.toStdString()));

    QStringList questions;
    QString proposed;
    QString folder;
    m_questions.yesNoAnswers = {true};
    // Here the real file dialog is run, since the name and folder it proposes are part of the
    // test. The lambda has to return a string, so it cannot use QVERIFY; an empty result counts as
    // a cancelled dialog and lets the checks below fail.
    m_workbench.fileDialog = [&](const FileDialogRequest& request) {
        std::unique_ptr<WorkbenchFileDialog> files(MakeVardelFileDialog(m_dialog.get(), request));
        files->open();
        if (!QTest::qWaitForWindowExposed(files.get()))
            return std::string();
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        proposed = name->text();
        folder = files->directory().absolutePath();
        AnswerQuestion(questions, QMessageBox::Yes);
        QTest::keyClick(name, Qt::Key_Return);
        if (!QTest::qWaitFor([&files] { return !files->isVisible(); }))
            return std::string();
        return files->ChosenPath();
    };
    Click("saveLexFile");
    // Two questions come from two places. The one about the user's own ini folder goes through the
    // recorder given to the dialog, the one about creating the file is a real box of the file
    // dialog, answered by the poll.
    QCOMPARE(m_questions.questions, std::vector<std::string>{OwnIniFolderQuestion(AppDir() + "ini/")});
    QCOMPARE(folder, m_folder->filePath(QStringLiteral("ini")));
    QCOMPARE(proposed, QStringLiteral("sdcc.ini"));
    QCOMPARE(questions, QStringList{CreateFileQuestion(Path("sdcc.ini"))});
    QVERIFY(m_workbench.messages.empty());
    QCOMPARE(m_dialog->windowTitle(), Path("sdcc.ini"));
    QCOMPARE(ReadFile(Path("sdcc.ini")).empty(), false);
    QCOMPARE(ReadFile(shipped), shippedBytes);
}

// A name typed into the save dialog in a folder that does not exist: the dialog asks once, for the
// folder, and makes it.
void CVardelDlgQtTest::TheSaveDialogOffersToCreateAMissingFolder()
{
    const FileDialogRequest request =
        MakeFileDialogRequest(FileDialogRequest::Kind::Save, kSaveLexTitle, AppDir() + "ini/", kLexFileFilter);
    std::unique_ptr<WorkbenchFileDialog> files(MakeVardelFileDialog(m_dialog.get(), request));
    files->open();
    QVERIFY(QTest::qWaitForWindowExposed(files.get()));
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QStringList questions;
    QTest::keyClicks(name, QStringLiteral("mine/new"));
    AnswerQuestion(questions, QMessageBox::Yes);
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_VERIFY(!files->isVisible());
    // One question covers both the folder and the file: for "mine/new" it names the file
    // mine/new.ini and the folder mine, and no second question about the file follows.
    QCOMPARE(questions, QStringList{CreateFolderQuestion(Path("mine/new.ini"), Path("mine"))});
    QVERIFY(QFileInfo(Path("mine")).isDir());
    QCOMPARE(QString::fromStdString(files->ChosenPath()), Path("mine/new.ini"));
}

// At the desktop's font and at a 12 point one, the dialog can be made narrow enough for a
// 1024-pixel screen, its window frame beside it.
void CVardelDlgQtTest::TheDialogFitsA1024PixelScreen()
{
    constexpr int kScreenWidth = 1024;
    constexpr int kFrameWidth = 16;
    const QFont desktop = QApplication::font();
    for (int points : {desktop.pointSize(), 12}) {
        QFont font = desktop;
        font.setPointSize(points);
        // The font is set before the dialog is built, so that its layout is worked out with this
        // font from the start.
        QApplication::setFont(font);
        CVardelDlg dialog(m_questions);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // With 16 pixels for the frame the dialog may ask for at most 1008.
        const int narrowest = dialog.minimumSizeHint().width();
        QVERIFY2(narrowest + kFrameWidth <= kScreenWidth,
                 qPrintable(QStringLiteral("%1 pt: %2 px").arg(points).arg(narrowest)));
        dialog.resize(narrowest, dialog.height());
        // A window does not shrink below what its layout needs. Reaching exactly this width shows
        // that the size hint can really be had.
        QTRY_COMPARE(dialog.width(), narrowest);
        // Nothing is cut at that width: every button shows its whole text.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->isVisible())
                QVERIFY2(button->width() >= button->minimumSizeHint().width(), qPrintable(button->text()));
    }
    QApplication::setFont(desktop);
}

// The help test's popup shows each piece of the help in a column of its own beside the word, so
// a piece too long for one line wraps under its own start, not under the word.
void CVardelDlgQtTest::AWrappedHelpLineKeepsItsIndent()
{
    VardelQtUi ui(m_dialog.get());
    QStringList shown;
    // ShowMessage blocks until its box is closed, so the click on Ok has to be arranged first.
    AnswerQuestion(shown, QMessageBox::Ok);
    ui.ShowMessage("MOV:\t move a byte\n\n\t MOV A,src  MOV Rn,src  MOV direct,src  MOV @Ri,src  MOV DPTR,#data16  "
                   "MOV C,bit  MOV bit,C & more",
                   "help", WorkbenchUi::Icon::Information);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0], TabbedTextAsTable(QStringLiteral("MOV:\t move a byte\n\n\t MOV A,src  MOV Rn,src  MOV direct,src  "
                                                        "MOV @Ri,src  MOV DPTR,#data16  MOV C,bit  MOV bit,C & more")));
    // Two blanks between forms become one non-breaking blank and one ordinary blank, so the gap
    // keeps its width and the line can wrap there. The single blank inside a form becomes
    // non-breaking.
    QVERIFY(shown[0].contains(QStringLiteral("<td>MOV&nbsp;A,src&nbsp; MOV&nbsp;Rn,src")));
    QVERIFY(shown[0].contains(QStringLiteral("MOV&nbsp;bit,C&nbsp;&amp;&nbsp;more</td>")));
    // "MOV:\t move a byte" is parted at its tab, and the blank after the tab is trimmed. The right
    // part has no double blank, so it counts as prose and keeps its ordinary blanks.
    QVERIFY(shown[0].contains(QStringLiteral(">MOV:</td><td>move a byte</td>")));
}

// The help test's box as the user sees it: the forms of the help keep the two blanks between them
// ("MOV A,src  MOV Rn,src"), and a line too long for the box wraps between two forms, never
// inside one ("MOV @Ri,src" stays whole). The screenshot tour builds the same box.
void CVardelDlgQtTest::TheHelpTestKeepsTheBlanksBetweenInstructionForms()
{
    m_workbench.fileAnswers = {ShippedLexer().toStdString()};
    Click("loadLexFile");
    Choose("sectionGroups", QStringLiteral("opcodes"));
    Choose("words", QStringLiteral("MOV"));
    VardelQtUi ui(m_dialog.get());
    // The real boxes replace the recorder for this one click, because the test needs the text as
    // the box lays it out.
    SetWorkbenchUi(&ui);
    QStringList shown;
    QString labelText;
    QFont labelFont;
    int labelWidth = 0;
    // AnswerQuestion records the text only. This poll also takes the label's font and width, which
    // the layout check below needs, and it has to do so before the click closes the box.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [&, poll] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            QTimer::singleShot(20, *poll);
            return;
        }
        shown << box->text();
        // This is the object name Qt itself gives to the text label inside a message box.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        labelText = label->text();
        labelFont = label->font();
        labelWidth = label->contentsRect().width();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    };
    QTimer::singleShot(20, *poll);
    Click("testHelp");
    // `ui` is a local object, so the recorder goes back in before the first check that could leave
    // the function.
    SetWorkbenchUi(&m_workbench);
    QCOMPARE(shown.size(), 1);
    const VardelControls& c = m_dialog->Model().controls;
    std::unique_ptr<QMessageBox> tourBox(MakeVardelMessageBox(m_dialog.get(), WordHelpText(c.word, c.help),
                                                              kWordHelpTitle, WorkbenchUi::Icon::Information));
    QCOMPARE(tourBox->text(), shown[0]);

    const QString forms = QStringLiteral("MOV A,src  MOV Rn,src  MOV direct,src  MOV @Ri,src");
    // The first width is the one the user saw. The two narrower ones force the line to wrap even
    // where the label was wide enough to hold it.
    for (const int width : {labelWidth, 260, 180}) {
        // The label does not reveal where its lines break, so its rich text is laid out again in a
        // document with the same font.
        QTextDocument document;
        document.setDefaultFont(labelFont);
        document.setHtml(labelText);
        document.setTextWidth(width);
        document.size();  // lays the text out
        bool found = false;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            // Each non-breaking blank is replaced by one ordinary blank. The length stays the
            // same, so the line positions from the layout still fit this text.
            const QString text = block.text().replace(QChar(0xA0), QLatin1Char(' '));
            if (!text.startsWith(QStringLiteral("MOV A,src")))
                continue;
            found = true;
            QVERIFY2(text.startsWith(forms), qPrintable(text));
            QTextLayout* layout = block.layout();
            // At the label's own width the forms may fit on one line, so wrapping is demanded only
            // for the narrower ones.
            if (width < labelWidth)
                QVERIFY2(layout->lineCount() > 1,
                         qPrintable(QStringLiteral("%1 of %2: %3 lines").arg(width).arg(labelWidth).arg(layout->lineCount())));
            // The first line begins the block. Each later one must start with "MOV ", so a break
            // inside a form such as "MOV @Ri,src" would show as a line starting with "@Ri".
            for (int i = 1; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const QString start = text.mid(line.textStart(), line.textLength());
                QVERIFY2(start.startsWith(QStringLiteral("MOV ")), qPrintable(QStringLiteral("%1: %2").arg(width).arg(start)));
            }
        }
        // Without this the test would pass if no block matched and the loop had checked nothing.
        QVERIFY(found);
    }
}

// Close looks as every Close of the suite: "&Close" and, where the style puts pictures on dialog
// buttons, the style's Close picture; Alt+C reaches it, no label of the dialog taking the letter.
// The section view's Close is the same.
void CVardelDlgQtTest::CloseIsTheDesktopsCloseWithItsMnemonic()
{
    QStyle* style = m_dialog->style();
    // Some styles draw no pictures on dialog buttons. The expected icon is therefore taken from
    // the style, and none is expected where the style has none.
    const bool pictures = style->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, m_dialog.get());
    const QImage standard =
        pictures ? style->standardIcon(QStyle::SP_DialogCloseButton).pixmap(16, 16).toImage() : QImage();
    CSectionViewDlg view("[SECTIONS]\r\ncount=0\r\n");
    QPushButton* viewClose = view.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close);
    for (QPushButton* close : {Find<QPushButton>("close"), viewClose}) {
        QCOMPARE(close->text(), QStringLiteral("&Close"));
        QCOMPARE(close->icon().isNull(), !pictures);
        if (pictures)
            QCOMPARE(close->icon().pixmap(16, 16).toImage(), standard);
    }

    // Collects the texts that claim each Alt letter, in lower case, so "&Close" is noted under c.
    // Two texts under one letter would make Alt plus that letter ambiguous.
    QMap<QChar, QStringList> letters;
    auto note = [&letters](const QString& text) {
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < text.size())
            letters[text[amp + 1].toLower()] << text;
    };
    for (QLabel* label : m_dialog->findChildren<QLabel*>())
        if (label->buddy() && label->isVisible())
            note(label->text());
    for (QAbstractButton* button : m_dialog->findChildren<QAbstractButton*>())
        if (button->isVisible())
            note(button->text());
    for (auto it = letters.cbegin(); it != letters.cend(); ++it)
        QVERIFY2(it.value().size() == 1, qPrintable(it.value().join(QStringLiteral(", "))));

    // Qt delivers shortcuts only inside the active window, so the dialog is made active before
    // Alt+C is sent.
    QApplication::setActiveWindow(m_dialog.get());
    // The key goes to an edit field, not to the button, which shows that the letter works wherever
    // the focus is in the dialog.
    QTest::keyClick(Find<QLineEdit>("sectionName"), Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!m_dialog->isVisible());
    QVERIFY(m_questions.questions.empty());
}

// Supplies a main that creates the QApplication and runs the test slots. The moc file is included
// below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(CVardelDlgQtTest)
#include "CVardelDlgQtTest.moc"

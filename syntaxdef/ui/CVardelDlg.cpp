/*
 * Connects the window's controls with the model behind them, m_model, which holds its own copy of
 * their values. Button clicks and list choices that act on the model go through Run: ReadControls
 * copies the controls into the model, one operation works there, and ShowModel writes the result
 * back. Edits of the main rows take the shorter path through ShowTitle, and closing goes through
 * done. The constructor has to build both panels before it connects, orders or fills anything,
 * because the later steps use the pointers that the panels' builders set.
 */
#include "syntaxdef/ui/CVardelDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QVBoxLayout>

#include "grlib/ui/GrCloseButton.h"
#include "grlib/ui/GrMessageBoxes.h"
#include "syntaxdef/ui/ByteLineEdit.h"
#include "syntaxdef/ui/CAboutDlg.h"
#include "syntaxdef/ui/CColorCombo.h"
#include "syntaxdef/ui/CSectionViewDlg.h"
#include "syntaxdef/ui/VardelIcon.h"
#include "workbench/ui/HelpPages.h"

namespace {

// The labels of the main rows with their mnemonics, in the order of kMainStyleRows.
constexpr const char* kMainRowLabels[] = {
    "bac&kground", "s&ource", "num&bers", "s&pecial-chars", "str&ing-delimiter", "char-delimi&ter", "co&mment-line",
};
// Labels are picked by RowIndex, so a new row needs its label at the same position; the count is
// checked here, the order is not.
static_assert(sizeof kMainRowLabels / sizeof kMainRowLabels[0] == kMainStyleCount);

// Lists of names keep one width whatever they hold, so the dialog does not jump when they fill;
// they take the room their column has, at least this much also on a narrow screen.
constexpr int kListWidthChars = 10;

QString Text(const char* text)
{
    return QString::fromLatin1(text);
}

QPushButton* MakeButton(const char* text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(Text(text), parent);
    button->setObjectName(Text(name));
    return button;
}

// The buddy makes the mnemonic work: Alt+O in "s&ource" moves the focus to that row's colour list.
// It has to exist before its label.
QLabel* MakeLabel(const char* text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(Text(text), parent);
    label->setBuddy(buddy);
    return label;
}

QComboBox* MakeNameList(const char* name, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(Text(name));
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(kListWidthChars);
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    list->setMaxVisibleItems(20);
    return list;
}

// Shows `items` in `list` with `selection` selected (-1: none), without reporting a choice.
void ShowList(QComboBox& list, const std::vector<std::string>& items, int selection)
{
    const QSignalBlocker blocker(list);
    // Items are compared by their bytes, not by the text shown: E4 and C3 A4 both show as the same
    // letter but are different names. An unchanged list is not rebuilt.
    bool same = list.count() == static_cast<int>(items.size());
    for (int i = 0; same && i < list.count(); ++i)
        same = list.itemData(i).toByteArray() == QByteArray::fromStdString(items[static_cast<std::size_t>(i)]);
    if (!same) {
        list.clear();
        for (const std::string& item : items)
            list.addItem(GrTextToQt(item), QByteArray::fromStdString(item));
    }
    // Also needed when the items stayed: the model may have moved the selection. After a rebuild,
    // the first item added would otherwise be selected.
    list.setCurrentIndex(selection);
}

// Blocking the signals keeps the list from calling ShowTitle while a model value is put in. An
// unselected choice is shown as an empty box, not as colour 0.
void ShowChoice(CColorCombo& list, const ColourChoice& choice)
{
    const QSignalBlocker blocker(list);
    if (choice.IsSelected())
        list.SelectColour(choice.number);
    else
        list.setCurrentIndex(-1);
}

std::string RowName(const MainStyleRow& row)
{
    return row.label;
}

}  // namespace

CVardelDlg::CVardelDlg(VardelUi& ui, QWidget* parent) : QDialog(parent), m_model(ui)
{
    setObjectName(QStringLiteral("vardel"));
    setWindowIcon(VardelIcon());

    auto* columns = new QHBoxLayout;
    columns->addWidget(BuildMainSettings());
    columns->addSpacing(fontMetrics().averageCharWidth() * 2);
    columns->addWidget(BuildSections(), 1);

    m_buttons = new QDialogButtonBox(this);
    QPushButton* about = m_buttons->addButton(QStringLiteral("&About Vardel..."), QDialogButtonBox::HelpRole);
    about->setObjectName(QStringLiteral("about"));
    QPushButton* close = m_buttons->addButton(QDialogButtonBox::Close);
    GrLookAsClose(close);
    close->setObjectName(QStringLiteral("close"));
    // Enter closes the program, as it always has; done() asks first when changes are unsaved.
    close->setDefault(true);
    connect(about, &QPushButton::clicked, this, &CVardelDlg::OpenAbout);
    QPushButton* help = m_buttons->addButton(QDialogButtonBox::Help);
    help->setObjectName(QStringLiteral("help"));
    connect(help, &QPushButton::clicked, this, [] { OpenHelpPage("vardel.htm"); });
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [] { OpenHelpPage("vardel.htm"); });
    // reject ends in done, as do Escape and the window's own close button, so the unsaved-changes
    // question covers these ways out.
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(m_buttons);

    connect(m_load, &QPushButton::clicked, this, [this] { Run([this] { m_model.Load(); }); });
    connect(m_save, &QPushButton::clicked, this, [this] { Run([this] { m_model.Save(); }); });
    // activated reports a choice by the user and not a setCurrentIndex call, so ShowList cannot
    // start a second Run from within the first.
    connect(m_sections, &QComboBox::activated, this, [this] { Run([this] { m_model.SectionSelected(); }); });
    connect(m_addSection, &QPushButton::clicked, this, [this] { Run([this] { m_model.AddNewSection(); }); });
    connect(m_updateSection, &QPushButton::clicked, this,
            [this] { Run([this] { m_model.UpdateSelectedSection(); }); });
    connect(m_deleteSection, &QPushButton::clicked, this,
            [this] { Run([this] { m_model.DeleteSelectedSection(); }); });
    connect(m_view, &QPushButton::clicked, this, &CVardelDlg::OpenSectionView);
    connect(m_words, &QComboBox::activated, this, [this] { Run([this] { m_model.WordSelected(); }); });
    connect(m_addWord, &QPushButton::clicked, this, [this] { Run([this] { m_model.AddWordFromEdits(); }); });
    connect(m_updateWord, &QPushButton::clicked, this, [this] { Run([this] { m_model.UpdateWordFromEdits(); }); });
    connect(m_deleteWord, &QPushButton::clicked, this, [this] { Run([this] { m_model.DeleteSelectedWord(); }); });
    connect(m_test, &QPushButton::clicked, this, [this] { Run([this] { m_model.TestHelpText(); }); });
    // The title marks unsaved changes as soon as a main control changes, not only at the next button.
    for (const MainStyleRow& row : kMainStyleRows) {
        // The index comes from the style, not the loop position. m_bolds and m_texts hold null for
        // rows without such a control, hence the checks here and in the other loops.
        const std::size_t i = RowIndex(row.style);
        connect(m_colours[i], &QComboBox::currentIndexChanged, this, &CVardelDlg::ShowTitle);
        if (m_bolds[i])
            connect(m_bolds[i], &QCheckBox::toggled, this, &CVardelDlg::ShowTitle);
        if (m_texts[i])
            connect(m_texts[i], &QLineEdit::textChanged, this, &CVardelDlg::ShowTitle);
    }

    // Reading order: the file buttons, the main rows, the section controls, the words, the
    // dialog's own buttons.
    QWidget* previous = m_load;
    // previous is held by reference, so each call links one widget to the last and moves on; the
    // order of the calls is the tab order.
    auto chain = [&previous](QWidget* next) {
        setTabOrder(previous, next);
        previous = next;
    };
    chain(m_save);
    for (const MainStyleRow& row : kMainStyleRows) {
        const std::size_t i = RowIndex(row.style);
        chain(m_colours[i]);
        if (m_bolds[i])
            chain(m_bolds[i]);
        if (m_texts[i])
            chain(m_texts[i]);
    }
    for (QWidget* next : std::initializer_list<QWidget*>{
             m_sectionColour, m_sectionBold, m_updateSection, m_sectionName, m_addSection, m_sections,
             m_deleteSection, m_view, m_words, m_deleteWord, m_word, m_help, m_addWord, m_updateWord, m_test, about,
             close})
        chain(next);

    // Comes after the building and connecting because it writes to the controls of both panels; it
    // also gives the window its first title.
    ShowModel();
    m_load->setFocus();
}

QWidget* CVardelDlg::BuildMainSettings()
{
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);

    m_load = MakeButton("&Load Lex-File", "loadLexFile", panel);
    m_save = MakeButton("Save Lex-&File", "saveLexFile", panel);
    auto* files = new QHBoxLayout;
    files->addWidget(m_load);
    files->addWidget(m_save);
    files->addStretch(1);
    grid->addLayout(files, 0, 0, 1, 4);
    grid->setRowMinimumHeight(1, grid->verticalSpacing() * 2);

    int line = 2;
    for (const MainStyleRow& row : kMainStyleRows) {
        const std::size_t i = RowIndex(row.style);
        const std::string name = RowName(row);
        auto* colour = new CColorCombo(CColorCombo::Mode::Fill, panel);
        colour->setObjectName(QString::fromStdString("colour_" + name));
        m_colours[i] = colour;
        grid->addWidget(MakeLabel(kMainRowLabels[i], colour, panel), line, 0);
        grid->addWidget(colour, line, 1);
        if (row.hasBold) {
            m_bolds[i] = new QCheckBox(QStringLiteral("bold"), panel);
            m_bolds[i]->setObjectName(QString::fromStdString("bold_" + name));
            grid->addWidget(m_bolds[i], line, 2);
        }
        if (row.edit != MainStyleRow::Edit::None) {
            const bool isDelimiter = row.edit == MainStyleRow::Edit::Delimiter;
            m_texts[i] = new ByteLineEdit(isDelimiter ? ByteLineEdit::Kind::SingleByte : ByteLineEdit::Kind::Text,
                                          panel);
            m_texts[i]->setObjectName(QString::fromStdString("text_" + name));
            if (isDelimiter) {
                // One character: a few character widths, left aligned in its cell.
                m_texts[i]->setMaximumWidth(m_texts[i]->fontMetrics().averageCharWidth() * 6);
                grid->addWidget(m_texts[i], line, 3, Qt::AlignLeft);
            } else {
                // The 29 special characters of a new definition fit with room to spare where the
                // screen has the room; on a narrow one the edit scrolls them.
                m_texts[i]->SetPreferredWidth(m_texts[i]->fontMetrics().horizontalAdvance(
                                                  QString::fromLatin1(kNewDefinitionSpecialChars)) * 5 / 4);
                m_texts[i]->setMinimumWidth(m_texts[i]->fontMetrics().averageCharWidth() * 10);
                grid->addWidget(m_texts[i], line, 3);
            }
        }
        ++line;
    }
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(line, 1);
    return panel;
}

// Stacks the section controls above a group box for the words of a section, with a stretch below
// that holds both at the top. The word controls are enabled or disabled in ShowModel, one by one,
// so the group's labels and hint stay readable.
QWidget* CVardelDlg::BuildSections()
{
    auto* panel = new QWidget(this);
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* grid = new QGridLayout;
    m_sectionColour = new CColorCombo(CColorCombo::Mode::Fill, panel);
    m_sectionColour->setObjectName(QStringLiteral("sectionColour"));
    m_sectionBold = new QCheckBox(QStringLiteral("bold"), panel);
    m_sectionBold->setObjectName(QStringLiteral("sectionBold"));
    m_updateSection = MakeButton("&update selected section", "updateSection", panel);
    m_sectionName = new ByteLineEdit(ByteLineEdit::Kind::Text, panel);
    m_sectionName->setObjectName(QStringLiteral("sectionName"));
    m_addSection = MakeButton("add &new section", "addSection", panel);
    // Kept as the section's help flag, never shown: a section saved with help texts gets the
    // flag anyway.
    m_withHelp = new QCheckBox(QStringLiteral("with help"), panel);
    m_withHelp->setObjectName(QStringLiteral("withHelp"));
    // In no layout, so without this call it would appear at the panel's top left corner. Hidden,
    // it still carries the flag between ShowModel and ReadControls.
    m_withHelp->setVisible(false);
    m_sections = MakeNameList("sectionGroups", panel);
    m_deleteSection = MakeButton("&delete selected section", "deleteSection", panel);
    m_view = MakeButton("# &view #", "viewSections", panel);

    auto* style = new QHBoxLayout;
    style->addWidget(m_sectionColour);
    style->addWidget(m_sectionBold);
    style->addStretch(1);
    grid->addWidget(MakeLabel("&section-color", m_sectionColour, panel), 0, 0);
    grid->addLayout(style, 0, 1);
    grid->addWidget(m_updateSection, 0, 2);
    grid->addWidget(MakeLabel("section-nam&e", m_sectionName, panel), 1, 0);
    grid->addWidget(m_sectionName, 1, 1);
    grid->addWidget(m_addSection, 1, 2);
    grid->addWidget(MakeLabel("section-&groups", m_sections, panel), 2, 0);
    grid->addWidget(m_sections, 2, 1);
    grid->addWidget(m_deleteSection, 2, 2);
    grid->addWidget(m_view, 3, 2);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);

    auto* group = new QGroupBox(QStringLiteral("sections"), panel);
    auto* words = new QGridLayout(group);
    m_words = MakeNameList("words", group);
    m_deleteWord = MakeButton("delete selected word", "deleteWord", group);
    m_word = new ByteLineEdit(ByteLineEdit::Kind::Text, group);
    m_word->setObjectName(QStringLiteral("word"));
    m_help = new ByteLineEdit(ByteLineEdit::Kind::Text, group);
    m_help->setObjectName(QStringLiteral("helpText"));
    auto* hint = new QLabel(QStringLiteral("-->  insert  |  for linefeed in help-text"), group);
    hint->setForegroundRole(QPalette::PlaceholderText);
    m_addWord = MakeButton("add", "addWord", group);
    m_updateWord = MakeButton("update", "updateWord", group);
    m_test = MakeButton("test", "testHelp", group);

    words->addWidget(MakeLabel("&words", m_words, group), 0, 0);
    words->addWidget(m_words, 0, 1);
    words->addWidget(m_deleteWord, 0, 2);
    words->addWidget(MakeLabel("wo&rd", m_word, group), 1, 0);
    words->addWidget(m_word, 1, 1, 1, 2);
    words->addWidget(MakeLabel("help-te&xt", m_help, group), 2, 0);
    words->addWidget(m_help, 2, 1, 1, 2);
    words->addWidget(hint, 3, 1, 1, 2);
    auto* wordButtons = new QHBoxLayout;
    wordButtons->addWidget(m_addWord);
    wordButtons->addWidget(m_updateWord);
    wordButtons->addWidget(m_test);
    wordButtons->addStretch(1);
    words->addLayout(wordButtons, 4, 1, 1, 2);
    words->setColumnStretch(1, 1);
    outer->addWidget(group);
    outer->addStretch(1);
    return panel;
}

// Wraps one model operation. Reading first lets it see what the user has typed; showing afterwards
// brings back what it changed in the model's copy. An operation called on m_model without this
// wrapper would work on old values and leave the window behind.
template <typename Operation>
void CVardelDlg::Run(Operation operation)
{
    ReadControls();
    operation();
    ShowModel();
}

// Copies the window into m_model.controls and changes nothing on screen, so ShowTitle can call it
// on each keystroke. A list without a selection gives -1.
void CVardelDlg::ReadControls()
{
    VardelControls& c = m_model.controls;
    for (const MainStyleRow& row : kMainStyleRows) {
        const std::size_t i = RowIndex(row.style);
        c.colour[i].number = m_colours[i]->SelectedNumber();
        // Reads as (box exists and is checked) ? 1 : 0, so a row without a bold box stores 0. A
        // row without a text edit, by contrast, leaves the model's text as it was.
        c.bold[i] = m_bolds[i] && m_bolds[i]->isChecked() ? 1 : 0;
        if (m_texts[i])
            c.text[i] = m_texts[i]->Bytes();
    }
    c.sectionColour.number = m_sectionColour->SelectedNumber();
    c.sectionBold = m_sectionBold->isChecked() ? 1 : 0;
    c.withHelp = m_withHelp->isChecked() ? 1 : 0;
    c.sectionName = m_sectionName->Bytes();
    c.sectionSelection = m_sections->currentIndex();
    c.wordSelection = m_words->currentIndex();
    c.word = m_word->Bytes();
    c.help = m_help->Bytes();
}

void CVardelDlg::ShowTitle()
{
    // While the model is being shown, the controls not yet updated still hold older values.
    if (m_showingModel)
        return;
    // The title is worked out from the model's copy, which is one change behind until the controls
    // are read.
    ReadControls();
    setWindowTitle(GrTextToQt(m_model.WindowTitle()));
}

void CVardelDlg::ShowModel()
{
    // setChecked and SetBytes below send change signals that call ShowTitle. Its ReadControls
    // would then overwrite the model with rows not shown yet: row 0 is set, and row 1's old text
    // would replace the new one. The flag stops that and is reset on every way out of the method.
    const QScopedValueRollback showing(m_showingModel, true);
    const VardelControls& c = m_model.controls;
    for (const MainStyleRow& row : kMainStyleRows) {
        const std::size_t i = RowIndex(row.style);
        ShowChoice(*m_colours[i], c.colour[i]);
        if (m_bolds[i])
            m_bolds[i]->setChecked(c.bold[i] != 0);
        if (m_texts[i])
            m_texts[i]->SetBytes(c.text[i]);
    }
    ShowChoice(*m_sectionColour, c.sectionColour);
    m_sectionBold->setChecked(c.sectionBold != 0);
    m_withHelp->setChecked(c.withHelp != 0);
    m_sectionName->SetBytes(c.sectionName);
    ShowList(*m_sections, m_model.SectionItems(), c.sectionSelection);
    ShowList(*m_words, m_model.WordItems(), c.wordSelection);
    m_word->SetBytes(c.word);
    m_help->SetBytes(c.help);

    const bool wordsEnabled = m_model.WordControlsEnabled();
    for (QWidget* control : std::initializer_list<QWidget*>{m_words, m_addWord, m_deleteWord, m_updateWord, m_test,
                                                            m_word, m_help})
        control->setEnabled(wordsEnabled);
    // ShowTitle stayed silent above, so the title is set here.
    setWindowTitle(GrTextToQt(m_model.WindowTitle()));
}

// Run returns nothing, so the result comes out through the captured variable. The window is shown
// again also when loading fails.
bool CVardelDlg::LoadFile(const std::string& path)
{
    bool loaded = false;
    Run([&] { loaded = m_model.LoadFile(path); });
    return loaded;
}

// open returns at once, so the view has to outlive this call: it is created on the heap and
// deletes itself when closed. It blocks this window meanwhile, so the sections cannot be edited
// beneath it.
void CVardelDlg::OpenSectionView()
{
    auto* view = new CSectionViewDlg(SectionViewText(), this);
    view->setAttribute(Qt::WA_DeleteOnClose);
    m_sectionView = view;
    view->open();
}

void CVardelDlg::OpenAbout()
{
    auto* about = new CAboutDlg(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    m_about = about;
    about->open();
}

// Stands between a close request and the end of the dialog. The controls are read first so that
// the question takes the latest edits into account.
void CVardelDlg::done(int result)
{
    ReadControls();
    if (!m_model.ConfirmDiscard()) {
        // A refusal leaves the dialog open by not calling the base class; the controls are
        // refreshed from whatever the model holds after the question.
        ShowModel();
        return;
    }
    QDialog::done(result);
}

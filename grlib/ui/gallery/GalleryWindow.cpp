/*
 * Builds a main window with a source view above a tabbed container, a command bar and menus, all
 * filled with constant sample data. The constructor fills the text stores first and then gives the
 * views pointers to these members, so the views show the window's own data. The indices returned
 * for the Output and Symbols tabs are kept so that callers can reach those tabs later. The
 * splitter position is restored at construction and saved on closing, with a computed default when
 * nothing was stored.
 */
#include "GalleryWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>

#include <cstdio>

#include "grlib/ui/GrHistoryCombo.h"
#include "grlib/ui/GrScrollView.h"
#include "grlib/ui/GrSortListCtrl.h"
#include "grlib/ui/GrViewMaster.h"

namespace {

// Sample symbols: name, address, type.
struct SymbolRow {
    const char* name;
    const char* address;
    const char* type;
};
// Neither names nor addresses are in order, so a sort on either column visibly moves rows. The
// mixed case also shows how names compare: by character code "Alpha" and "Beta" come before "abc",
// ignoring case "abc" comes first.
constexpr SymbolRow kSymbols[] = {
    {"main", "C:0x0000", "function"},      {"uart_init", "C:0x0042", "function"},
    {"counter", "D:0x0030", "unsigned char"}, {"buffer", "X:0x0100", "char[64]"},
    {"timer0_isr", "C:0x000B", "interrupt"}, {"Alpha", "D:0x0031", "int"},
    {"abc", "D:0x0033", "long"},           {"Beta", "D:0x0037", "bit"},
};

}  // namespace

GalleryWindow::GalleryWindow()
{
    setWindowTitle(QStringLiteral("Foundation gallery"));
    FillStores();
    // Index 2 is the last of the three colours this object is created with.
    m_sourceColours.SetColor(2, GrRgb(0xC0, 0, 0));

    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* quit = file->addAction(tr("E&xit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    QAction* copy = edit->addAction(tr("&Copy"));
    copy->setShortcut(QKeySequence::Copy);
    QMenu* window = menuBar()->addMenu(tr("&Window"));

    m_command = new GrHistoryCombo(m_history, this);
    for (const char* line : {"D 0 40", "GO", "STEP 3", "R"})
        m_history.Add(line);
    // The entries are added to the history after the combo was made, so it has to load them now.
    m_command->LoadFromHistory();
    QToolBar* commandBar = addToolBar(tr("Command"));
    // QMainWindow identifies a toolbar by its object name when it saves and restores its state, so
    // the name must stay unique and unchanged.
    commandBar->setObjectName(QStringLiteral("CommandBar"));
    commandBar->addWidget(new QLabel(tr("Command: "), commandBar));
    commandBar->addWidget(m_command);

    m_sourceView = new GrScrollView(this);
    m_sourceView->SetFontAndColor(&m_sourceColours);
    m_sourceView->SetTextLines(&m_source);
    m_sourceView->SetFollowEnd(false);

    m_master = new GrViewMaster(this);
    m_master->SetWindowMenu(window, 101);
    auto* data = new GrScrollView;
    data->SetFontAndColor(&m_dataColours);
    data->SetTextLines(&m_data);
    m_master->AddView(data, tr("Data"));
    auto* output = new GrScrollView;
    output->SetTextLines(&m_output);
    m_outputTab = m_master->AddView(output, tr("Output"));
    m_symbols = new GrSortListCtrl;
    m_symbols->AddColumn(0, "Name", 14);
    m_symbols->AddColumn(1, "Address", 10);
    m_symbols->AddColumn(2, "Type", 16);
    for (std::size_t i = 0; i < std::size(kSymbols); ++i)
        m_symbols->AddRow(static_cast<std::int64_t>(i), {kSymbols[i].name, kSymbols[i].address, kSymbols[i].type});
    m_symbolTab = m_master->AddView(m_symbols, tr("Symbols"));
    // Each cell holds its running number, cut to one byte: row 10, column 16 is 256 and shows 00,
    // and the last cell is 383 and shows 7F. The table takes ownership of the items.
    auto* table = new QTableWidget(16, 24);
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 24; ++column)
            table->setItem(row, column, new QTableWidgetItem(QString::asprintf("%02X", (row * 24 + column) & 0xFF)));
    m_master->AddView(table, tr("Memory"));
    m_master->SelectView(0, false);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->addWidget(m_sourceView);
    m_splitter->addWidget(m_master);
    setCentralWidget(m_splitter);
    // Runs after both panes were added, since sizes apply to the panes already in the splitter.
    // The default divides the height 3 to 2: a line height of 16 gives 576 and 384, which the
    // splitter scales to the space it has.
    if (!LoadSplitterState(*m_splitter))
        m_splitter->setSizes({3 * m_sourceView->LineHeight() * 12, 2 * m_sourceView->LineHeight() * 12});
    statusBar()->showMessage(tr("Ready"));
}

GalleryWindow::~GalleryWindow() = default;

void GalleryWindow::FillStores()
{
    // A hex escape swallows every hex digit after it, so a line whose text begins with 0-9 or a-f
    // directly after the marker needs its literal split in two. The "delay" line escapes this
    // because a tab comes first.
    const char* const source[] = {
        "\x01/* blink.c: toggles P1.0 every 500 ms */",
        "\x01#include <8052.h>",
        "",
        "\x01void delay(unsigned int ms)",
        "\x01{",
        "\x01\twhile (ms--)",
        "\x01\t\tfor (unsigned char i = 0; i < 120; i++)",
        "\x01\t\t\t;",
        "\x01}",
        "",
        "\x01void main(void)",
        "\x01{",
        "\x02\tP1_0 = !P1_0;\x03          ; C:0x0012  B2 90    CPL P1.0",
        "\x01\tdelay(500);",
        "\x01}",
    };
    for (const char* line : source) {
        // The break goes before each line but the first, so the text does not end in an extra
        // empty line, while an empty entry still makes a blank one.
        if (m_source.GetLineCount() > 0)
            m_source.NewLine(-1);
        m_source.Append(line);
    }
    for (int row = 0; row < 40; ++row) {
        char text[128];
        // Eight bytes a row, each equal to the low byte of its address: row 33 starts at 264 and
        // prints C:0108 followed by 08 to 0F. A row takes 41 characters, well within the buffer.
        std::snprintf(text, sizeof text, "C:%04X  %02X %02X %02X %02X %02X %02X %02X %02X  ........", row * 8,
                      (row * 8) & 0xFF, (row * 8 + 1) & 0xFF, (row * 8 + 2) & 0xFF, (row * 8 + 3) & 0xFF,
                      (row * 8 + 4) & 0xFF, (row * 8 + 5) & 0xFF, (row * 8 + 6) & 0xFF, (row * 8 + 7) & 0xFF);
        if (row > 0)
            m_data.NewLine(-1);
        m_data.Append(text);
    }
    m_output.Print("Simulated 8051 ready.\nLoaded blink.ihx: 212 bytes\nBreakpoint at C:0x0012\n");
}

void GalleryWindow::closeEvent(QCloseEvent* event)
{
    // Saved before the base class handles the event, so the position is stored whatever the base
    // then decides about closing.
    SaveSplitterState(*m_splitter);
    GrPersistentFrame::closeEvent(event);
}

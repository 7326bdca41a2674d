/*
 * Registers a fixed series of steps with a screenshot tour; each gives a picture name, a caption,
 * a function that opens or arranges something and returns the widget to picture, and, where
 * needed, a function that undoes it. The early steps rearrange the live gallery window and build
 * on each other, so their order matters: the Output tab floated by the first is pictured and
 * docked again by the second. The later steps open a dialog or a progress display, which must stay
 * alive after the opening function returns, so it is kept in a state object shared by the
 * closures.
 */
#include "GalleryTour.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

#include "GalleryWindow.h"
#include "grlib/CLongOperation.h"
#include "grlib/GrFileDialogSpec.h"
#include "grlib/GrMessageUi.h"
#include "grlib/ui/GrFileDialog.h"
#include "grlib/ui/GrFloatingFrame.h"
#include "grlib/ui/GrFontColorDialogs.h"
#include "grlib/ui/GrHistoryCombo.h"
#include "grlib/ui/GrMessageBoxes.h"
#include "grlib/ui/GrScreenshotTour.h"
#include "grlib/ui/GrScrollView.h"
#include "grlib/ui/GrSortListCtrl.h"
#include "grlib/ui/GrViewMaster.h"

namespace {

// What the open dialogs of the tour hold between their open and close steps.
struct TourState {
    // One slot serves every dialog step, so a step's close function must empty it before the next
    // dialog opens. The dialogs also have the gallery window as parent; deleting one here takes it
    // off the parent's child list, so it is not deleted twice as long as this happens while the
    // window still exists.
    std::unique_ptr<QWidget> dialog;
    std::unique_ptr<CLongOperation> outer;
    // Declared after `outer` because members are destroyed in reverse order: if the state goes
    // away in the middle of the step, the nested operation still ends first.
    std::unique_ptr<CLongOperation> inner;
    GrMessageBoxes boxes;
    // Created together with the state and deleted with its contents when the state goes, so the
    // sample files last as long as the closures do.
    QTemporaryDir folder;
};

}  // namespace

void AddGalleryTour(GrScreenshotTour& tour, GalleryWindow& window)
{
    // The steps run after this function has returned, so the closures hold the state by shared
    // pointer and the last one destroyed frees it. The window is captured by reference instead and
    // must outlive the tour.
    auto state = std::make_shared<TourState>();
    // Destroys the dialog instead of hiding it, which leaves the slot empty for the next step.
    // Calling it with nothing open does no harm.
    auto closeDialog = [state] { state->dialog.reset(); };

    // There is no close function: the size, the selection and the floated tab are left in place
    // for the steps that follow.
    tour.AddStep({QStringLiteral("main-window"),
                  QStringLiteral("Main window: source view with a selection, tabbed container with the Data "
                                 "tab current and the Output tab floated out, command history bar"),
                  [&window] {
                      window.resize(900, 640);
                      GrScrollView* source = window.SourceView();
                      source->setFocus();
                      // Scrolling both axes to the start comes before the cell positions are asked
                      // for, so press and release are computed from the same known scroll
                      // position.
                      source->ScrollBy(GrScrollModel::Code(GrScrollModel::kStart, GrScrollModel::kStart));
                      // Select from the middle of line 10 to the middle of line 12.
                      const QPoint from = source->CellOrigin({5, 10}) + QPoint(1, 1);
                      // The extra pixel each way puts the point inside the cell instead of on its
                      // corner, where two cells meet.
                      const QPoint to = source->CellOrigin({14, 12}) + QPoint(1, 1);
                      // The last button argument is the state after the event: the left button is
                      // down after the press, while the release below passes NoButton. The global
                      // position has to match the local one, hence the mapping through the
                      // viewport.
                      QMouseEvent press(QEvent::MouseButtonPress, from, source->viewport()->mapToGlobal(from),
                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                      // A scroll area gets its mouse input through the viewport, so the events go
                      // there. sendEvent handles the event before it returns and does not take
                      // ownership, which is why events on the stack will do.
                      QApplication::sendEvent(source->viewport(), &press);
                      QMouseEvent release(QEvent::MouseButtonRelease, to, source->viewport()->mapToGlobal(to),
                                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                      QApplication::sendEvent(source->viewport(), &release);
                      window.Master()->FloatView(window.OutputTab());
                      // Comes after FloatView because showing a new window can take the activation
                      // away from this one.
                      window.activateWindow();
                      return &window;
                  },
                  {}});
    // Depends on the step before: the frame exists only while the Output tab floats. Closing docks
    // it again, so the next steps picture the container with the tab back in it.
    tour.AddStep({QStringLiteral("floating-pane"),
                  QStringLiteral("The Output tab floating in its own window"),
                  [&window]() -> QWidget* { return window.Master()->FloatingFrame(window.OutputTab()); },
                  [&window] { window.Master()->DockView(nullptr); }});
    tour.AddStep({QStringLiteral("sortable-list"),
                  QStringLiteral("Tabbed container with the Symbols tab: sorted by Address, descending (> mark)"),
                  [&window] {
                      window.Master()->SelectView(window.SymbolTab(), true);
                      // The first call sorts by column 1, Address; the same call again reverses
                      // the order, which gives the descending sort named in the caption.
                      window.SymbolList()->SortByColumn(1, 0);
                      window.SymbolList()->SortByColumn(1, 0);
                      return window.Master();
                  },
                  {}});
    tour.AddStep({QStringLiteral("strip-scroll"),
                  QStringLiteral("Tabbed container with the Memory table scrolled right by the strip's bar"),
                  [&window] {
                      GrViewMaster* master = window.Master();
                      // 3 is the Memory table's place in the order in which GalleryWindow adds its
                      // views: Data 0, Output 1, Symbols 2, Memory 3. A view added ahead of it
                      // shifts this number, here and in the call below.
                      master->SelectView(3, true);
                      QScrollBar* bar = master->TabScrollBar(3);
                      // Half of the range, whatever the table's width: a maximum of 900 gives 450.
                      // If everything fits, the maximum is 0 and the bar stays put.
                      bar->setValue(bar->maximum() / 2);
                      return master;
                  },
                  {}});
    tour.AddStep({QStringLiteral("history-combo"),
                  QStringLiteral("Entry history: most recent command first"),
                  [state, &window] {
                      auto dialog = std::make_unique<QDialog>(&window);
                      dialog->setWindowTitle(QStringLiteral("Entry history"));
                      // The combo works on the window's own history, so it shows the commands that
                      // the GalleryWindow constructor added.
                      auto* combo = new GrHistoryCombo(window.CommandHistory(), dialog.get());
                      combo->LoadFromHistory();
                      auto* form = new QFormLayout;
                      auto* label = new QLabel(QStringLiteral("&Command:"), dialog.get());
                      // The "&" in the label's text works as a shortcut only when the label has a
                      // buddy to pass the focus to.
                      label->setBuddy(combo);
                      form->addRow(label, combo);
                      auto* layout = new QVBoxLayout(dialog.get());
                      layout->addLayout(form);
                      auto* list = new QLabel(dialog.get());
                      QString items;
                      // A closed combo shows just one entry, so the whole list is also written out
                      // as numbered lines, such as "0: R". The newline after the last entry is
                      // trimmed off below.
                      for (int i = 0; i < combo->count(); ++i)
                          items += QString::number(i) + QStringLiteral(": ") + combo->itemText(i) + QLatin1Char('\n');
                      list->setText(QStringLiteral("List, most recent first:\n") + items.trimmed());
                      layout->addWidget(list);
                      layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                                             dialog.get()));
                      dialog->show();
                      // The move leaves the local pointer null, so the return value must be read
                      // from the state.
                      state->dialog = std::move(dialog);
                      return state->dialog.get();
                  },
                  closeDialog});
    tour.AddStep({QStringLiteral("font-dialog"),
                  QStringLiteral("Font dialog of the Source Window: fixed-pitch faces and size"),
                  [state, &window] {
                      // This is the same colour object the source view was given, not a copy, so
                      // what is loaded here belongs to the window as well.
                      window.SourceColours().Load("Source Window");
                      state->dialog = std::make_unique<GrFontDialog>(window.SourceColours(), &window);
                      state->dialog->show();
                      return state->dialog.get();
                  },
                  closeDialog});
    tour.AddStep({QStringLiteral("colour-dialog"),
                  QStringLiteral("Colour dialog: Source Window Highlight Color"),
                  [state, &window] {
                      // The maker returns a raw pointer and the slot takes ownership of it. Index
                      // 2 is the colour that the GalleryWindow constructor sets to red.
                      state->dialog.reset(GrMakeColorDialog(window.SourceColours(), 2, &window));
                      state->dialog->show();
                      return state->dialog.get();
                  },
                  closeDialog});
    tour.AddStep({QStringLiteral("progress"),
                  QStringLiteral("Progress of a long operation (nested: the inner one shown) with Cancel"),
                  [state]() -> QWidget* {
                      // The outer operation must start first for the second to be nested in it.
                      // The inner one then stands at 130 of 200, or 65 percent.
                      state->outer = std::make_unique<CLongOperation>("Loading blink.ihx", 10);
                      state->inner = std::make_unique<CLongOperation>("Filling X:0000-7FFF", 200);
                      state->inner->SetPos(130);
                      // The progress display is known here only by its interface, so the cast
                      // looks for the widget behind it; it gives null if the installed display is
                      // not a widget.
                      return dynamic_cast<QWidget*>(CLongOperation::Ui());
                  },
                  [state] {
                      // Nested operations end in the reverse of the order they began.
                      state->inner.reset();
                      state->outer.reset();
                  }});
    tour.AddStep({QStringLiteral("file-dialog"),
                  QStringLiteral("File dialog of LOAD: the hex filter list, the remembered file"),
                  [state, &window] {
                      for (const char* name : {"blink.ihx", "blink.hex", "monitor.S19", "notes.txt"}) {
                          // Opening for writing creates the file, and the QFile destructor closes
                          // it, still empty, at the end of each pass. The dialog only needs the
                          // names to list.
                          QFile file(state->folder.filePath(QString::fromLatin1(name)));
                          file.open(QIODevice::WriteOnly);
                      }
                      GrFileDialogSpec spec;
                      spec.Load("LoadSpec", 129, 1);
                      spec.SetPathName((state->folder.path() + QStringLiteral("/blink.ihx")).toStdString());
                      // The path is put into the spec before the setup is made from it; title and
                      // folder are set on the result afterwards, so they replace whatever Setup
                      // put there.
                      GrFileDialogSetup setup = spec.Setup(true, 0);
                      setup.title = "Load";
                      setup.initialFolder = state->folder.path().toStdString();
                      auto dialog = std::make_unique<GrFileDialog>(setup, state->boxes, &window);
                      dialog->resize(720, 440);
                      dialog->show();
                      state->dialog = std::move(dialog);
                      return state->dialog.get();
                  },
                  closeDialog});
    tour.AddStep({QStringLiteral("error-box"),
                  QStringLiteral("Error message box"),
                  [state, &window] {
                      state->dialog.reset(GrMakeErrorBox(&window,
                                                         "Cannot open file /work/fw/blink.hex. This may indicate that "
                                                         "the file does not exist, or that it is locked or open by "
                                                         "another application."));
                      // show() returns at once, so the step can hand the open box to the tour;
                      // exec() would wait for a click that never comes in an unattended run.
                      state->dialog->show();
                      return state->dialog.get();
                  },
                  closeDialog});
    tour.AddStep({QStringLiteral("question-box"),
                  QStringLiteral("Yes/No question"),
                  [state, &window] {
                      // The question is never answered: the close function destroys the box with
                      // neither button pressed.
                      state->dialog.reset(GrMakeQuestionBox(
                          &window, "The file /work/fw/out.MOT already exists.  Do you want to overwrite it?"));
                      state->dialog->show();
                      return state->dialog.get();
                  },
                  closeDialog});
}

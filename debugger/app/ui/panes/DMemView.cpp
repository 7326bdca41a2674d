/*
 * Shows memory as a hex and character dump, with an address box and buttons above it and a scroll
 * bar beside it. Keys, clicks, the wheel and the scroll bar become calls on one model, taken from
 * the document and shared by the view and its data area. RefreshNow then passes the area's size to
 * the model, has it refresh, brings the address box in line and asks for a repaint, which draws
 * from the model. A timer enables or greys the controls as the interface starts or stops working.
 * The pane registers its factory for the memory slot during static initialisation.
 */
#include "debugger/app/ui/panes/DMemView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/dialogs/DWatchDialogModels.h"
#include "debugger/app/ui/dialogs/DSymbolButton.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/app/ui/panes/PaneLook.h"
#include "grlib/GrStrings.h"

// The hex and character dump under the control bar: paints the model, turns keys, clicks and the
// wheel into the model's operations.
class DMemDataArea : public QWidget {
public:
    // Calls back into the view for its look, so the view must have its window reference set before
    // it makes the area. The font is set first because CellHeight measures it.
    DMemDataArea(DMemView& view, DMemViewModel& model) : QWidget(&view), m_view(view), m_model(model)
    {
        setFont(pane_look::Font(m_view.Look()));
        setFocusPolicy(Qt::StrongFocus);
        // Qt no longer clears the background with this attribute, so paintEvent has to fill the
        // whole rectangle before it draws.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Room for the header line and two rows.
        setMinimumHeight(3 * CellHeight());
    }
    // The width of the digit 0 serves for every column, so positions hold only for a fixed-pitch
    // font.
    int CellWidth() const { return QFontMetrics(font()).horizontalAdvance(QLatin1Char('0')); }
    int CellHeight() const { return QFontMetrics(font()).height(); }
    // The header line above the rows.
    int Top() const { return CellHeight(); }
    // The area's size in cells, as the model lays out.
    void PassLayout() { m_model.SetAreaCells(width() / CellWidth(), (height() - Top()) / CellHeight()); }
    // The inverse of the division in mousePressEvent. With cells of 8 x 16 pixels, column 2 of row
    // 1 has its centre at (20, 40), and a click there gives 20 / 8 = 2 and (40 - 16) / 16 = 1.
    QPoint CellCentre(int column, int row) const
    {
        return {column * CellWidth() + CellWidth() / 2, Top() + row * CellHeight() + CellHeight() / 2};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        painter.setFont(font());
        const QColor normal = pane_look::NormalColor(palette(), m_view.Look());
        const QColor highlight = pane_look::HighlightColor(palette(), m_view.Look());
        const int w = CellWidth();
        const int h = CellHeight();
        const int ascent = QFontMetrics(font()).ascent();
        painter.setPen(normal);
        // The header can sit half a cell to the right of the hex columns, which whole cell
        // positions cannot express.
        const int headerX = m_model.HexStart() * w + (m_model.HeaderShiftedHalfCell() ? w / 2 : 0);
        painter.drawText(headerX, ascent, QString::fromStdString(m_model.HeaderText()));
        for (int row = 0; row < m_model.Rows(); ++row) {
            // drawText takes the baseline, not the top of the line, hence the added ascent.
            const int y = Top() + row * h + ascent;
            // Columns of the grid are also indexes into this string. It is read as Latin-1, where
            // one byte is one character; a multi-byte encoding would shift everything after the
            // first high byte.
            const std::string text = m_model.RowText(row);
            painter.setPen(normal);
            painter.drawText(0, y, QString::fromLatin1(text.data(), m_model.HexStart()));
            // Each byte is drawn by itself, two hex digits and its one character, so that both
            // take the highlight colour when the byte has changed.
            for (int byte = 0; byte < m_model.BytesPerRow(); ++byte) {
                painter.setPen(m_model.ByteChanged(row, byte) ? highlight : normal);
                const int hex = m_model.HexColumn(byte, 0);
                painter.drawText(hex * w, y, QString::fromLatin1(text.data() + hex, 2));
                const int character = m_model.CharColumn(byte);
                painter.drawText(character * w, y, QString::fromLatin1(text.data() + character, 1));
            }
        }
        // The caret shows only while the interface works and the area has the keys.
        if (hasFocus() && m_model.Rows() > 0 && DMemViewModel::InterfaceWorks()) {
            // Drawn last: exclusive-or with white inverts the pixels already there, which leaves
            // the character under the caret readable.
            const QRect caret(m_model.CursorColumn() * w, Top() + m_model.CursorRow() * h, w, h);
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.fillRect(caret, Qt::white);
        }
    }
    // The model's layout depends on the area's size in cells, so a new size needs a refresh and
    // not just a repaint.
    void resizeEvent(QResizeEvent*) override
    {
        PassLayout();
        m_view.RefreshNow();
    }
    // The caret is drawn only with the focus, so gaining or losing it needs a repaint.
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }
    // Returning false stops Qt from moving the focus itself, and Tab and Shift+Tab arrive in
    // keyPressEvent.
    bool focusNextPrevChild(bool) override { return false; }   // Tab is the pane's own
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const QPoint at = event->position().toPoint();
        // A click on the header has to be turned away here: integer division rounds toward zero,
        // so with 16-pixel cells a click at y = 10 would give (10 - 16) / 16 = 0 and count as the
        // first row.
        if (at.y() < Top())
            return;
        // The model moves its cursor and says who gets the focus; when that is the address box,
        // the area must not take it afterwards.
        if (m_model.Click(at.x() / CellWidth(), (at.y() - Top()) / CellHeight()) == DMemViewModel::Focus::AddressBox) {
            m_view.AddressBox()->setFocus(Qt::MouseFocusReason);
            return;
        }
        setFocus(Qt::MouseFocusReason);
        update();
    }
    void wheelEvent(QWheelEvent* event) override
    {
        // One wheel notch is 120 units. A delta of -240 with 3 lines per notch makes two notches
        // down, passed as Down with a count of 6; a delta of 60 gives 0 and does nothing.
        const int notches = event->angleDelta().y() / 120;
        if (notches == 0)
            return;
        const int lines = QApplication::wheelScrollLines();
        m_model.PressKey(notches > 0 ? DMemViewModel::Key::Up : DMemViewModel::Key::Down, false, false,
                         std::abs(notches) * std::max(lines, 1));
        m_view.RefreshNow();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        using K = DMemViewModel::Key;
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        const bool ctrl = event->modifiers() & Qt::ControlModifier;
        K key;
        switch (event->key()) {
        case Qt::Key_Tab: key = K::Tab; break;
        // Qt reports Shift+Tab as a key of its own. It becomes Tab here, and backTab below puts
        // the shift back.
        case Qt::Key_Backtab: key = K::Tab; break;
        case Qt::Key_PageUp: key = K::PageUp; break;
        case Qt::Key_PageDown: key = K::PageDown; break;
        case Qt::Key_Home: key = K::Home; break;
        case Qt::Key_End: key = K::End; break;
        case Qt::Key_Left: key = K::Left; break;
        case Qt::Key_Right: key = K::Right; break;
        case Qt::Key_Up: key = K::Up; break;
        case Qt::Key_Down: key = K::Down; break;
        default: {
            const QString text = event->text();
            // Keys that cannot be typed into memory go to the command bar: those without text,
            // characters that do not fit in one byte, and Ctrl combinations unless the cursor is
            // in the character part.
            if (text.isEmpty() || text.at(0).unicode() > 0xFF || (ctrl && !m_model.CursorInCharacters())) {
                m_view.ForwardKey(event);
                return;
            }
            const auto typed = m_model.TypeCharacter(static_cast<char>(text.at(0).unicode()));
            if (typed == DMemViewModel::Typed::Beep)
                QApplication::beep();
            m_view.RefreshNow();
            return;
        }
        }
        const bool backTab = event->key() == Qt::Key_Backtab;
        // The answer says where the focus goes next. The refresh after the switch runs in every
        // case, also when the focus has just left the area.
        switch (m_model.PressKey(key, shift || backTab, ctrl)) {
        case DMemViewModel::Focus::AddressBox:
            m_view.AddressBox()->setFocus(Qt::TabFocusReason);
            break;
        case DMemViewModel::Focus::NextPane:
            LeavePane();
            break;
        default:
            break;
        }
        m_view.RefreshNow();
    }

private:
    // Tab from the character part: the focus goes to the next widget outside the memory window.
    void LeavePane()
    {
        // The focus chain is a ring, so coming back to this widget means that nothing was found.
        // Widgets of the memory window itself, such as the address box, are passed over.
        for (QWidget* next = nextInFocusChain(); next && next != this; next = next->nextInFocusChain()) {
            if (!m_view.isAncestorOf(next) && next->isVisible() && next->isEnabled() &&
                (next->focusPolicy() & Qt::TabFocus)) {
                next->setFocus(Qt::TabFocusReason);
                return;
            }
        }
        // With no other widget to take the focus, the area still gives it up, which also hides the
        // caret.
        clearFocus();
    }

    DMemView& m_view;
    DMemViewModel& m_model;
};

namespace {

// Adapts the widget to the pane interface. The view is created as a child of the given parent,
// which deletes it; the pane keeps a plain pointer and passes calls on.
class MemoryPane : public DebuggerPane {
public:
    MemoryPane(DebuggerWindow& window, QWidget* parent) : m_view(new DMemView(window, parent)) {}
    QWidget* Widget() override { return m_view; }
    void UpdatePane(const ViewNotice& notice) override { m_view->UpdatePane(notice); }
    void TimerTick() override { m_view->TimerTick(); }

private:
    DMemView* m_view;
};

// The comma expression is there for its side effect: initialising the constant makes the
// registration run at program start, without any call from elsewhere.
const bool registered = (debugger_windows::RegisterPane(PaneSlot::Memory,
                                                        [](DebuggerWindow& window, QWidget* parent) -> DebuggerPane* {
                                                            return new MemoryPane(window, parent);
                                                        }),
                         true);

}  // namespace

DMemView::DMemView(DebuggerWindow& window, QWidget* parent)
    : QWidget(parent), m_window(window), m_model(window.Frame().Document().MemoryView())
{
    m_model.RegistryData(false);

    m_addressBox = new QComboBox(this);
    m_addressBox->setEditable(true);
    // The list mirrors the model's history and is filled by SyncAddressBox, so the box must not
    // add entries of its own on Enter.
    m_addressBox->setInsertPolicy(QComboBox::NoInsert);
    m_addressBox->setMinimumContentsLength(12);
    m_addressBox->lineEdit()->setPlaceholderText(QStringLiteral("Address"));
    auto* symbolButton = new DSymbolButton(window.Frame(), this);
    m_symbolButton = symbolButton;
    m_readButton = new QPushButton(QString::fromStdString(GrLoadString(StrId::ReadButton)), this);
    m_updateBox = new QCheckBox(QString::fromStdString(GrLoadString(StrId::UpdateAfterRun)), this);
    // Set before toggled is connected, so that showing the stored choice does not write it back to
    // the model.
    m_updateBox->setChecked(m_model.UpdateAfterRun());
    m_area = new DMemDataArea(*this, m_model);
    // Always shown and never moving: its arrows and page areas scroll the memory shown, the thumb
    // stays where it is (the address space is far larger than any bar could resolve).
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    // Qt's maximum is the highest thumb position, with the page lying beyond it. A model maximum
    // of 99 with a page of 10 would give 99 + 1 - 10 = 90, so the page at the end covers 90 to 99.
    m_scrollBar->setRange(0, DMemViewModel::kScrollMaximum + 1 - DMemViewModel::kScrollPage);
    m_scrollBar->setPageStep(DMemViewModel::kScrollPage);
    m_scrollBar->setValue(DMemViewModel::kScrollPosition);
    // Using the bar leaves the focus, and with it the caret, where it was.
    m_scrollBar->setFocusPolicy(Qt::NoFocus);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_addressBox);
    bar->addWidget(m_symbolButton);
    bar->addWidget(m_readButton);
    bar->addSpacing(QFontMetrics(font()).averageCharWidth() * 2);
    bar->addWidget(m_updateBox);
    bar->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addLayout(bar);
    auto* data = new QHBoxLayout;
    data->setSpacing(0);
    data->addWidget(m_area, 1);
    data->addWidget(m_scrollBar);
    layout->addLayout(data, 1);

    connect(m_readButton, &QPushButton::clicked, this, [this] { GoToTypedAddress(); });
    connect(m_updateBox, &QCheckBox::toggled, this, [this](bool on) { m_model.SetUpdateAfterRun(on); });
    connect(symbolButton, &DSymbolButton::picked, this, &DMemView::TakePickedSymbol);
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, &DMemView::ScrollBarAction);
    m_stateTimer = new QTimer(this);
    m_stateTimer->setInterval(250);
    connect(m_stateTimer, &QTimer::timeout, this, &DMemView::FollowInterfaceState);
    // No check here: the window is made before the interface opens, and a window shown early
    // checks in its show event.
    m_stateTimer->start();
    // The desktop delivers keys to the box (its edit's focus proxy), which hands them to the edit
    // without passing filters; tests and input methods may address the edit itself.
    m_addressBox->installEventFilter(this);
    m_addressBox->lineEdit()->installEventFilter(this);
}

DMemView::~DMemView() = default;

// DMemDataArea is defined only in this file, so callers get it as a plain widget.
QWidget* DMemView::DataArea() const
{
    return m_area;
}

void DMemView::ForwardKey(QKeyEvent* event)
{
    m_window.ForwardKeyToCommandBar(event);
}

void DMemView::keyPressEvent(QKeyEvent* event)
{
    // Keys the address box, its buttons or the data area left unused end here: the Shift of an
    // upper-case digit or of a page prefix's colon must not take the focus to the command box.
    ForwardKey(event);
}

bool DMemView::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_addressBox || watched == m_addressBox->lineEdit()) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter reads the address, as the Read button does. Returning true keeps the key from the
        // box and from the command bar.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            GoToTypedAddress();
            return true;
        }
        // Tab in either direction goes straight to the dump and skips the symbol button, Read and
        // the check box.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            m_area->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DMemView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FollowInterfaceState();
}

// Run by the timer, on show and on every notice. The update check box is not in the list below and
// stays usable while the interface does not work.
void DMemView::FollowInterfaceState()
{
    const bool works = DMemViewModel::InterfaceWorks();
    for (QWidget* control : {static_cast<QWidget*>(m_addressBox), static_cast<QWidget*>(m_symbolButton),
                             static_cast<QWidget*>(m_readButton), static_cast<QWidget*>(m_area),
                             static_cast<QWidget*>(m_scrollBar)}) {
        control->setEnabled(works);
    }
    // The model comes first in the condition so that it hears of the state even while the pane is
    // hidden; only the refresh depends on being visible.
    if (m_model.FollowInterfaceState(works) && isVisible())
        RefreshNow();
}

void DMemView::ScrollBarAction(int action)
{
    using A = DMemViewModel::ScrollAction;
    // Actions without a case below, such as dragging the thumb, stay Other; they too reach the
    // model and put the thumb back.
    A scroll = A::Other;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: scroll = A::LineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: scroll = A::LineDown; break;
    case QAbstractSlider::SliderPageStepSub: scroll = A::PageUp; break;
    case QAbstractSlider::SliderPageStepAdd: scroll = A::PageDown; break;
    default: break;
    }
    // The thumb goes back at once: the action has already moved it.
    m_scrollBar->setSliderPosition(DMemViewModel::kScrollPosition);
    m_model.Scroll(scroll);
    RefreshNow();
}

void DMemView::GoToTypedAddress()
{
    m_model.SetAddressText(m_addressBox->currentText().toStdString());
    // A non-zero result means that the address was not accepted: the text stays in the box for
    // correction, and the dump is not refreshed.
    if (m_model.GoToTypedAddress() != 0) {
        m_addressBox->setFocus();
        return;
    }
    RefreshNow();
}

void DMemView::TakePickedSymbol(const QString& name)
{
    // The chosen name goes into the box; it is read on Read or Enter, like a typed address.
    m_addressBox->setEditText(name);
    m_addressBox->setFocus(Qt::OtherFocusReason);
}

void DMemView::SyncAddressBox()
{
    QStringList items;
    for (const std::string& entry : m_model.History())
        items << QString::fromStdString(entry);
    // Clearing and refilling would otherwise send change signals for text nobody chose. The edit
    // text is set last because adding items to an empty box selects the first one and shows it.
    QSignalBlocker block(m_addressBox);
    m_addressBox->clear();
    m_addressBox->addItems(items);
    m_addressBox->setEditText(QString::fromStdString(m_model.AddressText()));
}

void DMemView::RefreshNow()
{
    // The model needs the current size in cells before it refreshes, for instance after a change
    // of font.
    m_area->PassLayout();
    m_model.Refresh();
    // The box is rebuilt only when its text or its number of entries differs from the model's, so
    // an ordinary refresh leaves its cursor and selection alone. An empty address in the model
    // does not count as a different text.
    if (m_addressBox->currentText().toStdString() != m_model.AddressText() && !m_model.AddressText().empty())
        SyncAddressBox();
    else if (m_addressBox->count() != static_cast<int>(m_model.History().size()))
        SyncAddressBox();
    m_area->update();
}

// Asked for anew on each call: paintEvent picks up new colours by itself, while the area keeps its
// font until UpdatePane sets it again.
const GrFontAndColor& DMemView::Look() const
{
    return pane_look::Settings(m_window.Frame(), pane_look::Category::Memory);
}

// The main window brings the tab to the front when a memory notice asks for it.
void DMemView::UpdatePane(const ViewNotice& notice)
{
    FollowInterfaceState();
    // A new font changes the cell size, so the minimum height and the number of cells in the area
    // have to follow it.
    if (pane_look::LookMayHaveChanged(notice)) {
        m_area->setFont(pane_look::Font(Look()));
        m_area->setMinimumHeight(3 * m_area->CellHeight());
        RefreshNow();
    }
    if (m_model.RereadNeeded())
        RefreshNow();
}

void DMemView::TimerTick()
{
    // The model is told whether the pane is visible and decides whether this tick calls for a
    // refresh.
    if (m_model.TimedRefresh(isVisible()))
        RefreshNow();
}

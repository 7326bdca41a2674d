/*
 * Builds the tool bar's widgets and turns key presses and button clicks into the callbacks its
 * owner sets. An event filter on the combo box and its line edit sees keys before they do, so
 * Enter and Esc end in the same DoIt and CancelLine as the two buttons. DoIt records the line and
 * has FillList rebuild the drop-down from the history. Each callback is tested before its call, so
 * one left unset is skipped.
 */
#include "debugger/app/ui/frame/DCommandBar.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

#include "grlib/ui/GrMessageBoxes.h"

DCommandBar::DCommandBar(QWidget* parent) : QToolBar(QStringLiteral("Command Bar"), parent)
{
    setObjectName(QStringLiteral("CommandBar"));
    setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    m_box = new QComboBox(this);
    m_box->setObjectName(QStringLiteral("CommandBox"));
    m_box->setEditable(true);
    m_box->setInsertPolicy(QComboBox::NoInsert);
    // The history is offered in the drop-down list only: an inline completion would turn a typed
    // "E" into an earlier "ECHO ..." line, and Enter would issue that instead of EDIT.
    m_box->setCompleter(nullptr);
    m_box->setMaxVisibleItems(DCommandHistory::kCapacity);
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_box->lineEdit()->setPlaceholderText(QStringLiteral("command"));
    m_box->setToolTip(QStringLiteral("Command Box"));
    SetBoxWidth(kDefaultBoxWidth);
    addWidget(m_box);
    m_box->installEventFilter(this);
    m_box->lineEdit()->installEventFilter(this);

    m_execute = new QToolButton(this);
    m_execute->setObjectName(QStringLiteral("Execute"));
    m_execute->setText(QStringLiteral("Execute"));
    m_execute->setToolTip(QStringLiteral("Execute the command"));
    addWidget(m_execute);
    connect(m_execute, &QToolButton::clicked, this, [this] {
        if (clicked)
            clicked();
        DoIt();
    });
    m_cancel = new QToolButton(this);
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    m_cancel->setText(QStringLiteral("Cancel"));
    m_cancel->setToolTip(QStringLiteral("Clear the command box or stop the command"));
    addWidget(m_cancel);
    connect(m_cancel, &QToolButton::clicked, this, [this] {
        if (clicked)
            clicked();
        CancelLine();
    });
    addSeparator();
}

std::string DCommandBar::Text() const { return GrTextFromQt(m_box->lineEdit()->text()); }

void DCommandBar::SetText(const std::string& text) { m_box->lineEdit()->setText(GrTextToQt(text)); }

// Zero or a negative width selects the default.
void DCommandBar::SetBoxWidth(int pixels) { m_box->setFixedWidth(pixels > 0 ? pixels : kDefaultBoxWidth); }

void DCommandBar::SetDropHeight(int pixels)
{
    // At least 1, as the height is divided by it below.
    const int lineHeight = std::max(1, m_box->fontMetrics().height());
    const int height = pixels > 0 ? pixels : kDefaultDropHeight;
    // With 16 pixel lines, 200 pixels give 200 / 16 = 12 rows; 10 pixels give 0, raised to 1.
    m_box->setMaxVisibleItems(std::clamp(height / lineHeight, 1, DCommandHistory::kCapacity));
}

void DCommandBar::DoIt()
{
    const std::string line = Text();
    // Only an empty text stops here: a line of blanks is recorded and issued.
    if (line.empty())
        return;
    m_history.Add(line);
    FillList();
    // Cleared before the call, so that text the handler puts into the box stays there.
    m_box->lineEdit()->clear();
    if (issue)
        issue(line);
}

void DCommandBar::CancelLine()
{
    m_box->lineEdit()->clear();
    if (cancelled)
        cancelled();
}

void DCommandBar::FillList()
{
    const QSignalBlocker block(m_box);
    const QString text = m_box->lineEdit()->text();
    m_box->clear();
    for (const std::string& line : m_history.Lines())
        m_box->addItem(GrTextToQt(line));
    // Adding the first item to an empty combo box makes it current and copies it into the edit
    // field, so the selection is dropped and the saved text put back.
    m_box->setCurrentIndex(-1);
    m_box->lineEdit()->setText(text);
}

bool DCommandBar::eventFilter(QObject* watched, QEvent* event)
{
    // The press is only reported, not consumed: the widget still gets it.
    if (event->type() == QEvent::MouseButtonPress && clicked)
        clicked();
    if (event->type() != QEvent::KeyPress)
        return QToolBar::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Asked before Enter and Esc are looked at, so a key it uses goes no further.
    if (scrollKey && scrollKey(key))
        return true;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        DoIt();
        return true;
    case Qt::Key_Escape:
        CancelLine();
        return true;
    default:
        return QToolBar::eventFilter(watched, event);
    }
}

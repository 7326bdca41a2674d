#include "debugger/app/ui/frame/DShowCommWindow.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "grlib/ui/GrMessageBoxes.h"
#include "grlib/ui/GrPaneFont.h"

namespace {
QPointer<DShowCommWindow> s_current;
}  // namespace

DShowCommWindow* DShowCommWindow::Current()
{
    return s_current.data();
}

DShowCommWindow::DShowCommWindow(DShowCommDialogModel& log, QWidget* parent) : QDialog(parent), m_log(&log)
{
    setObjectName(QStringLiteral("ShowCommWindow"));
    setWindowTitle(QStringLiteral("Show Target Communications"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("TrafficText"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(GrDesktopFixedFont());
    layout->addWidget(m_text, 1);
    auto* buttons = new QDialogButtonBox(this);
    m_clear = buttons->addButton(QStringLiteral("&Clear"), QDialogButtonBox::ActionRole);
    m_clear->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        if (m_log)
            m_log->Clear();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Room for a line of 24 bytes in hex after its label.
    const QFontMetrics metrics(m_text->font());
    resize(metrics.horizontalAdvance(QLatin1Char('0')) * 84, metrics.height() * 18);

    if (s_current)
        s_current->close();
    s_current = this;
    m_log->SetObserver(this);
    Refresh();
}

DShowCommWindow::~DShowCommWindow()
{
    if (m_log && m_log->GetObserver() == this)
        m_log->SetObserver(nullptr);
}

void DShowCommWindow::reject()
{
    // The user closed the window: the interface switches the display off at its next query.
    if (m_log)
        m_log->CloseByUser();
    m_log = nullptr;
    QDialog::reject();
    close();
}

void DShowCommWindow::TrafficChanged()
{
    // Bytes come one at a time: the text is shown once the current burst is over.
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshQueued = false;
        Refresh();
    });
}

void DShowCommWindow::TrafficGone()
{
    m_log = nullptr;
    close();
}

void DShowCommWindow::Refresh()
{
    if (!m_log)
        return;
    // The log keeps CR LF line ends; the box shows lines.
    QString text = GrTextToQt(m_log->Text());
    text.remove(QLatin1Char('\r'));
    if (m_text->toPlainText() != text) {
        m_text->setPlainText(text);
        m_text->verticalScrollBar()->setValue(m_text->verticalScrollBar()->maximum());
    }
}

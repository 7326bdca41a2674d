#include "grlib/ui/GrWindowFit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>


namespace {

GrRect RectFrom(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QRect RectTo(const GrRect& rect)
{
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

// The frame the desktop drew; none before it framed the window.
QMargins DrawnFrame(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

bool IsFramed(const QMargins& margins)
{
    return margins.top() > 0 || margins.left() > 0;
}

bool KeepsItsOwnSize(const QWidget& window)
{
    return window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

// The work area's room for the client area: a minimum size above it comes down to it.
void LowerMinimumToFit(QWidget& window, const QRect& workArea, const QMargins& frame)
{
    const int width = std::max(1, workArea.width() - frame.left() - frame.right());
    const int height = std::max(1, workArea.height() - frame.top() - frame.bottom());
    if (window.minimumWidth() > width)
        window.setMinimumWidth(width);
    if (window.minimumHeight() > height)
        window.setMinimumHeight(height);
}

QRect Fitted(QWidget& window, const QRect& client, const QMargins& frame)
{
    const QRect workArea = GrWorkAreaFor(client);
    LowerMinimumToFit(window, workArea, frame);
    const QRect grown(client.topLeft(), client.size().expandedTo(window.minimumSize()));
    return RectTo(GrFitInsideWorkArea(RectFrom(grown), GrFromQMargins(frame), RectFrom(workArea)));
}

// Watches a window until the desktop has framed it; when the frame is other than was reckoned
// the window is fitted again with the real one.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget& window, const QRect& client, const QMargins& reckoned)
        : QObject(&window), m_window(&window), m_client(client), m_placed(window.geometry()), m_reckoned(reckoned)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_window && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show))
            Check();
        return false;
    }

private:
    void Check()
    {
        if (!m_window || !m_window->isVisible())
            return;
        const QMargins drawn = DrawnFrame(*m_window);
        if (!IsFramed(drawn))
            return;
        // Done either way: from now on where the window goes is the user's choice.
        m_window->removeEventFilter(this);
        deleteLater();
        if (drawn == m_reckoned || KeepsItsOwnSize(*m_window))
            return;
        // From the rectangle asked for (a frame reckoned too wide moved the window too far),
        // unless the program has placed the window since.
        const QRect from = m_window->geometry() == m_placed ? m_client : m_window->geometry();
        const QRect fitted = Fitted(*m_window, from, drawn);
        if (fitted != m_window->geometry())
            m_window->setGeometry(fitted);
    }

    QPointer<QWidget> m_window;
    QRect m_client;
    QRect m_placed;
    QMargins m_reckoned;
};

bool IsDialogWindow(const QObject* object)
{
    if (!object->isWidgetType())
        return false;
    const auto* widget = static_cast<const QWidget*>(object);
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Dialog || type == Qt::Sheet);
}

// The room the work area has for the client area of `window` near `rect`.
QSize RoomFor(const QWidget& window, const QRect& rect)
{
    const QRect workArea = GrWorkAreaFor(rect);
    const QMargins frame = GrFrameMarginsOf(window);
    return {std::max(1, workArea.width() - frame.left() - frame.right()),
            std::max(1, workArea.height() - frame.top() - frame.bottom())};
}

// Sizes each dialog into the work area (and, where its texts wrap, to the height they need at its
// width) before the desktop first shows it, and places it there once Qt has put it over its
// parent (a message box takes its size only as it shows).
class DialogFit : public QObject {
public:
    explicit DialogFit(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::ShowToParent) && !event->spontaneous() &&
            IsDialogWindow(watched)) {
            QWidget& dialog = *static_cast<QWidget*>(watched);
            if (type == QEvent::Show)
                ShrinkToRoom(dialog);
            else if (!KeepsItsOwnSize(dialog))
                GrKeepInsideWorkArea(dialog);
        }
        return false;
    }

private:
    static void ShrinkToRoom(QWidget& dialog)
    {
        // Texts that wrap need the more height the narrower the dialog came out.
        if (const QLayout* layout = dialog.layout(); layout && layout->hasHeightForWidth()) {
            const int least = layout->totalMinimumHeightForWidth(dialog.width());
            if (dialog.height() < least)
                dialog.resize(dialog.width(), least);
        }
        const QWidget* over = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
        const QSize room = RoomFor(dialog, over ? over->frameGeometry() : dialog.geometry());
        if (dialog.width() <= room.width() && dialog.height() <= room.height())
            return;
        if (dialog.minimumWidth() > room.width())
            dialog.setMinimumWidth(room.width());
        if (dialog.minimumHeight() > room.height())
            dialog.setMinimumHeight(room.height());
        dialog.resize(dialog.size().boundedTo(room));
    }
};

}  // namespace

GrFrameMargins GrFromQMargins(const QMargins& margins)
{
    return {margins.left(), margins.top(), margins.right(), margins.bottom()};
}

QMargins GrFrameMarginsOf(const QWidget& window)
{
    if (const QMargins drawn = DrawnFrame(window); IsFramed(drawn))
        return drawn;
    // The desktop draws the same frame around each of a program's normal windows.
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible() || other->isMinimized() || KeepsItsOwnSize(*other) ||
            other->windowType() != Qt::Window)
            continue;
        const QMargins drawn = DrawnFrame(*other);
        if (IsFramed(drawn))
            return drawn;
    }
    if (window.windowFlags() & Qt::FramelessWindowHint)
        return {};
    // A title bar about one and a half lines of the title font high, and thin borders.
    const QStyle* style = window.style();
    const int border = std::max(4, style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window));
    const int title = std::max(style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window),
                               window.fontMetrics().height() * 3 / 2);
    return {border, title + border, border, border};
}

QRect GrWorkAreaFor(const QRect& rect)
{
    QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(rect);
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    if (!best)
        best = QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : QRect(0, 0, 1024, 768);
}

void GrPlaceInsideWorkArea(QWidget& window, const QRect& client)
{
    // The layout sets the least size the window can have: it must be known before the fitting.
    window.ensurePolished();
    if (QLayout* layout = window.layout())
        layout->activate();
    const QMargins frame = GrFrameMarginsOf(window);
    window.setGeometry(Fitted(window, client, frame));
    if (!IsFramed(DrawnFrame(window)) || !window.isVisible())
        new FrameWatch(window, client, frame);
}

void GrCentreInsideWorkArea(QWidget& window, const QWidget* near)
{
    QScreen* screen = near ? near->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    window.ensurePolished();
    if (QLayout* layout = window.layout())
        layout->activate();
    const QMargins frame = GrFrameMarginsOf(window);
    QSize size = window.isVisible() || window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint();
    size = size.expandedTo(window.minimumSize());
    const QSize outer = size.grownBy(frame);
    const QPoint corner(workArea.left() + (workArea.width() - outer.width()) / 2 + frame.left(),
                        workArea.top() + (workArea.height() - outer.height()) / 2 + frame.top());
    GrPlaceInsideWorkArea(window, QRect(corner, size));
}

void GrKeepInsideWorkArea(QWidget& window)
{
    GrPlaceInsideWorkArea(window, window.geometry());
}

void GrKeepDialogsInsideWorkArea()
{
    static QPointer<DialogFit> installed;
    if (installed || !QCoreApplication::instance())
        return;
    installed = new DialogFit(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

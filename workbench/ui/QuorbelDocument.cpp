/*
 * Keeps one source text in a hidden editor whose document the views share, and moves it between
 * that buffer and disk as raw bytes. Load reads the whole file before it touches the buffer, so a
 * failed read leaves text, path and views as they were. Save writes what Bytes returns and clears
 * the modified flag only after the write succeeded. Views register with AddView, and the last
 * RemoveView emits LastViewClosed.
 */
#include "workbench/ui/QuorbelDocument.h"

#include <Qsci/qsciscintilla.h>

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/FileSave.h"
#include "platform/ProgramFolder.h"
#include "workbench/ui/QuorbelText.h"
#include "workbench/ui/QuorbelView.h"

namespace {

// The line-end style of a file: that of its first line end; LF when it has none.
QsciScintilla::EolMode EolModeOf(const QByteArray& bytes)
{
    // The earlier of the first LF and the first CR decides. For "a\r\nb\n", cr is 1 and at is 2,
    // and an LF follows the CR, so the mode is EolWindows, whatever later lines use.
    const qsizetype at = bytes.indexOf('\n');
    const qsizetype cr = bytes.indexOf('\r');
    if (cr >= 0 && (at < 0 || cr < at))
        return cr + 1 < bytes.size() && bytes[cr + 1] == '\n' ? QsciScintilla::EolWindows : QsciScintilla::EolMac;
    return QsciScintilla::EolUnix;
}

// The absolute form of a file name, by its bytes: Qt's file classes would read a name that is not
// UTF-8 as another.
QString AbsolutePath(const QString& path)
{
    // A relative name is appended as it is, with no separator added, so the current folder's name
    // has to end in a slash.
    std::string bytes = PathFromQt(path);
    if (bytes.empty() || bytes.front() != '/')
        bytes = platform::CurrentFolder() + bytes;
    // Works on the text alone, without following symbolic links: "/a/b/../c.txt" becomes
    // "/a/c.txt".
    return PathToQt(std::filesystem::path(bytes).lexically_normal().string());
}

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

QuorbelDocument::QuorbelDocument(const QString& untitledTitle, QObject* parent)
    : QObject(parent),
      m_buffer(std::make_unique<QsciScintilla>()),
      m_untitledTitle(untitledTitle),
      m_eolMode(QsciScintilla::EolUnix)
{
    m_buffer->setUtf8(true);
    m_buffer->setEolMode(QsciScintilla::EolUnix);
    IgnoreModificationNotices(*m_buffer);
    // Load and Save emit no ModifiedChanged themselves; their setModified(false) calls reach
    // listeners through this signal.
    connect(m_buffer.get(), &QsciScintilla::modificationChanged, this, &QuorbelDocument::ModifiedChanged);
}

// Defined here because deleting m_buffer needs the full QsciScintilla type, which the header only
// declares.
QuorbelDocument::~QuorbelDocument() = default;

bool QuorbelDocument::Load(const QString& path, QString* error)
{
    // Opened by the name's bytes, then read through Qt.
    const int descriptor = ::open(PathFromQt(path).c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    // Takes errno at once, before close can overwrite it. Opening a directory read-only succeeds,
    // so a directory is turned into an error here.
    int failure = 0;
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0)
        failure = errno;
    else if (S_ISDIR(status.st_mode))
        failure = EISDIR;
    if (failure != 0) {
        if (descriptor >= 0)
            ::close(descriptor);
        if (error)
            *error = SystemError(failure);
        return false;
    }
    QFile file;
    // Once this open succeeds, the QFile closes the descriptor on every return below.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even after an error, so a partial read shows up only here.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QsciScintilla& buffer = *m_buffer;
    // Scintilla ignores changes to a read-only text, so clearing and appending would do nothing.
    buffer.setReadOnly(false);
    buffer.setUtf8(IsValidUtf8(bytes));
    buffer.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    buffer.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    // By length, so a NUL byte does not end the text.
    buffer.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
    buffer.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
    // With collection off during the swap and the history emptied, undo cannot bring back the text
    // of the previous file.
    buffer.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    m_eolMode = EolModeOf(bytes);
    buffer.setEolMode(static_cast<QsciScintilla::EolMode>(m_eolMode));
    buffer.setModified(false);
    for (QuorbelView* view : m_views) {
        view->setUtf8(buffer.isUtf8());
        view->setEolMode(static_cast<QsciScintilla::EolMode>(m_eolMode));
    }
    m_path = AbsolutePath(path);
    emit TitleChanged();
    return true;
}

bool QuorbelDocument::Save(const QString& path, QString* error)
{
    const QByteArray bytes = Bytes();
    std::string failure;
    if (!platform::SaveFileContent(PathFromQt(path), bytes.toStdString(), &failure)) {
        if (error)
            *error = QString::fromLocal8Bit(failure.c_str());
        return false;
    }
    m_buffer->setModified(false);
    // Compared in absolute form, so saving to the same file under a relative name is no title
    // change.
    const QString absolute = AbsolutePath(path);
    if (absolute != m_path) {
        m_path = absolute;
        emit TitleChanged();
    }
    return true;
}

QString QuorbelDocument::Title() const
{
    if (m_path.isEmpty())
        return m_untitledTitle;
    const std::string path = PathFromQt(m_path);
    // For "/a/b.c" the last slash is at 2, so the title is "b.c".
    return TextToQt(path.substr(path.find_last_of('/') + 1));
}

bool QuorbelDocument::IsModified() const
{
    return m_buffer->isModified();
}

bool QuorbelDocument::IsReadOnly() const
{
    return m_buffer->isReadOnly();
}

void QuorbelDocument::SetReadOnly(bool readOnly)
{
    if (readOnly == IsReadOnly())
        return;
    m_buffer->setReadOnly(readOnly);
    emit ReadOnlyChanged(readOnly);
}

bool QuorbelDocument::IsUtf8() const
{
    return m_buffer->isUtf8();
}

QByteArray QuorbelDocument::Bytes() const
{
    const long length = m_buffer->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // The pointer holds only until the buffer next changes, so the bytes are copied; the explicit
    // length keeps NUL bytes.
    const auto* text = reinterpret_cast<const char*>(m_buffer->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return QByteArray(text, static_cast<qsizetype>(length));
}

QsciDocument QuorbelDocument::Handle() const
{
    return m_buffer->document();
}

void QuorbelDocument::AddView(QuorbelView* view)
{
    // The list does not own its views: each must be removed before it is destroyed, because Load
    // calls into every entry.
    m_views.push_back(view);
}

void QuorbelDocument::RemoveView(QuorbelView* view)
{
    const auto removed = std::remove(m_views.begin(), m_views.end(), view);
    if (removed == m_views.end())
        return;
    m_views.erase(removed, m_views.end());
    // Comes last because the receiver may delete this document, after which no member may be
    // touched.
    if (m_views.empty())
        emit LastViewClosed(this);
}

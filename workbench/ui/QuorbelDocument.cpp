#include "workbench/ui/QuorbelDocument.h"

#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "platform/FileSave.h"
#include "workbench/ui/QuorbelText.h"
#include "workbench/ui/QuorbelView.h"

namespace {

// The line-end style of a file: that of its first line end; LF when it has none.
QsciScintilla::EolMode EolModeOf(const QByteArray& bytes)
{
    const qsizetype at = bytes.indexOf('\n');
    const qsizetype cr = bytes.indexOf('\r');
    if (cr >= 0 && (at < 0 || cr < at))
        return cr + 1 < bytes.size() && bytes[cr + 1] == '\n' ? QsciScintilla::EolWindows : QsciScintilla::EolMac;
    return QsciScintilla::EolUnix;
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
    connect(m_buffer.get(), &QsciScintilla::modificationChanged, this, &QuorbelDocument::ModifiedChanged);
}

QuorbelDocument::~QuorbelDocument() = default;

bool QuorbelDocument::Load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QsciScintilla& buffer = *m_buffer;
    buffer.setReadOnly(false);
    buffer.setUtf8(IsValidUtf8(bytes));
    buffer.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    buffer.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    // By length, so a NUL byte does not end the text.
    buffer.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
    buffer.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
    buffer.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    m_eolMode = EolModeOf(bytes);
    buffer.setEolMode(static_cast<QsciScintilla::EolMode>(m_eolMode));
    buffer.setModified(false);
    for (QuorbelView* view : m_views) {
        view->setUtf8(buffer.isUtf8());
        view->setEolMode(static_cast<QsciScintilla::EolMode>(m_eolMode));
    }
    m_path = QFileInfo(path).absoluteFilePath();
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
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute != m_path) {
        m_path = absolute;
        emit TitleChanged();
    }
    return true;
}

QString QuorbelDocument::Title() const
{
    return m_path.isEmpty() ? m_untitledTitle : QFileInfo(m_path).fileName();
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
    const auto* text = reinterpret_cast<const char*>(m_buffer->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return QByteArray(text, static_cast<qsizetype>(length));
}

QsciDocument QuorbelDocument::Handle() const
{
    return m_buffer->document();
}

void QuorbelDocument::AddView(QuorbelView* view)
{
    m_views.push_back(view);
}

void QuorbelDocument::RemoveView(QuorbelView* view)
{
    const auto removed = std::remove(m_views.begin(), m_views.end(), view);
    if (removed == m_views.end())
        return;
    m_views.erase(removed, m_views.end());
    if (m_views.empty())
        emit LastViewClosed(this);
}

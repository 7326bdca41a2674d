#pragma once
#include <Qsci/qscidocument.h>

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QsciScintilla;
class QuorbelView;

// A source document: one text buffer that every view of it shows. The buffer holds the file's
// bytes as they are (Windows-1252 bytes survive a round trip) and keeps the file's line ends:
// save writes back exactly the bytes of the buffer, and new lines get the file's first line-end
// style. Valid UTF-8 shows as UTF-8, anything else as Latin-1.
class QuorbelDocument : public QObject {
    Q_OBJECT
public:
    explicit QuorbelDocument(const QString& untitledTitle, QObject* parent = nullptr);
    ~QuorbelDocument() override;

    // Replaces the text with the file's bytes; false (text unchanged) when it cannot be read, with
    // the reason in `error`.
    bool Load(const QString& path, QString* error = nullptr);
    // Writes the bytes to `path`; on success it becomes the document's path and the document is
    // unmodified. False with the reason in `error`.
    bool Save(const QString& path, QString* error = nullptr);

    // The file's full path; empty for a document never saved.
    const QString& Path() const { return m_path; }
    // The file name, or the untitled title ("Quorbel1").
    QString Title() const;

    bool IsModified() const;
    bool IsReadOnly() const;
    void SetReadOnly(bool readOnly);
    bool IsUtf8() const;
    // The line-end style of new lines: that of the file's first line end (LF for a new text).
    int EolMode() const { return m_eolMode; }

    // The buffer's bytes.
    QByteArray Bytes() const;

    // What the views share.
    QsciDocument Handle() const;
    // The editor that owns the buffer (never shown); the views attach to its document.
    QsciScintilla* Buffer() const { return m_buffer.get(); }

    void AddView(QuorbelView* view);
    // Forgets a view that is closing; nothing for a view it does not hold.
    void RemoveView(QuorbelView* view);
    const std::vector<QuorbelView*>& Views() const { return m_views; }

signals:
    void ModifiedChanged(bool modified);
    void TitleChanged();
    void ReadOnlyChanged(bool readOnly);
    // The last view went (closed or destroyed): the owner deletes the document.
    void LastViewClosed(QuorbelDocument* document);

private:
    std::unique_ptr<QsciScintilla> m_buffer;
    QString m_path;
    QString m_untitledTitle;
    std::vector<QuorbelView*> m_views;
    int m_eolMode;
};

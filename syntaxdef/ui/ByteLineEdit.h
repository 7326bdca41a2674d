#pragma once
#include <QLineEdit>

#include <string>

// A one-line edit of a text that is bytes in the lexer file. It shows the bytes as UTF-8 when
// they are valid UTF-8, else as Latin-1, and gives back exactly the bytes it was given while the
// user has not changed the text; an edited text keeps the encoding it was shown in when it can.
// In single-byte mode (a delimiter) it holds one character that is one byte in Latin-1.
class ByteLineEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Text, SingleByte };

    explicit ByteLineEdit(Kind kind = Kind::Text, QWidget* parent = nullptr);

    void SetBytes(const std::string& bytes);
    std::string Bytes() const;

    // The width the edit asks for when there is room; on a narrow screen it may get less, down
    // to its minimum, and scrolls its text.
    void SetPreferredWidth(int width) { m_preferredWidth = width; updateGeometry(); }
    QSize sizeHint() const override;

private:
    int m_preferredWidth = 0;
    Kind m_kind;
    std::string m_bytes;
    QString m_shown;
    bool m_shownAsLatin1 = false;
};

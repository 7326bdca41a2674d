/*
 * Converts engine texts to and from Qt strings and shows them in modal message boxes, which are
 * built by free functions and deleted as soon as they are answered.
 */
#include "grlib/ui/GrMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

#include <memory>

#include "grlib/ui/GrTypingShield.h"

QString GrTextToQt(const std::string& text)
{
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    const QString decoded = QString::fromUtf8(bytes);
    // Invalid UTF-8 decodes to replacement characters and so does not encode back to the same
    // bytes: a lone E9 returns as EF BF BD and is then read as Latin-1.
    if (decoded.toUtf8() == bytes)
        return decoded;
    return QString::fromLatin1(bytes);
}

std::string GrTextFromQt(const QString& text)
{
    return text.toStdString();
}

QMessageBox* GrMakeErrorBox(QWidget* parent, const std::string& text)
{
    auto* box = new QMessageBox(QMessageBox::Critical, QApplication::applicationDisplayName(), GrTextToQt(text),
                                QMessageBox::Ok, parent);
    // Otherwise Qt may take a text with tags in it for rich text.
    box->setTextFormat(Qt::PlainText);
    return box;
}

QMessageBox* GrMakeQuestionBox(QWidget* parent, const std::string& question)
{
    auto* box = new QMessageBox(QMessageBox::Question, QApplication::applicationDisplayName(),
                                GrTextToQt(question), QMessageBox::Yes | QMessageBox::No, parent);
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::Yes);
    return box;
}

void GrMessageBoxes::ErrorMessage(const std::string& text)
{
    std::unique_ptr<QMessageBox> box(GrMakeErrorBox(m_parent, text));
    if (m_shieldClock)
        GrShieldFromTyping(*box, *m_shieldClock, m_settleMs);
    box->exec();
}

bool GrMessageBoxes::AskYesNo(const std::string& question)
{
    std::unique_ptr<QMessageBox> box(GrMakeQuestionBox(m_parent, question));
    // Esc or closing the box counts as No.
    return box->exec() == QMessageBox::Yes;
}

#include "workbench/ui/QuorbelText.h"

#include <QFile>
#include <QPushButton>
#include <QStringDecoder>

bool IsValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
}

QString TextToQt(const std::string& text)
{
    const QByteArray bytes = QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
    return IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

std::string TextFromQt(const QString& text)
{
    return text.toStdString();
}

QString PathToQt(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string PathFromQt(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QPushButton* MakeBrowseButton(const QString& toolTip, QWidget* parent)
{
    auto* button = new QPushButton(QStringLiteral("<--"), parent);
    button->setToolTip(toolTip);
    button->setAutoDefault(false);
    const QFontMetrics metrics = button->fontMetrics();
    button->setMaximumWidth(metrics.horizontalAdvance(QStringLiteral("<--")) + metrics.averageCharWidth() * 4);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

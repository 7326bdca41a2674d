// Checks the screenshot folder: every picture its index names exists, loads, and is not blank
// (a single colour). Exit status 0 when all are fine, 1 otherwise.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>

namespace {

bool IsBlank(const QImage& image)
{
    // The image must not be null, which the caller checks first, as there would be no pixel to
    // read. Alpha is part of the comparison, and the scan stops at the first pixel that differs.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot_check <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QFile index(folder.filePath(QStringLiteral("index.txt")));
    if (!index.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "no index.txt in %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    int pictures = 0;
    QTextStream lines(&index);
    while (!lines.atEnd()) {
        const QString line = lines.readLine();
        // The name is the text before the first space: "a.png Main window" gives "a.png". An empty
        // line, or one that starts with a space, gives an empty name and is skipped.
        const QString name = line.section(QLatin1Char(' '), 0, 0);
        if (name.isEmpty())
            continue;
        ++pictures;
        const QImage image(folder.filePath(name));
        if (image.isNull()) {
            std::fprintf(stderr, "%s: missing or not a PNG\n", qPrintable(name));
            ++failures;
        } else if (IsBlank(image)) {
            std::fprintf(stderr, "%s: blank\n", qPrintable(name));
            ++failures;
        }
    }
    std::printf("%d pictures checked, %d failed\n", pictures, failures);
    // An index that names no pictures counts as a failure too, so a tour that produced nothing
    // does not pass.
    return failures == 0 && pictures > 0 ? 0 : 1;
}

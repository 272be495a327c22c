#include "reports/engine/textmeasure.h"

#include <QFontMetricsF>
#include <QImage>

namespace report {

namespace {

// A device of 254 dots per inch has one dot per document unit (0.1 mm), so its metrics are
// the document's without any scaling.
const QImage &unitDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(10000);
        image.setDotsPerMeterY(10000);
        return image;
    }();
    return device;
}

} // namespace

qreal TextWidth(const QFont &font, const QString &text)
{
    return QFontMetricsF(font, &unitDevice()).horizontalAdvance(text);
}

QStringList WrapText(const QFont &font, const QString &text, int width)
{
    const QFontMetricsF metrics(font, &unitDevice());
    const auto fits = [&](const QString &line) { return metrics.horizontalAdvance(line) <= width; };
    QStringList lines;
    QString line;
    for (const QString &word : text.simplified().split(u' ', Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + u' ' + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line = word;
        // A word wider than the column is cut where it must be.
        while (line.size() > 1 && !fits(line)) {
            qsizetype n = line.size() - 1;
            while (n > 1 && !fits(line.left(n)))
                --n;
            lines << line.left(n);
            line = line.mid(n);
        }
    }
    lines << line;
    return lines;
}

} // namespace report

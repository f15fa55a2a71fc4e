#include "checkup/checkup_report.h"

#include "patterns/text_face.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

namespace vistrel {

namespace {

constexpr int kTextPoints = 10;

// The map of the panel for the PDF: its outline at the screen's shape and a ring around each mark, drawn
// at twice the size it is shown so that it prints sharp.
QImage PixelMap(const CCheckup& checkup) {
    const QSize device = checkup.screen.deviceSize;
    const QSize size = device.scaled(960, 960, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));
    painter.setPen(QPen(QColor(0xCC, 0, 0), 3));
    const double scale = double(size.width()) / std::max(1, device.width());
    // A ring at an edge or corner stays whole on the map.
    constexpr double kRing = 8;
    const auto inside = [](double at, int side) {
        return std::clamp(at, kRing + 2, std::max(kRing + 2, side - kRing - 2));
    };
    for (const CDefectMark& mark : checkup.marks) {
        painter.drawEllipse(QPointF(inside((mark.at.x() + 0.5) * scale, size.width()),
                                    inside((mark.at.y() + 0.5) * scale, size.height())),
                            kRing, kRing);
    }
    return image;
}

} // namespace

QPageSize LocalePageSize(const QLocale& locale) {
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize(QPageSize::Letter)
                                                                   : QPageSize(QPageSize::A4);
}

QByteArray CheckupPdf(const CCheckup& checkup, const QPageSize& pageSize, QString* error) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    if (!buffer.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("the PDF could not be made in memory");
        return {};
    }
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(pageSize);
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(QStringLiteral("Vistrel monitor checkup"));
        writer.setCreator(QStringLiteral("Vistrel ") + checkup.programVersion);
        QTextDocument document;
        // In points: the application's font may be set in pixels, which at the writer's resolution would
        // print a few hundredths of an inch high.
        document.setDefaultFont(QFont(QString::fromLatin1(CTextFace::kFamily), kTextPoints));
        for (int step = 1; step <= kCheckupStepCount; ++step) {
            const auto& photos = checkup.Step(step).photos;
            for (size_t i = 0; i < photos.size(); ++i) {
                document.addResource(QTextDocument::ImageResource, QUrl(PhotoResource(step, int(i))),
                                     QImage::fromData(photos[i].jpeg, "JPEG"));
            }
        }
        document.addResource(QTextDocument::ImageResource, QUrl(QLatin1String(kMapResource)),
                             PixelMap(checkup));
        document.setHtml(CheckupDocumentHtml(checkup));
        // With no page size of its own the document is laid out on a copy, page by page, at the paper's
        // size and the writer's resolution.
        document.print(&writer);
    }
    if (pdf.isEmpty()) {
        *error = QStringLiteral("Qt's PDF writer gave nothing");
        return {};
    }
    return pdf;
}

} // namespace vistrel

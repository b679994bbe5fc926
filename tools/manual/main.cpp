// zarbin_manual OUTPUT.pdf CHAPTER.md...: the user manual as one PDF, the chapters in the order
// given. Pictures are read relative to each chapter's folder. Runs at build time without a screen.
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

namespace {

// Pictures come from the chapter's folder, scaled down to the text's width.
class ManualDocument : public QTextDocument {
public:
    ManualDocument(QString folder, qreal maxWidth) : m_folder(std::move(folder)), m_maxWidth(maxWidth) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        if (type != QTextDocument::ImageResource) return QTextDocument::loadResource(type, name);
        QImage image(m_folder + "/" + name.path());
        if (image.isNull()) {
            std::fprintf(stderr, "missing picture %s\n", qPrintable(name.path()));
            return {};
        }
        if (image.width() > m_maxWidth)
            image = image.scaledToWidth(int(m_maxWidth), Qt::SmoothTransformation);
        return image;
    }

private:
    QString m_folder;
    qreal m_maxWidth;
};

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: zarbin_manual OUTPUT.pdf CHAPTER.md...\n");
        return 2;
    }
    QString markdown;
    for (int i = 2; i < args.size(); ++i) {
        const QString text = readText(args[i]);
        if (text.isEmpty()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(args[i]));
            return 1;
        }
        markdown += text + "\n\n";
    }

    QPdfWriter pdf(args[1]);
    pdf.setTitle(QString::fromUtf8("Зарбин. Руководство пользователя"));
    pdf.setCreator("Zarbin");
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter);
    pdf.setResolution(96);

    const QRectF page = pdf.pageLayout().paintRectPixels(pdf.resolution());
    ManualDocument doc(QFileInfo(args[2]).absolutePath(), page.width());
    QFont font("Liberation Sans");
    font.setPointSizeF(10.5);
    doc.setDefaultFont(font);
    doc.setMarkdown(markdown);
    doc.setPageSize(page.size());
    // print() paints on the writer's own device and breaks pages as the page size says.
    doc.print(&pdf);
    if (!QFileInfo(args[1]).size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}

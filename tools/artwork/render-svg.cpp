// Renders SVG files to PNG with Qt's SVG renderer.
//
//   render-svg IN.svg OUT.png [WIDTH HEIGHT] [--background COLOUR]
//   render-svg --sheet OUT.png SCALE COLUMNS IN.svg...   (a contact sheet, nearest-neighbour
//                                                         enlarged, a grid of COLUMNS faces)
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdio>

namespace {

// Returns a null image when the SVG cannot be loaded, and also when a side of the size is zero, so
// callers need only the one check.
QImage render(const QString& path, QSize size, const QColor& background) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return QImage();
    // A default QSize() is invalid and stands for the SVG's own size.
    if (!size.isValid())
        size = renderer.defaultSize();
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so even a transparent background has to be filled
    // in.
    image.fill(background);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Expects OUT, SCALE, COLUMNS and at least one SVG, which main() has counted. One face that fails
// ends the run before anything is saved.
int sheet(const QStringList& args) {
    const QString out = args.at(0);
    const int scale = args.at(1).toInt();
    const int columns = args.at(2).toInt();
    const QStringList files = args.mid(3);
    QList<QImage> faces;
    int cell = 0;
    for (const QString& file : files) {
        QImage face = render(file, QSize(), Qt::transparent);
        if (face.isNull()) {
            std::fprintf(stderr, "cannot render %s\n", qPrintable(file));
            return 1;
        }
        // The largest side of all faces sets one square cell for the whole grid.
        cell = std::max({cell, face.width(), face.height()});
        faces.append(face);
    }
    const int pad = 4;
    const int step = cell * scale + pad;
    // Rounds up: 5 faces in 3 columns need (5 + 2) / 3 = 2 rows. With a cell of 32 and scale 4 the
    // step is 132, and the sheet 400 x 268 with its closing pad.
    const int rows = (int(faces.size()) + columns - 1) / columns;
    QImage image(columns * step + pad, rows * step + pad, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 0));
    QPainter painter(&image);
    for (int i = 0; i < faces.size(); ++i) {
        const QImage big =
            faces[i].scaled(faces[i].size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // In that sheet face 4 lies in column 1, row 1, at (136, 136).
        painter.drawImage(pad + (i % columns) * step, pad + (i / columns) * step, big);
    }
    painter.end();
    return image.save(out) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Set before the application object, which picks its platform when constructed; no display is
    // then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args.first() == QLatin1String("--sheet"))
        return args.size() >= 5 ? sheet(args.mid(1)) : 2;
    QColor background = Qt::transparent;
    const int at = int(args.indexOf(QStringLiteral("--background")));
    // Taking the option and its value out lets them stand anywhere among the arguments. Without a
    // value the option stays and is counted below, so IN OUT --background makes three and ends in
    // the usage text.
    if (at >= 0 && at + 1 < args.size()) {
        background = QColor(args.at(at + 1));
        args.remove(at, 2);
    }
    if (args.size() != 2 && args.size() != 4) {
        std::fprintf(stderr,
                     "usage: render-svg IN.svg OUT.png [WIDTH HEIGHT] [--background COLOUR]\n");
        return 2;
    }
    const QSize size = args.size() == 4 ? QSize(args.at(2).toInt(), args.at(3).toInt()) : QSize();
    const QImage image = render(args.at(0), size, background);
    if (image.isNull()) {
        std::fprintf(stderr, "cannot render %s\n", qPrintable(args.at(0)));
        return 1;
    }
    return image.save(args.at(1)) ? 0 : 1;
}

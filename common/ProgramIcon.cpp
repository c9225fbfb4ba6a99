/*
 * Renders SVG resources into pixmaps of the size asked for. The program icon is drawn anew from
 * the vector at each side from 16 to 128, so no size is scaled from another.
 */
#include "ProgramIcon.h"

#include <QPainter>
#include <QSvgRenderer>

QPixmap LoadResourceIcon(int id, QSize size) {
    QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(id));
    if (!renderer.isValid())
        return QPixmap();
    QPixmap pixmap(size);
    // A new QPixmap starts with undefined content, which would show wherever the drawing paints
    // nothing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int side : {16, 32, 48, 64, 128}) {
        const QPixmap pixmap = LoadResourceIcon(IDR_MAINFRAME, QSize(side, side));
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    return icon;
}

/*
 * Makes the tool bar icons. Each IconId is drawn as line art on a 16-unit grid, in the palette's
 * window-text colour, at four pixel sizes. Where the id has an icon-theme name, the desktop
 * theme's icon is used and the drawing serves as its fallback. ApplicationIcon collects the
 * program's PNG pictures from the resource tree into one QIcon.
 */
#include "ui/Icons.h"

#include <QApplication>
#include <QDirIterator>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace tarsel::ui {
namespace {

struct ThemeName {
    IconId id;
    const char* name;
};
// Only the ids listed here can come from the desktop theme; all others always use the drawing.
constexpr ThemeName kThemeNames[] = {
    {IconId::New, "document-new"},   {IconId::Open, "document-open"},
    {IconId::Save, "document-save"}, {IconId::Cut, "edit-cut"},
    {IconId::Copy, "edit-copy"},     {IconId::Paste, "edit-paste"},
    {IconId::Help, "help-contents"}, {IconId::WhatsThis, "help-whatsthis"},
};

// Draws a page outline whose top-right corner is cut by fold, 35% of the width, plus two lines
// that form the turned-down flap. For example, a page 9 wide gets a fold of 3.15.
void DrawPage(QPainter& p, QRectF page) {
    QPainterPath path;
    const double fold = page.width() * 0.35;
    path.moveTo(page.topLeft());
    path.lineTo(page.right() - fold, page.top());
    path.lineTo(page.right(), page.top() + fold);
    path.lineTo(page.bottomRight());
    path.lineTo(page.bottomLeft());
    path.closeSubpath();
    p.drawPath(path);
    p.drawLine(QPointF(page.right() - fold, page.top()),
               QPointF(page.right() - fold, page.top() + fold));
    p.drawLine(QPointF(page.right() - fold, page.top() + fold),
               QPointF(page.right(), page.top() + fold));
}

// One picture on a 16 by 16 grid.
void Draw(QPainter& p, IconId id) {
    switch (id) {
        case IconId::New:
            // Edges on half units fall on pixel centres at 16 pixels, so the one-unit lines stay
            // sharp there.
            DrawPage(p, QRectF(3.5, 1.5, 9, 13));
            break;
        case IconId::Open: {
            QPainterPath folder;
            folder.moveTo(1.5, 3.5);
            folder.lineTo(6, 3.5);
            folder.lineTo(7.5, 5);
            folder.lineTo(14.5, 5);
            folder.lineTo(14.5, 13.5);
            folder.lineTo(1.5, 13.5);
            folder.closeSubpath();
            p.drawPath(folder);
            p.drawLine(QPointF(1.5, 7.5), QPointF(14.5, 7.5));
            break;
        }
        case IconId::Save:
            p.drawRect(QRectF(2.5, 2.5, 11, 11));
            p.drawRect(QRectF(5, 2.5, 6, 4));
            p.drawRect(QRectF(4.5, 9, 7, 4.5));
            break;
        case IconId::Cut:
            p.drawEllipse(QRectF(2, 10, 4, 4));
            p.drawEllipse(QRectF(10, 10, 4, 4));
            p.drawLine(QPointF(5.5, 10.5), QPointF(11, 2));
            p.drawLine(QPointF(10.5, 10.5), QPointF(5, 2));
            break;
        case IconId::Copy:
            DrawPage(p, QRectF(1.5, 1.5, 8, 10));
            DrawPage(p, QRectF(6.5, 4.5, 8, 10));
            break;
        case IconId::Paste:
            p.drawRect(QRectF(2.5, 2.5, 9, 12));
            p.drawRect(QRectF(5, 1.5, 4, 2.5));
            DrawPage(p, QRectF(7.5, 6.5, 7, 8));
            break;
        case IconId::Help:
            p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
            break;
        case IconId::WhatsThis: {
            QPainterPath arrow;
            arrow.moveTo(2, 2);
            arrow.lineTo(2, 12);
            arrow.lineTo(4.5, 9.5);
            arrow.lineTo(6.5, 14);
            arrow.lineTo(8, 13.3);
            arrow.lineTo(6, 9);
            arrow.lineTo(9, 9);
            arrow.closeSubpath();
            p.drawPath(arrow);
            p.drawText(QRectF(8, 1, 8, 10), Qt::AlignCenter, QStringLiteral("?"));
            break;
        }
    }
}

QPixmap Drawn(IconId id, int size, const QColor& color) {
    // A new QPixmap holds undefined pixels, so it is filled with transparency before anything is
    // painted.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The scale maps the 16-unit grid onto the pixmap; at 24 pixels it is 1.5. The pen and the
    // font are scaled as well, so lines and the "?" grow with the size.
    p.scale(size / 16.0, size / 16.0);
    p.setPen(QPen(color, 1.0));
    QFont font = p.font();
    // Pixel size 10 is measured in grid units, because the font is scaled with everything else.
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    Draw(p, id);
    return pixmap;
}

}  // namespace

QIcon ToolIcon(IconId id) {
    // The colour is read once here, so the pixmaps keep the palette colour current at the time of
    // the call.
    const QColor color = QApplication::palette().color(QPalette::WindowText);
    QIcon drawn;
    for (int size : {16, 24, 32, 48}) drawn.addPixmap(Drawn(id, size, color));
    for (const ThemeName& entry : kThemeNames)
        if (entry.id == id) return QIcon::fromTheme(QString::fromLatin1(entry.name), drawn);
    return drawn;
}

QIcon ApplicationIcon() {
    // Every size the program carries, so that a large or high-density display gets a
    // picture drawn for it rather than a scaled one.
    QIcon icon;
    // Every tarsel.png in the subfolders of the resource tree is added, and QIcon picks the
    // closest size when drawing. If none is found, the icon is empty.
    QDirIterator pictures(QStringLiteral(":/tarsel/share/icons/hicolor"),
                          {QStringLiteral("tarsel.png")}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (pictures.hasNext()) icon.addFile(pictures.next());
    return icon;
}

}  // namespace tarsel::ui

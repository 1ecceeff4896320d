/*
 * Keeps the source picture and a copy scaled to the label's size. The copy is rebuilt whenever the
 * picture, the size or the vertical percentage changes. paintEvent draws the copy at an offset
 * taken from the free space left beside and above it.
 */
#include "pixmaplabel.h"

#include <QPainter>

CPixmapLabel::CPixmapLabel(QWidget *parent)
    : QLabel(parent)
{
}

void CPixmapLabel::SetVerticalPercent(int percent)
{
    VerticalPercent = percent;
    Rescale();
    repaint();
}

void CPixmapLabel::setText(const QString &s)
{
    QPixmap picture;
    // If loading fails, the text is shown as ordinary label text, and any earlier picture stays
    // stored.
    if (picture.load(s))
        setPixmap(picture);
    else
        QLabel::setText(s);
}

void CPixmapLabel::setPixmap(const QPixmap &pm)
{
    SourcePixmap = pm;
    Rescale();
    repaint();
}

void CPixmapLabel::slot_SetGeometry(const QRect &rect)
{
    setGeometry(rect);
}

void CPixmapLabel::paintEvent(QPaintEvent *event)
{
    // Without a scaled picture, QLabel draws the text as usual.
    if (ScaledPixmap.isNull()) {
        QLabel::paintEvent(event);
        return;
    }

    const int freeWidth = width() - ScaledPixmap.width();
    const int freeHeight = height() - ScaledPixmap.height();
    const Qt::Alignment align = alignment();

    int x = 0;
    if (align & Qt::AlignRight)
        x = freeWidth;
    else if (align & Qt::AlignHCenter)
        x = freeWidth / 2;

    // 64 bits: percentages far above 100 are allowed and must not overflow.
    qint64 y = 0;
    // For example, with a free height of 100 and 25 percent, y is 100 - 25 = 75, so the picture
    // sits 25 pixels above the bottom. 0 puts it at the bottom and 100 at the top.
    if (VerticalPercent >= 0)
        y = freeHeight - qint64(freeHeight) * VerticalPercent / 100;
    else if (align & Qt::AlignBottom)
        y = freeHeight;
    else if (align & Qt::AlignVCenter)
        y = freeHeight / 2;

    QPainter painter(this);
    painter.drawPixmap(QPointF(x, y), ScaledPixmap);
}

void CPixmapLabel::resizeEvent(QResizeEvent *)
{
    Rescale();
}

void CPixmapLabel::Rescale()
{
    ScaledPixmap = SourcePixmap.isNull()
            ? QPixmap()
            : SourcePixmap.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

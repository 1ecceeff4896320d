#ifndef PIXMAPLABEL_H
#define PIXMAPLABEL_H

#include <QLabel>
#include <QPixmap>

// A label that draws its picture scaled to the whole label with the aspect ratio kept, placed by
// the alignment or by a vertical percentage. Without a picture it is a plain label. The picture
// is never handed to QLabel, so it never enlarges the label's size hint.
class CPixmapLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CPixmapLabel(QWidget *parent = nullptr);

    // Percent of the free height, measured from the bottom; negative: the alignment decides.
    void SetVerticalPercent(int percent);

public slots:
    // A text naming a readable picture file sets that picture; any other text is the label's text.
    void setText(const QString &s);
    void setPixmap(const QPixmap &pm);
    void slot_SetGeometry(const QRect &rect);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Rescale();

    int VerticalPercent = -1;
    QPixmap SourcePixmap;
    QPixmap ScaledPixmap;
};

#endif // PIXMAPLABEL_H

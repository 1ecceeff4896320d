#ifndef COLORDROPLIST_H
#define COLORDROPLIST_H

#include <QColor>
#include <QComboBox>

// A drop-down list of the colours Qt knows by name, each shown with a swatch; "transparent" and
// the "...gray" spellings are left out.
class CColorDropList : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor USER true)

public:
    explicit CColorDropList(QWidget *parent = nullptr);

    QColor color() const;
    void setColor(const QColor &color); // no entry current when no entry has it

    void PopulateSorted(); // by a Morton key of red, green and blue
    void PopulateByName();

private:
    void Populate(const QStringList &names);
};

#endif // COLORDROPLIST_H

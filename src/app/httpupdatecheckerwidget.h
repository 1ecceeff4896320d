#ifndef HTTPUPDATECHECKERWIDGET_H
#define HTTPUPDATECHECKERWIDGET_H

#include <QWidget>

// Placeholder for a widget that will look for a newer version of the program; it does nothing yet.
class CHttpUpdateCheckerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CHttpUpdateCheckerWidget(QWidget *parent = nullptr);
    ~CHttpUpdateCheckerWidget() override;
};

#endif // HTTPUPDATECHECKERWIDGET_H

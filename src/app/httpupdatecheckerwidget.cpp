/*
 * Empty constructor and defaulted destructor; the widget only passes its parent to QWidget.
 */
#include "httpupdatecheckerwidget.h"

CHttpUpdateCheckerWidget::CHttpUpdateCheckerWidget(QWidget *parent)
    : QWidget(parent)
{
}

CHttpUpdateCheckerWidget::~CHttpUpdateCheckerWidget() = default;

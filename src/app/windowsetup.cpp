/*
 * Sets the title-bar buttons and the size policy of dialogs and main windows. Each public function
 * first rewrites the window flags and then hands sizing to ApplySize, with ApplyDialogSize adding
 * the dialog's size grip first. The Fixed variants are the general calls with resizable and the
 * grip set to false.
 */
#include "windowsetup.h"

#include <QDialog>
#include <QLayout>
#include <QMainWindow>
#include <QStatusBar>

namespace {

void ApplySize(QWidget *window, bool resizable, int width, int height)
{
    if (resizable) {
        // Both sizes must be positive, so a zero or negative size leaves the window at the size it
        // already has.
        if (width > 0 && height > 0)
            window->resize(width, height);
    } else if (width != 0 && height != 0) {
        window->setFixedSize(width, height);
    } else if (QLayout *layout = window->layout()) {
        // With a zero size, SetFixedSize makes the window take its layout's size hint and keeps it
        // there; a window without a layout is left as it is.
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }
}

void ApplyDialogSize(QDialog *dialog, bool resizable, bool sizeGrip, int width, int height)
{
    // The grip is only changed on resizable dialogs; a fixed dialog keeps whatever grip setting it
    // had.
    if (resizable)
        dialog->setSizeGripEnabled(sizeGrip);
    ApplySize(dialog, resizable, width, height);
}

} // namespace

void ConfigureDialog(QDialog *dialog, bool resizable, bool sizeGrip, int width, int height)
{
    // Qt applies the individual button hints only when CustomizeWindowHint is set, so clearing
    // them alone would not remove the buttons.
    dialog->setWindowFlags((dialog->windowFlags() | Qt::CustomizeWindowHint)
                           & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                               | Qt::WindowContextHelpButtonHint));
    ApplyDialogSize(dialog, resizable, sizeGrip, width, height);
}

void ConfigureFixedDialog(QDialog *dialog, int width, int height)
{
    ConfigureDialog(dialog, false, false, width, height);
}

void ConfigureDialogKeepButtons(QDialog *dialog, bool resizable, bool sizeGrip, int width,
                                int height)
{
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ApplyDialogSize(dialog, resizable, sizeGrip, width, height);
}

void ConfigureFixedDialogKeepButtons(QDialog *dialog, int width, int height)
{
    ConfigureDialogKeepButtons(dialog, false, false, width, height);
}

void ConfigureMainWindow(QMainWindow *window, bool resizable, bool minimizeButton,
                         bool maximizeButton, bool sizeGrip, int width, int height)
{
    Qt::WindowFlags flags = window->windowFlags() | Qt::CustomizeWindowHint;
    flags.setFlag(Qt::WindowMinimizeButtonHint, minimizeButton);
    // A window that is not resizable never gets a maximize button, whatever maximizeButton asks.
    flags.setFlag(Qt::WindowMaximizeButtonHint, maximizeButton && resizable);
    flags.setFlag(Qt::WindowContextHelpButtonHint, false);
    window->setWindowFlags(flags);

    QStatusBar *statusBar = window->statusBar();
    if (statusBar->objectName().isEmpty())
        window->setStatusBar(nullptr);
    else
        statusBar->setSizeGripEnabled(resizable && sizeGrip);

    ApplySize(window, resizable, width, height);
}

void ConfigureFixedMainWindow(QMainWindow *window, bool minimizeButton, int width, int height)
{
    ConfigureMainWindow(window, false, minimizeButton, false, false, width, height);
}

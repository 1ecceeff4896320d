#ifndef WINDOWSETUP_H
#define WINDOWSETUP_H

class QDialog;
class QMainWindow;

// Title-bar buttons and sizing of a dialog or main window in one call. A resizable window is
// resized only when both sizes are greater than 0; a fixed one takes both sizes when neither is 0,
// and otherwise the size that its layout asks for. Setting window flags hides a shown window, so
// call these before showing it.

// Removes the minimize, maximize and context-help buttons.
void ConfigureDialog(QDialog *dialog, bool resizable, bool sizeGrip, int width, int height);
void ConfigureFixedDialog(QDialog *dialog, int width, int height);

// Removes only the context-help button.
void ConfigureDialogKeepButtons(QDialog *dialog, bool resizable, bool sizeGrip, int width,
                                int height);
void ConfigureFixedDialogKeepButtons(QDialog *dialog, int width, int height);

// The size grip is the status bar's. A status bar without an object name is taken as the empty one
// that asking for it has just made and is removed again: a window without one stays without one.
void ConfigureMainWindow(QMainWindow *window, bool resizable, bool minimizeButton,
                         bool maximizeButton, bool sizeGrip, int width, int height);
void ConfigureFixedMainWindow(QMainWindow *window, bool minimizeButton, int width, int height);

#endif // WINDOWSETUP_H

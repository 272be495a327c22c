#pragma once

#include <QRect>
#include <QSize>

class QObject;
class QWidget;

// Keeps a window whole on its screen: it opens no larger than the screen's free area and
// reopens where it was last closed in this run, moved back inside the screen when it would
// stick out (another screen, a smaller resolution).
void KeepOnScreen(QWidget *window);

// The same for every dialog of the application that has no keeper of its own, for as long as
// `owner` lives.
void KeepDialogsOnScreen(QObject *owner);

// `frame` shrunk to fit `area` and moved inside it.
QRect FitInside(QRect frame, const QRect &area);

// The smallest screen the windows are made for.
inline constexpr QSize SmallestScreen{1366, 768};

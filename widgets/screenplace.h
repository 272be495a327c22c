#pragma once

#include <QRect>
#include <QSize>

class QObject;
class QWidget;

// Keeps a window whole on its screen: it opens no larger than the screen's free area and
// reopens where it was last closed (in this run, or in an earlier one: KeepPlacesBetweenRuns),
// moved back inside the screen when it would stick out (another screen, a smaller resolution).
void KeepOnScreen(QWidget *window);

// Keeps a window whole on its screen where it opens, remembering nothing: a question's box
// takes the size of its own message and opens over its window each time.
void FitOnScreen(QWidget *window);

// The same as KeepOnScreen for every dialog of the application that has no keeper of its own, for as long as
// `owner` lives.
void KeepDialogsOnScreen(QObject *owner);

// From now on the places of the windows are also kept in `file`, so they reopen there in the
// next run, and the places it holds (an earlier run's) are where they open now; what this run
// remembered before is forgotten. An empty name keeps them for this run only.
void KeepPlacesBetweenRuns(const QString &file);

// `frame` shrunk to fit `area` and moved inside it.
QRect FitInside(QRect frame, const QRect &area);

// The smallest screen the windows are made for.
inline constexpr QSize SmallestScreen{1366, 768};

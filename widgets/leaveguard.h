#pragma once

#include <QString>

class Prompter;
class QWidget;

// What a window shows, in one text: compared with the one it showed at first, it tells whether
// the accountant typed or chose anything (fields, dates, lists, check boxes, side buttons, the
// cells of its grids).
QString FormFingerprint(const QWidget *window);

// Whether the window may close unsaved: nothing changed since `shownAtStart`, or the accountant
// answers yes to `question`.
bool MayLeaveUnsaved(Prompter &prompter, const QString &shownAtStart, const QWidget *window, const QString &question);

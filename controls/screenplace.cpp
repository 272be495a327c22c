/*
 * Keeps top-level windows inside the available area of their screen. KeepOnScreen attaches a
 * keeper object owned by the window. On each show the keeper fits the window into the screen, at
 * its last remembered place if one is stored under its objectName. On hide it records the window's
 * geometry under that name. Windows with an empty objectName are fitted but never remembered.
 */
#include "controls/screenplace.h"

#include <QEvent>
#include <QHash>
#include <QScreen>
#include <QWidget>

namespace {

// Where each window (by objectName) was when it was last closed.
QHash<QString, QRect> &lastPlaces()
{
    static QHash<QString, QRect> places;
    return places;
}

class ScreenKeeper : public QObject
{
public:
    // Parented to the window, so the keeper is deleted with it.
    explicit ScreenKeeper(QWidget *window) : QObject(window), m_window(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || !m_window->isWindow())
            return false;
        if (event->type() == QEvent::Show)
            place();
        else if (event->type() == QEvent::Hide && !m_window->objectName().isEmpty())
            lastPlaces().insert(m_window->objectName(), m_window->geometry());
        return false;
    }

private:
    void place()
    {
        QScreen *screen = m_window->screen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        // The title bar and borders take room the client geometry does not count.
        const QRect frame = m_window->frameGeometry();
        const QRect client = m_window->geometry();
        const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                               frame.right() - client.right(), frame.bottom() - client.bottom());
        QRect wanted = client;
        const auto last = lastPlaces().constFind(m_window->objectName());
        if (last != lastPlaces().cend())
            wanted = *last;
        const QRect fitted = FitInside(wanted, area.marginsRemoved(margins));
        if (fitted.size() != client.size())
            m_window->resize(fitted.size().expandedTo(m_window->minimumSize()));
        if (fitted.topLeft() != client.topLeft())
            m_window->move(fitted.topLeft() - QPoint(margins.left(), margins.top()));
    }

    QWidget *m_window;
};

} // namespace

QRect FitInside(QRect frame, const QRect &area)
{
    // For example, a 1200x900 frame at (100,100) in a 1024x768 area at (0,0) is cut to 1024x768.
    // Its right edge 1123 is then moved to 1023 and its bottom 867 to 767, so it ends at (0,0).
    frame.setSize(frame.size().boundedTo(area.size()));
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    return frame;
}

void KeepOnScreen(QWidget *window)
{
    new ScreenKeeper(window);
}

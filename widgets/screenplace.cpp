#include "widgets/screenplace.h"

#include "base/windowplaces.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QWidget>

namespace {

// Where each window was when it was last closed.
QHash<QString, QRect> &lastPlaces()
{
    static QHash<QString, QRect> places;
    return places;
}

// The file that keeps the places between runs; empty: kept for this run only.
QString &placesFile()
{
    static QString file;
    return file;
}

// A window is known by its objectName, or by its class when it has none. Qt's own dialogs
// without a name (message boxes, file and progress dialogs) differ with every use and place
// themselves by their parent: they are only kept whole on the screen.
QString placeKey(const QWidget *window)
{
    if (!window->objectName().isEmpty())
        return window->objectName();
    const QString className = QString::fromLatin1(window->metaObject()->className());
    return className.startsWith(u'Q') ? QString() : className;
}

// Where the window was, or where it stands, shrunk and moved to be whole on its screen.
void place(QWidget *window, bool remembered = true)
{
    QRect wanted = window->geometry();
    const auto last = remembered ? lastPlaces().constFind(placeKey(window)) : lastPlaces().cend();
    if (last != lastPlaces().cend())
        wanted = *last;
    // A place on a screen gone since (a second monitor) comes back on the window's own screen.
    QScreen *screen = QGuiApplication::screenAt(wanted.center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The title bar and borders take room the client geometry does not count.
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    const QRect fitted = FitInside(wanted, area.marginsRemoved(margins));
    if (fitted.size() != client.size())
        window->resize(fitted.size().expandedTo(window->minimumSize()));
    if (fitted.topLeft() != client.topLeft())
        window->move(fitted.topLeft() - QPoint(margins.left(), margins.top()));
}

void remember(QWidget *window)
{
    const QString key = placeKey(window);
    if (key.isEmpty() || lastPlaces().value(key) == window->geometry())
        return;
    lastPlaces().insert(key, window->geometry());
    // A place that cannot be kept costs nothing but the place.
    if (!placesFile().isEmpty())
        WriteWindowPlace(placesFile(), key, window->geometry(), nullptr);
}

const char *const KeptProperty = "nuboScreenKept";

class ScreenKeeper : public QObject
{
public:
    ScreenKeeper(QWidget *window, bool remembers) : QObject(window), m_window(window), m_remembers(remembers)
    {
        window->setProperty(KeptProperty, true);
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || !m_window->isWindow())
            return false;
        if (event->type() == QEvent::Show)
            place(m_window, m_remembers);
        else if (event->type() == QEvent::Hide && m_remembers)
            remember(m_window);
        return false;
    }

private:
    QWidget *m_window;
    bool m_remembers;
};

// Every dialog of the program that has no keeper of its own.
class DialogKeeper : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide)
            return false;
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (!dialog || !dialog->isWindow() || dialog->property(KeptProperty).toBool())
            return false;
        if (type == QEvent::Show)
            place(dialog);
        else
            remember(dialog);
        return false;
    }
};

} // namespace

QRect FitInside(QRect frame, const QRect &area)
{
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
    new ScreenKeeper(window, true);
}

void FitOnScreen(QWidget *window)
{
    new ScreenKeeper(window, false);
}

void KeepDialogsOnScreen(QObject *owner)
{
    QCoreApplication::instance()->installEventFilter(new DialogKeeper(owner));
}

void KeepPlacesBetweenRuns(const QString &file)
{
    placesFile() = file;
    lastPlaces() = file.isEmpty() ? QHash<QString, QRect>() : ReadWindowPlaces(file);
}

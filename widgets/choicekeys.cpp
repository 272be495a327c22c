/*
 * Installs on a list box an event filter, owned by the box, that takes its unmodified arrow, page,
 * Home and End keys and its printable keys before the box sees them, and drops wheel turns over
 * it. Printable keys typed within the application's keyboard input interval build up one search
 * text. Each match only sets the current index, so the box never reacts to the key itself.
 */
#include "widgets/choicekeys.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>

namespace {

class ChoiceKeys : public QObject
{
public:
    explicit ChoiceKeys(QComboBox *box) : QObject(box), m_box(box) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_box)
            return false;
        if (event->type() == QEvent::Wheel) {
            // A wheel turned over the window must not change a choice on its way.
            event->ignore();
            return true;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // Alt, Control or Meta go on to the box, so Alt+Down still opens its list.
        if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
            return false;
        const int count = m_box->count();
        const int at = m_box->currentIndex();
        switch (key->key()) {
        case Qt::Key_Up: return move(at - 1);
        case Qt::Key_Down: return move(at + 1);
        // PageUp and PageDown step ten items; move clamps, so from item 3 PageUp lands on item 0.
        case Qt::Key_PageUp: return move(at - 10);
        case Qt::Key_PageDown: return move(at + 10);
        case Qt::Key_Home: return move(0);
        case Qt::Key_End: return move(count - 1);
        default: break;
        }
        const QString text = key->text();
        if (text.size() != 1 || !text[0].isPrint())
            return false;
        // A space that starts no search is left to the box.
        if (text[0] == u' ' && m_typed.isEmpty())
            return false;
        // A pause longer than the interval starts a new search text.
        if (!m_since.isValid() || m_since.elapsed() > QApplication::keyboardInputInterval())
            m_typed.clear();
        m_since.start();
        m_typed += text;
        int found = find(m_typed);
        // When the longer text matches nothing, the last key starts over alone, so "ab" then "x"
        // searches "x".
        if (found < 0 && m_typed.size() > 1) {
            m_typed = text;
            found = find(m_typed);
        }
        if (found >= 0)
            m_box->setCurrentIndex(found);
        // The key is taken even when nothing matches, so the box's own search never runs.
        return true;
    }

private:
    bool move(int to)
    {
        // Any navigation key ends the typed run; an empty box is left as it is.
        m_typed.clear();
        if (m_box->count() > 0)
            m_box->setCurrentIndex(qBound(0, to, m_box->count() - 1));
        return true;
    }

    // The first item whose text starts with the typed text, or whose text after its code does.
    int find(const QString &typed) const
    {
        for (int i = 0; i < m_box->count(); ++i)
            if (m_box->itemText(i).startsWith(typed, Qt::CaseInsensitive))
                return i;
        for (int i = 0; i < m_box->count(); ++i) {
            const QString item = m_box->itemText(i);
            const qsizetype blank = item.indexOf(u' ');
            // For "003 Rent", blank is 3 and '0' is a digit, so "re" matches "Rent"; a text
            // starting with a blank is skipped.
            if (blank > 0 && item.first(blank).front().isDigit()
                && item.mid(blank).trimmed().startsWith(typed, Qt::CaseInsensitive))
                return i;
        }
        return -1;
    }

    QComboBox *m_box;
    QString m_typed;
    QElapsedTimer m_since;
};

} // namespace

void ChooseByKeys(QComboBox *box)
{
    static const QString name = QStringLiteral("choiceKeys");
    // The named child marks a box already served, so a second call adds no second filter.
    if (box->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *keys = new ChoiceKeys(box);
    keys->setObjectName(name);
    box->installEventFilter(keys);
}

#include "vat/ui/voucherwindowparts.h"

#include "accounts/accountcodes.h"
#include "accounts/accountlookups.h"
#include "accounts/operationtypes.h"
#include "base/amountreading.h"
#include "base/appstate.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "widgets/amountedit.h"
#include "widgets/leaveguard.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A text field whose whole text is selected whenever the focus comes to it, so what is typed
// replaces it ("0000" of a point of sale takes the digits typed).
class SelectingEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason
            && event->reason() != Qt::MouseFocusReason)
            selectAll();
    }
};

// The rows' area scrolls after the focus only: its keys (arrows, pages) belong to the window.
class BodyArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    void keyPressEvent(QKeyEvent *event) override { event->ignore(); }
};

} // namespace

QLineEdit *VoucherField(const QString &name, QWidget *parent, int digits)
{
    auto *e = new SelectingEdit(parent);
    e->setObjectName(name);
    if (digits > 0) {
        e->setMaxLength(digits);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), e));
        // Wide enough to show every digit of the number.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(digits + 1, u'0')) + 12);
    }
    return e;
}

QLineEdit *AmountField(const QString &name, QWidget *parent)
{
    auto *e = new AmountEdit(parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    return e;
}

void FollowDate(QDateEdit *date, QDateEdit *month, QDateEdit *due)
{
    // Qt says "editing finished" also when the focus merely leaves the field.
    QObject::connect(date, &QDateEdit::editingFinished, date, [date, month, due, followed = date->date()]() mutable {
        if (date->date() == followed)
            return;
        followed = date->date();
        due->setDate(followed);
        month->setDate(followed);
    });
}

QPushButton *FlatButton(const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setAutoDefault(false);
    return b;
}

Cents TypedAmount(const QLineEdit *field)
{
    return ReadAmount(field->text(), AmountReading::Typed).value_or(Cents());
}

QString ZeroPadded(qint64 number, int width)
{
    return QString::number(number).rightJustified(width, u'0');
}

std::optional<PartyChoice> TakeParty(AppState &state, Prompter &prompter, Voucher &v, const QString &code)
{
    std::optional<PartyChoice> party;
    StoreRunner(state.company, prompter).operation([&](db::Transaction &tr) {
        party = ChooseParty(tr, v.sales, code);
    });
    if (!party)
        return std::nullopt;
    ApplyParty(v, *party);
    if (party->warning)
        prompter.showNotice(*party->warning);
    return party;
}

bool StoreVoucher(AppState &state, Prompter &prompter, Voucher &v, bool changing)
{
    return StoreRunner(state.company, prompter)
        .onError(u"El comprobante no se guardará."_s)
        .operation([&](db::Transaction &tr) { return changing ? SaveChangedVoucher(tr, v) : SaveNewVoucher(tr, v); });
}

namespace {

bool anyUnknown(const QHash<QString, QString> &names, const QStringList &codes)
{
    return std::any_of(codes.cbegin(), codes.cend(), [&names](const QString &code) {
        return !code.trimmed().isEmpty() && !names.contains(code.trimmed());
    });
}

} // namespace

void AccountLabels::learn(AppState &state, Prompter &prompter, const QStringList &codes)
{
    // Most refreshes name no new account: no connection for them.
    if (anyUnknown(m_names, codes))
        StoreRunner(state.company, prompter).operation([&](db::Transaction &tr) { learn(tr, codes); });
}

void AccountLabels::learn(db::Transaction &tr, const QStringList &codes)
{
    for (const QString &code : codes) {
        const QString dotted = code.trimmed();
        if (!dotted.isEmpty() && !m_names.contains(dotted))
            m_names.insert(dotted, IsValidAccountCode(dotted) ? AccountName(tr, dotted) : QString());
    }
}

QStringList VoucherAccounts(const Voucher &v)
{
    QStringList accounts;
    ForEachVoucherRow(v, [&](const VoucherRow &r) { accounts << r.account; });
    for (const SpecialRow &r : v.specialRows)
        accounts << r.account;
    return accounts;
}

void AccountLabels::show(QPushButton *button, const QString &code, Cents amount) const
{
    const QString dotted = code.trimmed();
    const bool unwritten = !amount.isZero() && !IsValidAccountCode(dotted);
    const QString style = unwritten ? u"text-align: left; color: red; font-weight: bold"_s : u"text-align: left"_s;
    if (button->styleSheet() != style) // restyling is not free and this runs on every recalculation
        button->setStyleSheet(style);
    if (dotted.isEmpty()) {
        button->setText(u"..."_s);
        button->setToolTip(QString());
        return;
    }
    const QString full = (dotted + u"  "_s + m_names.value(dotted)).trimmed();
    // A long name is cut to the button; the whole text shows as its hint.
    button->setText(button->fontMetrics().elidedText(full, Qt::ElideRight, 200));
    button->setToolTip(full);
}

QString OperationTypeText(AppState &state, Prompter &prompter, qint64 id)
{
    QString name = UndefinedOperationType();
    if (id != 0)
        StoreRunner(state.company, prompter).operation([&](db::Transaction &tr) { name = OperationTypeName(tr, id); });
    return name;
}

bool MayLeaveVoucher(Prompter &prompter, const QString &shownAtStart, const QWidget *window)
{
    return MayLeaveUnsaved(prompter, shownAtStart, window,
                           u"Se perderá lo ingresado en este comprobante. ¿Sale sin guardarlo?"_s);
}

void ShowFocus(QWidget *window)
{
    // Flat buttons (the rows' sides and accounts) and bare check boxes draw no focus of their own.
    window->setStyleSheet(u"QPushButton:flat:focus { border: 2px solid palette(highlight); border-radius: 3px; }"
                          "QCheckBox:focus { border: 1px solid palette(highlight); }"_s);
}

QScrollArea *ScrollingBody(QWidget *window, QWidget *body)
{
    auto *area = new BodyArea(window);
    area->setObjectName(u"pBody"_s);
    area->setWidget(body);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QObject::connect(qApp, &QApplication::focusChanged, area, [area, body](QWidget *, QWidget *now) {
        if (now && body->isAncestorOf(now))
            area->ensureWidgetVisible(now, 0, 8);
    });
    return area;
}

void FitToScreen(QWidget *window, QScrollArea *body)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen->availableGeometry();
    // The frame's title bar and borders are not part of the window's own size.
    const int frame = 40;
    // As tall as the screen lets it be: the rows a voucher may still show have their room.
    const int height = free.height() - frame;
    const int width = qMin(free.width() - 16,
                           qMax(window->sizeHint().width(), body->widget()->sizeHint().width() + 24));
    window->resize(width, height);
    window->move(free.left() + (free.width() - width) / 2, free.top() + qMax(0, (free.height() - frame - height) / 2));
}

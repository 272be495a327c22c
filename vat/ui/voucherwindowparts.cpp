#include "vat/ui/voucherwindowparts.h"

#include "accounts/accountcodes.h"
#include "accounts/accountlookups.h"
#include "app/appstate.h"
#include "app/prompter.h"
#include "controls/storerunner.h"
#include "vat/operationtypes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

QLineEdit *VoucherField(const QString &name, QWidget *parent, int digits)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    if (digits > 0) {
        e->setMaxLength(digits);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), e));
        // Wide enough to show every digit of the number.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(digits + 1, u'0')) + 12);
    }
    return e;
}

Cents TypedAmount(const QLineEdit *field)
{
    bool ok = false;
    const Cents c = Cents::fromText(field->text().trimmed(), &ok);
    return ok ? c : Cents(0);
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
    v.party = CodeToDotted(party->code);
    v.total.account = v.party;
    v.partyName = party->name;
    v.cuit = party->cuit;
    v.responsibility = party->responsibility.isEmpty() ? u"RI"_s : party->responsibility;
    v.porib = party->porib;
    v.operationType = party->operationType;
    v.conceptList = ConceptList::parse(party->conceptList);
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

void AccountLabels::learn(AppState &state, Prompter &prompter, const QStringList &codes)
{
    QStringList missing;
    for (const QString &code : codes) {
        const QString dotted = code.trimmed();
        if (!dotted.isEmpty() && !m_names.contains(dotted) && !missing.contains(dotted))
            missing << dotted;
    }
    if (missing.isEmpty())
        return;
    StoreRunner(state.company, prompter).operation([&](db::Transaction &tr) {
        for (const QString &code : missing)
            m_names.insert(code, IsValidAccountCode(code) ? AccountName(tr, code) : QString());
    });
}

void AccountLabels::show(QPushButton *button, const QString &code) const
{
    const QString dotted = code.trimmed();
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

/*
 * Shows one account in tabs: a ledger of its entry lines with totals, per-year balances with
 * totals, and a data tab that appears only for accounts with a non-zero class. showAccount is the
 * entry point: it adds or removes the data tab first, then fills each tab from the caller's
 * transaction. Each ledger line's first item holds the entry id in Qt::UserRole, and
 * currentLedgerEntry reads it back. The change and delete buttons only forward their clicks as
 * changeEntryClicked and deleteEntryClicked.
 */
#include "accounts/ui/accountdetailpane.h"

#include "base/wincolor.h"
#include "money/cents.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Background for the shaded cells; cell applies it when light is true.
const QColor kLightBackground = ColorFromWin(16579320);

// setItem hands each new item to the table. A default (invalid) color leaves the foreground as it
// is.
QTableWidgetItem *cell(const QString &text, const QColor &color = {}, bool right = false, bool light = false)
{
    auto *item = new QTableWidgetItem(text);
    if (color.isValid())
        item->setForeground(color);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (light)
        item->setBackground(kLightBackground);
    return item;
}

// Zero counts as non-negative and is shown in blue.
QColor signColor(Cents amount)
{
    return amount.isNegative() ? QColor(Qt::red) : QColor(Qt::blue);
}

} // namespace

AccountDetailPane::AccountDetailPane(QWidget *parent) : QTabWidget(parent)
{
    setObjectName(u"PageControl1"_s);

    m_TabAsientos = new QWidget(this);
    m_TabAsientos->setObjectName(u"TabAsientos"_s);
    auto *ledger = new QVBoxLayout(m_TabAsientos);
    m_GridMayor = new QTableWidget(0, 8, m_TabAsientos);
    m_GridMayor->setObjectName(u"GridMayor"_s);
    m_GridMayor->setHorizontalHeaderLabels(
        {u"EJ."_s, u"FECHA"_s, u"NRO"_s, u"ASIENTO"_s, u"DETALLE"_s, u"DEBITO"_s, u"CREDITO"_s, u"SALDO"_s});
    m_GridMayor->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_GridMayor->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_GridMayor->verticalHeader()->hide();
    // Screens 900 px wide or less get narrower ASIENTO and DETALLE columns and a smaller footer
    // gap: 83 instead of 183.
    const bool small = QApplication::primaryScreen()->geometry().width() <= 900;
    m_GridMayor->setColumnWidth(3, small ? 175 : 245);
    m_GridMayor->setColumnWidth(4, small ? 53 : 83);
    ledger->addWidget(m_GridMayor, 1);
    auto *ledgerFoot = new QHBoxLayout;
    m_BtModAsi = new QPushButton(u"&Modificar"_s, m_TabAsientos);
    m_BtModAsi->setObjectName(u"BtModAsi"_s);
    m_BtBorAsi = new QPushButton(u"&Borrar"_s, m_TabAsientos);
    m_BtBorAsi->setObjectName(u"BtBorAsi"_s);
    connect(m_BtModAsi, &QPushButton::clicked, this, &AccountDetailPane::changeEntryClicked);
    connect(m_BtBorAsi, &QPushButton::clicked, this, &AccountDetailPane::deleteEntryClicked);
    m_LDeb = new QLabel(m_TabAsientos);
    m_LDeb->setObjectName(u"LDeb"_s);
    m_LHab = new QLabel(m_TabAsientos);
    m_LHab->setObjectName(u"LHab"_s);
    m_LSal = new QLabel(m_TabAsientos);
    m_LSal->setObjectName(u"LSal"_s);
    ledgerFoot->addWidget(m_BtModAsi);
    ledgerFoot->addWidget(m_BtBorAsi);
    ledgerFoot->addSpacing(small ? 283 - 200 : 383 - 200);
    ledgerFoot->addStretch(1);
    ledgerFoot->addWidget(m_LDeb);
    ledgerFoot->addSpacing(20);
    ledgerFoot->addWidget(m_LHab);
    ledgerFoot->addSpacing(20);
    ledgerFoot->addWidget(m_LSal);
    ledger->addLayout(ledgerFoot);
    addTab(m_TabAsientos, u"Asientos"_s);

    m_TabSaldos = new QWidget(this);
    m_TabSaldos->setObjectName(u"TabSaldos"_s);
    auto *balances = new QVBoxLayout(m_TabSaldos);
    m_GridSaldos = new QTableWidget(0, 6, m_TabSaldos);
    m_GridSaldos->setObjectName(u"GridSaldos"_s);
    m_GridSaldos->setHorizontalHeaderLabels(
        {u"EJERCICIO"_s, u"INICIO"_s, u"DEBITOS"_s, u"CREDITOS"_s, u"SALDO"_s, u"FINAL"_s});
    m_GridSaldos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_GridSaldos->verticalHeader()->hide();
    m_GridSaldos->setColumnWidth(0, 220);
    balances->addWidget(m_GridSaldos, 1);
    auto *balanceFoot = new QHBoxLayout;
    m_LSal0 = new QLabel(m_TabSaldos);
    m_LSal0->setObjectName(u"LSal0"_s);
    m_LSal1 = new QLabel(m_TabSaldos);
    m_LSal1->setObjectName(u"LSal1"_s);
    m_LSal2 = new QLabel(m_TabSaldos);
    m_LSal2->setObjectName(u"LSal2"_s);
    balanceFoot->addStretch(1);
    for (QLabel *l : {m_LSal0, m_LSal1, m_LSal2}) {
        balanceFoot->addWidget(l);
        balanceFoot->addSpacing(20);
    }
    balances->addLayout(balanceFoot);
    addTab(m_TabSaldos, u"Saldos"_s);

    // Shown as a tab only for providers and customers; hidden while it is no tab.
    m_TabDatos = new QWidget(this);
    m_TabDatos->setObjectName(u"TabDatos"_s);
    m_TabDatos->hide();
    auto *data = new QGridLayout(m_TabDatos);
    // Puts the caption in grid column col*2 and the named value label in col*2+1. Columns 0 to 2
    // therefore fill grid columns 0 to 5, which is why the party block spans 6.
    auto value = [&](const char *name, const QString &caption, QWidget *parent, QGridLayout *grid, int row, int col) {
        grid->addWidget(new QLabel(caption, parent), row, col * 2);
        auto *label = new QLabel(parent);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, row, col * 2 + 1);
    };
    value("DCodigo", u"Código"_s, m_TabDatos, data, 0, 0);
    value("DNombre", u"Nombre"_s, m_TabDatos, data, 0, 1);
    value("DAjuste", u"Indice Aj."_s, m_TabDatos, data, 0, 2);
    m_pPartyData = new QWidget(m_TabDatos);
    m_pPartyData->setObjectName(u"pPartyData"_s);
    auto *party = new QGridLayout(m_pPartyData);
    party->setContentsMargins(0, 0, 0, 0);
    value("DDomicilio", u"Domicilio"_s, m_pPartyData, party, 0, 0);
    value("DCodPostal", u"Cod.Postal"_s, m_pPartyData, party, 0, 1);
    value("DCiudad", u"Ciudad"_s, m_pPartyData, party, 1, 0);
    value("DProvincia", u"Provincia"_s, m_pPartyData, party, 1, 1);
    value("DCuit", u"CUIT:"_s, m_pPartyData, party, 2, 0);
    value("DIngBrutos", u"Ing.Brutos:"_s, m_pPartyData, party, 2, 1);
    value("DGanancias", u"Ganancias:"_s, m_pPartyData, party, 3, 0);
    value("DRespIva", u"Respons. IVA:"_s, m_pPartyData, party, 3, 1);
    value("DTelefono", u"Teléf:"_s, m_pPartyData, party, 4, 0);
    value("DContacto", u"Contacto:"_s, m_pPartyData, party, 4, 1);
    value("DEmail", u"E-Mail:"_s, m_pPartyData, party, 5, 0);
    value("DWeb", u"Página Web:"_s, m_pPartyData, party, 5, 1);
    value("DAlicIB", u"Alic.IB"_s, m_pPartyData, party, 6, 0);
    data->addWidget(m_pPartyData, 1, 0, 1, 6);
    // The stretch below the content keeps the fields at the top.
    data->setRowStretch(2, 1);
}

void AccountDetailPane::loadLedger(db::Transaction &tr, const AccountRow &row, int selector, const FiscalYear &year)
{
    const QList<LedgerRow> lines = LoadLedger(tr, row.cod, selector);
    m_GridMayor->setRowCount(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        const LedgerRow &l = lines.at(i);
        QColor color = Qt::black;
        // Checked in order, and the first match wins: a negative class is red even on the idrefun
        // or idcierre entry. The idasi != 0 test keeps a zero entry id from matching a zero year
        // field.
        if (l.clase < 0)
            color = Qt::red;
        else if (l.idasi != 0 && l.idasi == year.idrefun)
            color = Qt::blue;
        else if (l.idasi != 0 && l.idasi == year.idcierre)
            color = Qt::darkGreen;
        m_GridMayor->setItem(i, 0, cell(QString::number(l.idej), color));
        // The entry id stays with the line; currentLedgerEntry reads it.
        m_GridMayor->item(i, 0)->setData(Qt::UserRole, l.idasi);
        m_GridMayor->setItem(i, 1, cell(l.fech.toString(u"dd/MM/yyyy"_s), color));
        m_GridMayor->setItem(i, 2, cell(QString::number(l.nro), color));
        m_GridMayor->setItem(i, 3, cell(l.descripasi, color));
        m_GridMayor->setItem(i, 4, cell(l.detall, color));
        m_GridMayor->setItem(i, 5, cell(l.debe.format(u",0.00;-0.00;  "), {}, true));
        m_GridMayor->setItem(i, 6, cell(l.haber.format(u",0.00;-0.00;  "), {}, true));
        m_GridMayor->setItem(i, 7, cell(l.saldo.format(u",0.00 D;,0.00 C;  "), signColor(l.saldo), true));
    }
    const bool any = !lines.isEmpty();
    // The footer uses the row's totals only when the ledger has lines; an account without lines
    // shows zeros.
    const Cents deb = any ? row.debe : Cents(), hab = any ? row.haber : Cents(), sal = any ? row.saldo : Cents();
    m_LDeb->setText(deb.format(u",0.00;(,0.00); "));
    m_LHab->setText(hab.format(u",0.00;(,0.00); "));
    m_LSal->setText(sal.format(u",0.00 D;,0.00 C; "));
    m_LSal->setStyleSheet(sal.isNegative() ? u"color: red"_s : u"color: blue"_s);
}

void AccountDetailPane::loadBalances(db::Transaction &tr, const AccountRow &row, int selector, const KeptAmounts &kept)
{
    // The footer sums each balance column over all years listed.
    const QList<YearBalance> years = LoadYearBalances(tr, row.cod, selector, kept);
    m_GridSaldos->setRowCount(int(years.size()));
    Cents sal0, sal1, sal2;
    const QString balanceMask = u",0.00 D;,0.00 C;  "_s;
    for (int i = 0; i < years.size(); ++i) {
        const YearBalance &y = years.at(i);
        // Columns 0, 2, 3 and 4 are shaded; 1 and 5 are not.
        m_GridSaldos->setItem(i, 0, cell(y.fulldescrip, QColor(0, 0, 128), false, true));
        m_GridSaldos->setItem(i, 1, cell(y.sal0.format(balanceMask), signColor(y.sal0), true));
        m_GridSaldos->setItem(i, 2, cell(y.deb1.format(u",0.00;-0.00;  "), Qt::blue, true, true));
        m_GridSaldos->setItem(i, 3, cell(y.hab1.format(u",0.00;-0.00;  "), Qt::red, true, true));
        m_GridSaldos->setItem(i, 4, cell(y.sal1.format(balanceMask), signColor(y.sal1), true, true));
        m_GridSaldos->setItem(i, 5, cell(y.sal2.format(balanceMask), signColor(y.sal2), true));
        sal0 += y.sal0;
        sal1 += y.sal1;
        sal2 += y.sal2;
    }
    const std::pair<QLabel *, Cents> totals[] = {{m_LSal0, sal0}, {m_LSal1, sal1}, {m_LSal2, sal2}};
    for (const auto &[label, amount] : totals) {
        label->setText(amount.format(u",0.00 D;,0.00 C;0.00"));
        label->setStyleSheet(amount.isNegative() ? u"color: red"_s : u"color: blue"_s);
    }
}

void AccountDetailPane::showAccountData(db::Transaction &tr, const AccountRow &row)
{
    // Skips names with no matching label instead of failing.
    auto set = [this](const char *name, const QString &text) {
        if (auto *label = m_TabDatos->findChild<QLabel *>(QString::fromLatin1(name)))
            label->setText(text);
    };
    set("DCodigo", row.cod);
    set("DNombre", row.cuenta);
    set("DAjuste", QString::number(row.aju));
    // Only classes 1 and 2 show the party block. Other non-zero classes get the data tab without
    // it. When hidden, the party labels keep their previous text.
    const bool party = row.clase == 1 || row.clase == 2;
    m_pPartyData->setVisible(party);
    if (!party)
        return;
    const PartyData d = LoadPartyData(tr, row.id);
    set("DDomicilio", d.dom);
    set("DCodPostal", d.cp);
    set("DCiudad", d.loc);
    set("DProvincia", d.provincia);
    set("DCuit", d.doc);
    set("DIngBrutos", d.ib);
    set("DGanancias", d.gan);
    set("DRespIva", d.respiva);
    set("DTelefono", d.tel);
    set("DContacto", d.contacto);
    set("DEmail", d.email);
    set("DWeb", d.web);
    set("DAlicIB", Cents(d.porib).format(u"0.00"));
}

void AccountDetailPane::showAccount(db::Transaction &tr, const AccountRow &row, int selector, const FiscalYear &year,
                                    const KeptAmounts &kept)
{
    // The tab is set up before it is filled. Its test (class != 0) is wider than the party test in
    // showAccountData.
    showDataTab(row.clase != 0);
    loadLedger(tr, row, selector, year);
    loadBalances(tr, row, selector, kept);
    showAccountData(tr, row);
}

void AccountDetailPane::showDataTab(bool party)
{
    // Adds the page only when absent and removes it only when present, so repeated calls never
    // duplicate the tab.
    const int dataTab = indexOf(m_TabDatos);
    if (party && dataTab < 0)
        addTab(m_TabDatos, u"Datos de la cuenta"_s);
    else if (!party && dataTab >= 0) {
        removeTab(dataTab);
        // removeTab does not delete the page, so it is hidden while outside the tabs and can be
        // added again later.
        m_TabDatos->hide();
    }
}

// Empties both grids. The footer labels and the data fields keep their text.
void AccountDetailPane::clear()
{
    m_GridMayor->setRowCount(0);
    m_GridSaldos->setRowCount(0);
}

std::optional<AccountDetailPane::LedgerEntry> AccountDetailPane::currentLedgerEntry() const
{
    // With no current row, item(-1, 0) is null, which gives nullopt. An id of 0 also gives
    // nullopt. NRO and ASIENTO are read back from columns 2 and 3.
    const int row = m_GridMayor->currentRow();
    const QTableWidgetItem *item = m_GridMayor->item(row, 0);
    if (!item || item->data(Qt::UserRole).toLongLong() == 0)
        return std::nullopt;
    return LedgerEntry{item->data(Qt::UserRole).toLongLong(), m_GridMayor->item(row, 2)->text().toInt(),
                       m_GridMayor->item(row, 3)->text()};
}

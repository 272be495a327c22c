/*
 * Lets the accountant pick a source and a target fiscal year and a date range, preview the source
 * year's entries in that range, and move them. FormShow must run first: it loads the years into
 * both combos and, through originChanged, fills the month list for the source year, which in turn
 * sets the two dates. Any change to the source year, the month or either date clears the preview,
 * so the list never shows a range other than the one currently set. btnOkClick moves by the
 * current combos and dates, whether or not the preview was refreshed.
 */
#include "entries/ui/tdlgmovefrm.h"

#include "base/appstate.h"
#include "base/permissions.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "db/company.h"
#include "db/transaction.h"
#include "entries/journalentry.h"
#include "widgets/dateedit.h"
#include "widgets/widgethelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TDlgMoveFrm::TDlgMoveFrm(AppState &state, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter)
{
    setObjectName(u"DlgMoveFrm"_s);
    setWindowTitle(u"Mover Asientos"_s);
    resize(620, 520);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        MakeHeading(u"DEFINA LA SELECCION DE ASIENTOS A MOVER DESDE EL EJERCICIO ORIGEN AL EJERCICIO DESTINO"_s, this));
    auto *form = new QFormLayout;
    m_cbOrigen = new QComboBox;
    m_cbOrigen->setObjectName(u"cbOrigen"_s);
    m_cbDestino = new QComboBox;
    m_cbDestino->setObjectName(u"cbDestino"_s);
    m_desde = new DateEdit;
    m_desde->setObjectName(u"DesdeFech"_s);
    m_hasta = new DateEdit;
    m_hasta->setObjectName(u"HastaFech"_s);
    for (QDateEdit *d : {m_desde, m_hasta})
        SetupDatePicker(d, state.DateLanguage);
    m_cbMeses = new QComboBox;
    m_cbMeses->setObjectName(u"cbMeses"_s);
    form->addRow(u"EJERCICIO ORIGEN"_s, m_cbOrigen);
    form->addRow(u"EJERCICIO DESTINO"_s, m_cbDestino);
    form->addRow(u"DESDE FECHA"_s, m_desde);
    form->addRow(u"HASTA FECHA"_s, m_hasta);
    form->addRow(u"MESES"_s, m_cbMeses);
    layout->addLayout(form);
    auto *btnVer = new QPushButton(u"Ver Asientos"_s);
    btnVer->setObjectName(u"btnVer"_s);
    btnVer->setAutoDefault(false);
    layout->addWidget(btnVer);
    layout->addWidget(new QLabel(u"LISTADO DE ASIENTOS A MOVER"_s));
    m_lv1 = new QTreeWidget;
    m_lv1->setObjectName(u"lv1"_s);
    m_lv1->setRootIsDecorated(false);
    m_lv1->setHeaderLabels({u"Nº"_s, u"Nº"_s, u"FECHA"_s, u"DESCRIPCION"_s});
    // Column 0 stays visible but narrow; btnVerClick leaves it blank and puts the entry number in
    // column 1.
    m_lv1->setColumnWidth(0, 20);
    m_lv1->setColumnHidden(0, false);
    layout->addWidget(m_lv1, 1);
    m_lcount = new QLabel;
    m_lcount->setObjectName(u"lcount"_s);
    layout->addWidget(m_lcount);
    const OkCancelRow buttons = MakeOkCancelRow(this, "btnOk", "BtCancelar");
    buttons.ok->setText(u"Mover Asientos"_s);
    layout->addLayout(buttons.row);

    connect(btnVer, &QPushButton::clicked, this, &TDlgMoveFrm::btnVerClick);
    connect(buttons.ok, &QPushButton::clicked, this, &TDlgMoveFrm::btnOkClick);
    // Changing the source refills the months, choosing a month resets the dates, and any date
    // change clears the preview.
    connect(m_cbOrigen, &QComboBox::currentIndexChanged, this, &TDlgMoveFrm::originChanged);
    connect(m_cbMeses, &QComboBox::currentIndexChanged, this, &TDlgMoveFrm::monthChanged);
    connect(m_desde, &QDateEdit::dateChanged, this, &TDlgMoveFrm::clearList);
    connect(m_hasta, &QDateEdit::dateChanged, this, &TDlgMoveFrm::clearList);
}

bool TDlgMoveFrm::FormShow()
{
    // Clears any preview left from an earlier showing before the years are read.
    clearList();
    if (!StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
            m_years = LoadFiscalYearTable(tr);
        }))
        return false;
    // A company with no fiscal years leaves the dialog with nothing to offer, so the caller gets
    // false.
    if (m_years.isEmpty()) {
        m_prompter.showNotice(u"No se encontraron ejercicios. "_s);
        return false;
    }
    // The source combo's signals are blocked while it fills, so originChanged runs once,
    // explicitly, after the first year is selected, instead of on each addItem.
    const QSignalBlocker block(m_cbOrigen);
    for (int i = 0; i < m_years.size(); ++i) {
        // Items are numbered from 1 in the order LoadFiscalYearTable returns them, so a combo
        // index is also the index into m_years.
        m_cbOrigen->addItem(MoveYearItemText(i + 1, m_years[i]));
        m_cbDestino->addItem(MoveYearItemText(i + 1, m_years[i]));
    }
    m_cbOrigen->setCurrentIndex(0);
    m_cbDestino->setCurrentIndex(0);
    originChanged();
    return true;
}

int TDlgMoveFrm::yearId(const QComboBox *box) const
{
    const int i = box->currentIndex();
    // No selection, or an index outside m_years, gives 0.
    return i >= 0 && i < m_years.size() ? m_years[i].id : 0;
}

void TDlgMoveFrm::originChanged()
{
    const int i = m_cbOrigen->currentIndex();
    if (i < 0 || i >= m_years.size())
        return;
    // Rebuilds the month table from the selected year's start and end dates.
    m_months = MonthTable(m_years[i].fech1, m_years[i].fech2);
    {
        // The month combo is blocked while it is cleared and refilled, so monthChanged does not
        // fire for each item; it is called once with 0 below.
        const QSignalBlocker block(m_cbMeses);
        m_cbMeses->clear();
        m_cbMeses->addItem(u"Todo el ejercicio"_s);
        for (const MoveMonth &m : std::as_const(m_months))
            m_cbMeses->addItem(MonthNameYear(m.month, m.year));
        m_cbMeses->setCurrentIndex(0);
    }
    monthChanged(0);
}

void TDlgMoveFrm::monthChanged(int index)
{
    const int i = m_cbOrigen->currentIndex();
    if (i < 0 || i >= m_years.size())
        return;
    if (index <= 0 || index > m_months.size()) {
        m_desde->setDate(m_years[i].fech1);
        m_hasta->setDate(m_years[i].fech2);
        return;
    }
    const MoveMonth &m = m_months[index - 1];
    // Each setDate fires dateChanged, which clears the preview.
    m_desde->setDate(QDate(m.year, m.month, 1));
    m_hasta->setDate(QDate(m.year, m.month, m.days));
}

void TDlgMoveFrm::clearList()
{
    m_lv1->clear();
    m_lcount->clear();
}

void TDlgMoveFrm::btnVerClick()
{
    clearList();
    QList<MoveListRow> rows;
    // A failed read leaves the list empty.
    if (!StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
            rows = EntriesToMove(tr, yearId(m_cbOrigen), m_desde->date(), m_hasta->date());
        }))
        return;
    // Dates show as dd/MM/yyyy, and the count label reads, for example, "12 Asientos".
    for (int r = 0; r < rows.size(); ++r)
        new QTreeWidgetItem(
            m_lv1, {QString(), QString::number(rows[r].num), rows[r].fecha.toString(u"dd/MM/yyyy"_s), rows[r].descrip});
    m_lcount->setText(QString::number(rows.size()) + u" Asientos"_s);
}

bool TDlgMoveFrm::btnOkClick()
{
    // Permission is checked before anything is read or moved.
    if (!Allowed(m_state.CurrentUserLevel, Command::MoveEntriesBetweenYears)) {
        m_prompter.showNotice(UnauthorizedMessage());
        return false;
    }
    int moved = 0;
    // MoveEntries fills moved through the reference; when it refuses or fails, the dialog stays
    // open with its selection.
    const bool done = StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
        return MoveEntries(tr, yearId(m_cbOrigen), yearId(m_cbDestino), m_desde->date(), m_hasta->date(), moved);
    });
    if (!done)
        return false;
    m_prompter.showNotice(MovedMessage(moved));
    accept();
    return true;
}

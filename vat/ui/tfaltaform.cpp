/*
 * Shows, as read-only text, the sale voucher numbers missing in the current fiscal year, and lets
 * the accountant save that text to a file. FormShow reads the numbered sale vouchers in one store
 * operation and turns them into lines with NumberGapLines; BtnTxtClick writes the memo's lines out
 * through SaveNumberGapLines and closes the dialog once the file is written. Cancel rejects and
 * the print button only accepts.
 */
#include "vat/ui/tfaltaform.h"

#include "base/appstate.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "vat/numbergaps.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Auto-default is off so a button does not become the dialog's default when it takes focus, and
// Enter does not press it.
QPushButton *button(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFaltaForm::TFaltaForm(AppState &state, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter)
{
    setObjectName(u"TFaltaForm"_s);
    setWindowTitle(u"DISCONTINUIDAD EN EMISION DE COMPROBANTES"_s);
    resize(640, 480);
    auto *layout = new QVBoxLayout(this);
    m_Memo1 = new QPlainTextEdit(this);
    m_Memo1->setObjectName(u"Memo1"_s);
    m_Memo1->setReadOnly(true);
    // Lines are never wrapped, so each gap line stays on one row.
    m_Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Tab stops fall every 16 space widths of the fixed font, so text split by tabs keeps its
    // columns.
    m_Memo1->setTabStopDistance(QFontMetricsF(m_Memo1->font()).horizontalAdvance(u' ') * 16);
    layout->addWidget(m_Memo1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *save = button(u" Guardar"_s, u"BtnTxt"_s, this);
    QPushButton *cancel = button(u"Cancelar"_s, u"BtnCancelar"_s, this);
    // Printing is left to the report facilities: " Imprimir" closes, as given.
    QPushButton *print = button(u" Imprimir"_s, u"BtnAceptar"_s, this);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    buttons->addWidget(print);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TFaltaForm::BtnTxtClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(print, &QPushButton::clicked, this, &QDialog::accept);
}

bool TFaltaForm::FormShow()
{
    QList<NumberedVoucher> rows;
    // When the company cannot be read the operation gives false, and the memo is left as it was.
    const bool read = StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
        rows = LoadSaleNumbers(tr, m_state.CurrentFiscalYear.id);
    });
    if (read)
        m_Memo1->setPlainText(NumberGapLines(rows).join(u'\n'));
    return read;
}

void TFaltaForm::BtnTxtClick()
{
    const QString path = m_prompter.saveFileName(u"Guardar"_s, QString(), u"Archivos de texto (*.txt)"_s);
    // An empty path means the file dialog was cancelled; nothing is written.
    if (path.isEmpty())
        return;
    // The memo's current text is saved, not a new reading of the store, so the file holds what is
    // shown; on an error the dialog stays open.
    if (const auto error = SaveNumberGapLines(path, m_Memo1->toPlainText().split(u'\n'))) {
        m_prompter.showError(*error);
        return;
    }
    accept();
}
